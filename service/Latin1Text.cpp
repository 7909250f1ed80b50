/*
 * Converts between single-byte text and UTF-8, and cleans single-byte text for a reply line. The
 * functions share no state; they read bytes as unsigned, so that values from 0x80 up do not turn
 * negative.
 */
#include "service/Latin1Text.h"

namespace Latin1Text {

std::string ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      // 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string FromUtf8(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += utf8[i++];
      continue;
    }
    size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    unsigned value = length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool sound = length > 1 && i + length <= utf8.size();
    for (size_t k = 1; sound && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      sound = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    if (sound && value <= 0xFF) {
      out += static_cast<char>(value);
      i += length;
    } else {
      out += '?';
      i += sound ? length : 1;
    }
  }
  return out;
}

std::string Clean(const std::string& latin1, size_t limit) {
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    out += (b < 0x20 || b == 0x7F || c == '|') ? ' ' : c;
  }
  size_t begin = out.find_first_not_of(' ');
  if (begin == std::string::npos) return std::string();
  out = out.substr(begin, out.find_last_not_of(' ') - begin + 1);
  // Cutting after the trim keeps leading blanks from using up the limit.
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace Latin1Text
