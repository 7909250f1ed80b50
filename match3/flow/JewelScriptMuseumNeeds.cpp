// Operations of the museum's props that the museum dialogs call, each doing
// the least that keeps the game sound until the props are built.
#include "match3/flow/JewelScript.h"

// Museum props: the lobby's rope opens; there is none yet.
void JewelScript::OpenLobbyRope() {}
// Museum props: the guest book closes; there is none yet.
void JewelScript::CloseGuestbook() {}
// Museum: the entry door opens; there is none yet.
bool JewelScript::OpenEntrywayDoor(bool withSound, bool callBack) { return false; }
// Museum: the guest book opens; there is none yet.
bool JewelScript::OpenGuestbook() { return false; }
// Museum: the brochure of the button is made or opened again; there are none yet.
bool JewelScript::OpenBrochure(int button) { return false; }
// Museum: the entry door takes clicks or not.
void JewelScript::SetEntrywayDoorClickable(bool on) {}
// Museum: a brochure whose close animation ended removes itself; none yet.
bool JewelScript::CloseBrochure(CastMember* member) { return false; }
