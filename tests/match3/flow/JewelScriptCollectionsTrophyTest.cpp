// The tournament room's trophy pages: the texts by the trophies of types 1,
// 3 and 2, paging with its wrap, the room's input, and the room's buttons
// ignored while the page is on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Image.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "tests/match3/flow/JewelScriptCollectionsSupport.h"

namespace {

class JewelScriptCollectionsTrophy : public collectiontest::CollectionFixture {};

TEST_F(JewelScriptCollectionsTrophy, PagesStandForTheTypesOneThreeAndTwoAndWrapBothWays) {
  MakeScript();
  Script()->trophies = {3};
  script->ShowTrophyPage(117);
  TrophyDialog* d = script->GetTrophyPage();
  ASSERT_NE(d, nullptr);
  struct Step {
    int button;
    int page;
    int type;
    const wchar_t* title;
    const wchar_t* text;
  } steps[] = {
      {-1, 0, 1, L"Five", L"     five to win"},  // the opening
      {2, 1, 3, L"All", L"     all won"},
      {2, 2, 2, L"Twenty", L"     twenty to win"},
      {2, 0, 1, L"Five", L"     five to win"},
      {1, 2, 2, L"Twenty", L"     twenty to win"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    if (s.button >= 0) {
      Script()->trophiesAsked.clear();
      d->OnButton(s.button);
    }
    EXPECT_EQ(d->GetCurrentPage(), s.page);
    EXPECT_EQ(Script()->trophiesAsked, (std::vector<int>{s.type}));
    EXPECT_EQ(TextOf(d->GetTitleMember()), s.title);
    EXPECT_EQ(TextOf(d->GetTextMember()), s.text);
    EXPECT_TRUE(d->GetTitleMember()->IsVisible());
    EXPECT_TRUE(d->GetTextMember()->IsVisible());
    ASSERT_NE(d->GetImageMember(), nullptr);
    EXPECT_NE(d->GetImageMember()->GetImage(), nullptr);
  }
  // The buttons 118 and 119 open the second and the third page.
  script->ShowTrophyPage(118);
  EXPECT_EQ(d->GetCurrentPage(), 1);
  script->ShowTrophyPage(119);
  EXPECT_EQ(d->GetCurrentPage(), 2);
  EXPECT_EQ(TrophyDialog::TrophyType(1), 3);
}

TEST_F(JewelScriptCollectionsTrophy, TheRoomIsBlockedWhileThePageIsShownAndItsButtonsAreIgnored) {
  MakeScript();
  script->ShowTrophyPage(117);
  TrophyDialog* d = script->GetTrophyPage();
  EXPECT_EQ(Script()->roomOff, 1);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  ASSERT_TRUE(script->IsRoomDialogShown());
  // The return button would block the room and leave it.
  script->ButtonClicked(JewelEvents::Button::kReturnToMap, 1);
  EXPECT_EQ(Script()->roomOff, 1) << "ignored under the trophy page";
  d->OnButton(CollectionDialog::kDoneButtonId);
  EXPECT_EQ(Script()->roomOn, 1) << "the closing gives the room back";
  ASSERT_TRUE(RunUntilHidden(d));
  EXPECT_FALSE(script->IsRoomDialogShown());
  EXPECT_EQ(d->GetImageMember()->GetImage(), nullptr) << "the picture went with the close";
  script->ButtonClicked(JewelEvents::Button::kReturnToMap, 1);
  EXPECT_EQ(Script()->roomOff, 2);
}

}  // namespace
