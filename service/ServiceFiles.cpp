/*
 * Prepares the service's folder and store file with owner-only access, and publishes the port
 * number through a temporary file. Each public function returns false with a readable reason in
 * `error`, and leaves `error` untouched on success.
 */
#include "service/ServiceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ServiceFiles {

namespace {

// Reads errno, so it has to be called before another system call can change it.
std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool PrepareDataFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no data folder given";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    error = "cannot make the data folder " + folder + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  // An explicit chmod also covers a folder that was there already and does not depend on the
  // umask.
  if (::chmod(folder.c_str(), 0700) != 0) {
    error = Reason("cannot restrict the data folder", folder);
    return false;
  }
  return true;
}

bool PrepareStoreFile(const std::string& path, std::string& error) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = Reason("cannot open the store", path);
    return false;
  }
  // The mode given to open counts only when the file is created; this sets it on an existing store
  // too.
  const bool ok = ::fchmod(fd, 0600) == 0;
  if (!ok) error = Reason("cannot restrict the store", path);
  ::close(fd);
  return ok;
}

bool WritePortFile(const std::string& path, int port, std::string& error) {
  const std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  if (folder.empty()) folder = ".";
  // It sits beside the target because rename cannot cross file systems; "port" in process 123
  // gives "./.port.tmp-123".
  const std::string temporary = folder + "/." + target.filename().string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = Reason("cannot write the port file", temporary);
    return false;
  }
  const std::string text = std::to_string(port) + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = Reason("cannot write the port file", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason("cannot put the port file in place", path);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is sure to last only once the folder is flushed. On failure here the new
  // file is already in place.
  if (!SyncFolder(folder)) {
    error = Reason("cannot flush the folder of", path);
    return false;
  }
  return true;
}

}  // namespace ServiceFiles
