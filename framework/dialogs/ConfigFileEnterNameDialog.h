// ConfigFileEnterNameDialog: the layout of the enter-name box
// ("cfg/dentername.cfg"): the prompts, the name and location inputs, the
// message line and its texts.  Section "dialog" is the box's dialog
// description (its frame and its OK and Cancel buttons), read by the box.
// Read once by the application script and shared by every enter-name box;
// owns its fonts.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "framework/dialogs/DialogTextLayout.h"

class Font;

class ConfigFileEnterNameDialog : public ConfigFile {
 public:
  // The longest name a layout may allow, and the shortest.
  static constexpr int kMinNameLimit = 1;
  static constexpr int kMaxNameLimit = 12;

  ConfigFileEnterNameDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileEnterNameDialog() override;

  // A text line of the box: a prompt or the message line.
  struct Text : DialogTextLayout {
    std::wstring str;
  };
  // A text input of the box.
  using Input = DialogInputLayout;

  Text body, bodyLocation, info;
  Input name, location;
  std::wstring enter1, enter2, cannotBeEmpty, alreadyInUse;

  // True for three numbers each 0 to 255.
  static bool ValidColour(const std::wstring& text);
};
