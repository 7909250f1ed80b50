// The application script's stock boxes: the play-as, options and rules
// boxes, and the slots of the boxes the play-as and options boxes open.
// Depends on the boxes and their layouts.
#include "framework/core/Framework.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ConfigFileRulesDialog.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/dialogs/PlayAsDialog.h"
#include "framework/dialogs/RulesDialog.h"
#include "framework/scene/Cast.h"

namespace {
// Opens the script's play-as, rules and options boxes. An opener checks its layout and cast and
// logs the reason if one is missing; otherwise it deletes the previous box, then builds,
// initialises and shows a new one. The members hold the current boxes, and a slot is changed
// before its old box is deleted, so code run by the deletion does not find the dying box there.
constexpr int kRulesDialogId = 5;
constexpr int kStockShowLast = 200;  // Show's last value, which changes nothing
}  // namespace

// A box that belongs to a cast is deleted through that cast; a plain delete is left for a box
// without one. Null is accepted, so the openers need not test the old slot first.
void AppScript::DeleteBox(CastMemberDialog* dialog) {
  if (!dialog) return;
  if (Cast* cast = dialog->GetCast()) {
    cast->SafeDelete(dialog);
  } else {
    delete dialog;
  }
}

void AppScript::ReplaceBox(CastMemberDialog*& slot, CastMemberDialog* dialog) {
  // Storing the same box again must do nothing, or the box just stored would be deleted.
  if (slot == dialog) return;
  CastMemberDialog* old = slot;
  slot = dialog;
  DeleteBox(old);
}

void AppScript::ShowPlayAsDialog(int) {
  // The cast gives null both for a missing layout and for one of another type, and the log reports
  // either as no layout.
  auto* layout = dynamic_cast<ConfigFilePlayAsDialog*>(_playAsLayout);
  Cast* cast = GetCast();
  if (!layout || !_players || !cast) {
    DebugVar2(0, L"ShowPlayAsDialog - %ls", !layout ? L"no play-as layout" : !_players ? L"no players list" : L"no cast");
    return;
  }
  CastMemberDialog* old = _playAsDialog;
  _playAsDialog = nullptr;
  // The boxes it opened may outlive it: they no longer report to it.
  for (CastMemberDialog* box : {_enterNameDialog, _deleteNameDialog}) {
    // A name box still open would otherwise report to the deleted play-as box; one with a
    // different listener keeps it.
    if (old && box && box->GetListener() == static_cast<DialogListener*>(old)) box->SetListener(nullptr);
  }
  DeleteBox(old);
  auto* dialog = new PlayAsDialog(_players, layout, this, cast, PlayAsDialog::kPlayAsDialogId, nullptr, _framework,
                                  nullptr);
  _playAsDialog = dialog;
  dialog->Init(layout, L"dialog");
  dialog->Show(0, 0, -1, -1, false, kStockShowLast);
}

void AppScript::ShowRules() {
  auto* layout = dynamic_cast<ConfigFileRulesDialog*>(_rulesLayout);
  Cast* cast = GetCast();
  if (!layout || !cast) {
    DebugVar2(0, L"ShowRules - %ls", !layout ? L"no rules layout" : L"no cast");
    return;
  }
  CastMemberDialog* old = _rulesDialog;
  _rulesDialog = nullptr;
  DeleteBox(old);
  auto* dialog = new RulesDialog(layout, cast, kRulesDialogId, nullptr, nullptr);
  _rulesDialog = dialog;
  dialog->Init(layout, L"dialog");
  dialog->Show(0, 0, -1, -1, false, kStockShowLast);
}

OptionsDialog* AppScript::NewOptionsDialog(Cast* cast) {
  return new OptionsDialog(_framework, this, _framework ? _framework->GetGameConfig() : nullptr, _optionsLayout,
                           dynamic_cast<ConfigFileHighDetailDialog*>(_highDetailLayout),
                           dynamic_cast<ConfigFileTellAFriendDialog*>(_tellAFriendLayout), cast,
                           OptionsDialog::kDialogId, nullptr, nullptr);
}

// Returns the box initialised but not yet shown, or null when the layout or the cast is missing,
// so a caller must test the result before calling Show.
OptionsDialog* AppScript::OpenOptionsDialog() {
  Cast* cast = GetCast();
  if (!_optionsLayout || !cast) {
    DebugVar2(0, L"ShowOptions - %ls", !_optionsLayout ? L"no options layout" : L"no cast");
    return nullptr;
  }
  CastMemberDialog* old = _optionsDialog;
  _optionsDialog = nullptr;
  DeleteBox(old);
  OptionsDialog* dialog = NewOptionsDialog(cast);
  _optionsDialog = dialog;
  dialog->Init(_optionsLayout, L"dialog");
  return dialog;
}

void AppScript::ShowOptions() {
  OptionsDialog* dialog = OpenOptionsDialog();
  if (!dialog) return;
  dialog->Show(0, 0, -1, -1, false, kStockShowLast);
}
