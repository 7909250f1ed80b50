// InputMethod: the input-method module, plain functions exported from the
// library under their undecorated C names.  A driver hooks the game window
// and turns the input-method editor's messages into a first-in first-out
// queue of simple events, which a caller (ImeHandler) reads one at a time.
//
// Events: message 0 the editor was switched on, 1 the composition changed
// (text: the composition so far, empty when cleared), 2 a result was
// committed (text: the result), 3 the editor was switched off; cursor: a
// byte offset into the text (twice the UTF-16 units before the cursor).
// Result codes: 0 success, 1 already initialised, 2 out of memory, 3 a text
// was required, 4 message out of range (also "no event"), 8 no input method
// available.
//
// The built-in driver list holds the "Win32API" driver, built on the
// input-method stand-in (platform/inputmethod); this system has no editor,
// so it is never available and InputMethod_Init answers 8.  Drivers of
// one's own come in through InputMethod_InitFromOther (the module keeps a
// copy of their record and name).
//
// Main thread only (the driver's messages arrive in the main loop).
#pragma once

#include <wchar.h>

extern "C" {

using InputMethodAvailableFn = int (*)();
using InputMethodInitFn = int (*)();
using InputMethodQuitFn = void (*)();
using InputMethodResetFn = int (*)();

int InputMethod_Init();
int InputMethod_InitFromOther(const char* name, InputMethodAvailableFn available, InputMethodInitFn init,
                              InputMethodQuitFn quit, InputMethodResetFn reset);
void InputMethod_Quit();
int InputMethod_Reset();
int InputMethod_GetEventNumber();
void InputMethod_MoveNextEvent();
int InputMethod_GetCurrentMessage();
// Owned by the first event; null when the queue is empty or it has no text.
const wchar_t* InputMethod_GetCurrentEditingString();
int InputMethod_GetCurrentCursorPosition();
// Null when no driver is active.
const char* InputMethod_GetInputMethodName();
int InputMethod_PostEvent(unsigned message, const wchar_t* text, int cursor);

}  // extern "C"

namespace InputMethodCodes {
constexpr int kOk = 0;
constexpr int kAlreadyInitialised = 1;
constexpr int kOutOfMemory = 2;
constexpr int kTextRequired = 3;
constexpr int kMessageOutOfRange = 4;
constexpr int kNoInputMethod = 8;

constexpr int kImeOn = 0;
constexpr int kComposition = 1;
constexpr int kResult = 2;
constexpr int kImeOff = 3;
constexpr int kNoEvent = 4;
}  // namespace InputMethodCodes
