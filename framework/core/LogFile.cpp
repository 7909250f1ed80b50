/*
 * Writes time-stamped log lines and a framed error block through the writers of the base class.
 */
#include "framework/core/LogFile.h"

#include <cwchar>

#include "framework/core/Debug.h"

LogFile::LogFile(const std::wstring& name)
    : OutputFile(name, ENCRYPTION_NONE, ENCODING_8BIT, OPENMODE_BINARY) {
  OpenW();
  Close();
  OpenA();
}

void LogFile::WriteTime() {
  wchar_t stamp[32];
  // At most 13 characters, well within the 32; a negative result means that formatting failed, and
  // the stamp is then left out.
  int n = std::swprintf(stamp, 32, L"%10d: ", static_cast<int>(Debug::Ticks()));
  if (n > 0) Write(stamp, n);
}

void LogFile::OutLine(const std::wstring& text) {
  WriteTime();
  WriteLine(text, true);
}

void LogFile::ErrLine(int code, const std::wstring& text) {
  if (code == -2) {
    for (int i = 0; i < 5; ++i) WriteLine(std::wstring(L"***CATCH-ERROR***"), true);
    WriteLine(std::wstring(), true);
  }
  WriteLine(std::wstring(L"***ERROR******"), true);
  WriteLine(std::wstring(), true);
  WriteLine(std::wstring(L"***ERROR***"), true);
  // Only this line of the block carries a time stamp; the code itself is not printed.
  OutLine(text);
  WriteLine(std::wstring(), true);
  WriteLine(std::wstring(L"***ERROR******"), true);
  WriteLine(std::wstring(), true);
  Flush();
}
