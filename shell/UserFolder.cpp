// Folder creation and atomic file replacement in the user's folders.
#include "shell/UserFolder.h"

#include "shell/DebugStream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ts {

namespace {

// Leftover temporary files are searched this many folder levels deep.
constexpr int kTempSearchDepth = 4;

// Gives a name that can be opened as a folder: "a/b.dat" gives "a", "/b.dat" gives "/", and a bare
// "b.dat" gives ".", the working folder.
std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // Cutting at position 0 would give an empty string, which names no folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test must come first: with a shorter s the subtraction would wrap around and
    // compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Makes a rename in the folder durable, because fsync on a file covers its contents but not the
// directory entry naming it. Failures are ignored: by then the rename has already happened.
void SyncFolder(const std::string& folder)
{
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    ::fsync(dfd);
    ::close(dfd);
}

} // namespace

std::string UserFolder::DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value would make the result depend on the working directory, so it is passed over
    // like an unset one.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

bool UserFolder::CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Starts past a leading slash so that the root is not the first part made. For "/a/b" the loop
    // makes "/a", then "/a/b".
    std::string::size_type pos = path[0] == '/' ? 1 : 0;
    while (true) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        // An existing parent is the usual case. mkdir also reports EEXIST for a plain file of that
        // name, which the stat after the loop tells apart.
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos)
            break;
        ++pos;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int UserFolder::OpenTemp(const std::string& target, std::string& tempPath)
{
    // Shared by every thread of the process. Each attempt takes a number of its own, and the
    // process id in the name keeps running processes apart.
    static std::atomic<unsigned> counter{0};
    // The temporary name does not contain the target's: any name the folder
    // accepts as a target must leave room for its temporary file.
    const std::string folder = ParentOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/.kx" + std::to_string(::getpid()) + "-"
                   + std::to_string(counter.fetch_add(1)) + kTempSuffix;
        // O_EXCL refuses a name that exists, even as a link, so the descriptor belongs to a file
        // made here and no other file is written through it.
        const int fd =
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            return fd;
        // A taken name, such as one left by an earlier process with the same id, is worth another
        // number. Other errors would just repeat.
        if (errno != EEXIST)
            break;
    }
    // An empty path tells Discard that there is nothing to unlink.
    tempPath.clear();
    return -1;
}

// Gives the target a second, temporary name and renames that over the backup: link() refuses an
// existing name, while rename() replaces it in one step.
bool UserFolder::KeepBackup(const std::string& target, const std::string& backup)
{
    struct stat st;
    // lstat does not follow links, so a symbolic link is refused here, as is a target that does
    // not exist yet.
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string temp;
    // Used here just to find a free name; link() needs it unused, so the empty file is removed
    // again.
    const int fd = OpenTemp(backup, temp);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(temp.c_str());
    if (::link(target.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backup.c_str()) == 0)
            return true;
        ::unlink(temp.c_str());
        return false;
    }
    // No hard links on this file system: a copy, written the safe way.
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string bytes;
    char block[65536];
    ssize_t n;
    // A read interrupted by a signal is tried again. The loop ends with n at 0 at the end of the
    // file and below 0 on a real error.
    while ((n = ::read(in, block, sizeof block)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(in);
    // A partly read copy must not replace the old backup. WriteFile commits without a backup path,
    // so this does not come back into KeepBackup.
    return n == 0 && WriteFile(backup, bytes.data(), bytes.size());
}

bool UserFolder::Commit(int fd, const std::string& tempPath, const std::string& target,
                        const std::string& backup)
{
    // The contents must be on disk before the rename, or a power cut could leave the target's name
    // on an incomplete file.
    bool ok = ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when fsync
    // failed.
    ok = (::close(fd) == 0) && ok;
    // Must run before the rename, while target still names the old file. A failed backup is logged
    // but does not stop the replacement.
    if (ok && !backup.empty() && !KeepBackup(target, backup))
        DebugStream() << "can't keep the backup of file: '" << target << "'";
    if (ok)
        ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        // Saved first, as unlink and the logging may change errno.
        const int err = errno;
        ::unlink(tempPath.c_str());
        DebugStream() << "can't write file: '" << target << "' er: " << err;
        return false;
    }
    SyncFolder(ParentOf(target));
    return true;
}

bool UserFolder::WriteAll(int fd, const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, p + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no error, so one is supplied for the caller who reads
            // errno.
            if (n == 0)
                errno = EIO;
            return false;
        }
        // Short writes are normal: if 60 of 100 bytes are taken, the next call sends the remaining
        // 40.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool UserFolder::WriteFile(const std::string& target, const void* bytes, std::size_t count)
{
    std::string temp;
    const int fd = OpenTemp(target, temp);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, bytes, count)) {
        Discard(fd, temp);
        return false;
    }
    // Commit closes fd and cleans up whatever the outcome, so Discard must not follow it.
    return Commit(fd, temp, target);
}

void UserFolder::Discard(int fd, const std::string& tempPath)
{
    // Accepts the -1 and empty path that a failed OpenTemp leaves.
    if (fd >= 0)
        ::close(fd);
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

// At depth 0 files are still removed but subfolders are not entered, so a start at 4 covers the
// folder and four levels below it. A folder that can't be opened counts as 0.
static int RemoveTempsIn(const std::string& folder, int depth)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat reports a link as a link, so linked folders are not entered and the walk can't
        // leave the tree or run in circles.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0)
                removed += RemoveTempsIn(path, depth - 1);
        } else if (S_ISREG(st.st_mode) && name[0] == '.'
                   && EndsWith(name, UserFolder::kTempSuffix)) {
            if (::unlink(path.c_str()) == 0)
                ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

int UserFolder::RemoveLeftoverTemps(const std::string& folder)
{
    return RemoveTempsIn(folder, kTempSearchDepth);
}

} // namespace ts
