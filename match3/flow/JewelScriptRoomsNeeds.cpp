// JewelScript: the least of other areas' operations that the rooms call,
// until their owners' versions take their place.
#include "match3/flow/JewelScript.h"

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"

// Deletes the tournament room's ambient sprites, buttons, dialogs and award
// sprites and hides its menu button; here its ambience and buttons.
void JewelScript::DeleteTournamentRoomObjects() {
  DeleteRoomMemberList();
  auto drop = [](CastMemberButton*& button) {
    if (!button) return;
    if (Cast* cast = button->GetCast()) {
      cast->SafeDelete(button);
    } else {
      delete button;
    }
    button = nullptr;
  };
  for (CastMemberButton*& button : _trophyButtons) drop(button);
  for (CastMemberButton*& button : _trophyEmptyButtons) drop(button);
  for (CastMemberButton*& button : _tournamentButtons) drop(button);
  drop(_returnButton);
  if (_tournamentMenuButton) _tournamentMenuButton->Hide();
}
// Safely deletes every member of the room-members list from its cast.
void JewelScript::DeleteRoomMemberList() {
  for (CastMember* member : _roomMembers) {
    if (Cast* cast = member->GetCast()) {
      cast->SafeDelete(member);
    } else {
      delete member;
    }
  }
  _roomMembers.clear();
}
// Shows the outside museum's enter-contest sprite.
void JewelScript::ShowEnterContestSprite() {}
// Removes the enter-contest sprite.
void JewelScript::RemoveEnterContestSprite() {}
