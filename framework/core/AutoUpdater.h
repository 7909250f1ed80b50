// AutoUpdater: starts the maker's separate updater programs.  No updater
// program exists on this system, so both calls report that nothing was
// started.
#pragma once

#include <string>

class AutoUpdater {
 public:
  // "Tarnby.exe" with the parameters: false, the program is absent.
  static bool HandleUpdate(const std::wstring& parameters);
  // "Pellow.exe" with the parameters: false, the program is absent.
  static bool HandleUpdateNew(const std::wstring& parameters);
};
