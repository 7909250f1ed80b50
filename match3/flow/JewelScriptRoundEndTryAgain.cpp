// JewelScript: the try-board-again offer after a lost board, with the
// pop-in that the game's small dialogs open with.
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/PlayBoardAgainDialog.h"

namespace {

constexpr int kTryAgainDialogId = 103;
constexpr int kTryAgainTexts = 30;
constexpr int kShowLast = 200;
constexpr int kTryAgainPopInMs = 400;
constexpr float kPopInFrom = 0.1f, kPopInTo = 1.05f;
constexpr int kPopInTransform = 2;
constexpr int kTryAgainSettleCue = 4;
constexpr int kFadeOutMs = 150;

}  // namespace

bool JewelScript::OfferTryBoardAgain() {
  if (!_tryAgainSettings) {
    ConfigFile* theme = _framework ? _framework->GetThemeConfig() : nullptr;
    _tryAgainSettings = std::make_shared<ConfigFilePlayBoardAgainDialog>(L"cfg/dtryboardagain.cfg", theme, false);
  }
  if (_tryAgainDialog) {
    CastMemberDialog* old = _tryAgainDialog;
    _tryAgainDialog = nullptr;
    DeleteBox(old);
  }
  Cast* cast = GetCast();
  if (!_tryAgainSettings || !cast) return false;
  auto* dialog = new PlayBoardAgainDialog(_tryAgainSettings.get(), cast, kTryAgainDialogId, this);
  _tryAgainDialog = dialog;
  dialog->Init(_tryAgainSettings.get(), L"dialog");
  const std::wstring text =
      ConfigFile::GetString(L"TryBoardAgain" + std::to_wstring(Framework::RandInt(1, kTryAgainTexts)));
  if (!text.empty() && dialog->GetBodyItem()) dialog->GetBodyItem()->SetText(text);
  dialog->Show(0, 0, -1, -1, false, kShowLast);
  dialog->SetAlpha(0);
  dialog->FadeIn(255, kTryAgainPopInMs, nullptr);
  dialog->SetScale(kPopInFrom, 0.0f);
  dialog->ScaleTo(kPopInTo, kTryAgainPopInMs, nullptr, kPopInTransform, 1.0f, 0.0f);
  dialog->SetCueListener(this);
  dialog->SetTimeCue(kTryAgainPopInMs, kTryAgainSettleCue);
  dialog->SetFadeOutTime(kFadeOutMs);
  Sound::Play(L"AU_MESSAGEBOX_OPEN", nullptr, 0, 0);
  return true;
}
