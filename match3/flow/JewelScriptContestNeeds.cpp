// The museum's contest: the least that keeps the game sound until the
// contest is built.
#include "match3/flow/JewelScript.h"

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
// Shows the outside museum's enter-contest sprite.
void JewelScript::ShowEnterContestSprite() {}
// Removes the enter-contest sprite.
void JewelScript::RemoveEnterContestSprite() {}
