// The engine's built-in keys, kept in one place.
//
// The texts exchanged with the tournament server are framed with a 16-byte
// cipher key, and scrambled copies of files use a key byte (files) and two
// periods and an offset (settings lines).  None of them protects anything
// that matters; they only have to match between readers and writers.  The
// values below are the defaults; the start-up code may replace them from
// the installation's settings before the first file is read.  They are
// never written to the log.
#pragma once

#include <string>

class EngineSecrets {
 public:
  // The 16 characters of the cipher key (only the low byte of each is used).
  static std::wstring Pc1Key();
  // Replaces the cipher key; false (and no change) unless it has 16 characters.
  static bool SetPc1Key(const std::wstring& key);

  // The byte with which File::DecryptData combines every byte.
  static unsigned char ScramblerKey();
  static void SetScramblerKey(unsigned char key);

  // The line scrambler's position period, line period and offset.
  struct LineScrambler {
    int positionPeriod;
    int linePeriod;
    int offset;
  };
  static LineScrambler LineScramblerSettings();
  // False (and no change) unless every value is positive and their largest
  // sum stays below 128, so that scrambled text stays reversible.
  static bool SetLineScramblerSettings(const LineScrambler& settings);

  // Back to the built-in values (used by tests).
  static void RestoreDefaults();
};
