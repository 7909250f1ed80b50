// The plug-in's own 15-bit generator, in place of the C library's rand():
// the classic linear congruential step seed * 214013 + 2531011 with output
// bits 16 to 30, so every value lies in 0 .. 32767.  Thread-local, like the
// platform's rand().
#pragma once

class Rand15 {
 public:
  static constexpr int kMax = 32767;
  static void Seed(unsigned seed);
  static int Next();
};
