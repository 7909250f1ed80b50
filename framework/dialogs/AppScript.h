// AppScript: the engine's application script, from start-up and the splash
// pages through the main menu to the game and back.  Declared here so far
// with the two process-wide values that the menu resources set and the
// dialogs' text boxes read: the multi-line split mode and the multi-line
// end text ([multiline] "split" and "end" of the menu settings).
// Main thread.
#pragma once

#include <string>

class AppScript {
 public:
  // 0: text boxes wrap at blanks (word mode).  Otherwise they break between
  // any two characters, never before a character of the end text.
  static int GetMultilineSplit();
  static std::wstring GetMultilineEnd();
  // Set when the menu resources load.
  static void SetMultiline(int split, const std::wstring& end);
};
