// TrophyDialogScript: the trophy pages' dialog script, the collection
// dialogs' script (JewelDialogScript) under its own name.
#pragma once

#include "match3/meta/JewelDialogScript.h"

class TrophyDialogScript : public JewelDialogScript {
 public:
  TrophyDialogScript(JewelDialogOwner* owner, GameTime* clock)
      : JewelDialogScript(owner, clock, L"TrophyDialogScript") {}
};
