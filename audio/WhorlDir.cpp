/*
 * Takes a snapshot of the matching names and hands them out one at a time: FindFirst reads, closes
 * and sorts the directory, and FindNext walks the stored list. A folder that cannot be opened
 * leaves the list empty, so the search ends as if nothing matched.
 */
#include "audio/WhorlDir.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>

#include "audio/PathResolve.h"
#include "audio/Reader.h"

namespace Whorl {

int32_t cWhorlDir::FindFirst(const cString& pattern, cString& name) {
    m_names.clear();
    m_next = 0;
    m_open = true;
    std::string p = pattern;
    for (char& c : p)
        if (c == '\\') c = '/';
    size_t slash = p.rfind('/');
    // Keeps the slash: "Data\*.VEL" gives the folder "Data/" and the pattern "*.VEL".
    std::string folder = slash == std::string::npos ? std::string(".") : p.substr(0, slash + 1);
    std::string wild = slash == std::string::npos ? p : p.substr(slash + 1);
    if (DIR* d = ::opendir(ResolveDataPath(folder).c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (MatchPatternNoCase(wild.c_str(), e->d_name)) m_names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    std::sort(m_names.begin(), m_names.end(), [](const cString& a, const cString& b) {
        int c = ::strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return FindNext(name);
}

int32_t cWhorlDir::FindNext(cString& name) {
    if (!m_open || m_next >= m_names.size()) return kNotFound;
    name = m_names[m_next++];
    return kOk;
}

}  // namespace Whorl
