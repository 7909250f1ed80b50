// The engine's clipboard pair over the clipboard stand-in.
#include "framework/dialogs/ClipboardText.h"

#include "framework/core/Debug.h"
#include "platform/clipboard/Clipboard.h"

bool ClipboardText::Set(const std::wstring& text) {
  if (!kxclip::Open()) return false;
  kxclip::Empty();
  // The 8-bit form, stored as the characters its bytes stand for.
  const std::string bytes = Debug::WS2S(text);
  std::wstring latin;
  latin.reserve(bytes.size());
  for (char c : bytes) {
    if (c == '\0') break;  // the block ends at its zero byte
    latin += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  const bool placed = kxclip::SetWide(latin);
  kxclip::Close();
  return placed;
}

std::wstring ClipboardText::Get() {
  if (!kxclip::Open()) return std::wstring();
  std::string bytes;
  if (kxclip::HasText()) {
    for (wchar_t c : kxclip::GetWide()) {
      if (c == L'\0') break;
      bytes += c > 0xFF ? '?' : static_cast<char>(c);
    }
  }
  kxclip::Close();
  return Debug::S2WS(bytes);
}
