// cWhorlDir: enumerates the entries of a folder that match a pattern with
// wildcards, ignoring case (entries are not filtered by kind).  Names come
// back without their folder, sorted ignoring case.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/String.h"

namespace Whorl {

class cWhorlDir {
public:
    cWhorlDir() = default;
    cWhorlDir(const cWhorlDir&) = delete;
    cWhorlDir& operator=(const cWhorlDir&) = delete;
    virtual ~cWhorlDir() = default;

    // pattern: a path whose last component may hold "*" and "?".
    // 0 and the first name, or 2 when nothing matches.
    int32_t FindFirst(const cString& pattern, cString& name);
    // 0 and the next name, or 2 at the end.
    int32_t FindNext(cString& name);

private:
    std::vector<cString> m_names;
    size_t m_next = 0;
    bool m_open = false;
};

}  // namespace Whorl
