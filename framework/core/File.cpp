/*
 * Works out which per-user folder the engine writes to, and does whole-file operations such as
 * copying, moving and scrambling. The folder is built from the user data home, the distributor
 * name and the program's name, then cached in one mutex-guarded record until the home or the
 * distributor name changes. Files to be read take their path through NativePath::ForReading,
 * targets are only narrowed, and copies go through AtomicFile. Until SetVendor has run,
 * GetWriteFolder answers with a fallback folder cached in the same record.
 */
#include "framework/core/File.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "framework/core/AtomicFile.h"
#include "framework/core/EngineSecrets.h"
#include "framework/core/NativePath.h"

namespace {

struct FolderState {
  std::mutex mutex;
  std::wstring vendorName;
  bool vendorSet = false;
  std::wstring appDataFolder;
  bool initialized = false;
  std::string home;  // the user data home appDataFolder lies in
  // The write folder before the distributor folder is set, and its home.
  std::wstring fallbackFolder;
  std::string fallbackHome;
};

// The local static is built on the first call, so code that runs during static initialisation
// elsewhere can already use it.
FolderState& Folders() {
  static FolderState state;
  return state;
}

}  // namespace

std::wstring File::SanitizeFolderName(const std::wstring& name) {
  std::wstring out = name;
  for (wchar_t& c : out) {
    if (c == L'/' || c == L'\\' || c == 0) c = L'_';
  }
  // These names would drop the folder level or point at the folder itself or its parent. ".."
  // becomes "_", while "a/b" has already become "a_b" in the loop.
  if (out.empty() || out == L"." || out == L"..") out = L"_";
  return out;
}

void File::SetVendor(const std::wstring& name) {
  FolderState& s = Folders();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::wstring clean = SanitizeFolderName(name);
  // Setting the same cleaned name again keeps the cached folder; a different one makes the next
  // GetAppDataFolder build it anew.
  if (!s.vendorSet || clean != s.vendorName) {
    s.initialized = false;
    s.appDataFolder.clear();
  }
  s.vendorName = clean;
  s.vendorSet = true;
}

bool File::IsVendorSet() {
  FolderState& s = Folders();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.vendorSet;
}

std::string File::GetUserDataHome() {
  const char* xdg = ::getenv("XDG_DATA_HOME");
  // A relative value is ignored and HOME is tried instead. "/data//" gives "/data", while "/"
  // keeps its single character.
  if (xdg && xdg[0] == '/') {
    std::string home = xdg;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
  }
  const char* home = ::getenv("HOME");
  std::string base;
  if (home && home[0] == '/') {
    base = home;
  } else if (const passwd* pw = ::getpwuid(::getuid())) {
    base = pw->pw_dir ? pw->pw_dir : "";
  }
  if (base.empty()) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/.local/share";
}

std::wstring File::GetAppName() {
  static const std::wstring name = [] {
    char buffer[4096];
    // readlink writes no final zero, so its result n bounds the string. A failure (-1) gives an
    // empty path, which ends as the name "game".
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "/opt/quest.bin.x86" gives "quest"; a file name that begins with a dot becomes empty here
    // and takes the default below.
    base = base.substr(0, base.find('.'));
    if (base.empty()) base = "game";
    return NativePath::FromUtf8(base);
  }();
  return name;
}

// The folder follows the user data home: a process that points
// $XDG_DATA_HOME elsewhere writes and reads there from then on.
std::wstring File::GetAppDataFolder() {
  const std::string home = GetUserDataHome();
  FolderState& s = Folders();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.vendorSet) return std::wstring();
  // A changed home makes the cache stale just as a new name does; otherwise no folder is created
  // or swept.
  if (!s.initialized || s.home != home) {
    std::wstring folder = NativePath::FromUtf8(home) + L"/" + s.vendorName + L"/" +
                          SanitizeFolderName(GetAppName()) + L"/";
    std::string narrow = NativePath::Narrow(folder);
    NativePath::MakeFolders(narrow);
    AtomicFile::RemoveLeftovers(narrow);
    s.appDataFolder = folder;
    s.home = home;
    s.initialized = true;
  }
  return s.appDataFolder;
}

std::string File::GetAppDataFolderAsString() { return NativePath::Narrow(GetAppDataFolder()); }

