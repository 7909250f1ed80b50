// RandomGenerator: the MT19937 generator behind the engine's 32-bit random
// numbers and its run identifier.  One instance belongs to the Framework.
#pragma once

#include <cstdint>

class RandomGenerator {
 public:
  explicit RandomGenerator(unsigned seed = 5489u) { Seed(seed); }
  virtual ~RandomGenerator() = default;

  // The standard MT19937 initialisation.
  void Seed(unsigned seed);
  // The next tempered 32-bit output.
  uint32_t Next();
  // Next() / 2^32, in [0, 1).
  double RandReal();
  // An integer in [lo, hi]; 2^31 when hi < lo.
  unsigned RandInt(unsigned lo, unsigned hi);

  static constexpr int kStateSize = 624;

 private:
  void Generate();

  uint32_t _state[kStateSize];
  int _index = kStateSize;
  int _mode = 0;  // real-number mode (only 0 is used)
};
