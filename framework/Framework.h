// Framework: the one engine object of the plug-in.  Declared here so far are
// its random-number statics over the plug-in's 15-bit generator (Rand15.h).
#pragma once

class Framework {
 public:
  // Seeds the 15-bit generator.
  static void SetSeed(unsigned seed);
  // lo + floor(r * (hi - lo + 1) / 32768) for lo, hi the smaller and larger
  // argument and r a 15-bit draw, so the result lies in lo .. hi.
  static int RandInt(int a, int b);
  // lo + (r / 32767) * (hi - lo + 0.000001) for a 15-bit draw r.
  static float RandFloat(float a, float b);
};
