// The main program's one thrown error: fatal start-up failures and the
// player's quit.  Thrown and caught by value; the application's Run catches
// it once, reports it and shuts the game down.
#pragma once

#include <string>

namespace ts {

enum ExceptionKind : int {
    kExceptionUser = 0,
    kExceptionError = 1,
    kExceptionQuit = 2,
};

// Box modes: 0 never, 1 always, anything else (throwers pass -1) for errors
// and unknown kinds only.
constexpr int kBoxNever = 0;
constexpr int kBoxAlways = 1;
constexpr int kBoxByKind = -1;

struct Exception {
    const char* message = nullptr;  // a static text, or null
    int kind = kExceptionError;
    int boxMode = kBoxByKind;

    Exception(const char* text, int exceptionKind, int mode) : message(text), kind(exceptionKind), boxMode(mode) {}

    // "user", "error", "quit", or "unknown!!!".
    const char* KindName() const;
    bool WantsMessageBox() const;
    // "<kind name> : '<message or "empty">'", at most 511 bytes: the text
    // of the message box and of the log's line.
    std::string Describe() const;
};

}  // namespace ts
