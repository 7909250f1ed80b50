// The check box: its own clicks tick and untick it, a read-only box and a
// click of another member's id leave it as it is.
#include <gtest/gtest.h>

#include "match3/meta/CCheckbox.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

class JewelScriptMuseumCheckbox : public museumtest::MuseumFixture {};

TEST_F(JewelScriptMuseumCheckbox, TicksOnItsOwnClicksUnlessReadOnly) {
  museumtest::WriteBmp(root / "img/box.bmp", 40, 20, 0xCDB285);
  WriteFile("cfg/images.cfg", "[images]\nimg_box=img/box.bmp,2,1\n");
  Make();
  CCheckbox box(nullptr, L"img_box", 5, 6, 3);
  EXPECT_EQ(box.GetID(), CCheckbox::kCheckboxId);
  EXPECT_FALSE(box.isChecked);
  EXPECT_EQ(box.GetFrame(), CCheckbox::kEmptyFrame);
  box.ButtonClicked(CCheckbox::kCheckboxId, 1);
  EXPECT_TRUE(box.isChecked);
  EXPECT_EQ(box.GetFrame(), CCheckbox::kTickedFrame);
  box.ButtonClicked(CCheckbox::kCheckboxId + 1, 1);
  EXPECT_TRUE(box.isChecked) << "another member's click";
  box.isReadOnly = true;
  box.ButtonClicked(CCheckbox::kCheckboxId, 1);
  EXPECT_TRUE(box.isChecked) << "read-only";
  EXPECT_EQ(box.GetFrame(), CCheckbox::kTickedFrame);
  box.isReadOnly = false;
  box.ButtonClicked(CCheckbox::kCheckboxId, 1);
  EXPECT_FALSE(box.isChecked);
  EXPECT_EQ(box.GetFrame(), CCheckbox::kEmptyFrame);
}

}  // namespace
