// JewelScript: the tournament room's objects taken down when the room goes
// (the entryway's go with the museum's dialogs, JewelScriptMuseum.cpp).
// The tournament's registration and statistics dialogs go with the room.
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"

namespace {

// Hides a member, takes it off its cast (which deletes it; one without a
// cast is deleted here) and forgets it.
template <typename T>
void TakeDownRoomObject(T*& member) {
  if (!member) return;
  member->Hide();
  if (Cast* cast = member->GetCast()) {
    cast->SafeDelete(member);
  } else {
    delete member;
  }
  member = nullptr;
}

}  // namespace

void JewelScript::DeleteTournamentRoomObjects() {
  // 1.
  DeleteRoomMemberList();
  // 2.
  for (CastMemberButton*& button : _trophyButtons) TakeDownRoomObject(button);
  for (CastMemberButton*& button : _trophyEmptyButtons) TakeDownRoomObject(button);
  for (CastMemberButton*& button : _tournamentButtons) TakeDownRoomObject(button);
  TakeDownRoomObject(_returnButton);
  // 3.
  DeleteTournamentDialogs();
  // 4. The trophy awards still on show and their effects.
  for (CastMemberImage*& sprite : _trophySprite) TakeDownRoomObject(sprite);
  for (CastMemberImage*& effect : _trophyEffect) TakeDownRoomObject(effect);
  TakeDownRoomObject(_trophyShine);
  for (CastMember*& member : _trophyMembers) TakeDownRoomObject(member);
  for (CastMember*& effect : _trophyEffects) TakeDownRoomObject(effect);
  _trophyEffects.clear();
  // 5. The menu button stays for the next visit.
  if (_tournamentMenuButton) _tournamentMenuButton->Hide();
}
