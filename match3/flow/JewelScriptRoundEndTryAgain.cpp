// JewelScript: the try-board-again offer after a lost board.
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/PlayBoardAgainDialog.h"

namespace {

// Puts up a fresh offer dialog on each call, built from settings that are loaded once and kept,
// and returns whether it did.
constexpr int kTryAgainDialogId = 103;
constexpr int kTryAgainTexts = 30;
constexpr int kTryAgainSettleCue = 4;

}  // namespace

bool JewelScript::OfferTryBoardAgain() {
  if (!_tryAgainSettings) {
    ConfigFile* theme = _framework ? _framework->GetThemeConfig() : nullptr;
    _tryAgainSettings = std::make_shared<ConfigFilePlayBoardAgainDialog>(L"cfg/dtryboardagain.cfg", theme, false);
  }
  if (_tryAgainDialog) {
    CastMemberDialog* old = _tryAgainDialog;
    // Cleared before the deletion, so code run by DeleteBox can't reach the old dialog through
    // this member.
    _tryAgainDialog = nullptr;
    DeleteBox(old);
  }
  Cast* cast = GetCast();
  // Without a cast the offer fails, and the previous dialog is already gone by then.
  if (!_tryAgainSettings || !cast) return false;
  auto* dialog = new PlayBoardAgainDialog(_tryAgainSettings.get(), cast, kTryAgainDialogId, this);
  _tryAgainDialog = dialog;
  dialog->Init(_tryAgainSettings.get(), L"dialog");
  // A draw of 7 looks up TryBoardAgain7.
  const std::wstring text =
      ConfigFile::GetString(L"TryBoardAgain" + std::to_wstring(Framework::RandInt(1, kTryAgainTexts)));
  // With no text found, the body stays as Init left it.
  if (!text.empty() && dialog->GetBodyItem()) dialog->GetBodyItem()->SetText(text);
  PopInDialog(dialog, kTryAgainSettleCue);
  return true;
}
