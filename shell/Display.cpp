/*
 * Holds the shared display globals, zero or null until set.
 */
#include "shell/Display.h"

int gScreenWidth = 0;
int gScreenHeight = 0;

namespace ts {

Display* gDisplay = nullptr;

}  // namespace ts
