// Archives the zip tool never makes: entries written byte by byte here, so a
// test can choose every header field (a traditionally encrypted entry without
// a data descriptor, sizes that lie about the data, an encrypted entry too
// short to hold its encryption header).
#include "shell/ZipArchive.h"

#include "tests/shell/FileTestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <utility>

using namespace testfiles;

namespace {

constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kDescriptor = 0x0008;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr char kPassword[] = "qopa";

// Traditional zip encryption, written from the format's description: three
// keys stepped with CRC-32 over each plain byte.
class TestCipher {
public:
    explicit TestCipher(const std::string& password)
    {
        for (char c : password)
            Step(static_cast<std::uint8_t>(c));
    }
    std::string Encrypt(const std::string& plain)
    {
        std::string out = plain;
        for (char& c : out) {
            const std::uint32_t t = (k2_ | 2u) & 0xffffu;
            const std::uint8_t p = static_cast<std::uint8_t>(c);
            c = static_cast<char>(p ^ static_cast<std::uint8_t>((t * (t ^ 1u)) >> 8));
            Step(p);
        }
        return out;
    }

private:
    static std::uint32_t Crc(std::uint32_t crc, std::uint8_t b)
    {
        return get_crc_table()[(crc ^ b) & 0xffu] ^ (crc >> 8);
    }
    void Step(std::uint8_t p)
    {
        k0_ = Crc(k0_, p);
        k1_ = (k1_ + (k0_ & 0xffu)) * 134775813u + 1u;
        k2_ = Crc(k2_, static_cast<std::uint8_t>(k1_ >> 24));
    }
    std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

std::uint32_t Crc32(const std::string& s)
{
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

std::string RawDeflate(const std::string& s)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&zs, static_cast<uLong>(s.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    zs.avail_in = static_cast<uInt>(s.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

// One entry as the writer lays it out.  The sizes written into both headers
// are the real ones unless stated otherwise.
struct Entry {
    Entry(std::string n, std::string c, std::uint16_t m = kStored, std::uint16_t f = 0)
        : name(std::move(n)), content(std::move(c)), method(m), flags(f)
    {
    }
    std::string name;
    std::string content;            // the uncompressed bytes
    std::uint16_t method = kStored;
    std::uint16_t flags = 0;        // kEncrypted encrypts with kPassword
    std::uint16_t time = 0x6b3c;    // the check byte of kDescriptor entries: 0x6b
    std::uint16_t date = 0x5a21;
    std::optional<std::uint32_t> statedPacked;
    std::optional<std::uint32_t> statedSize;
};

// A whole archive: local headers with their data, the central directory and
// its end record.  Entries with kDescriptor get zero sizes in the local
// header and a data descriptor after the data, as streaming writers do.
std::string WriteArchive(const std::vector<Entry>& entries)
{
    std::string zip;
    std::string central;
    for (const Entry& e : entries) {
        const std::uint32_t crc = Crc32(e.content);
        std::string data = e.method == kDeflated ? RawDeflate(e.content) : e.content;
        if (e.flags & kEncrypted) {
            // Eleven bytes of noise, then the check byte the reader tests.
            std::string header = "\x13\x57\x9b\xdf\x02\x46\x8a\xce\x11\x22\x33";
            header += static_cast<char>((e.flags & kDescriptor) ? e.time >> 8 : crc >> 24);
            data = TestCipher(kPassword).Encrypt(header + data);
        }
        const std::uint32_t packed = e.statedPacked.value_or(static_cast<std::uint32_t>(data.size()));
        const std::uint32_t size = e.statedSize.value_or(static_cast<std::uint32_t>(e.content.size()));
        const bool descriptor = (e.flags & kDescriptor) != 0;
        const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());

        Put32(zip, 0x04034b50);
        Put16(zip, 20);
        Put16(zip, e.flags);
        Put16(zip, e.method);
        Put16(zip, e.time);
        Put16(zip, e.date);
        Put32(zip, descriptor ? 0 : crc);
        Put32(zip, descriptor ? 0 : packed);
        Put32(zip, descriptor ? 0 : size);
        Put16(zip, static_cast<std::uint32_t>(e.name.size()));
        Put16(zip, 0);
        zip += e.name;
        zip += data;
        if (descriptor) {
            Put32(zip, 0x08074b50);
            Put32(zip, crc);
            Put32(zip, packed);
            Put32(zip, size);
        }

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, e.flags);
        Put16(central, e.method);
        Put16(central, e.time);
        Put16(central, e.date);
        Put32(central, crc);
        Put32(central, packed);
        Put32(central, size);
        Put16(central, static_cast<std::uint32_t>(e.name.size()));
        Put16(central, 0); // extra
        Put16(central, 0); // comment
        Put16(central, 0); // disk
        Put16(central, 0); // internal attributes
        Put32(central, 0); // external attributes
        Put32(central, offset);
        central += e.name;
    }
    const std::uint32_t centralAt = static_cast<std::uint32_t>(zip.size());
    zip += central;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, static_cast<std::uint32_t>(entries.size()));
    Put16(zip, static_cast<std::uint32_t>(entries.size()));
    Put32(zip, static_cast<std::uint32_t>(central.size()));
    Put32(zip, centralAt);
    Put16(zip, 0);
    return zip;
}

// A second, sound entry beside the one under test shows the archive itself
// stays usable.
const Entry kNeighbour("neighbour.txt", "still readable", kStored, kEncrypted);

class ArchiveDamageTest : public ::testing::Test {
protected:
    // Writes the archive and reads `name` from it; out holds what was read.
    bool ReadFrom(const std::vector<Entry>& entries, const std::string& name, std::string& out)
    {
        WriteBytes(dir / "t.zip", WriteArchive(entries));
        ZipArchive zip;
        if (!zip.Open(kPassword, (dir / "t.zip").c_str()))
            return false;
        std::vector<std::uint8_t> bytes;
        const bool ok = zip.Locate(name) && zip.ReadEntry(bytes);
        zip.CloseEntry();
        out = AsString(bytes);
        std::vector<std::uint8_t> other;
        neighbourOk = zip.Locate(kNeighbour.name) && zip.ReadEntry(other)
                      && AsString(other) == kNeighbour.content;
        return ok;
    }

