/*
 * Places itself between the dialog base and the listener it was built with: the constructor keeps
 * that listener as the relay's outer one and registers the relay in its place. A button press
 * first runs the dialog's own answer and is then passed on, while the other events are only passed
 * on. Room and state requests go to the script given through SetScript; until one is set the
 * dialog asks for nothing, yet its buttons still reach the outer listener.
 */
#include "match3/meta/KXTournamentDialog.h"

#include "match3/meta/MetaNumbers.h"
#include "match3/meta/TournamentRoomHost.h"

KXTournamentDialog::KXTournamentDialog(ConfigFile* description, Cast* cast, int id, DialogAttributes* attributes,
                                       DialogListener* listener)
    : CastMemberDialogResizable(description, cast, id, attributes, listener), _description(description) {
  _relay._outer = listener;
  SetListener(&_relay);
  AllowDragging(false);
  SetName(L"KXTournamentDialog");
}

KXTournamentDialog::~KXTournamentDialog() = default;

void KXTournamentDialog::InitDialogItems(int id) {
  if (id == kExperienceDialogId && _script) _script->GetExperience(true);
}

void KXTournamentDialog::DialogButtonClicked(int dialog, int button, int) {
  if (dialog != kConnectDialogId || !_script) return;
  if (button == kLeaveButton) {
    // The room goes in before the state change is requested, so it is already pending whenever the
    // script acts on that state.
    _script->SetPendingRoom(kTournamentRoom);
    _script->GoToState(MetaState::kToTournamentRoom, kLeaveDelayMs);
  } else if (button == kSendAgainButton) {
    _script->GoToState(MetaState::kTournamentConnect, kSendAgainDelayMs);
  }
}

void KXTournamentDialog::Relay::DialogButtonClicked(int dialog, int button, int value) {
  _dialog->DialogButtonClicked(dialog, button, value);
  if (_outer) _outer->DialogButtonClicked(dialog, button, value);
}
void KXTournamentDialog::Relay::DialogTimesUp(int dialog) {
  if (_outer) _outer->DialogTimesUp(dialog);
}
void KXTournamentDialog::Relay::DialogItemSet(int dialog, int item, int sub, std::wstring text) {
  if (_outer) _outer->DialogItemSet(dialog, item, sub, text);
}
void KXTournamentDialog::Relay::DialogItemSet(int dialog, int item, int sub, bool state) {
  if (_outer) _outer->DialogItemSet(dialog, item, sub, state);
}
void KXTournamentDialog::Relay::DialogDetached(int dialog) {
  if (_outer) _outer->DialogDetached(dialog);
}
