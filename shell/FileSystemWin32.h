// The file system of this platform (the class keeps the shell's platform
// name): the data root with the data archive and loose files, and the user
// root where files are written.  Loose-file lookups map '\' to '/' and, when
// the exact path does not exist, match each path component ignoring ASCII
// case.  Every use of the archive runs under one lock; loose files take none.
#pragma once

#include "shell/FileSystem.h"
#include "shell/ZipArchive.h"

#include <mutex>
#include <string>

namespace ts {

class FileSystemWin32 : public FileSystem {
public:
    // Loose files larger than this are refused as damage.
    static constexpr std::uint64_t kMaxLooseFile = 1ull << 30;

    FileSystemWin32();
    ~FileSystemWin32() override;

    bool CreateDir(const std::wstring& path, int flags) override;
    bool RemoveFile(const std::wstring& path) override;
    bool RemoveTree(const std::wstring& path) override;
    bool QuerySize(const std::wstring& path, std::uint32_t& size) override;
    int GetDataRoot(wchar_t* buffer, std::size_t capacity) override;
    bool ReadAll(ByteVector& out, const std::wstring& path) override;
    bool ReadUserFile(ByteVector& out, const std::wstring& path, bool tryScrambled) override;
    bool OpenForWrite(FileRef& file, const std::wstring& path, int flags, bool scramble) override;
    void SetScrambling(bool on) override { scrambling_ = on; }
    bool MoveUserFile(const std::wstring& from, const std::wstring& to) override;
    bool QueryLooseFile(const std::wstring& path, int flags, bool tryScrambled, std::uint64_t& size,
                        std::int64_t& time) override;
    bool UserPathExists(const std::wstring& path, bool tryScrambled) override;
    bool ListUserFolder(const std::wstring& folder, std::vector<std::wstring>& names) override;

    // Set-up, before any other thread uses the file system.
    void SetDataRoot(const std::wstring& path);
    // Null: the user root becomes the data root.  Leftover temporary files of
    // earlier runs are removed from it.
    void SetUserRoot(const wchar_t* path);
    // Opens data root + name with the password (null or empty for none).
    bool MountArchive(const char* password, const std::wstring& name);

    const std::wstring& DataRoot() const { return dataRoot_; }
    const std::wstring& UserRoot() const { return userRoot_; }

    // The archive name of a relative path: UTF-8, '/' separators, lower case.
    static std::string ArchiveName(const std::wstring& path);

private:
    bool ReadLoose(ByteVector& out, const std::wstring& root, const std::wstring& path,
                   bool tryScrambled);

    std::wstring dataRoot_;
    std::wstring userRoot_;
    bool scrambling_;
    ZipArchive archive_;
    std::mutex archiveLock_;
};

// A file being written: bytes go to a temporary file that replaces the target
// when the file is closed.
class FileWin32 : public FileImpl {
public:
    // backup: where the replaced target is kept (empty: not kept).
    FileWin32(bool scramble, int fd, std::string tempPath, std::string target,
              std::string backup = std::string());
    ~FileWin32() override;
    bool Write(const void* bytes, std::size_t count) override;
    bool Close() override;

private:
    bool scramble_;
    ByteVector scratch_;
    int fd_;
    std::string tempPath_;
    std::string target_;
    std::string backup_;
    bool failed_;
};

} // namespace ts
