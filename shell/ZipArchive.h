// The data archive: a zip file whose entries are found through an index of
// lower-cased names built once when the archive is opened.  The directory is
// read with minizip; entries are opened raw, decrypted with ZipCrypto and
// inflated with zlib, and every size the archive states is checked.
// Not thread-safe: the file system serialises each use under its lock, but
// a packed entry (TakePacked) is decrypted and inflated outside it, so that
// readers on several threads share only the file read (UnpackEntry).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZipArchive {
public:
    // The password buffer holds at most this many characters.
    static constexpr std::size_t kMaxPassword = 63;
    // Archive names are at most this long; longer names are cut.
    static constexpr std::size_t kMaxName = 254;
    // Largest entry we agree to unpack; anything larger is taken as damage.
    static constexpr std::uint64_t kMaxEntrySize = 512ull * 1024 * 1024;

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Closes any open archive, opens the one at path (8-bit/UTF-8) and builds
    // the index.  password may be null or empty for none.  Returns whether the
    // archive opened.  A missing file is silent; a damaged one is logged.
    bool Open(const char* password, const char* path);
    // Opens an archive held in memory (the bytes are copied) as Open opens a
    // file; what names it in messages.
    bool OpenBytes(const char* password, const std::uint8_t* bytes, std::size_t size, const char* what);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // Makes the entry of that (already lower-cased) name the current one and
    // opens it for reading.  False when absent or when it cannot be opened.
    bool Locate(const std::string& name);

    // Reads the located entry whole.  On any failure (wrong password, damaged
    // or short data, a size or CRC that does not match) the vector is emptied,
    // a line is logged and the result is false.
    bool ReadEntry(std::vector<std::uint8_t>& out);

    struct Located {
        std::string name;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint32_t crc = 0;
        std::uint32_t flags = 0;
        std::uint32_t method = 0;
        std::uint32_t dosDate = 0;
    };
    // The located entry's stored bytes and what unpacking them needs: ReadEntry
    // in two halves, the file read (TakePacked, under the file system's lock)
    // and the decryption, inflation and checks (UnpackEntry, on any thread).
    struct PackedEntry {
        Located located;
        std::vector<std::uint8_t> raw;
        std::string password;
    };
    // ReadEntry's checks and file read; false (logged) as ReadEntry fails.
    bool TakePacked(PackedEntry& packed);
    // The rest of ReadEntry: the same bytes, messages and result.
    static bool UnpackEntry(PackedEntry& packed, std::vector<std::uint8_t>& out);

    // Uncompressed size of the located entry as its directory record states.
    std::uint32_t LocatedSize() const;

    // Closes the located entry, if any.
    void CloseEntry();

    // Locates name, takes its uncompressed size and closes the entry again.
    bool GetEntrySize(const std::string& name, std::uint32_t& size);

    // Number of distinct names in the index.
    std::size_t EntryCount() const { return index_.size(); }

    // Lower-cases an archive name the way the index stores it (ASCII only).
    static std::string LowerName(std::string name);

private:

    struct MemoryArchive;

    bool BuildIndex(const char* password, const char* what);
    bool ReadRaw(std::vector<std::uint8_t>& raw);
    static bool Unpack(const Located& located, const char* password, std::vector<std::uint8_t>& raw,
                       std::vector<std::uint8_t>& out);

    void* handle_;            // the minizip handle (unzFile), null when closed
    char password_[kMaxPassword + 1];
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> index_;
    std::uint64_t fileSize_;  // size of the archive file, bounds every entry
    bool entryOpen_;
    Located located_;
    std::unique_ptr<MemoryArchive> memory_;  // the bytes of an archive opened from memory
};
