// JewelPageEntry: one entry of a page of the jewel collection dialog.
#pragma once

#include <string>

struct JewelPageEntry {
  int status = 0;  // the dialog's own use
  std::wstring image;
  std::wstring title;
  std::wstring text;
  int variant = 0;  // 0: "title", "text", "image"; 1: "title_s", "text_s", "image_s"
};
