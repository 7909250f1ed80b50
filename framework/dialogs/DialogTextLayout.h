// DialogTextLayout, DialogInputLayout: where a layout file puts a text line
// or a text input of a hand-built dialog box, and how it draws.
#pragma once

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

class Font;

struct DialogTextLayout {
  FrPoint pos{0, 0};
  int width = 0;
  int justify = 0;
  Font* font = nullptr;
  Color colour{0, 0, 0, 255};
  int shadowDepth = 0;
};

struct DialogInputLayout {
  FrPoint pos{0, 0};
  Dimension dim{0, 0};
  int limit = 0;
  Font* font = nullptr;
  Color colour{0, 0, 0, 255};
  Color backColour{0, 0, 0, 255};
};
