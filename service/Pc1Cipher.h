// Pc1Cipher: the published PC1 stream cipher (128-bit key form) that the
// tournament's fields travel in, framed as the game frames it: each cipher
// byte as its signed decimal value followed by "." ("-3.17.120.").
//
// The key is the service's setting; its default is the game's built-in
// key, so both ends agree out of the box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Pc1Cipher {
 public:
  static constexpr const char* kDefaultKey = "Kx3-Tourney.Key!";
  static constexpr size_t kKeyBytes = 16;

  // A key of other than 16 bytes is padded with zeros or cut.
  explicit Pc1Cipher(const std::string& key = kDefaultKey);

  // The framed cipher text of the bytes.
  std::string Encrypt(const std::string& plain) const;
  // The plain bytes of a framed text; nothing when the text is not a run
  // of "n." parts with n from -128 to 127 (an empty text is empty bytes).
  std::optional<std::string> Decrypt(const std::string& framed) const;

 private:
  uint8_t _key[kKeyBytes] = {};
};
