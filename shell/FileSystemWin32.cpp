// The file system over POSIX: archive first, then loose files in the data
// root; writes only in the user root, through FileWin32's atomic replace.
#include "shell/FileSystemWin32.h"

#include "shell/DebugStream.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>

namespace ts {

namespace {

// A relative path in this platform's form: UTF-8 and '/' separators.
std::string Native(const std::wstring& path)
{
    // The checks and splits below look only for '/', so backslashes must be gone by here: "a\..\b"
    // becomes "a/../b", and StepsUp then sees its ".." component.
    return ForwardSlashes(ToNarrow(path));
}

// Ends the root in exactly one added '/' when it has none, because the callers join root and
// relative path by plain concatenation.
std::wstring WithSlash(std::wstring root)
{
    root = ForwardSlashes(std::move(root));
    if (root.empty() || root.back() != L'/')
        root += L'/';
    return root;
}

// True when a component of the relative path is "..".
bool StepsUp(const std::string& rel)
{
    // Cuts the path at each '/' and looks at one component at a time. For "a/../b" the second
    // component starts at 2 and ends at 4, so it is ".." and the answer is true. The loop ends
    // because start moves past size() once no further '/' is found.
    std::string::size_type start = 0;
    while (start <= rel.size()) {
        auto end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        // The length test comes first so that names which merely contain two dots, such as "a..b"
        // or "...", are accepted.
        if (end - start == 2 && rel.compare(start, 2, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// True when the relative path stays inside its root: not absolute and no
// ".." component.
bool StaysInside(const std::string& rel)
{
    return (rel.empty() || rel[0] != '/') && !StepsUp(rel);
}

bool Exists(const std::string& path)
{
    // lstat looks at a link itself, so a link whose target is gone still counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The existing path that root + rel names, matching components without
// regard to ASCII case when the exact path does not exist; root + rel as it
// stands when nothing matches.
std::string Resolve(const std::string& root, const std::string& rel)
{
    const std::string exact = root + rel;
    if (Exists(exact))
        return exact;
    // Rebuilds the path one component at a time, correcting the case of those that don't exist as
    // spelled. With "save/List.txt" on disk, "Save/list.txt" first becomes "save", then
    // "save/List.txt". Empty components are skipped, so "a//b" is read as "a/b".
    std::string current = root;
    std::string::size_type start = 0;
    while (start < rel.size()) {
        auto end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        const std::string part = rel.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::string candidate = current + part;
        if (!Exists(candidate)) {
            DIR* dir = ::opendir(current.empty() ? "." : current.c_str());
            if (!dir)
                return exact;
            bool found = false;
            while (const dirent* e = ::readdir(dir)) {
                if (::strcasecmp(e->d_name, part.c_str()) == 0) {
                    // current is empty or ends in '/' here, so the directory's own spelling can be
                    // appended directly. The first match in directory order wins when several
                    // names differ only in case.
                    candidate = current + e->d_name;
                    found = true;
                    break;
                }
            }
            ::closedir(dir);
            if (!found)
                return exact;
        }
        current = candidate;
        // The separator goes back only where rel had one, so a folder path given with a final '/'
        // keeps it.
        if (end < rel.size())
            current += '/';
    }
    return current;
}

// Opens a regular file for reading; -1 when missing or not a regular file.
int OpenRegular(const std::string& path, std::uint64_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // The check is made on the open descriptor, so the type and the size belong to the file that
    // will be read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno. Any value but ENOENT makes OpenLoose stop
        // instead of searching the folder, and lets ReadLoose log the cause.
        errno = EISDIR; // not a file the reads can take
        return -1;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

// The folder part of rel ("" or ending in '/') and its last component.
void SplitLeaf(const std::string& rel, std::string& folder, std::string& leaf)
{
    // "save/list.txt" gives "save/" and "list.txt"; a path ending in '/' gives an empty leaf,
    // which OpenLoose takes as no file.
    const auto slash = rel.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : rel.substr(0, slash + 1);
    leaf = slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// Opens root + rel for reading, the scrambled copy (name + "e") first when
// asked.  Sets scrambled to tell which one opened.  The exact names are tried
// first; only when neither exists is the folder listed, once, for names that
// differ in case (the scrambled copy still first), so a read in a large
// folder costs a directory scan only when its exact name is absent.
int OpenLoose(const std::string& root, const std::string& rel, bool tryScrambled,
              std::uint64_t& size, bool& scrambled, std::string& used)
{
    scrambled = false;
    if (tryScrambled) {
        // If the scrambled copy can't be opened for whatever reason, the plain name is still
        // tried.
        used = root + rel + "e";
        const int fd = OpenRegular(used, size);
        if (fd >= 0) {
            scrambled = true;
            return fd;
        }
    }
    used = root + rel;
    int fd = OpenRegular(used, size);
    // Only a missing file leads to the search by case. One that exists but can't be opened is
    // reported as it is, so that a differently spelled neighbour is not read in its place.
    if (fd >= 0 || errno != ENOENT)
        return fd;

    std::string folderRel, leaf;
    SplitLeaf(rel, folderRel, leaf);
    if (leaf.empty())
        return -1;
    std::string folder = Resolve(root, folderRel);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string scrambledLeaf = leaf + "e";
    std::string plainMatch, scrambledMatch;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            // One pass collects the first match of both names: for leaf "list.txt" these are
            // "list.txte" and "list.txt" in whatever case. Which one is opened is decided after
            // the loop, so directory order can't put the plain file before the scrambled one.
            if (tryScrambled && scrambledMatch.empty()
                && ::strcasecmp(e->d_name, scrambledLeaf.c_str()) == 0)
                scrambledMatch = e->d_name;
            else if (plainMatch.empty() && ::strcasecmp(e->d_name, leaf.c_str()) == 0)
                plainMatch = e->d_name;
        }
        ::closedir(dir);
    }
    if (!scrambledMatch.empty()) {
        used = folder + scrambledMatch;
        fd = OpenRegular(used, size);
        if (fd >= 0) {
            scrambled = true;
            return fd;
        }
    }
    if (plainMatch.empty()) {
        // used goes back to the requested name, so that ReadLoose's Exists test sees a plain
        // missing file and logs nothing.
        used = root + rel;
        return -1;
    }
    used = folder + plainMatch;
    return OpenRegular(used, size);
}

// The log line of a read refused because its path leaves the root.
bool RefuseOutside(ByteVector* out, const char* which, const std::string& rel)
{
    // out is null for callers that have no buffer to empty. The result is false in every case, so
    // callers can return it directly.
    if (out)
        out->clear();
    DebugStream() << "refused path outside the " << which << " folder: '" << rel << "'";
    return false;
}

} // namespace

FileSystemWin32::FileSystemWin32() : scrambling_(false) {}

FileSystemWin32::~FileSystemWin32() = default;

void FileSystemWin32::SetDataRoot(const std::wstring& path)
{
    dataRoot_ = WithSlash(path);
}

void FileSystemWin32::SetUserRoot(const wchar_t* path)
{
    // A null path copies the data root as it stands now, so SetDataRoot has to come first. The
    // clean-up below is skipped in that case, which leaves the data folder untouched.
    userRoot_ = path ? WithSlash(path) : dataRoot_;
    if (path) {
        const std::string root = Native(userRoot_);
        // WithSlash guarantees the final '/', so the root has at least one character and cutting
        // the last one is valid.
        UserFolder::RemoveLeftoverTemps(root.substr(0, root.size() - 1));
    }
}

bool FileSystemWin32::MountArchive(const char* password, const std::wstring& name)
{
    const std::string path = Native(dataRoot_) + Native(name);
    std::lock_guard<std::mutex> lock(archiveLock_);
    return archive_.Open(password, path.c_str());
}

std::string FileSystemWin32::ArchiveName(const std::wstring& path)
{
    return ZipArchive::LowerName(Native(path));
}

bool FileSystemWin32::ReadLoose(ByteVector& out, const std::wstring& root,
                                const std::wstring& path, bool tryScrambled)
{
    // Emptied at once, so that each failure below leaves the caller with no bytes.
    out.clear();
    std::uint64_t size = 0;
    bool scrambled = false;
    std::string used;
    const int fd = OpenLoose(Native(root), Native(path), tryScrambled, size, scrambled, used);
    if (fd < 0) {
        // A missing file is the callers' to judge; one that is there but
        // cannot be opened (no permission, a folder in its place) is said.
        const int err = errno;
        // errno was copied beforehand because the lstat inside Exists can overwrite it.
        if (err != ENOENT && Exists(used))
            DebugStream() << "can't read file: '" << used << "' (" << std::strerror(err) << ")";
        return false;
    }
    // Tested before the resize, so that an absurd length is never allocated. A file of exactly
    // kMaxLooseFile bytes is still accepted.
    if (size > kMaxLooseFile) {
        ::close(fd);
        DebugStream() << "file too large to read: '" << used << "'";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // read may deliver fewer bytes than asked or be interrupted by a signal, so it is repeated
    // until the measured size is reached. A result of 0 means the file became shorter after it was
    // measured; done then differs from the size and the read fails rather than returning a part.
    while (done < out.size()) {
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != out.size()) {
        out.clear();
        DebugStream() << "can't read file: '" << used << "'";
        return false;
    }
    // XOR with the same key undoes itself, so the routine that scrambles also restores, here in
    // place.
    if (scrambled)
        ScrambleBytes(out.data(), out.size(), out.data());
    return true;
}

bool FileSystemWin32::ReadAll(ByteVector& out, const std::wstring& path)
{
    // Only ".." is refused for the data root. A leading '/' is accepted and does no more than
    // double the separator after the root, since the path is always appended to it.
    if (StepsUp(Native(path)))
        return RefuseOutside(&out, "data", Native(path));
    if (archive_.IsOpen()) {
        const std::string name = ArchiveName(path);
        bool found = false, ok = false;
        // Only the file read holds the lock; the decryption and inflation of
        // an entry run on the reader's own thread, beside other readers.
        ZipArchive::PackedEntry packed;
        {
            std::lock_guard<std::mutex> lock(archiveLock_);
            out.clear();
            // The archive keeps a current entry between these calls, so locating, taking and
            // closing must stay under one lock; another reader could otherwise move it in between.
            if (archive_.Locate(name)) {
                found = archive_.TakePacked(packed);
                archive_.CloseEntry();
            }
        }
        // packed is local to this call, so no lock is needed to unpack it.
        if (found)
            ok = ZipArchive::UnpackEntry(packed, out);
        // An entry that is absent or can't be unpacked doesn't end the read: the loose file of the
        // same path is tried next, and ReadLoose first clears what unpacking may have left in out.
        if (ok)
            return true;
    }
    return ReadLoose(out, dataRoot_, path, true);
}

bool FileSystemWin32::ReadUserFile(ByteVector& out, const std::wstring& path, bool tryScrambled)
{
    // Stricter than for the data root: an absolute path is refused here as well as "..".
    if (!StaysInside(Native(path)))
        return RefuseOutside(&out, "user", Native(path));
    return ReadLoose(out, userRoot_, path, tryScrambled);
}

bool FileSystemWin32::QuerySize(const std::wstring& path, std::uint32_t& size)
{
    size = 0;
    if (StepsUp(Native(path)))
        return RefuseOutside(nullptr, "data", Native(path));
    if (archive_.IsOpen()) {
        const std::string name = ArchiveName(path);
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(archiveLock_);
            found = archive_.GetEntrySize(name, size);
        }
        if (found)
            return true;
        DebugStream() << "can't find file in zip: '" << name << "'";
    }
    std::uint64_t bytes = 0;
    bool scrambled = false;
    std::string used;
    // The file is found and opened just as ReadAll's loose read does it, so both pick the same
    // one. A scrambled copy gives the right size too, because XOR changes no length.
    const int fd = OpenLoose(Native(dataRoot_), Native(path), true, bytes, scrambled, used);
    if (fd < 0)
        return false;
    ::close(fd);
    // The result has 32 bits; a larger file is a failure rather than a size cut to its low bits.
    if (bytes > UINT32_MAX)
        return false;
    size = static_cast<std::uint32_t>(bytes);
    return true;
}

bool FileSystemWin32::QueryLooseFile(const std::wstring& path, int flags, bool tryScrambled,
                                     std::uint64_t& size, std::int64_t& time)
{
    size = 0;
    time = 0;
    const std::string rel = Native(path);
    const bool data = (flags & kDataRoot) != 0;
    // The same two rules as in the reads: ".." is refused for the data root, and an absolute path
    // also for the user root.
    if (data ? StepsUp(rel) : !StaysInside(rel))
        return RefuseOutside(nullptr, data ? "data" : "user", rel);
    bool scrambled = false;
    std::string used;
    const int fd = OpenLoose(Native(data ? dataRoot_ : userRoot_), rel, tryScrambled, size, scrambled, used);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    // The seconds are widened before the multiplication so that it runs in 64 bits. A time of 2 s
    // and 5 ns gives 2000000005.
    if (ok)
        time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return ok;
}

bool FileSystemWin32::UserPathExists(const std::wstring& path, bool tryScrambled)
{
    const std::string rel = Native(path);
    // An empty path would name the user root itself, so it counts as nothing there.
    if (!StaysInside(rel) || rel.empty())
        return false;
    const std::string root = Native(userRoot_);
    return (tryScrambled && Exists(Resolve(root, rel + "e"))) || Exists(Resolve(root, rel));
}

bool FileSystemWin32::ListUserFolder(const std::wstring& folder, std::vector<std::wstring>& names)
{
    names.clear();
    const std::string rel = Native(folder);
    if (!StaysInside(rel))
        return RefuseOutside(nullptr, "user", rel);
    const std::string path = Resolve(Native(userRoot_), rel);
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir)
        return false;
    // readdir returns bare names, so lstat needs the folder in front of them; without it they
    // would be looked up in the current directory.
    const std::string base = path.empty() || path.back() == '/' ? path : path + "/";
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        // lstat doesn't follow links, so links are left out along with folders, "." and "..".
        // Names are given as they are on disk, so a scrambled copy keeps its final "e".
        if (::lstat((base + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(ToWide(std::string(e->d_name)));
    }
    ::closedir(dir);
    return true;
}

int FileSystemWin32::GetDataRoot(wchar_t* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return EINVAL;
    // The terminator needs a place too: a root of 9 characters fits a capacity of 10, while 9
    // gives ERANGE and an empty string.
    if (dataRoot_.size() + 1 > capacity) {
        buffer[0] = L'\0';
        return ERANGE;
    }
    std::wmemcpy(buffer, dataRoot_.c_str(), dataRoot_.size() + 1);
    return 0;
}

bool FileSystemWin32::CreateDir(const std::wstring& path, int flags)
{
    const std::string rel = Native(path);
    const std::string full = Native((flags & kDataRoot) ? dataRoot_ : userRoot_) + rel;
    // Nothing is ever written into the game's own folder.
    if ((flags & kDataRoot) || !StaysInside(rel)) {
        DebugStream() << "the folder '" << full << "' was not created: it lies outside the user folder";
        return false;
    }
    // Mode 0700 gives access to the owner alone. mkdir makes only the last component, so a missing
    // parent is a failure.
    if (::mkdir(full.c_str(), 0700) == 0)
        return true;
    // A folder that is there already is not created either.
    DebugStream() << "can't Create Dir: '" << full << "'";
    return false;
}

bool FileSystemWin32::RemoveFile(const std::wstring& path)
{
    // With scrambling on only the name with "e" is looked for; a plain file of the same name
    // stays.
    const std::string rel = Native(path) + (scrambling_ ? "e" : "");
    if (!StaysInside(rel))
        return false;
    return ::unlink(Resolve(Native(userRoot_), rel).c_str()) == 0;
}

static void RemoveTreeAt(const std::string& folder)
{
    // Contents go first because rmdir removes only an empty folder. A failure is logged and the
    // rest still goes on, so one undeletable file also makes the rmdir of each folder above it
    // fail and be logged.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // Following "." would recurse into this same folder without end, and ".." would delete
            // the parent's contents.
            if (name == "." || name == "..")
                continue;
            const std::string full = folder + "/" + name;
            struct stat st;
            // Links are removed themselves, never followed.
            if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                RemoveTreeAt(full);
            } else if (::unlink(full.c_str()) != 0) {
                const int err = errno;
                DebugStream() << "Can't delete file: " << full << " er: " << err;
            }
        }
        ::closedir(dir);
    }
    if (::rmdir(folder.c_str()) != 0) {
        const int err = errno;
        DebugStream() << "Can't delete dir: " << folder << " er: " << err;
    }
}

bool FileSystemWin32::RemoveTree(const std::wstring& path)
{
    std::string rel = Native(path);
    // RemoveTreeAt adds its own '/', so closing ones are dropped. A path made of slashes alone
    // becomes empty and is refused below, as it would name the whole user root.
    while (!rel.empty() && rel.back() == '/')
        rel.pop_back();
    if (!StaysInside(rel) || rel.empty()) {
        // No system call has failed here; EPERM is written only to give the log line the same form
        // as the others.
        DebugStream() << "Can't delete dir: " << Native(userRoot_) << rel << " er: " << EPERM;
        return true;
    }
    RemoveTreeAt(Resolve(Native(userRoot_), rel));
    return true;
}

bool FileSystemWin32::OpenForWrite(FileRef& file, const std::wstring& path, int flags,
                                   bool scramble)
{
    // The caller's request counts only while the setting is on; with either one off the file is
    // written plain.
    const bool effective = scramble && scrambling_;
    // Done before the checks, so a file still held is finished even when the new path is then
    // refused.
    file.Reset();
    const std::string rel = Native(path);
    if ((flags & kDataRoot) || !StaysInside(rel) || rel.empty()) {
        DebugStream() << "refused to write outside the user folder: '" << rel << "'";
        return false;
    }
    // The "e" always comes last. For "list.txt" written scrambled with a backup, the target is
    // "list.txte" and the backup "list.txt.bake", which a scrambled read of "list.txt.bak" finds.
    const std::string target = Resolve(Native(userRoot_), rel + (effective ? "e" : ""));
    const std::string backup = (flags & kKeepBackup)
        ? Resolve(Native(userRoot_), rel + Native(kBackupSuffix) + (effective ? "e" : ""))
        : std::string();
    std::string temp;
    // Only the temporary file is created here; the target keeps its old contents until Close.
    const int fd = UserFolder::OpenTemp(target, temp);
    if (fd < 0) {
        const int err = errno;
        DebugStream() << "can't open file for writing: '" << target << "' er: " << err;
        return false;
    }
    // The descriptor and the temporary file now belong to the FileWin32, which commits or discards
    // them.
    file.Hold(std::make_unique<FileWin32>(effective, fd, temp, target, backup));
    return true;
}

bool FileSystemWin32::MoveUserFile(const std::wstring& from, const std::wstring& to)
{
    // Both names get the same ending, so a scrambled copy remains one after the move.
    const std::string tail = scrambling_ ? "e" : "";
    const std::string src = Native(from) + tail;
    const std::string dst = Native(to) + tail;
    if (!StaysInside(src) || !StaysInside(dst) || src.empty() || dst.empty())
        return false;
    const std::string root = Native(userRoot_);
    const std::string source = Resolve(root, src);
    const std::string target = Resolve(root, dst);
    struct stat st;
    // rename would silently replace an existing target, hence the test. Since Resolve ignores
    // case, a move from "list.txt" to "List.txt" finds the source itself as the target and is
    // refused.
    if (::lstat(source.c_str(), &st) != 0 || ::lstat(target.c_str(), &st) == 0)
        return false;
    if (::rename(source.c_str(), target.c_str()) != 0) {
        const int err = errno;
        DebugStream() << "can't move file: '" << source << "' er: " << err;
        return false;
    }
    const auto slash = target.find_last_of('/');
    if (slash != std::string::npos) {
        // Syncing the folder asks the system to put the rename itself on disk. Failure here
        // doesn't change the result, as the move has already happened.
        const int dfd = ::open(target.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

FileWin32::FileWin32(bool scramble, int fd, std::string tempPath, std::string target,
                     std::string backup)
    : scramble_(scramble), fd_(fd), tempPath_(std::move(tempPath)), target_(std::move(target)),
      backup_(std::move(backup)), failed_(false)
{
}

FileWin32::~FileWin32()
{
    // Close sets fd_ to -1, so a file already closed is not finished a second time.
    if (fd_ >= 0)
        Close();
}

bool FileWin32::Write(const void* bytes, std::size_t count)
{
    if (count == 0 || fd_ < 0 || failed_)
        return false;
    const std::uint8_t* src = static_cast<const std::uint8_t*>(bytes);
    // The caller's bytes are const, so they are scrambled into scratch_, whose memory is reused by
    // later writes. The key doesn't depend on the position, so the split into Write calls doesn't
    // affect the file's bytes.
    if (scramble_) {
        scratch_.resize(count);
        ScrambleBytes(scratch_.data(), count, src);
        src = scratch_.data();
    }
    if (!UserFolder::WriteAll(fd_, src, count)) {
        const int err = errno;
        // The failure is permanent: later writes are refused and Close discards the temporary
        // file, since a gap in the data could not be repaired.
        failed_ = true;
        DebugStream() << "can't write file: '" << target_ << "' er: " << err;
        return false;
    }
    return true;
}

bool FileWin32::Close()
{
    if (fd_ < 0)
        return false;
    const int fd = fd_;
    // Cleared before the descriptor is handed on, so a second Close returns false and the
    // destructor does nothing.
    fd_ = -1;
    if (failed_) {
        UserFolder::Discard(fd, tempPath_);
        return false;
    }
    return UserFolder::Commit(fd, tempPath_, target_, backup_);
}

} // namespace ts
