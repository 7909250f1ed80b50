// ConfigFileRulesDialog: the layout and the pages of the rules box
// ("cfg/drules.cfg"): the number of pages, the picture strip (one frame a
// page) and its place, the Done, Next and Previous buttons, the title's and
// the rule text's look, and the title and rule text of each page
// ("page1" to "page<pages>").  Section "dialog" is the box's dialog
// description, read by the box.  Read once by the application script and
// shared by every rules box; owns the picture, both fonts, the three
// button controls and the page texts.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

class ControlButton;
class Font;
class Image;

class ConfigFileRulesDialog : public ConfigFile {
 public:
  // Pages one layout may hold: a larger count reads as this many.
  static constexpr int kMaxPages = 100;

  ConfigFileRulesDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileRulesDialog() override;
  ConfigFileRulesDialog(const ConfigFileRulesDialog&) = delete;
  ConfigFileRulesDialog& operator=(const ConfigFileRulesDialog&) = delete;

  // "pages" as read (truncated; 0 or below means no page texts).
  int GetPages() const { return _pages; }
  // The texts of page n (1 up to the page count); empty past them.
  std::wstring GetTitle(int page) const;
  std::wstring GetRule(int page) const;
  Image* GetPicture() const { return _picture; }
  const FrPoint& GetPicturePos() const { return _picturePos; }
  ControlButton* GetDoneButton() const { return _done; }
  ControlButton* GetNextButton() const { return _next; }
  ControlButton* GetPrevButton() const { return _prev; }

  Font* titleFont = nullptr;
  Color titleColour{0, 0, 0, 255};
  FrPoint titlePos{0, 0};
  int titleWidth = 0;
  int titleJustify = 0;
  int titleShadowDepth = 1;
  Font* textFont = nullptr;
  Color textColour{0, 0, 0, 255};
  FrPoint textPos{0, 0};
  Dimension textDim{0, 0};
  int textJustify = 0;
  int textShadowDepth = 1;

 private:
  int _pages = 0;
  Image* _picture = nullptr;
  FrPoint _picturePos{0, 0};
  ControlButton* _done = nullptr;
  ControlButton* _next = nullptr;
  ControlButton* _prev = nullptr;
  std::vector<std::wstring> _titles;
  std::vector<std::wstring> _rules;
};
