// cString: the engine's 8-bit string.  Patch names, keys and paths are all
// cStrings or their 32-bit hashes.  Depends on: the standard library only.
#pragma once

#include <string>

namespace Whorl {

class cString : public std::string {
public:
    using std::string::string;
    cString() = default;
    cString(const std::string& s) : std::string(s) {}
    cString(std::string&& s) : std::string(std::move(s)) {}
    cString(const cString&) = default;
    cString(cString&&) = default;
    cString& operator=(const cString&) = default;
    cString& operator=(cString&&) = default;
    virtual ~cString() = default;
};

}  // namespace Whorl
