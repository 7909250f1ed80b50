// Traditional zip encryption (the three-key CRC-32 stream cipher of the zip
// format).  The system's minizip is built without decryption, so the archive
// reader opens encrypted entries raw and removes the encryption here.
// Depends on zlib's CRC-32 table only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ts {

class ZipCrypto {
public:
    // Every encrypted entry starts with this many header bytes.
    static constexpr std::size_t kHeaderSize = 12;

    // Initialises the three keys from the password.
    explicit ZipCrypto(std::string_view password);

    // Decrypts the 12-byte encryption header in place and returns its last
    // byte, the check byte that a right password reproduces.
    std::uint8_t DecryptHeader(std::uint8_t* header);

    // Decrypts bytes in place, continuing the key stream.
    void Decrypt(std::uint8_t* data, std::size_t count);

private:
    std::uint8_t KeyStreamByte() const;
    void UpdateKeys(std::uint8_t plain);

    std::uint32_t keys_[3];
};

} // namespace ts
