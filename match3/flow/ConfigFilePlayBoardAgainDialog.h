// ConfigFilePlayBoardAgainDialog: the layout of the try-board-again dialog
// ("cfg/dtryboardagain.cfg"): the body text with its place, size, look and
// drop shadow, and whether a key press clicks.  Section "dialog" is the
// dialog's own description, read by the dialog.  Opened once by the game
// script with the theme settings as parent and kept; owns the body font.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"

class Font;

class ConfigFilePlayBoardAgainDialog : public ConfigFile {
 public:
  ConfigFilePlayBoardAgainDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFilePlayBoardAgainDialog() override;
  ConfigFilePlayBoardAgainDialog(const ConfigFilePlayBoardAgainDialog&) = delete;
  ConfigFilePlayBoardAgainDialog& operator=(const ConfigFilePlayBoardAgainDialog&) = delete;

  std::wstring bodyText;
  FrPoint bodyPos{0, 0};
  Dimension bodyDim{0, 0};
  int bodyJustify = 0;
  Font* bodyFont = nullptr;
  Color bodyColour{0, 0, 0, 255};
  int bodyShadowDepth = 0;
  Color bodyShadowColour{0, 0, 0, 255};
  bool playClick = false;
};
