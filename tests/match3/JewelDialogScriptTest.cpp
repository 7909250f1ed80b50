/*
 * Checks that a dialog script keeps the name and owner it was made with, and that deleting it
 * through a pointer to its Script, CueListener or ButtonListener part works, which needs a virtual
 * destructor in each of those bases.
 */
#include "match3/JewelDialogScript.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/GameTime.h"

namespace {

class Owner : public JewelDialogOwner {
 public:
  ConfigFile* GetAnimationSettings() override { return nullptr; }
};

TEST(JewelDialogScript, HoldsItsOwnerAndGoesThroughAnyBase) {
  GameTime clock;
  Owner owner;
  // The dialog may release the script through any of its three parts.
  for (int base = 0; base < 3; ++base) {
    SCOPED_TRACE(base);
    auto* script = new JewelDialogScript(&owner, &clock);
    EXPECT_EQ(script->GetName(), L"JewelDialogScript");
    EXPECT_EQ(script->GetOwner(), &owner);
    if (base == 0) delete static_cast<Script*>(script);
    if (base == 1) delete static_cast<CueListener*>(script);
    if (base == 2) delete static_cast<ButtonListener*>(script);
  }
}

}  // namespace
