// JewelPageEntry: one page of one item of a collection dialog (the jewel
// and the artifact collections): its texts, the picture it shows and the
// page style that shows it.
//
// Ownership: the entry is the one owner of its picture, loaded the first
// time the page is shown.  The page members copy the picture over the same
// pixels, so the entry frees it only after they have let go of it.
#pragma once

#include <memory>
#include <string>

#include "framework/scene/Image.h"

struct JewelPageEntry {
  int status = 0;                  // 0 when the dialog makes the entry
  std::unique_ptr<Image> picture;  // null until the page is first shown
  std::wstring image;              // the picture's file
  std::wstring title;
  std::wstring text;
  // Which page style and page members show it.  Jewels: 0 owned, 1 not yet
  // earned.  Artifacts: the artifact's level, 0 to 2.
  int variant = 0;
};