    TempDir dir;
    bool neighbourOk = false;
};

TEST_F(ArchiveDamageTest, EncryptedEntriesWithoutADescriptorCheckTheCrcByte)
{
    const std::string text = "traditional encryption, sizes in the local header";
    struct Case {
        const char* label;
        std::uint16_t method;
        std::uint16_t flags;
    } cases[] = {
        {"stored", kStored, kEncrypted},
        {"deflated", kDeflated, kEncrypted},
        {"stored with descriptor", kStored, kEncrypted | kDescriptor},
        {"deflated with descriptor", kDeflated, kEncrypted | kDescriptor},
    };
    ASSERT_NE(Crc32(text) >> 24, 0x6bu) << "the two check bytes must differ";
    for (const Case& c : cases) {
        std::string got;
        LogWatch log;
        EXPECT_TRUE(ReadFrom({Entry("entry.txt", text, c.method, c.flags), kNeighbour}, "entry.txt", got))
            << c.label;
        EXPECT_EQ(got, text) << c.label;
        EXPECT_EQ(log.Count("zip"), 0) << c.label;
        EXPECT_TRUE(neighbourOk) << c.label;
    }
}

TEST_F(ArchiveDamageTest, EncryptedEntryShorterThanItsHeaderFailsWithOneLine)
{
    // Five stated bytes cannot hold the 12-byte encryption header.
    for (std::uint16_t flags : {kEncrypted, static_cast<std::uint16_t>(kEncrypted | kDescriptor)}) {
        Entry shortEntry("short.txt", "hello archive", kStored, flags);
        shortEntry.statedPacked = 5;
        std::string got = "x";
        LogWatch log;
        EXPECT_FALSE(ReadFrom({shortEntry, kNeighbour}, "short.txt", got)) << flags;
        EXPECT_EQ(got, "");
        EXPECT_EQ(log.Count("zip"), 1) << flags;
        EXPECT_EQ(log.Count("zip entry is truncated or damaged: 'short.txt'"), 1) << flags;
        EXPECT_TRUE(neighbourOk) << flags;
    }
}

TEST_F(ArchiveDamageTest, StoredEntryStatingOneByteLessThanItsDataIsRefused)
{
    const std::string text = "one byte more than the header says";
    for (std::uint16_t flags : {std::uint16_t{0}, kEncrypted}) {
        Entry lying("lying.txt", text, kStored, flags);
        lying.statedSize = static_cast<std::uint32_t>(text.size() - 1);
        std::string got = "x";
        LogWatch log;
        EXPECT_FALSE(ReadFrom({lying, kNeighbour}, "lying.txt", got)) << flags;
        EXPECT_EQ(got, "");
        EXPECT_EQ(log.Count("zip entry size does not match its data: 'lying.txt'"), 1) << flags;
        EXPECT_TRUE(neighbourOk) << flags;
    }
}

} // namespace
