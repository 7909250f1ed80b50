// The application script's process-wide values.
#include "framework/dialogs/AppScript.h"

namespace {
int gMultilineSplit = 0;
std::wstring& MultilineEnd() {
  static std::wstring end;
  return end;
}
}  // namespace

int AppScript::GetMultilineSplit() { return gMultilineSplit; }

std::wstring AppScript::GetMultilineEnd() { return MultilineEnd(); }

void AppScript::SetMultiline(int split, const std::wstring& end) {
  gMultilineSplit = split;
  MultilineEnd() = end;
}
