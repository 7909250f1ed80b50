// Clipboard: the text clipboard of the process.  The store holds UTF-8 text
// (the form the desktop's clipboard speaks); the wide calls convert at this
// boundary.  As on the platform the clipboard is opened, used and closed;
// opening fails while another user holds it, and placing text needs a block
// of memory, which may fail.  Tests ask for both failures.
//
// Any thread; one mutex guards the store.  Depends on platform/text.
#pragma once

#include <cstddef>
#include <string>

namespace kxclip {

// Texts beyond this many bytes are refused (a block that cannot be had).
constexpr size_t kMaxClipboardBytes = 1u << 20;

// False when the clipboard is open already or an open failure was asked for.
bool Open();
void Close();
bool IsOpen();
// Only while open: removes the text.
bool Empty();
// Only while open: true when text is held.
bool HasText();
// Only while open: replaces the text; false when the block cannot be had
// (too long, or an allocation failure was asked for).
bool SetUtf8(const std::string& text);
bool SetWide(const std::wstring& text);
// Only while open: the text, empty when none.
std::string GetUtf8();
std::wstring GetWide();

// Test controls: the next `count` opens fail; the next `count` blocks fail.
void FailOpens(int count);
void FailAllocations(int count);
// Closes and empties the store and clears the failure counts.
void Reset();

}  // namespace kxclip
