// ConfigFileDeleteNameDialog: the layout of the delete-name box
// ("cfg/ddelname.cfg"): the explanatory text box, the question line, the
// Yes and No buttons and the texts put around the player's name.  Section
// "dialog" is the box's dialog description, read by the box.  Read once by
// the application script and shared by every delete-name box; owns its
// four controls.  A box that adds a control takes the item made for it as
// its own and clears the control's item when it goes (DeleteNameDialog).
#pragma once

#include <string>

#include "framework/core/ConfigFile.h"

class ControlButton;
class ControlLabel;
class ControlTextBox;

class ConfigFileDeleteNameDialog : public ConfigFile {
 public:
  ConfigFileDeleteNameDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileDeleteNameDialog() override;
  ConfigFileDeleteNameDialog(const ConfigFileDeleteNameDialog&) = delete;
  ConfigFileDeleteNameDialog& operator=(const ConfigFileDeleteNameDialog&) = delete;

  ControlTextBox* GetBodyText() const { return _bodyText; }
  ControlLabel* GetDeleteText() const { return _deleteText; }
  ControlButton* GetYesButton() const { return _yesButton; }
  ControlButton* GetNoButton() const { return _noButton; }
  const std::wstring& GetBeforeName() const { return _beforeName; }
  const std::wstring& GetAfterName() const { return _afterName; }

 private:
  ControlTextBox* _bodyText = nullptr;
  ControlLabel* _deleteText = nullptr;
  ControlButton* _yesButton = nullptr;
  ControlButton* _noButton = nullptr;
  std::wstring _beforeName;
  std::wstring _afterName;
};
