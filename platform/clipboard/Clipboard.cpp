// The in-process clipboard store.
#include "platform/clipboard/Clipboard.h"

#include <mutex>

#include "platform/text/Utf8.h"

namespace kxclip {
namespace {
// The mutex is not recursive, so a function that holds it must not call another that locks it;
// GetWide and SetWide take no lock themselves for this reason.
struct Store {
  std::mutex lock;
  bool open = false;
  bool hasText = false;
  std::string text;
  int failOpens = 0;
  int failAllocations = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}
}  // namespace

bool Open() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  // An open refused because the clipboard is already held leaves failOpens alone, so a requested
  // failure is spent only on an open that would have succeeded.
  if (s.open) return false;
  if (s.failOpens > 0) {
    --s.failOpens;
    return false;
  }
  s.open = true;
  return true;
}

// The text stays in the store, so the next Open finds it again; only Empty and Reset remove it.
void Close() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  s.open = false;
}

bool IsOpen() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.open;
}

bool Empty() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.open) return false;
  s.text.clear();
  s.hasText = false;
  return true;
}

bool HasText() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.open && s.hasText;
}

bool SetUtf8(const std::string& text) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.open) return false;
  // The limit counts UTF-8 bytes, not characters, and exactly kMaxClipboardBytes still fits. Each
  // refusal leaves the earlier text in place.
  if (text.size() > kMaxClipboardBytes) return false;
  if (s.failAllocations > 0) {
    --s.failAllocations;
    return false;
  }
  s.text = text;
  s.hasText = true;
  return true;
}

bool SetWide(const std::wstring& text) { return SetUtf8(kxtext::WideToUtf8(text)); }

std::string GetUtf8() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.open && s.hasText ? s.text : std::string();
}

std::wstring GetWide() {
  // GetUtf8 returns a copy made under the lock, so decoding runs without holding it. A closed
  // clipboard gives no bytes and thus an empty result.
  const std::string bytes = GetUtf8();
  std::wstring out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    size_t used = 1;
    // A malformed unit (text placed by another program) reads as U+FFFD.
    out += kxtext::DecodeUtf8(p + i, bytes.size() - i, cp, used) ? static_cast<wchar_t>(cp) : L'\xFFFD';
    i += used;
  }
  return out;
}

void FailOpens(int count) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  // The count replaces what was left of an earlier request; it is not added to it.
  s.failOpens = count;
}

void FailAllocations(int count) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  s.failAllocations = count;
}

void Reset() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> guard(s.lock);
  s.open = s.hasText = false;
  s.text.clear();
  s.failOpens = s.failAllocations = 0;
}

}  // namespace kxclip
