/*
 * Writes new content beside a file and swaps it in with a rename. The order is Open, writes
 * through Stream, then Commit; Abort, which the destructor and a repeated Open also run, drops an
 * uncommitted file. A failure before the rename leaves the target as it was. RemoveLeftovers
 * sweeps up after runs that ended in between.
 */
#include "framework/core/AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/core/NativePath.h"
#include "host/HostedTempFileName.h"

static_assert(std::string_view(AtomicFile::kTempMarker) == kHostedTempMarker,
              "the host sweeps the temporary names that AtomicFile makes");

AtomicFile::AtomicFile(std::string target) : _target(std::move(target)) {}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Open() {
  Abort();
  std::string pattern = _target;
  pattern += kTempMarker;
  pattern += "XXXXXX";
  // mkstemp fills in the six X's in place, so pattern holds the real name afterwards.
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
  // The rename is an entry in the folder, which syncing the file does not cover.
  const std::string folder = NativePath::FolderOf(path);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Replaces `backup` by a synced copy of `target`, through a temporary file
// beside it.  True when there was no target to keep or the copy was made.
// (A copy works on every file system; the files kept so are small.)
static bool CopyAside(const std::string& target, const std::string& backup) {
  struct stat st;
  // Only a missing target counts as nothing to keep. lstat does not follow a symbolic link, so the
  // next test refuses one.
  if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) return false;
  const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::string temp = backup + AtomicFile::kTempMarker + "XXXXXX";
  const int out = ::mkstemp(temp.data());
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero is the end of the file; a negative count is a read error.
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      // write may take less than asked: if 40000 of 65536 bytes go out, the next round sends the
      // other 25536.
      const ssize_t w = ::write(out, block + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
    if (!ok) break;
  }
  ::close(in);
  // The calls stand before "&& ok" so that they run, and the descriptor is closed, even after an
  // earlier failure.
  ok = ::fsync(out) == 0 && ok;
  ok = ::close(out) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), backup.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool AtomicFile::Commit() {
  _backupKept = true;
  if (!_stream) return false;
  bool ok = std::ferror(_stream) == 0 && std::fflush(_stream) == 0 &&
            ::fsync(::fileno(_stream)) == 0;
  ok = std::fclose(_stream) == 0 && ok;
  _stream = nullptr;
  // The result goes to _backupKept and not to ok, so a failed copy does not stop the rename.
  if (ok && !_backup.empty()) _backupKept = CopyAside(_target, _backup);
  if (ok) ok = std::rename(_tempPath.c_str(), _target.c_str()) == 0;
  if (!ok) {
    ::unlink(_tempPath.c_str());
  } else {
    SyncFolder(_target);
  }
  // Cleared so that a later Abort does not unlink this name again.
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
    // A separate error code keeps one file that cannot be examined or removed from ending the walk
    // through ec.
    std::error_code entryError;
    if (it->is_regular_file(entryError) && IsHostedTempFileName(it->path().filename().string())) {
      fs::remove(it->path(), entryError);
    }
  }
}
