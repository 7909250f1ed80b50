// JewelScript: the game's options box and the pop-in that it and the
// try-board-again dialog open with.
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "match3/flow/JewelOptionsDialog.h"
#include "match3/flow/JewelScript.h"

namespace {
// Builds the game's options dialog and opens dialogs with a pop-in: a fade and a growth that run
// side by side, then a cue to the script.
constexpr int kOptionsShowLast = 200;
constexpr int kOptionsSettleCue = 3;
constexpr int kPopInAlphaMs = 400;
constexpr int kPopInScaleMs = 400;
constexpr float kPopInScaleFrom = 0.1f, kPopInScaleTo = 1.05f;
constexpr int kPopInTimeTransform = 2;
constexpr int kPopInSettleMs = 400;
constexpr int kPopOutFadeMs = 150;
}  // namespace

// Without a framework the dialog gets a null game config, and a layout of another type becomes
// null through dynamic_cast.
OptionsDialog* JewelScript::NewOptionsDialog(Cast* cast) {
  return new JewelOptionsDialog(_framework, this, _framework ? _framework->GetGameConfig() : nullptr, _optionsLayout,
                                dynamic_cast<ConfigFileHighDetailDialog*>(_highDetailLayout),
                                dynamic_cast<ConfigFileTellAFriendDialog*>(_tellAFriendLayout), cast,
                                kOptionsDialogId, nullptr, nullptr);
}

void JewelScript::ShowOptions() {
  if (OptionsDialog* dialog = OpenOptionsDialog()) PopInDialog(dialog, kOptionsSettleCue);
}

void JewelScript::PopInDialog(CastMemberDialogImage* dialog, int settleCue) {
  if (!dialog) return;
  dialog->Show(0, 0, -1, -1, false, kOptionsShowLast);
  // Alpha and scale get their starting values before their animations begin, so the dialog grows
  // from a tenth of its size and from fully transparent.
  dialog->SetAlpha(0);
  dialog->FadeIn(255, kPopInAlphaMs, nullptr);
  dialog->SetScale(kPopInScaleFrom, 0.0f);
  dialog->ScaleTo(kPopInScaleTo, kPopInScaleMs, nullptr, kPopInTimeTransform, 1.0f, 0.0f);
  dialog->SetCueListener(this);
  // The cue is due after 400 ms, as long as the growth takes, so it marks the moment the dialog
  // reaches 1.05 of its size. Keep the two times in step.
  dialog->SetTimeCue(kPopInSettleMs, settleCue);
  dialog->SetFadeOutTime(kPopOutFadeMs);
  Sound::Play(L"AU_MESSAGEBOX_OPEN", nullptr, 0, 0);
}
