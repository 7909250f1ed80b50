// JewelScript's tournament-room dialogs: the registration and the
// statistics, made at their first request and opened again after that,
// the test that keeps the room's buttons off while one of them (or the
// trophy page) is on the screen, and their removal.
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"

namespace {

// The dialog's members first, then the dialog: through its cast (which
// deletes it when it may) or at once when it has none.
template <typename Dialog>
void DropTournamentDialog(Dialog*& dialog) {
  if (!dialog) return;
  Dialog* gone = dialog;
  dialog = nullptr;
  gone->DeleteMembers();
  gone->DeleteOnRemovedFromCast(true);
  if (Cast* cast = gone->GetCast()) {
    cast->SafeDelete(gone);
  } else {
    delete gone;
  }
}

}  // namespace

bool JewelScript::OpenRegistrationDialog() {
  if (_registrationDialog) {
    _registrationDialog->Open(this);
  } else {
    _registrationDialog = new CKX3TournamentRegistrationDialog(this);
  }
  _registrationDialog->AllowDragging(true);
  return true;
}

bool JewelScript::OpenStatisticsDialog() {
  if (_statsDialog) {
    _statsDialog->Open(this);
  } else {
    _statsDialog = new CKX3TournamentPlayerStatsDialog(this);
  }
  _statsDialog->AllowDragging(true);
  return true;
}

bool JewelScript::IsRoomDialogShown() {
  return (_registrationDialog && _registrationDialog->IsVisible()) || (_statsDialog && _statsDialog->IsVisible()) ||
         IsTrophyPageShown();
}

void JewelScript::DeleteTournamentDialogs() {
  DropTournamentDialog(_registrationDialog);
  DropTournamentDialog(_statsDialog);
}
