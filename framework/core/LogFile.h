// The writer of the engine's log: an unscrambled 8-bit OutputFile.  Every
// line starts with the time stamp "%10d: " (milliseconds of Debug::Ticks).
// Called only under Debug's log mutex.
#pragma once

#include <string>

#include "framework/core/OutputFile.h"

class LogFile : public OutputFile {
 public:
  // Starts the file empty in the application data folder, then keeps it
  // open for appending.
  explicit LogFile(const std::wstring& name);

  // Time stamp, text, CR LF.
  void OutLine(const std::wstring& text);
  // The error block around the time-stamped text, then a flush so that the
  // error survives a crash that follows.  Code -2 (a caught exception) adds
  // five "***CATCH-ERROR***" lines first.
  void ErrLine(int code, const std::wstring& text);

 private:
  void WriteTime();
};