bool File::Exists(const std::wstring& path) {
  if (path.empty()) return false;
  std::string native = NativePath::ForReading(path);
  if (!NativePath::FileExists(native)) return false;  // folders do not count
  FILE* f = std::fopen(native.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool File::CreateFolderChain(const std::wstring& path) {
  return NativePath::MakeFolders(NativePath::Narrow(path));
}

std::wstring File::SplitPath(const std::wstring& path) {
  size_t pos = path.find_last_of(L"\\/");
  if (pos == std::wstring::npos || pos == 0) return std::wstring();
  return path.substr(0, pos + 1);
}

std::wstring File::GetWriteFolder() {
  // This must stay above the lock below: both calls take the same mutex, and std::mutex is not
  // recursive. No code here sets vendorSet back to false, so a true answer still holds once the
  // mutex is released.
  if (IsVendorSet()) return GetAppDataFolder();
  const std::string home = GetUserDataHome();
  FolderState& s = Folders();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.fallbackFolder.empty() || s.fallbackHome != home) {
    s.fallbackFolder = NativePath::FromUtf8(home) + L"/Tovo/" + SanitizeFolderName(GetAppName()) + L"/";
    NativePath::MakeFolders(NativePath::Narrow(s.fallbackFolder));
    s.fallbackHome = home;
  }
  return s.fallbackFolder;
}

namespace {

// Copies the whole file at `source` to `target` through a temporary file, so
// an unfinished copy never replaces what `target` held.
bool CopyFileBytes(const std::string& source, const std::string& target) {
  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return false;
  AtomicFile out(target);
  bool ok = out.Open();
  char buffer[65536];
  while (ok) {
    size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n > 0 && std::fwrite(buffer, 1, n, out.Stream()) != n) ok = false;
    // A short read means the end of the file or an error, and ferror tells them apart. 150000
    // bytes take reads of 65536, 65536 and 18928; a file of exactly 65536 bytes needs a second
    // read that returns 0.
    if (n < sizeof buffer) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  std::fclose(in);
  return ok && out.Commit();
}

}  // namespace

bool File::CopyToAppData(const std::wstring& path) {
  std::string source = NativePath::ForReading(path);
  if (!NativePath::FileExists(source)) return false;
  std::string target = NativePath::Narrow(GetWriteFolder() + path);
  if (NativePath::FileExists(target)) return false;
  if (!NativePath::MakeFolders(NativePath::FolderOf(target))) return false;
  return CopyFileBytes(source, target);
}

void File::DecryptData(unsigned char* data, unsigned len) {
  if (!data) return;
  const unsigned char key = EngineSecrets::ScramblerKey();
  for (unsigned i = 0; i < len; ++i) data[i] ^= key;
}

long File::FileSize(const std::wstring& path) {
  std::string native = NativePath::ForReading(path);
  struct stat st;
  // 0 also stands for an empty file, so a caller cannot tell that from a missing one by the size
  // alone.
  if (!NativePath::FileExists(native) || ::stat(native.c_str(), &st) != 0) return 0;
  return static_cast<long>(st.st_size);
}

bool File::Copy(const std::wstring& from, const std::wstring& to) {
  std::string source = NativePath::ForReading(from);
  if (!NativePath::FileExists(source)) return false;
  std::string target = NativePath::Narrow(to);
  NativePath::MakeFolders(NativePath::FolderOf(target));
  return CopyFileBytes(source, target);
}

bool File::Rename(const std::wstring& from, const std::wstring& to) {
  std::string source = NativePath::ForReading(from);
  if (!NativePath::FileExists(source)) return false;
  // rename replaces an existing target file, but unlike Copy it makes no folders and cannot move a
  // file to another file system.
  return std::rename(source.c_str(), NativePath::Narrow(to).c_str()) == 0;
}

bool File::Delete(const std::wstring& name) {
  return std::remove(NativePath::ForReading(GetWriteFolder() + name).c_str()) == 0;
}

bool File::CreateFolder(const std::wstring& path) {
  // mkdir fails when the folder already exists or its parent is missing; CreateFolderChain makes
  // the parents too.
  return ::mkdir(NativePath::Narrow(path).c_str(), 0700) == 0;
}
