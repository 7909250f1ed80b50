// ConfigFilePlayAsDialog: the layout of the play-as box ("cfg/dplayas.cfg"):
// the button pictures and places, the player list's place, size, colours
// and font, the welcome and click-here texts.  Section "dialog" is the box's
// dialog description, read by the box itself.  Read once by the
// application script and shared by every play-as box; owns its six button
// pictures and its font.
//
// Made on the menu loading thread or the main thread; read on the main
// thread.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

class Font;
class Image;

class ConfigFilePlayAsDialog : public ConfigFile {
 public:
  ConfigFilePlayAsDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFilePlayAsDialog() override;

  // One button: its picture (null when the layout names none) and place.
  struct Button {
    Image* image = nullptr;
    FrPoint pos{0, 0};
  };

  Button ok, cancel, del, add, up, down;
  bool hasAdd = false;  // "addbutton" names a picture
  FrPoint listPos{0, 0};
  Dimension listDim{0, 0};
  Color textColour{0, 0, 0, 255};
  Color highlightColour{0, 0, 0, 255};
  Color backColour{0, 0, 0, 255};
  Font* listFont = nullptr;
  std::wstring welcome;    // the menu's player line while no player is chosen
  std::wstring clickHere;  // the first list line when there is no Add button

 private:
  Button ReadButton(const std::wstring& section, bool perPixelKey);
};
