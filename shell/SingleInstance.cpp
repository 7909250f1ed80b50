#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/DebugStream.h"
#include "shell/UserFolder.h"

namespace ts {

SingleInstance::~SingleInstance()
{
    Release();
}

std::string SingleInstance::LockPath(const std::string& name)
{
    std::string folder;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/')
        folder = run;
    else
        folder = UserFolder::DataHome();
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        safe = "_" + safe;
    return folder + "/" + safe + ".lock";
}

namespace {

// Whether the descriptor still names the file at the path: a holder that
// ends removes its lock file, so a lock taken on a file already removed
// (opened just before) guards nothing.
bool NamesFile(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Tries of the open-lock-check round before giving up.
constexpr int kLockTries = 8;

}  // namespace

bool SingleInstance::Acquire(const std::string& name)
{
    const std::string path = LockPath(name);
    UserFolder::CreateFolders(path.substr(0, path.find_last_of('/')));
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            DebugStream() << "single instance: the lock file " << path << " cannot be opened; the game ends";
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        if (!NamesFile(fd, path)) {
            ::close(fd);  // its holder ended and removed it: take the new one
            continue;
        }
        Release();  // a lock held before (of another name) is given up
        fd_ = fd;
        path_ = path;
        return true;
    }
    return false;
}

void SingleInstance::Release()
{
    if (fd_ >= 0) {
        // Removed while still locked, so the next holder never locks a file
        // that is about to go; closing the descriptor drops the lock.
        if (NamesFile(fd_, path_))
            ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
        path_.clear();
    }
}

}  // namespace ts
