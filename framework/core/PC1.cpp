/*
 * Enciphers text byte by byte into dotted decimal numbers and reads them back. For each byte,
 * Pc1State derives a mask from its key and running words, XORs it with the byte, then mixes the
 * plain byte into the whole key. Both directions must therefore process the bytes in the same
 * order from a fresh state, and one wrong byte disturbs those after it.
 */
#include "framework/core/PC1.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/EngineSecrets.h"
#include "framework/core/StringUtils.h"

namespace {

// The running state of the published PC1 algorithm (128-bit key form).
class Pc1State {
 public:
  Pc1State() {
    std::wstring key = EngineSecrets::Pc1Key();
    // Characters beyond the sixteenth are ignored, and a shorter key is filled up with zeros.
    for (size_t k = 0; k < 16; ++k) _key[k] = k < key.size() ? static_cast<uint8_t>(key[k] & 0xFF) : 0;
  }
  ~Pc1State() {
    // Leave nothing of the key stream behind.
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(this);
    // The volatile pointer keeps the compiler from dropping these writes to a dying object.
    for (size_t i = 0; i < sizeof *this; ++i) p[i] = 0;
  }
  Pc1State(const Pc1State&) = delete;
  Pc1State& operator=(const Pc1State&) = delete;

  uint8_t Encipher(uint8_t c) {
    uint8_t mask = NextMask();
    for (uint8_t& k : _key) k ^= c;
    return static_cast<uint8_t>(c ^ mask);
  }

  uint8_t Decipher(uint8_t c) {
    uint8_t plain = static_cast<uint8_t>(c ^ NextMask());
    // The key takes in the plain byte, not the cipher byte, just as Encipher does; otherwise the
    // two would drift apart.
    for (uint8_t& k : _key) k ^= plain;
    return plain;
  }

 private:
  // With w as the current word, the swaps amount to this: _x1a2 becomes (_x1a2 + _i) * 0x4e35 +
  // 0x015a * w + the old _si, _si becomes 0x015a * w, and the word becomes w * 0x4e35 + 1. The
  // casts keep everything modulo 65536, which both directions rely on.
  void Code() {
    uint16_t dx = static_cast<uint16_t>(_x1a2 + _i);
    uint16_t ax = _x1a0[_i];
    uint16_t cx = 0x015a;
    uint16_t bx = 0x4e35;
    uint16_t tmp = ax;
    ax = _si;
    _si = tmp;
    tmp = ax;
    ax = dx;
    dx = tmp;
    if (ax != 0) ax = static_cast<uint16_t>(ax * bx);
    tmp = ax;
    ax = cx;
    cx = tmp;
    if (ax != 0) {
      ax = static_cast<uint16_t>(ax * _si);
      cx = static_cast<uint16_t>(ax + cx);
    }
    tmp = ax;
    ax = _si;
    _si = tmp;
    ax = static_cast<uint16_t>(ax * bx);
    dx = static_cast<uint16_t>(cx + dx);
    ax = static_cast<uint16_t>(ax + 1);
    _x1a2 = dx;
    _x1a0[_i] = ax;
    _res = static_cast<uint16_t>(ax ^ dx);
    _i = static_cast<uint16_t>(_i + 1);
  }

  void Assemble() {
    _x1a0[0] = static_cast<uint16_t>(_key[0] * 256 + _key[1]);
    Code();
    _inter = _res;
    for (int n = 1; n < 8; ++n) {
      // Code has already replaced the previous word, so each round depends on the one before it
      // and the order matters.
      _x1a0[n] = static_cast<uint16_t>(_x1a0[n - 1] ^ (_key[2 * n] * 256 + _key[2 * n + 1]));
      Code();
      _inter = static_cast<uint16_t>(_inter ^ _res);
    }
    // Only the index restarts; _x1a2 and _si carry over to the next byte.
    _i = 0;
  }

  uint8_t NextMask() {
    Assemble();
    // Folds 16 bits into 8: 0x1234 gives 0x12 ^ 0x34 = 0x26.
    return static_cast<uint8_t>((_inter >> 8) ^ (_inter & 0xFF));
  }

  uint8_t _key[16];
  uint16_t _x1a0[8] = {};
  uint16_t _x1a2 = 0;
  uint16_t _si = 0;
  uint16_t _i = 0;
  uint16_t _res = 0;
  uint16_t _inter = 0;
};

}  // namespace

std::wstring PC1::Encrypt(const std::wstring& plain) {
  std::string bytes = Debug::WS2S(plain);
  std::string framed;
  Pc1State state;
  for (char c : bytes) {
    // Byte 0xFD is written as "-3."; the & 0xFF in Decrypt turns it back into 0xFD.
    auto cipher = static_cast<signed char>(state.Encipher(static_cast<uint8_t>(c)));
    framed += std::to_string(static_cast<int>(cipher));
    framed += '.';
  }
  return Debug::S2WS(framed);
}

std::wstring PC1::Decrypt(const std::wstring& text) {
  std::wstring round = Debug::S2WS(Debug::WS2S(text));
  std::vector<std::wstring> parts;
  StringUtils::SplitString(round, L".", parts, false);
  if (parts.empty()) return std::wstring();
  parts.pop_back();  // the text after the final "."
  std::string plain;
  Pc1State state;
  for (const std::wstring& part : parts) {
    long value = std::strtol(Debug::WS2S(part).c_str(), nullptr, 10);
    plain += static_cast<char>(state.Decipher(static_cast<uint8_t>(value & 0xFF)));
  }
  return Debug::S2WS(plain);
}
