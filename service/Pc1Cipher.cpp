/*
 * Turns bytes into dotted signed decimals and back by XORing each with a mask byte. Each call
 * builds its own stream from the stored key, so calls do not affect one another. The plain byte is
 * folded into the stream's key after use, so a text must be read from its start and in order.
 */
#include "service/Pc1Cipher.h"

#include <cstring>
#include <utility>

namespace {

// The running state of one message: the key stream starts afresh for
// every field.
class Pc1Stream {
 public:
  explicit Pc1Stream(const uint8_t* key) { std::memcpy(_key, key, sizeof _key); }

  uint8_t Encipher(uint8_t plain) {
    const uint8_t mask = NextMask();
    // Folded in only after the mask is drawn: the reader has to make the same mask before it knows
    // this byte.
    for (uint8_t& k : _key) k ^= plain;
    return static_cast<uint8_t>(plain ^ mask);
  }

  uint8_t Decipher(uint8_t cipher) {
    const uint8_t plain = static_cast<uint8_t>(cipher ^ NextMask());
    // Folds in the recovered plain byte, not the cipher byte, which keeps this key in step with
    // Encipher's.
    for (uint8_t& k : _key) k ^= plain;
    return plain;
  }

 private:
  // One round of the cipher's 16-bit mixing step on word _i.
  void Step() {
    uint16_t dx = static_cast<uint16_t>(_x1a2 + _i);
    uint16_t ax = _x1a0[_i];
    uint16_t cx = 0x015a;
    const uint16_t bx = 0x4e35;
    std::swap(ax, _si);
    std::swap(ax, dx);
    if (ax != 0) ax = static_cast<uint16_t>(ax * bx);
    std::swap(ax, cx);
    if (ax != 0) {
      ax = static_cast<uint16_t>(ax * _si);
      cx = static_cast<uint16_t>(ax + cx);
    }
    std::swap(ax, _si);
    ax = static_cast<uint16_t>(ax * bx);
    dx = static_cast<uint16_t>(cx + dx);
    ax = static_cast<uint16_t>(ax + 1);
    _x1a2 = dx;
    _x1a0[_i] = ax;
    _res = static_cast<uint16_t>(ax ^ dx);
    _i = static_cast<uint16_t>(_i + 1);
  }

  uint8_t NextMask() {
    // The words are rebuilt from the key for each mask; only _x1a2 and _si carry over from the
    // mask before.
    _x1a0[0] = static_cast<uint16_t>(_key[0] * 256 + _key[1]);
    Step();
    uint16_t inter = _res;
    for (int n = 1; n < 8; ++n) {
      _x1a0[n] = static_cast<uint16_t>(_x1a0[n - 1] ^ (_key[2 * n] * 256 + _key[2 * n + 1]));
      Step();
      inter = static_cast<uint16_t>(inter ^ _res);
    }
    // Step has moved _i to 8; without the reset the next call would index past the eight words.
    _i = 0;
    // Both halves count: 0x1234 gives 0x12 ^ 0x34 = 0x26.
    return static_cast<uint8_t>((inter >> 8) ^ (inter & 0xFF));
  }

  uint8_t _key[Pc1Cipher::kKeyBytes];
  uint16_t _x1a0[8] = {};
  uint16_t _x1a2 = 0;
  uint16_t _si = 0;
  uint16_t _i = 0;
  uint16_t _res = 0;
};

}  // namespace

Pc1Cipher::Pc1Cipher(const std::string& key) {
  for (size_t k = 0; k < kKeyBytes && k < key.size(); ++k) _key[k] = static_cast<uint8_t>(key[k]);
}

std::string Pc1Cipher::Encrypt(const std::string& plain) const {
  Pc1Stream stream(_key);
  std::string framed;
  framed.reserve(plain.size() * 4);
  for (char c : plain) {
    const auto cipher = static_cast<int8_t>(stream.Encipher(static_cast<uint8_t>(c)));
    framed += std::to_string(static_cast<int>(cipher));
    framed += '.';
  }
  return framed;
}

std::optional<std::string> Pc1Cipher::Decrypt(const std::string& framed) const {
  Pc1Stream stream(_key);
  std::string plain;
  plain.reserve(framed.size() / 2);
  size_t at = 0;
  while (at < framed.size()) {
    bool negative = false;
    if (framed[at] == '-') {
      negative = true;
      ++at;
    }
    int value = 0;
    int digits = 0;
    // Stopping at four digits keeps value small, yet lets the check below refuse "1000.".
    while (at < framed.size() && framed[at] >= '0' && framed[at] <= '9' && digits < 4) {
      value = value * 10 + (framed[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 3 || at >= framed.size() || framed[at] != '.') return std::nullopt;
    ++at;
    if (negative) value = -value;
    if (value < -128 || value > 127) return std::nullopt;
    // "-3." becomes the byte 253 (0xFD) before it is deciphered.
    plain += static_cast<char>(stream.Decipher(static_cast<uint8_t>(static_cast<int8_t>(value))));
  }
  return plain;
}
