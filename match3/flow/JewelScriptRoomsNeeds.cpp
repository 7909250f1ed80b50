// JewelScript: the least of other areas' operations that the rooms call,
// until their owners' versions take their place.
#include "match3/flow/JewelScript.h"

#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"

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
