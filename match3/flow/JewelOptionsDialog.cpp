// The game's options box: the hints check box over the engine's box.
#include "match3/flow/JewelOptionsDialog.h"

#include "framework/core/ConfigFileGame.h"
#include "match3/flow/JewelScript.h"

namespace {
constexpr wchar_t kHintsSection[] = L"game";
constexpr wchar_t kHintsKey[] = L"showhints";
}  // namespace

JewelOptionsDialog::JewelOptionsDialog(Framework* framework, JewelScript* script, ConfigFileGame* game,
                                       ConfigFile* layout, ConfigFileHighDetailDialog* highDetailLayout,
                                       ConfigFileTellAFriendDialog* tellAFriendLayout, Cast* cast, int id,
                                       DialogAttributes* attributes, DialogListener* listener)
    : OptionsDialog(framework, script, game, layout, highDetailLayout, tellAFriendLayout, cast, id, attributes,
                    listener),
      _jewelScript(script) {
  _savedHints = -1;
}

void JewelOptionsDialog::Init(ConfigFile* file, const std::wstring& section) {
  OptionsDialog::Init(file, section);
  // Not shown yet: the change this makes is not the player's and writes nothing.
  SetCheckBox(kHintsItemId, _jewelScript && _jewelScript->AreHintsOn());
}

void JewelOptionsDialog::DialogItemSet(int dialog, int item, int value, bool on) {
  if (!IsShown()) return;
  OptionsDialog::DialogItemSet(dialog, item, value, on);
  if (item != kHintsItemId) return;
  if (_savedHints == -1) _savedHints = on ? 0 : 1;
  if (_jewelScript) _jewelScript->SetHintsOn(on);
  if (_game) _game->Write(kHintsSection, kHintsKey, on ? 1 : 0);
  PlayNamedSound(L"AU_SELECT");
  _settingsChanged = true;
}

bool JewelOptionsDialog::EscKeyPressed() {
  if (_savedHints != -1) {
    if (_jewelScript) _jewelScript->SetHintsOn(_savedHints != 0);
    // The settings go back too: the flush after the box leaves would
    // otherwise keep the change that Esc took back.
    if (_game) _game->Write(kHintsSection, kHintsKey, _savedHints);
    _savedHints = -1;
  }
  if (_jewelScript) _jewelScript->ResumeFromDim(false);
  return OptionsDialog::EscKeyPressed();
}

void JewelOptionsDialog::DialogButtonClicked(int dialog, int button, int value) {
  OptionsDialog::DialogButtonClicked(dialog, button, value);
  if (dialog == GetID() && button == kOKId && _jewelScript) _jewelScript->ResumeFromDim(false);
}
