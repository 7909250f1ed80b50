#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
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

bool SingleInstance::Acquire(const std::string& name)
{
    const std::string path = LockPath(name);
    UserFolder::CreateFolders(path.substr(0, path.find_last_of('/')));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        DebugStream() << "single instance: cannot open " << path;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    Release();  // a lock held before (of another name) is given up
    fd_ = fd;
    return true;
}

void SingleInstance::Release()
{
    if (fd_ >= 0) {
        ::close(fd_);  // closing the descriptor drops the lock
        fd_ = -1;
    }
}

}  // namespace ts
