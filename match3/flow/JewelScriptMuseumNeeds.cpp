// Operations of the museum's props that the museum dialogs call, each doing
// the least that keeps the game sound until the props are built.
#include "match3/flow/JewelScript.h"

// Museum props: the lobby's rope opens; there is none yet.
void JewelScript::OpenLobbyRope() {}
// Museum props: the guest book closes; there is none yet.
void JewelScript::CloseGuestbook() {}
