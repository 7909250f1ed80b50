/*
 * Turns a thrown Exception into its report: the text to show and whether a message box is wanted.
 */
#include "shell/Exception.h"

#include <cstdio>

namespace ts {

const char* Exception::KindName() const
{
    switch (kind) {
    case kExceptionUser:
        return "user";
    case kExceptionError:
        return "error";
    case kExceptionQuit:
        return "quit";
    default:
        return "unknown!!!";
    }
}

bool Exception::WantsMessageBox() const
{
    if (boxMode == kBoxNever)
        return false;
    if (boxMode == kBoxAlways)
        return true;
    // Reached for any other mode; an unknown kind such as 7 gets a box, like an error.
    return kind != kExceptionUser && kind != kExceptionQuit;
}

std::string Exception::Describe() const
{
    char text[512];
    std::snprintf(text, sizeof text, "%s : '%s'", KindName(), message ? message : "empty");
    return text;
}

}  // namespace ts
