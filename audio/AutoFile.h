// cAutoFile: a C file opened from a data path, closed by the destructor.
#pragma once

#include <cstdio>

#include "audio/String.h"

namespace Whorl {

class cAutoFile {
public:
    cAutoFile(const cString& path, const char* mode);
    cAutoFile(const cAutoFile&) = delete;
    cAutoFile& operator=(const cAutoFile&) = delete;
    virtual ~cAutoFile();
    FILE* Get() const { return m_file; }  // null when the open failed

private:
    FILE* m_file = nullptr;
};

}  // namespace Whorl
