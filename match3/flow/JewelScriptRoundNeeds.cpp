// JewelScript: the least that other areas' operations do until their own
// versions take these places; each line says what the real one does.
#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "match3/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

// Makes the player's bonus counter in the game cast; false when it cannot (pause).
bool JewelScript::CreateBonusCounter(const std::wstring&, const std::wstring&, FrPoint) { return true; }
// The counter shows the count (pause).
void JewelScript::ShowBonusCount(int) {}
// The counter's transfer animation, which ends by handing its count back (pause).
void JewelScript::StartBonusTransfer() { OnBonusPointsCounted(_bonusCount); }
