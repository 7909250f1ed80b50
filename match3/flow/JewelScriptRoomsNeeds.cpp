// JewelScript: the least of other areas' operations that the rooms call,
// until their owners' versions take their place.
#include "match3/flow/JewelScript.h"

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"

// Pauses behind a dim layer; a pause during a room change is remembered.
void JewelScript::PauseWithDim(bool, bool) {
  if (_pendingRoom != kNoRoom) _pausePending = true;
}
// Plays the music of the museum room on screen.
void JewelScript::PlayRoomMusic() {}
// Starts counting the player's sessions.
void JewelScript::StartUsageTracking() {}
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
// Makes the game logo and the selection marker.
void JewelScript::CreateLogoAndMarker() {}
// Deletes the lobby's sprites.
void JewelScript::DeleteLobbyObjects() {}
// The menus' restart-allowed flag.
bool JewelScript::IsRestartAllowed() const { return false; }
// Stores the trophies the profile has earned.
void JewelScript::AwardTrophies() {}
// The profile's trophy key is not 0.
bool JewelScript::GetTrophyAwarded(int) { return false; }
// The profile's tournament games.
int JewelScript::GetExperience(bool) { return 0; }
// Chooses the next tournament board.
void JewelScript::ChooseTournamentBoard() {}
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
// Makes the overlays of the menu's or the game's cast.
void JewelScript::ShowOverlays(Cast*) {}
// Builds the title screen's logo and shine.
void JewelScript::ShowTitle() {}
// Shows the win banner outside the museum.
void JewelScript::ShowWinBanner() {}
// Deletes the win banner.
void JewelScript::DeleteWinBanner() {}
// Deletes the celebration's newspaper.
void JewelScript::DeleteNewspaper() {}
// Shows the outside museum's enter-contest sprite.
void JewelScript::ShowEnterContestSprite() {}
// Removes the enter-contest sprite.
void JewelScript::RemoveEnterContestSprite() {}
// Switches the enter-contest sprite's input.
void JewelScript::SetContestButtonEnabled(bool) {}
