// Operations of other areas of the script that the event handlers call,
// each doing the least that keeps the game sound until its area builds it.
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"

// Versus: the round's opponent is made anew.
void JewelScript::CreateOpponent() {}
// Round: the versus rival is made anew.
void JewelScript::CreateVersusRival() {}
// Versus: the rival's reaction members are sent off.
void JewelScript::SendOffRivalReactions() {}
// Museum: the contest's question dialog opens for the contest sprite's click.
void JewelScript::OpenContestQuestionDialog(int id, int value) {}
// Museum: the contest's dialogs answered.
void JewelScript::OnContestDialogButton(int dialog, int button, int value) {}
// Museum: a value set in a contest dialog.
void JewelScript::OnContestDialogValue(int dialog, int item, int value, bool on) {}
// Museum: a contest dialog went.
void JewelScript::CloseContestDialog(int dialog) {}
// Museum: the contest sprite takes clicks or not.
void JewelScript::SetContestButtonEnabled(bool on) {}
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
