// ArtifactDialogScript: the artifact collection's dialog script, the
// collection dialogs' script (JewelDialogScript) under its own name.
#pragma once

#include "match3/meta/JewelDialogScript.h"

class ArtifactDialogScript : public JewelDialogScript {
 public:
  ArtifactDialogScript(JewelDialogOwner* owner, GameTime* clock)
      : JewelDialogScript(owner, clock, L"ArtifactDialogScript") {}
};
