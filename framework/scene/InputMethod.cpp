// The input-method module: the active driver, the event queue and the
// exported functions.  Depends on the input-method stand-in for the
// built-in driver.
#include "framework/scene/InputMethod.h"

#include <deque>
#include <memory>
#include <new>
#include <string>

#include "platform/inputmethod/InputMethodSystem.h"

namespace {

struct InputMethodDriver {
  std::string name;
  InputMethodAvailableFn available = nullptr;
  InputMethodInitFn init = nullptr;
  InputMethodQuitFn quit = nullptr;
  InputMethodResetFn reset = nullptr;
};

// hasText keeps an empty text apart from no text at all: a cleared composition reads back as an
// empty string, a switch-on event as null.
struct InputMethodEvent {
  int message = 0;
  bool hasText = false;
  std::wstring text;
  int cursor = 0;
};

// The "Win32API" driver over the stand-in: it hooks nothing because there
// is no editor to hook; its reset cancels the composition and answers 3.
int Win32ApiAvailable() { return kxime::Available() ? 1 : 0; }
int Win32ApiInit() { return 0; }
void Win32ApiQuit() {}
int Win32ApiReset() {
  kxime::CancelComposition();
  return 3;
}

// The driver is a function static, so the pointer kept in the state's active field stays valid
// until the program ends.
const InputMethodDriver& BuiltInDriver() {
  static const InputMethodDriver driver{"Win32API", Win32ApiAvailable, Win32ApiInit, Win32ApiQuit, Win32ApiReset};
  return driver;
}

// active points either to the built-in driver or into registered, and null means not initialised.
// registered must therefore outlive every use of active.
struct InputMethodState {
  const InputMethodDriver* active = nullptr;
  std::unique_ptr<InputMethodDriver> registered;  // a driver of InitFromOther
  std::deque<InputMethodEvent> queue;
};

InputMethodState& State() {
  static InputMethodState state;
  return state;
}

}  // namespace

extern "C" {

// Takes the first driver that reports itself available. A second call without InputMethod_Quit()
// between them answers kAlreadyInitialised and changes nothing.
int InputMethod_Init() {
  InputMethodState& s = State();
  if (s.active) return InputMethodCodes::kAlreadyInitialised;
  const InputMethodDriver* drivers[] = {&BuiltInDriver()};
  const InputMethodDriver* found = nullptr;
  for (const InputMethodDriver* d : drivers) {
    if (d->available && d->available() != 0) {
      found = d;
      break;
    }
  }
  if (!found) return InputMethodCodes::kNoInputMethod;
  // The driver is already active while its init runs; a non-zero code calls its quit, clears
  // active again and goes back to the caller unchanged.
  s.active = found;
  const int code = found->init ? found->init() : 0;
  if (code != 0) {
    if (found->quit) found->quit();
    s.active = nullptr;
    return code;
  }
  // Cleared after init, so events posted earlier or during init are not delivered.
  s.queue.clear();
  return InputMethodCodes::kOk;
}

// Here the driver becomes active only after its init has succeeded and its record has been stored.
// A null init counts as success, but a null available counts as no input method.
int InputMethod_InitFromOther(const char* name, InputMethodAvailableFn available, InputMethodInitFn init,
                              InputMethodQuitFn quit, InputMethodResetFn reset) {
  InputMethodState& s = State();
  if (s.active) return InputMethodCodes::kAlreadyInitialised;
  if (!available || available() == 0) return InputMethodCodes::kNoInputMethod;
  const int code = init ? init() : 0;
  if (code != 0) return code;
  try {
    auto driver = std::make_unique<InputMethodDriver>();
    driver->name = name ? name : "";
    driver->available = available;
    driver->init = init;
    driver->quit = quit;
    driver->reset = reset;
    s.registered = std::move(driver);
  } catch (const std::bad_alloc&) {
    // Init has already succeeded at this point, so quit undoes it before the failure is reported.
    if (quit) quit();
    return InputMethodCodes::kOutOfMemory;
  }
  s.active = s.registered.get();
  s.queue.clear();
  return InputMethodCodes::kOk;
}

void InputMethod_Quit() {
  InputMethodState& s = State();
  if (!s.active) return;
  // quit runs while the driver is still active; active is then cleared before the record it may
  // point to is freed. Afterwards either init function can be used again.
  if (s.active->quit) s.active->quit();
  s.active = nullptr;
  s.registered.reset();
  s.queue.clear();
}

int InputMethod_Reset() {
  InputMethodState& s = State();
  // The queue is emptied even with no driver. The answer is then 0, otherwise the driver's own,
  // which is 3 for the built-in one.
  s.queue.clear();
  if (!s.active || !s.active->reset) return 0;
  return s.active->reset();
}

int InputMethod_GetEventNumber() { return static_cast<int>(State().queue.size()); }

// Popping the front event also ends the life of the string InputMethod_GetCurrentEditingString()
// returned for it, so a caller must copy that text first.
void InputMethod_MoveNextEvent() {
  InputMethodState& s = State();
  if (!s.queue.empty()) s.queue.pop_front();
}

// An empty queue answers 4, which cannot be mistaken for an event because InputMethod_PostEvent()
// accepts only 0 to 3.
int InputMethod_GetCurrentMessage() {
  const InputMethodState& s = State();
  return s.queue.empty() ? InputMethodCodes::kNoEvent : s.queue.front().message;
}

const wchar_t* InputMethod_GetCurrentEditingString() {
  const InputMethodState& s = State();
  if (s.queue.empty() || !s.queue.front().hasText) return nullptr;
  return s.queue.front().text.c_str();
}

int InputMethod_GetCurrentCursorPosition() {
  const InputMethodState& s = State();
  return s.queue.empty() ? 0 : s.queue.front().cursor;
}

// The pointer refers to the driver's own name; for a registered driver it is valid only until
// InputMethod_Quit().
const char* InputMethod_GetInputMethodName() {
  const InputMethodState& s = State();
  return s.active ? s.active->name.c_str() : nullptr;
}

int InputMethod_PostEvent(unsigned message, const wchar_t* text, int cursor) {
  // The parameter is unsigned, so a negative number passed by a caller becomes a large one and is
  // refused here too.
  if (message > 3) return InputMethodCodes::kMessageOutOfRange;
  InputMethodEvent event;
  event.message = static_cast<int>(message);
  // Only these two messages carry text and a cursor. For on and off events both arguments are
  // ignored, and the cursor reads back as 0. Empty text is accepted; null is not.
  if (message == InputMethodCodes::kComposition || message == InputMethodCodes::kResult) {
    if (!text) return InputMethodCodes::kTextRequired;
    try {
      event.text = text;
    } catch (const std::bad_alloc&) {
      return InputMethodCodes::kOutOfMemory;
    }
    event.hasText = true;
    event.cursor = cursor;
  }
  try {
    State().queue.push_back(std::move(event));
  } catch (const std::bad_alloc&) {
    return InputMethodCodes::kOutOfMemory;
  }
  return InputMethodCodes::kOk;
}

}  // extern "C"
