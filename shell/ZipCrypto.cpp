// Traditional zip encryption: keys updated with CRC-32 of each plain byte.
#include "shell/ZipCrypto.h"

#include <zlib.h>

namespace ts {

namespace {

const z_crc_t* CrcTable()
{
    // Fetched once; initialising a function's static is thread-safe, so ciphers on several threads
    // can share the table, which they just read.
    static const z_crc_t* table = get_crc_table();
    return table;
}

inline std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte)
{
    // The bare table step. zlib's crc32() also inverts the value before and after, so it can't
    // take this one's place.
    return CrcTable()[(crc ^ byte) & 0xffu] ^ (crc >> 8);
}

} // namespace

ZipCrypto::ZipCrypto(std::string_view password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (char c : password)
        UpdateKeys(static_cast<std::uint8_t>(c));
}

std::uint8_t ZipCrypto::KeyStreamByte() const
{
    const std::uint32_t temp = (keys_[2] | 2u) & 0xffffu;
    return static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
}

void ZipCrypto::UpdateKeys(std::uint8_t plain)
{
    // The order counts: the second key takes the new first key, and the third takes the top byte
    // of the new second key.
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xffu)) * 134775813u + 1u;
    keys_[2] = CrcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

std::uint8_t ZipCrypto::DecryptHeader(std::uint8_t* header)
{
    // Also moves the keys past the header, ready for the data.
    Decrypt(header, kHeaderSize);
    return header[kHeaderSize - 1];
}

void ZipCrypto::Decrypt(std::uint8_t* data, std::size_t count)
{
    // The same steps as KeyStreamByte and UpdateKeys, on local copies so the
    // loop keeps the keys in registers.
    const z_crc_t* table = CrcTable();
    std::uint32_t k0 = keys_[0];
    std::uint32_t k1 = keys_[1];
    std::uint32_t k2 = keys_[2];
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t temp = (k2 | 2u) & 0xffffu;
        const std::uint8_t plain =
            data[i] ^ static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
        // The keys advance on the plain byte, so bytes must be decrypted in order, each exactly
        // once.
        k0 = table[(k0 ^ plain) & 0xffu] ^ (k0 >> 8);
        k1 = (k1 + (k0 & 0xffu)) * 134775813u + 1u;
        k2 = table[(k2 ^ (k1 >> 24)) & 0xffu] ^ (k2 >> 8);
        data[i] = plain;
    }
    // Stored back so that data split over several calls decrypts as in one.
    keys_[0] = k0;
    keys_[1] = k1;
    keys_[2] = k2;
}

} // namespace ts
