// Writes a zip archive whose entries carry traditional (PKWARE) encryption,
// the form the shell's archive reader opens with its password.  Entries are
// deflated when that makes them smaller and stored otherwise; times are
// fixed and the encryption header is derived from the entry, so the same
// inputs give the same bytes.
// Depends on zlib (deflate and its CRC-32 table).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class ZipWriter {
public:
    // The archive format's own limits (no zip64 here).
    static constexpr std::size_t kMaxName = 254;
    static constexpr std::uint64_t kMaxEntryBytes = 0xfffffff0ull;
    static constexpr std::size_t kMaxEntries = 0xfffe;

    // password may be empty for plain entries.
    explicit ZipWriter(std::string password);

    // Adds an entry; false (with a reason) for an empty or over-long name, a
    // duplicate name or too many entries.  Names use "/" between folders.
    bool Add(const std::string& name, const std::string& bytes, std::string* error);

    // The archive's bytes.
    std::string Build() const;

private:
    struct Entry {
        std::string name;
        std::string data;  // as stored: compressed and encrypted
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::uint16_t method = 0;
    };

    std::string password_;
    std::vector<Entry> entries_;
};

// Traditional zip encryption of one entry: the 12-byte header (its last
// byte the CRC's high byte, the check the reader makes) followed by the
// encrypted bytes.  `seed` fills the header's other bytes.
std::string EncryptZipEntry(const std::string& password, std::uint32_t crc, std::uint32_t seed,
                            const std::string& plain);

}  // namespace tools
