// The single file-access object of the main program: reads look in the data
// archive first and then for loose files under the data root; writes go only
// to the user root.  ts::FileSystemWin32 is the implementation; the
// application owns it and hands it out.
//
// Paths are wide, relative to a root, and may use '\' or '/'.  A byte vector
// read by ReadAll or ReadUserFile holds exactly the file's bytes (size() is the
// file's length); callers that need a terminated text use PrepareTextBuffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileRef;

namespace ts {

using ByteVector = std::vector<std::uint8_t>;

// A file opened for writing.  Bytes go to a temporary file beside the target;
// Close (or the destructor, when nothing failed) moves it over the target, so
// a failed write never costs the previous file.
class FileImpl {
public:
    virtual ~FileImpl() = default;
    // Writes all count bytes; false for a count of 0 or on any failure.
    virtual bool Write(const void* bytes, std::size_t count) = 0;
    // Finishes the file: true only when every byte reached the disk and the
    // file replaced its target.
    virtual bool Close() = 0;
};

// Flags of CreateDir and OpenForWrite.
constexpr int kDataRoot = 1; // bit 0: relative to the data root, else to the user root
// bit 1 (OpenForWrite): the file being replaced becomes "<path>.bak" in the
// same step that puts the new one in its place.
constexpr int kKeepBackup = 2;
constexpr const wchar_t* kBackupSuffix = L".bak";

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates one folder (no parents).  False (and logged) when it fails or
    // already exists.
    virtual bool CreateDir(const std::wstring& path, int flags) = 0;
    // Deletes a file of the user root (its scrambled copy when scrambling is on).
    virtual bool RemoveFile(const std::wstring& path) = 0;
    // Deletes a folder of the user root with everything in it; always true.
    virtual bool RemoveTree(const std::wstring& path) = 0;
    // Size of a file: archive, then data root.
    virtual bool QuerySize(const std::wstring& path, std::uint32_t& size) = 0;
    // Copies the data root into buffer; 0 on success, else an errno value.
    virtual int GetDataRoot(wchar_t* buffer, std::size_t capacity) = 0;
    // Reads a whole file: archive, then data root (scrambled copy first).
    virtual bool ReadAll(ByteVector& out, const std::wstring& path) = 0;
    // Reads a whole file of the user root, trying the scrambled copy first
    // when asked.
    virtual bool ReadUserFile(ByteVector& out, const std::wstring& path, bool tryScrambled) = 0;
    // Opens a file for writing into the holder (an existing file is replaced
    // when the new one is closed).
    virtual bool OpenForWrite(::FileRef& file, const std::wstring& path, int flags,
                              bool scramble) = 0;
    virtual void SetScrambling(bool on) = 0;
    // Renames a file or folder of the user root (its scrambled copy when
    // scrambling is on) without replacing anything; false when there was
    // nothing to move or the target exists.
    virtual bool MoveUserFile(const std::wstring& from, const std::wstring& to)
    {
        (void)from;
        (void)to;
        return false;
    }
    // Size and modification time (nanoseconds since the epoch) of a loose
    // file, found as the reads find it: under the data root (flags kDataRoot)
    // or the user root, the scrambled copy first when asked.  False when
    // there is no such file; archive entries have no time.
    virtual bool QueryLooseFile(const std::wstring& path, int flags, bool tryScrambled,
                                std::uint64_t& size, std::int64_t& time) = 0;
    // Whether anything stands at a path of the user root (a file, readable
    // or not, or a folder; its scrambled copy too when asked): a file that
    // cannot be read is not a missing one.
    virtual bool UserPathExists(const std::wstring& path, bool tryScrambled) = 0;
    // The names of the files (not folders) directly inside a folder of the
    // user root, in no set order.  False when the folder cannot be listed.
    virtual bool ListUserFolder(const std::wstring& folder, std::vector<std::wstring>& names) = 0;
};

// The process-wide file system through which the shell's stores (settings
// sections, option and player lists) and the game read and write.  The
// application sets it at start-up, before any other thread runs.
FileSystem* ActiveFileSystem();
void SetActiveFileSystem(FileSystem* fileSystem);

// The byte scrambler of the scrambled copies: every byte XOR one key (a shell
// setting).  The destination may be the source.
void ScrambleBytes(std::uint8_t* destination, std::size_t count, const std::uint8_t* source);

// For n = 0 empties the vector and returns null; otherwise makes it n + 1
// bytes long with a 0 in the last byte and returns its start.
std::uint8_t* PrepareTextBuffer(ByteVector& bytes, std::size_t n);

} // namespace ts

// Holds at most one file open for writing.
class FileRef {
public:
    FileRef() = default;
    ~FileRef() { Reset(); }
    FileRef(const FileRef&) = delete;
    FileRef& operator=(const FileRef&) = delete;

    // Drops the held file (finishing it as its destructor does).
    void Reset() { file_.reset(); }
    // Forwards to the held file; 0 (false) when empty.
    int Write(const void* bytes, std::size_t count) { return file_ && file_->Write(bytes, count); }
    // Finishes the held file and empties the holder; the real result.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    void Hold(std::unique_ptr<ts::FileImpl> file) { file_ = std::move(file); }

private:
    std::unique_ptr<ts::FileImpl> file_;
};
