/*
 * Turns a data file name into a path that exists on a case-sensitive file system, and matches
 * names against wildcards. ResolveDataPath first tries the name with its separators mapped, then
 * rebuilds it from left to right, reading a directory only for a component that does not exist as
 * spelled.
 */
#include "audio/PathResolve.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>

namespace Whorl {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or name itself.
std::string FindNoCase(const std::string& dir, const std::string& name) {
    // An empty dir means a relative path's first component, which is looked up in the working
    // directory.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        // If several entries differ only in case, the first one the directory returns wins.
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string ResolveDataPath(const std::string& original) {
    std::string path = original;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || Exists(path)) return path;

    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) {
            std::string candidate = result + part;
            // With "data/snd.vel" on disk, "Data\Snd.VEL" becomes "data" and then "data/snd.vel".
            // A component without a match keeps its spelling, and the rest is still appended.
            if (part != "." && part != ".." && !Exists(candidate)) candidate = result + FindNoCase(result, part);
            result = candidate;
        }
        if (slash == std::string::npos) break;
        if (!result.empty() && result.back() != '/') result += '/';
        pos = slash + 1;
    }
    return result;
}

bool MatchPatternNoCase(const char* pattern, const char* name) {
    // Iterative wildcard match with back-tracking to the last "*".
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = pattern++;
            starN = name;
        } else if (*pattern == '?' ||
                   std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (starP) {
            // Lets the last star take one more character and retries. For "*.VEL" and "a.v.vel",
            // the first dot fails at the second one, and the star grows to "a.v".
            pattern = starP + 1;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

}  // namespace Whorl
