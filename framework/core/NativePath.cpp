/*
 * Turns the engine's wide paths into byte paths and finds the real spelling of files whose letter
 * case differs. A path to be read is narrowed first and tried as it stands; only when that fails
 * is it walked one component at a time. FileExists goes through the same matching, while
 * MakeFolders takes the names exactly as given. Nothing is cached, so the answers reflect the disk
 * at the time of the call.
 */
#include "framework/core/NativePath.h"
#include "platform/text/Utf8.h"

#include <dirent.h>
#include <errno.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace NativePath {

std::string ToUtf8(const std::wstring& text) { return kxtext::WideToUtf8(text); }

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
              : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    unsigned long c = 0;
    bool ok = len > 0 && i + len <= text.size();
    if (ok) {
      // The mask keeps the payload bits of the lead byte: for E2 82 AC, len is 3, the mask 0x0F
      // leaves 2, and the two further bytes make it 0x20AC.
      c = len == 1 ? b : (b & (0x7F >> len));
      for (int k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(text[i + k]);
        if ((cb & 0xC0) != 0x80) { ok = false; break; }
        c = (c << 6) | (cb & 0x3F);
      }
    }
    if (ok) {
      out += static_cast<wchar_t>(c);
      i += len;
    } else {
      // Only the first byte of a bad sequence is consumed, so a valid character right behind it is
      // still decoded.
      out += static_cast<wchar_t>(b);
      ++i;
    }
  }
  return out;
}

std::string Narrow(const std::wstring& path) {
  std::string out = ToUtf8(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

static bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string ResolveExisting(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  // Walk the components, keeping every exact match and searching the folder
  // for a case-insensitive one otherwise.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string built = path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    std::string candidate = built + part;
    if (!Exists(candidate) && part != "." && part != "..") {
      // opendir needs a name, so a relative path starts its search in ".".
      std::string folder = built.empty() ? "." : built;
      bool found = false;
      if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
          if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
            candidate = built + entry->d_name;
            found = true;
            break;
          }
        }
        ::closedir(dir);
      }
      // One component without a match gives back the whole input, including parts already
      // corrected.
      if (!found) return path;
    }
    built = candidate;
    // An empty last part keeps a trailing slash: "Data/" may become "data/".
    if (i + 1 < parts.size()) built += '/';
  }
  return built;
}

std::string ForReading(const std::wstring& path) { return ResolveExisting(Narrow(path)); }

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolveExisting(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  std::string built;
  size_t start = 0;
  if (folder[0] == '/') {
    built = "/";
    start = 1;
  }
  while (start < folder.size()) {
    size_t slash = folder.find('/', start);
    if (slash == std::string::npos) slash = folder.size();
    std::string part = folder.substr(start, slash - start);
    start = slash + 1;
    if (part.empty()) continue;
    built += part;
    struct stat st;
    if (::stat(built.c_str(), &st) != 0) {
      // EEXIST is accepted because another process may create the folder between the stat and the
      // mkdir.
      if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
    } else if (!S_ISDIR(st.st_mode)) {
      return false;
    }
    built += '/';
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash stays on, so "a/b.txt" gives "a/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace NativePath
