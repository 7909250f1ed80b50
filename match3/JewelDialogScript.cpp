#include "match3/JewelDialogScript.h"

JewelDialogScript::JewelDialogScript(JewelDialogOwner* owner, GameTime* clock) : Script(clock), owner(owner) {
  SetName(L"JewelDialogScript");
}

JewelDialogScript::~JewelDialogScript() = default;

// The dialog's states, cues and clicks come with the dialog.
void JewelDialogScript::DoState(int) {}
void JewelDialogScript::CuePoint(CastMember*, int, int) {}
void JewelDialogScript::ButtonClicked(int, int) {}
