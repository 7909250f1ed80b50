// ClipboardText: the engine's one pair of clipboard calls, shared by text
// inputs and dialog items.  The engine speaks the clipboard's 8-bit text
// form: a text placed there is narrowed to the low byte of each character
// (Debug::WS2S), and a text read back is widened byte by byte
// (Debug::S2WS), up to its first zero byte; a character the 8-bit form
// cannot hold reads as "?".  Built on the clipboard stand-in
// (platform/clipboard).  Main thread.
#pragma once

#include <string>

class ClipboardText {
 public:
  // False when the clipboard does not open or the text's block cannot be
  // had; otherwise the clipboard holds the text alone.
  static bool Set(const std::wstring& text);
  // "" unless the clipboard opens and holds text.
  static std::wstring Get();
};
