// ConfigFileHighDetailDialog: the layout of the high-detail box
// ("cfg/dhighdetail.cfg"): the explanation (section "bodytext", a text box
// that is always combined into the box's picture) and the OK button
// (section "okbutton").  Section "dialog" is the box's dialog description,
// read by the box.  Read once by the application script and shared by
// every high-detail box; owns its two controls.  A box that adds a control
// takes the item made for it as its own and clears the control's item when
// it goes (HighDetailDialog).
#pragma once

#include <string>

#include "framework/core/ConfigFile.h"

class ControlButton;
class ControlTextBox;

class ConfigFileHighDetailDialog : public ConfigFile {
 public:
  ConfigFileHighDetailDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileHighDetailDialog() override;
  ConfigFileHighDetailDialog(const ConfigFileHighDetailDialog&) = delete;
  ConfigFileHighDetailDialog& operator=(const ConfigFileHighDetailDialog&) = delete;

  ControlTextBox* GetBodyText() const { return _bodyText; }
  ControlButton* GetOKButton() const { return _okButton; }

 private:
  ControlTextBox* _bodyText = nullptr;
  ControlButton* _okButton = nullptr;
};
