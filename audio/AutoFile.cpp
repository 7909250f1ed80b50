#include "audio/AutoFile.h"

#include <string>

#include "audio/PathResolve.h"

namespace Whorl {

cAutoFile::cAutoFile(const cString& path, const char* mode) {
    // Text mode ("t") means nothing here: files are read as bytes.
    std::string m;
    for (const char* p = mode; *p; ++p)
        if (*p != 't') m += *p;
    m_file = std::fopen(ResolveDataPath(path).c_str(), m.c_str());
}

cAutoFile::~cAutoFile() {
    if (m_file) std::fclose(m_file);
}

}  // namespace Whorl
