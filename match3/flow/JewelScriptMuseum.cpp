// JewelScript's museum dialogs: the entryway's sign-in book, the map
// location card, the lobby's removal, the custom dialogs' buttons and the
// quitting clean-up of the museum's dialogs.
#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelScript.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"

namespace {

// Takes a dialog out of its cast (which deletes it) or deletes it.
void DropMuseumDialog(CastMember* dialog) {
  if (!dialog) return;
  // The flag has to be set before the dialog leaves its cast, because SetCast(nullptr) is then
  // what destroys it. The pointer is dead after this call on either branch.
  dialog->DeleteOnRemovedFromCast(true);
  if (dialog->GetCast()) {
    dialog->SetCast(nullptr);
  } else {
    delete dialog;
  }
}

}  // namespace

// The layout is read on first use and then kept. ShowMessageBox fills the same member, so
// whichever comes first loads the file; callers borrow the pointer and must not delete it.
ConfigFile* JewelScript::GetMessageBoxLayout() {
  if (!_messageBoxLayout) _messageBoxLayout = std::make_unique<ConfigFile>(L"cfg/messagebox.cfg");
  return _messageBoxLayout.get();
}

// Makes the dialog hidden and leaves an existing one untouched, whereas ShowPlayAsDialog throws
// the old one away and opens a new one.
void JewelScript::BuildSignInDialog() {
  if (_signInDialog) return;
  _signInDialog = new CKX3SignInDialog(this);
  _signInDialog->AllowDragging(true);
  _signInDialog->Hide();
}

void JewelScript::DeleteSignInDialog() {
  if (!_signInDialog) return;
  CKX3SignInDialog* dialog = _signInDialog;
  // The member is cleared before the teardown, so code reached from it finds no dialog instead of
  // a half-destroyed one.
  _signInDialog = nullptr;
  dialog->DeleteMembers();
  DropMuseumDialog(dialog);
}

void JewelScript::ShowPlayAsDialog(int) {
  DeleteSignInDialog();
  _signInDialog = new CKX3SignInDialog(this);
  _signInDialog->AllowDragging(true);
  _signInDialog->Open(this);
}

bool JewelScript::PassToRoomDialog(int id) {
  // The range test takes in whatever lies between the two ids, so the sign-in dialog's button ids
  // must stay contiguous, and the other dialogs' ids must stay outside them.
  if (id >= CKX3SignInDialog::kOkButtonId && id <= CKX3SignInDialog::kDeleteButtonId) {
    if (!_signInDialog) return false;
    _signInDialog->OnButton(id);
    return true;
  }
  if (id == CKX3TournamentRegistrationDialog::kAcceptButtonId || id == CKX3TournamentRegistrationDialog::kCancelButtonId) {
    if (!_registrationDialog) return false;
    _registrationDialog->OnButton(id);
    return true;
  }
  if (id == CKX3TournamentPlayerStatsDialog::kChangePlayerButtonId || id == CKX3TournamentPlayerStatsDialog::kOkButtonId) {
    if (!_statsDialog) return false;
    _statsDialog->OnButton(id);
    return true;
  }
  return false;
}

void JewelScript::DeleteLobbyObjects() {
  RemoveEnterContestSprite();
  // The loop takes references to the slots, so that setting button to null clears the array itself
  // and a second call finds nothing to delete.
  for (CastMemberButton*& button : _lobbyButtons) {
    if (!button) continue;
    button->Hide();
    DropMuseumDialog(button);
    button = nullptr;
  }
  DeleteLobbyProps();
  DeleteSignInDialog();
  DeleteBrochures();
}

ConfigFile* JewelScript::GetLevelSettings() const { return _levels.get(); }

void JewelScript::DeleteMapLocationCard() {
  if (CKX3MapLocationDialog* card = _mapLocationCard) {
    _mapLocationCard = nullptr;
    if (Cast* cast = card->GetCast()) {
      cast->SafeDelete(card);
    } else {
      delete card;
    }
  }
  // The card reads its settings to the end: they go after it.
  _mapLocationSettings.reset();
}

void JewelScript::ShowMapLocationCard() {
  DeleteMapLocationCard();
  // The card describes the board model's current location.
  if (!_logic) return;
  // By now the old card is already gone, so without a board model the call ends with no card on
  // show. Level 3 reads cfg/map/worldmaplocation3.cfg; the card gets a raw pointer to those
  // settings, which is why they live in a member.
  const int level = _logic->GetLevelNumber();
  const int round = _logic->GetRoundNumber();
  _mapLocationSettings = std::make_unique<ConfigFile>(L"cfg/map/worldmaplocation" + std::to_wstring(level) + L".cfg",
                                                      nullptr, false, false, false, false, false);
  LoadRegionImages(level, false);
  _mapLocationCard = new CKX3MapLocationDialog(this, 0, _mapLocationSettings.get(), round);
  _mapLocationCard->ShowLocation(true);
}
