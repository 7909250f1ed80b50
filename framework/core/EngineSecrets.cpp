/*
 * Holds the process-wide key settings behind one mutex. Getters return copies, so a value already
 * fetched does not change when a setter runs later. The checking setters validate before they lock
 * and leave the old value in place on failure.
 */
#include "framework/core/EngineSecrets.h"

#include <mutex>

namespace {

const wchar_t kDefaultPc1Key[] = L"Kx3-Tourney.Key!";
constexpr unsigned char kDefaultScramblerKey = 0x5A;
constexpr EngineSecrets::LineScrambler kDefaultLineScrambler = {7, 5, 3};

struct Secrets {
  std::mutex mutex;
  std::wstring pc1Key = kDefaultPc1Key;
  unsigned char scramblerKey = kDefaultScramblerKey;
  EngineSecrets::LineScrambler lineScrambler = kDefaultLineScrambler;
};

// Created with the defaults on first use, so the getters work before any setter has run.
Secrets& State() {
  static Secrets secrets;
  return secrets;
}

}  // namespace

std::wstring EngineSecrets::Pc1Key() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().pc1Key;
}

bool EngineSecrets::SetPc1Key(const std::wstring& key) {
  if (key.size() != 16) return false;
  std::lock_guard<std::mutex> lock(State().mutex);
  State().pc1Key = key;
  return true;
}

unsigned char EngineSecrets::ScramblerKey() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().scramblerKey;
}

void EngineSecrets::SetScramblerKey(unsigned char key) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().scramblerKey = key;
}

EngineSecrets::LineScrambler EngineSecrets::LineScramblerSettings() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().lineScrambler;
}

bool EngineSecrets::SetLineScramblerSettings(const LineScrambler& s) {
  // The defaults add up to 15. A sum of exactly 128 still passes: 100, 20 and 8 are accepted, 100,
  // 20 and 9 refused.
  if (s.positionPeriod <= 0 || s.linePeriod <= 0 || s.offset <= 0 ||
      s.positionPeriod + s.linePeriod + s.offset > 128) {
    return false;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  State().lineScrambler = s;
  return true;
}

// One lock covers all three, so no setter can slip in between.
void EngineSecrets::RestoreDefaults() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().pc1Key = kDefaultPc1Key;
  State().scramblerKey = kDefaultScramblerKey;
  State().lineScrambler = kDefaultLineScrambler;
}
