// cVelFile: a compiled project container (".VEL"), mapped read-only.
// Layout (little-endian 32-bit words): a 32-byte header whose word at 12 is
// the entry count n; n 16-byte directory entries (name hash, unused, size,
// offset); then the entries' data.  cVelReader reads one entry.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "audio/PropertySet.h"
#include "audio/Reader.h"
#include "audio/String.h"

namespace Whorl {

constexpr uint32_t kVelHeaderSize = 32;
constexpr uint32_t kVelEntrySize = 16;
constexpr uint32_t kVelCountOffset = 12;
// The most directory entries a container may have (a 16 MiB directory):
// a count from the file is refused above it before anything is allocated.
constexpr uint32_t kMaxVelEntries = 1u << 20;

struct tVelEntry {
    uint32_t hash;
    uint32_t reserved;
    uint32_t size;
    uint32_t offset;
};

// Thrown by the constructor when the directory cannot be read.
class cVelCorrupt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class cVelReader;

class cVelFile {
public:
    explicit cVelFile(const cString& path);
    cVelFile(const cVelFile&) = delete;
    cVelFile& operator=(const cVelFile&) = delete;
    virtual ~cVelFile();

    virtual int32_t OpenReader() { return kOk; }
    virtual int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead);
    virtual int32_t Seek(uint32_t position, uint32_t* newPosition);
    virtual int32_t GetSize(uint32_t* size);
    virtual int32_t Close() { return kOk; }

    // 0 and a new reader over the entry (the caller owns it), or 2.
    int32_t OpenEntryReader(uint32_t hash, cVelReader** reader);
    bool HasEntry(uint32_t hash) const { return m_index.count(hash) != 0; }
    size_t EntryCount() const { return m_index.size(); }
    const cPropertySet& SideProperties() const { return m_sideProperties; }
    const cString& Path() const { return m_path; }

    // Copies entry bytes; the caller keeps within the checked entry bounds.
    void CopyOut(void* buffer, uint32_t offset, uint32_t count) const;

private:
    void ReadSideFile();
    void ReadDirectory(uint64_t fileSize);
    void Unmap();

    cString m_path;
    uint8_t m_header[kVelHeaderSize] = {};
    std::vector<tVelEntry> m_directory;
    uint32_t m_dataEnd = 0;
    std::map<uint32_t, uint32_t> m_index;  // name hash -> directory index
    cPropertySet m_sideProperties;
    int m_fd = -1;
    const uint8_t* m_view = nullptr;
    size_t m_viewSize = 0;
    uint32_t m_position = 0;
};

class cVelReader : public cIReader, public cISeek {
public:
    cVelReader(cVelFile* file, uint32_t start, uint32_t size) : m_start(start), m_size(size), m_file(file) {}
    int32_t Open() override {
        m_position = 0;
        return kOk;
    }
    int32_t Close() override { return kOk; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    int32_t Seek(uint32_t position, uint32_t* newPosition) override;
    int32_t GetSize(uint32_t* size) override {
        if (size) *size = m_size;
        return kOk;
    }
    // Where the entry lies, for the log's lines about its data.
    const cVelFile* File() const { return m_file; }
    uint32_t Start() const { return m_start; }

private:
    uint32_t m_start;
    uint32_t m_size;
    uint32_t m_position = 0;
    cVelFile* m_file;  // not owned: must outlive the reader
};

// The project entry name of a container file name: the name up to its last
// "." followed by ".xml" ("Music.VEL" -> "Music.xml").
cString ProjectEntryName(const cString& containerFileName);

}  // namespace Whorl
