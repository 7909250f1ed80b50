// Small sound files for the engine's tests: mono 16-bit PCM WAVs at 22050 Hz.
#pragma once

#include <cstdint>
#include <string>

namespace wavtest {

// `ms` milliseconds of silence, or of a quiet square wave with `tone`.
inline std::string MonoWav(int ms, bool tone = false) {
  const uint32_t rate = 22050;
  const uint32_t frames = rate * static_cast<uint32_t>(ms) / 1000u;
  const uint32_t bytes = frames * 2;
  std::string out = "RIFF";
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) u16(tone ? static_cast<uint16_t>((i / 25) % 2 ? 2000 : -2000) : 0);
  return out;
}

}  // namespace wavtest
