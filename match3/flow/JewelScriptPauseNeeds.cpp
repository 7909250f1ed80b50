// JewelScript: the least of other areas' operations that the pause, hints
// and saved games call, until those areas bring their own.
#include "match3/flow/JewelScript.h"

#include "framework/core/Framework.h"

// Brings back a big text that a pause hid (hud).
void JewelScript::ResumeBigText() {}

// Moves the selection marker onto a space, or parks it (hud).
void JewelScript::SetMarkerSpace(JewelSpace*) {}

// The player's overall completion in percent (hud).
int JewelScript::GetCompletionPercent() { return 0; }

// The completed rounds of a level for a quest type (hud).
int JewelScript::CountCompletedLocations(int, int) { return 0; }

// Whether the profile holds that quest as done (profile).
bool JewelScript::IsQuestCompleted(int, int, int) { return false; }

// The player's tournament games played (profile).
int JewelScript::GetExperience(bool) { return 0; }

// Lists the player file in the log (profile).
void JewelScript::DumpPlayerConfig() {}

// The application's player file name up to the first "." (core).
std::wstring JewelScript::GetPlayerBaseName() {
  const std::wstring file = _framework ? _framework->GetPlayerFileName() : std::wstring();
  return file.substr(0, file.find(L'.'));
}
