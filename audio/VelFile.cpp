/*
 * Maps a container file read-only, checks its directory against the file size and serves its bytes
 * whole or entry by entry. The constructor does all the setup: open, check the size, map, read the
 * side file, then index the directory. A file that cannot be opened or mapped leaves an empty
 * object and a message, while a malformed one throws cVelCorrupt. Each cVelReader keeps its own
 * position and copies straight from the mapping, so readers do not disturb each other or the
 * file's own Read and Seek.
 */
#include "audio/VelFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "audio/EngineMessage.h"
#include "audio/FileReader.h"
#include "audio/PathResolve.h"
#include "audio/XmlPropertyHandler.h"
#include "audio/XmlReader.h"

namespace Whorl {

namespace {
// The engine opens each container twice (for its sounds and for its
// project): the same damage of the same file is told once.
bool FirstTimeTold(const std::string& damage) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> guard(lock);
    // insert reports true only for a text not yet in the set, so a repeat returns false.
    return told.insert(damage).second;
}

// Builds the word byte by byte, so neither the host's byte order nor the alignment of p matters:
// 20 00 00 00 (hex) gives 32.
uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

cVelFile::cVelFile(const cString& path) : m_path(path) {
    m_fd = ::open(ResolveDataPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        ShowEngineMessage("VELA: Failed to open VEL file. Error %d\n", errno);
        return;
    }
    struct stat st;
    // The destructor does not run when a constructor throws, so each throwing path from here on
    // has to release the descriptor, and later the mapping, itself.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw cVelCorrupt("not a regular file");
    }
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // Offsets and sizes are 32-bit: a larger file cannot be a container, and
    // one shorter than the header has no directory.
    if (fileSize > 0xFFFFFFFFull || fileSize < kVelHeaderSize) {
        ::close(m_fd);
        m_fd = -1;
        throw cVelCorrupt("file size outside the container format");
    }
    m_dataEnd = static_cast<uint32_t>(fileSize);
    void* view = ::mmap(nullptr, static_cast<size_t>(fileSize), PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (view == MAP_FAILED) {
        ShowEngineMessage("VELA: Failed to create file mapping for VEL file. Error %d\n", errno);
        // With no data end, Read finds nothing available and never touches the null view.
        m_dataEnd = 0;
        return;
    }
    m_view = static_cast<const uint8_t*>(view);
    m_viewSize = static_cast<size_t>(fileSize);
    try {
        ReadSideFile();
        ReadDirectory(fileSize);
    } catch (...) {
        Unmap();
        throw;
    }
}

cVelFile::~cVelFile() { Unmap(); }

// Resets what it releases, so a second call does nothing.
void cVelFile::Unmap() {
    if (m_view) ::munmap(const_cast<uint8_t*>(m_view), m_viewSize);
    m_view = nullptr;
    m_viewSize = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// The side file is optional: "Music.VEL" looks for "Music.VEL.symboltable.xml", and if that does
// not open, the side properties just stay empty.
void cVelFile::ReadSideFile() {
    cFileReader side(m_path + ".symboltable.xml", "rt");
    if (side.Open() != kOk) return;
    cXmlReader reader;
    cXmlPropertyHandler handler(&reader, &m_sideProperties);
    reader.PushHandler(&handler);
    reader.Parse(&side);
    side.Close();
}

// Needs the view mapped and m_dataEnd still at the full file size, since Seek and Read are bounded
// by it.
void cVelFile::ReadDirectory(uint64_t fileSize) {
    uint32_t got = 0;
    Seek(0, nullptr);
    Read(m_header, kVelHeaderSize, &got);
    if (got != kVelHeaderSize) throw cVelCorrupt("short header");
    uint32_t n = ReadLE32(m_header + kVelCountOffset);
    if (n > kMaxVelEntries) throw cVelCorrupt("directory entry count above the limit");
    // The directory must lie inside the file, which also bounds n.
    if (kVelHeaderSize + static_cast<uint64_t>(n) * kVelEntrySize > fileSize) throw cVelCorrupt("short directory");
    // From here the loop stays inside the mapping: for n = 3 the check above required 32 + 3 * 16
    // = 80 bytes.
    m_directory.resize(n);
    const uint8_t* p = m_view + kVelHeaderSize;
    // Entries past the end (a file cut short) are told in one line, with
    // the first of them.
    uint32_t pastEnd = 0;
    uint32_t firstPastEnd = 0;
    for (uint32_t i = 0; i < n; ++i, p += kVelEntrySize) {
        tVelEntry& e = m_directory[i];
        e.hash = ReadLE32(p);
        e.reserved = ReadLE32(p + 4);
        e.size = ReadLE32(p + 8);
        e.offset = ReadLE32(p + 12);
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
        // bits and pass. A rejected entry stays in m_directory but not in m_index, so no lookup
        // finds it.
        if (static_cast<uint64_t>(e.offset) + e.size > fileSize) {
            if (pastEnd++ == 0) firstPastEnd = i;
            continue;
        }
        m_index[e.hash] = i;  // a later equal hash replaces the earlier
    }
    // The key holds the file size and counts as well as the path, so the same file with different
    // damage is reported again.
    if (pastEnd > 0 && FirstTimeTold(std::string(m_path.c_str()) + "|" + std::to_string(fileSize) + "|" +
                                     std::to_string(pastEnd) + "|" + std::to_string(firstPastEnd))) {
        const tVelEntry& first = m_directory[firstPastEnd];
        LogEngineLine("container %s: %u of its %u entries lie past the end of the file (%llu bytes) and are "
                      "ignored, the first entry %u (hash 0x%08X, offset %u, size %u)",
                      m_path.c_str(), pastEnd, n, static_cast<unsigned long long>(fileSize), firstPastEnd,
                      first.hash, first.offset, first.size);
    }
    // The file's own Read and GetSize stop where the last directory entry ends: offset 100 and
    // size 50 in a 200-byte file give 150. If that entry runs past the file, the file size stays
    // the limit. Entry readers are not affected, as CopyOut checks against the view size.
    if (n > 0) {
        const tVelEntry& last = m_directory[n - 1];
        uint64_t end = static_cast<uint64_t>(last.offset) + last.size;
        if (end < fileSize) m_dataEnd = static_cast<uint32_t>(end);
    }
    // Reading the header moved the position to 32; callers start at 0.
    m_position = 0;
}

int32_t cVelFile::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    // Comparing first keeps the unsigned subtraction from wrapping.
    uint32_t available = m_position < m_dataEnd ? m_dataEnd - m_position : 0;
    uint32_t n = count < available ? count : available;
    if (n > 0) std::memcpy(buffer, m_view + m_position, n);
    m_position += n;
    if (bytesRead) *bytesRead = n;
    return kOk;
}

int32_t cVelFile::Seek(uint32_t position, uint32_t* newPosition) {
    m_position = position < m_dataEnd ? position : m_dataEnd;
    if (newPosition) *newPosition = m_position;
    return kOk;
}

int32_t cVelFile::GetSize(uint32_t* size) {
    if (size) *size = m_dataEnd;
    return kOk;
}

// A null reader turns this into a plain existence test; when the hash is not found, *reader is
// left null.
int32_t cVelFile::OpenEntryReader(uint32_t hash, cVelReader** reader) {
    if (reader) *reader = nullptr;
    auto it = m_index.find(hash);
    if (it == m_index.end()) return kNotFound;
    const tVelEntry& e = m_directory[it->second];
    if (reader) *reader = new cVelReader(this, e.offset, e.size);
    return kOk;
}

// A range that does not fit the view copies nothing and leaves the buffer as it was.
void cVelFile::CopyOut(void* buffer, uint32_t offset, uint32_t count) const {
    if (count == 0) return;
    if (!m_view || static_cast<uint64_t>(offset) + count > m_viewSize) return;
    std::memcpy(buffer, m_view + offset, count);
}

// Seek clamps to m_size and Read advances by at most what is left, so the subtraction cannot wrap.
// With size 10 and position 8, a request for 5 yields 2 bytes, and the next one yields 0, still
// with kOk.
int32_t cVelReader::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    uint32_t left = m_size - m_position;
    uint32_t n = count < left ? count : left;
    m_file->CopyOut(buffer, m_start + m_position, n);
    m_position += n;
    if (bytesRead) *bytesRead = n;
    return kOk;
}

int32_t cVelReader::Seek(uint32_t position, uint32_t* newPosition) {
    m_position = position < m_size ? position : m_size;
    if (newPosition) *newPosition = m_position;
    return kOk;
}

// Only the last dot cuts, so "a.b.VEL" becomes "a.b.xml".
cString ProjectEntryName(const cString& containerFileName) {
    size_t dot = containerFileName.rfind('.');
    return cString(containerFileName.substr(0, dot)) + ".xml";
}

}  // namespace Whorl
