/*
 * Builds a zip archive in memory, with nothing written to disk. Add checks an entry, takes its
 * CRC, deflates it if that helps and encrypts it through EncryptZipEntry; Build then lays the
 * finished entries out as local records, central directory and end record. The password set at
 * construction governs both steps: it decides whether Add encrypts and whether Build sets the
 * encrypted flag, so the two must agree.
 */
#include "tools/zippack/ZipWriter.h"

#include <zlib.h>


namespace tools {

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kFlagEncrypted = 1;
// 1980-01-01 00:00, the earliest time the format holds.
constexpr std::uint16_t kDosTime = 0;
// Year since 1980 from bit 9, month from bit 5, day in the low bits: 33 here. Month and day count
// from 1, so a plain 0 would be no valid date.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char((v >> 8) & 0xff));
}

// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04 on any host.
void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Holds the running key state, which depends on every byte seen so far. Bytes must therefore pass
// through one instance in order, password first.
class Encryptor {
public:
    explicit Encryptor(const std::string& password)
    {
        for (char c : password)
            Update(std::uint8_t(c));
    }
    std::uint8_t Encrypt(std::uint8_t plain)
    {
        // The stream byte comes from the keys as they stand before this byte, and the keys then
        // advance with the plain byte, not the encrypted one. Swapping the two steps would make
        // the output undecryptable.
        const std::uint32_t temp = (keys_[2] | 2u) & 0xffffu;
        const std::uint8_t stream = std::uint8_t((temp * (temp ^ 1u)) >> 8);
        Update(plain);
        return plain ^ stream;
    }

private:
    // One bare table step without the inversions that zlib's crc32() applies before and after, so
    // that function is no drop-in replacement.
    static std::uint32_t Crc(std::uint32_t crc, std::uint8_t b)
    {
        static const z_crc_t* table = get_crc_table();
        return table[(crc ^ b) & 0xffu] ^ (crc >> 8);
    }
    void Update(std::uint8_t plain)
    {
        keys_[0] = Crc(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xffu)) * 134775813u + 1u;
        keys_[2] = Crc(keys_[2], std::uint8_t(keys_[1] >> 24));
    }
    std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// Raw deflate (no zlib header), as zip entries hold it.  Empty on failure.
bool Deflate(const std::string& in, std::string* out)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out->resize(deflateBound(&z, uLong(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out->data());
    z.avail_out = uInt(out->size());
    const int rc = deflate(&z, Z_FINISH);
    out->resize(z.total_out);
    deflateEnd(&z);
    // Any other result makes Add store the entry undeflated.
    return rc == Z_STREAM_END;
}

}  // namespace

std::string EncryptZipEntry(const std::string& password, std::uint32_t crc, std::uint32_t seed,
                            const std::string& plain)
{
    Encryptor enc(password);
    std::string out;
    out.reserve(12 + plain.size());
    // A zero seed gives the same filler as seed 1, whose first byte before encryption is (214013 +
    // 2531011) >> 16 = 41.
    std::uint32_t state = seed ? seed : 1u;
    for (int i = 0; i < 11; ++i) {
        state = state * 214013u + 2531011u;
        out.push_back(char(enc.Encrypt(std::uint8_t(state >> 16))));
    }
    out.push_back(char(enc.Encrypt(std::uint8_t(crc >> 24))));
    for (char c : plain)
        out.push_back(char(enc.Encrypt(std::uint8_t(c))));
    return out;
}

ZipWriter::ZipWriter(std::string password) : password_(std::move(password)) {}

bool ZipWriter::Add(const std::string& name, const std::string& bytes, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (name.empty() || name.size() > kMaxName)
        return fail("entry name \"" + name + "\" is empty or longer than " + std::to_string(kMaxName) + " bytes");
    // The limit leaves room for the 12-byte encryption header: 0xfffffff0 + 12 is 0xfffffffc,
    // which still fits the 32-bit size field.
    if (bytes.size() > kMaxEntryBytes)
        return fail("entry " + name + " is too large for the archive");
    if (entries_.size() >= kMaxEntries)
        return fail("too many entries");
    // Names are compared byte for byte, so names differing only in case both get in.
    for (const Entry& e : entries_)
        if (e.name == name)
            return fail("entry " + name + " is given twice");

    Entry e;
    e.name = name;
    e.size = std::uint32_t(bytes.size());
    // Size and CRC describe the original bytes, before deflating and encrypting.
    e.crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    std::string packed;
    const std::string* body = &bytes;
    e.method = kStored;
    // A tie counts as no gain and the entry stays stored.
    if (!bytes.empty() && Deflate(bytes, &packed) && packed.size() < bytes.size()) {
        e.method = kDeflated;
        body = &packed;
    }
    // Deflating has to come first, as encrypted bytes hardly compress.
    e.data = password_.empty() ? *body : EncryptZipEntry(password_, e.crc, e.crc ^ e.size, *body);
    entries_.push_back(std::move(e));
    return true;
}

std::string ZipWriter::Build() const
{
    const std::uint16_t flags = password_.empty() ? 0 : kFlagEncrypted;
    std::string out;
    std::string directory;
    for (const Entry& e : entries_) {
        // Taken before the local header is written, because the directory must point at its
        // signature. If the first entry is named "a" and holds one encrypted byte, the second
        // starts at 30 + 1 + 13 = 44.
        const std::uint32_t offset = std::uint32_t(out.size());
        Put32(out, 0x04034b50u);
        Put16(out, kVersionNeeded);
        Put16(out, flags);
        Put16(out, e.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, std::uint32_t(e.data.size()));
        Put32(out, e.size);
        Put16(out, std::uint32_t(e.name.size()));
        Put16(out, 0);
        out += e.name;
        out += e.data;

        // The directory repeats the local header's values and gathers separately, since it must
        // follow the last entry's data.
        Put32(directory, 0x02014b50u);
        Put16(directory, (3 << 8) | kVersionNeeded);  // made on Unix
        Put16(directory, kVersionNeeded);
        Put16(directory, flags);
        Put16(directory, e.method);
        Put16(directory, kDosTime);
        Put16(directory, kDosDate);
        Put32(directory, e.crc);
        Put32(directory, std::uint32_t(e.data.size()));
        Put32(directory, e.size);
        Put16(directory, std::uint32_t(e.name.size()));
        Put16(directory, 0);  // extra
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0644u << 16);  // external: a regular file, rw-r--r--
        Put32(directory, offset);
        directory += e.name;
    }
    // Must be read before the directory is appended, or it would point past it.
    const std::uint32_t directoryOffset = std::uint32_t(out.size());
    out += directory;
    Put32(out, 0x06054b50u);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, std::uint32_t(entries_.size()));
    Put16(out, std::uint32_t(entries_.size()));
    Put32(out, std::uint32_t(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

}  // namespace tools
