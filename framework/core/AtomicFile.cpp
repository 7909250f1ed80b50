#include "framework/core/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/core/NativePath.h"

AtomicFile::AtomicFile(std::string target) : _target(std::move(target)) {}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Open() {
  Abort();
  std::string pattern = _target;
  pattern += kTempMarker;
  pattern += "XXXXXX";
  int fd = ::mkstemp(pattern.data());  // mode 0600
  if (fd < 0) return false;
  _stream = ::fdopen(fd, "wb");
  if (!_stream) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  _tempPath = pattern;
  return true;
}

static void SyncFolder(const std::string& path) {
  const std::string folder = NativePath::FolderOf(path);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool AtomicFile::Commit() {
  if (!_stream) return false;
  bool ok = std::ferror(_stream) == 0 && std::fflush(_stream) == 0 &&
            ::fsync(::fileno(_stream)) == 0;
  ok = std::fclose(_stream) == 0 && ok;
  _stream = nullptr;
  if (ok) ok = std::rename(_tempPath.c_str(), _target.c_str()) == 0;
  if (!ok) {
    ::unlink(_tempPath.c_str());
  } else {
    SyncFolder(_target);
  }
  _tempPath.clear();
  return ok;
}

void AtomicFile::Abort() {
  if (_stream) {
    std::fclose(_stream);
    _stream = nullptr;
  }
  if (!_tempPath.empty()) {
    ::unlink(_tempPath.c_str());
    _tempPath.clear();
  }
}

void AtomicFile::RemoveLeftovers(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code entryError;
    if (it->is_regular_file(entryError) &&
        it->path().filename().string().find(kTempMarker) != std::string::npos) {
      fs::remove(it->path(), entryError);
    }
  }
}
