// JewelOptionsDialog: the game's options box, the engine's options box
// with one more check box (item 57) that switches the move hints on and
// off.  The engine's own items keep their behaviour; the hints box writes
// "showhints" of section "game" of the game settings as it changes and,
// like full screen and high detail, Esc puts the value from before the
// first change back (in the script and in the settings, so the flush that
// follows the box's going writes the old value).  OK or Esc lifts the
// script's dim.  The script is not owned.  Main thread only.
#pragma once

#include <string>

#include "framework/dialogs/OptionsDialog.h"

class JewelScript;

class JewelOptionsDialog : public OptionsDialog {
 public:
  static constexpr int kHintsItemId = 57;

  JewelOptionsDialog(Framework* framework, JewelScript* script, ConfigFileGame* game, ConfigFile* layout,
                     ConfigFileHighDetailDialog* highDetailLayout, ConfigFileTellAFriendDialog* tellAFriendLayout,
                     Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);

  // The engine's Init, then the hints box shows the script's setting.
  void Init(ConfigFile* file, const std::wstring& section) override;
  bool EscKeyPressed() override;
  void DialogButtonClicked(int dialog, int button, int value) override;
  using OptionsDialog::DialogItemSet;
  void DialogItemSet(int dialog, int item, int value, bool on) override;

  // The hints setting before the first change in this box: 1, 0, or -1
  // when it has not changed.
  int GetSavedHints() const { return _savedHints; }

 private:
  JewelScript* _jewelScript;  // not owned
  int _savedHints = -1;
};
