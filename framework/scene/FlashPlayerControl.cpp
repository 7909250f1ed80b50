// The Flash binding: the registered library, the message helpers and the
// external-interface request.  Depends on Debug (log lines).
#include "framework/scene/FlashPlayerControl.h"

#include <unistd.h>

#include <cstdarg>
#include <vector>

#include "framework/core/Debug.h"

namespace {
// Registering and binding are separate steps: a registered library stays unused until
// BindFlashPlayerControl copies it to bound. Unbinding clears only bound, so a later bind finds
// the same library again.
struct FlashBindingState {
  FlashPlayerControl* registered = nullptr;
  FlashPlayerControl* bound = nullptr;
  FlashWindow parent = nullptr;
};

// A function-local static is built on first use, so a library can be registered from another
// file's static initialiser whatever the initialisation order.
FlashBindingState& Binding() {
  static FlashBindingState state;
  return state;
}

// Shared body of the FlashSend overloads; it compiles only for records with a result word. Success
// is judged by that word, not by what SendPlayerMessage returns. A fresh record starts at 0, so a
// player that leaves the word alone counts as success.
template <typename Record>
bool FlashSendRecord(FlashWindow window, unsigned message, Record& record) {
  FlashPlayerControl* player = Binding().bound;
  if (!player || !window) return false;
  player->SendPlayerMessage(window, message, 0, &record);
  return record.result >= 0;
}

// Works one character at a time and never rescans its output, so "a<b" becomes "a&lt;b", while
// text that is already escaped is escaped again: "&lt;" becomes "&amp;lt;".
void AppendXmlEscaped(std::wstring& out, const std::wstring& text) {
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c; break;
    }
  }
}
}  // namespace

void RegisterFlashPlayerControl(FlashPlayerControl* library) { Binding().registered = library; }

// Takes the library registered at this moment; one registered later comes into use only at the
// next bind.
bool BindFlashPlayerControl() {
  FlashBindingState& b = Binding();
  b.bound = b.registered;
  return b.bound != nullptr;
}

void UnbindFlashPlayerControl() { Binding().bound = nullptr; }

bool FlashPlayerAvailable() { return Binding().bound != nullptr; }

FlashPlayerControl* BoundFlashPlayer() { return Binding().bound; }

int SetFlashWindowListener(FlashWindow window, FlashListener listener, intptr_t parameter) {
  FlashPlayerControl* player = Binding().bound;
  return player ? player->SetEventListener(window, listener, parameter) : 0;
}

void SetFlashParentWindow(FlashWindow window) { Binding().parent = window; }

FlashWindow FlashParentWindow() { return Binding().parent; }

bool FlashSend(FlashWindow w, unsigned m, FlashResultRecord& r) { return FlashSendRecord(w, m, r); }
bool FlashSend(FlashWindow w, unsigned m, FlashIntRecord& r) { return FlashSendRecord(w, m, r); }
bool FlashSend(FlashWindow w, unsigned m, FlashShortRecord& r) { return FlashSendRecord(w, m, r); }
bool FlashSend(FlashWindow w, unsigned m, FlashColorRecord& r) { return FlashSendRecord(w, m, r); }
bool FlashSend(FlashWindow w, unsigned m, FlashTextRecord& r) { return FlashSendRecord(w, m, r); }
bool FlashSend(FlashWindow w, unsigned m, FlashWideTextRecord& r) { return FlashSendRecord(w, m, r); }

// When the current folder cannot be read, the path is just the backslash and the movie name.
std::string FlashMoviePath(const std::wstring& movie) {
  char folder[4096] = {};
  const std::string here = ::getcwd(folder, sizeof folder - 1) ? std::string(folder) : std::string();
  return here + "\\" + Debug::WS2S(movie);
}

std::wstring FlashInvokeRequest(const std::wstring& name, const std::wstring* arguments, int count) {
  // Escaped, so a name or argument cannot end its attribute or element
  // and add elements of its own.
  std::wstring out = L"<invoke name=\"";
  AppendXmlEscaped(out, name);
  out += L"\" returntype=\"xml\">";
  if (count > 0 && arguments) {
    out += L"<arguments>";
    for (int i = 0; i < count; ++i) {
      out += L"<string>";
      AppendXmlEscaped(out, arguments[i]);
      out += L"</string>";
    }
    out += L"</arguments>";
  }
  out += L"</invoke>";
  return out;
}

std::wstring FlashPlayerCallFunctionList(FlashWindow window, const std::wstring& name, const std::wstring* arguments,
                                         int count) {
  FlashPlayerControl* player = Binding().bound;
  if (!player || !window) return std::wstring();
  const std::wstring request = FlashInvokeRequest(name, arguments, count);
  std::wstring reply;
  // Success with an empty reply looks the same to the caller as failure; only the log lines tell
  // them apart. The request is logged through %ls, so percent signs in it are not taken as format
  // codes.
  if (player->CallFunction(window, request, &reply) < 0) {
    Debug log(L"FlashPlayer");
    log.DebugVar2(2, L"_FlashCallFunctionEx_ - failed?");
    log.DebugVar2(2, L"%ls", request.c_str());
    return std::wstring();
  }
  return reply;
}

// The variable arguments must be const wchar_t* pointers, since va_arg cannot check them. A null
// pointer becomes an empty string, which keeps the later arguments in place. Arguments after the
// 64th are dropped, and a count of zero or less passes none.
std::wstring FlashPlayerCallFunction(FlashWindow window, const std::wstring& name, int count, ...) {
  std::vector<std::wstring> arguments;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count && i < 64; ++i) {
    const wchar_t* a = va_arg(args, const wchar_t*);
    arguments.emplace_back(a ? a : L"");
  }
  va_end(args);
  return FlashPlayerCallFunctionList(window, name, arguments.data(), static_cast<int>(arguments.size()));
}
