// The jewel and artifact collection pages as the game script opens them on
// the test's own layouts and contents: paging and its wrap, the page of an
// exhibit beyond the count, the pages the profile picks at each opening,
// the artifact levels (one outside 0 to 2), the indent, the centred title
// and the text between picture and buttons, the keys and their sounds, a
// pause during the opening, the pictures kept through the close animation,
// a reopening during it, and a contents file without items.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "tests/match3/flow/JewelScriptCollectionsSupport.h"

namespace {

using collectiontest::CollectionFixture;

// Opens the script's collection pages by button number and reads back the page, its members, its
// sounds and its dialog state. Buttons from 121 on stand for jewel pages and from 151 on for
// artifact pages, each row starting at page 0. Opening and closing run as animations, so the tests
// step frames until a state is reached or the dialog hides. The dialog is kept between openings,
// while its pages are built anew.
class JewelScriptCollections : public CollectionFixture {};

TEST_F(JewelScriptCollections, NextOnTheLastPageGivesTheFirstAndPreviousOnTheFirstTheLast) {
  MakeScript();
  JewelDialog* d = OpenJewels(121);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->PageCount(), 3);
  // The rows run in order on one dialog, so each result starts from the page the row before left.
  // With three pages, next on page 2 gives 0 and previous on page 0 gives 2. Button 7 is neither
  // of the two, so page 1 and its title stay.
  struct Step {
    int button;
    int page;
    const wchar_t* title;
  } steps[] = {{2, 1, L"Missing 2"}, {2, 2, L"Missing 3"}, {2, 0, L"Missing 1"},
               {1, 2, L"Missing 3"}, {1, 1, L"Missing 2"}, {7, 1, L"Missing 2"}};
  for (const Step& s : steps) {
    d->OnButton(s.button);
    EXPECT_EQ(d->GetCurrentPage(), s.page) << "button " << s.button;
    EXPECT_EQ(ShownTitle(d), s.title);
  }
}

TEST_F(JewelScriptCollections, AnExhibitBeyondTheCountOpensOnThePageShownLast) {
  MakeScript();
  // Button 140 would be page 19 of three, so the dialog falls back on its current page, which is 0
  // until another has been shown.
  JewelDialog* d = OpenJewels(140);
  EXPECT_EQ(d->GetCurrentPage(), 0) << "the very first opening";
  d->OnButton(CollectionDialog::kNextButtonId);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  d->OnButton(CollectionDialog::kDoneButtonId);
  // The dialog has to hide first, because hiding empties the page list. The page number must
  // outlive that, or the next fallback would give 0 instead of 1.
  ASSERT_TRUE(RunUntilHidden(d));
  EXPECT_EQ(OpenJewels(150), d) << "made once, opened again";
  EXPECT_EQ(d->GetCurrentPage(), 1);
  EXPECT_EQ(ShownTitle(d), L"Missing 2");
  OpenJewels(123);
  EXPECT_EQ(d->GetCurrentPage(), 2);
  OpenJewels(120);
  EXPECT_EQ(d->GetCurrentPage(), 2) << "120 names no jewel";
}

TEST_F(JewelScriptCollections, TheProfilePicksOwnedOrUnearnedPagesAfreshAtEachOpening) {
  MakeScript();
  // Pages ask for owned pieces by page number plus 3: 4 makes the second page owned, while 3 and 5
  // below make the first and third owned. Variant 0 is the owned look and 1 the unearned one.
  Script()->owned = {4};
  JewelDialog* d = OpenJewels(122);
  ASSERT_EQ(d->PageCount(), 3);
  EXPECT_EQ(d->GetPages()[0]->variant, 1);
  EXPECT_EQ(d->GetPages()[1]->variant, 0);
  EXPECT_EQ(ShownTitle(d), L"Owned 2");
  EXPECT_FALSE(d->GetTitleMember(1)->IsVisible()) << "the other variant's members are hidden";
  d->Close();
  ASSERT_TRUE(RunUntilHidden(d));
  Script()->owned = {3, 5};
  OpenJewels(122);
  EXPECT_EQ(ShownTitle(d), L"Missing 2");
  EXPECT_EQ(d->GetPages()[0]->variant, 0);
  EXPECT_EQ(d->GetPages()[2]->variant, 0);
  // Three is one entry for each page of this opening, whatever the variant picked, since only two
  // of the pages are owned. Entries kept from the first opening would raise the number.
  EXPECT_EQ(d->VariantListSize(0), 3u) << "the pages of the last opening went";
}

TEST_F(JewelScriptCollections, ArtifactLevelsPickTheirPagesAndALevelOutsideTheRangeReadsAsZero) {
  MakeScript();
  UseArtifactLevels("type1=0\ntype2=1\ntype3=2\ntype4=5\n");
  // Levels 0, 1 and 2 pick the variants whose titles here start with Q, S and P. The rows share
  // one script and do not close the page, so each call after the first turns an open dialog to
  // another page.
  struct Case {
    int button;
    int variant;
    const wchar_t* title;
    const wchar_t* text;
  } cases[] = {{151, 0, L"Q1", L"     q1"},
               {152, 1, L"S2", L"     s2"},
               {153, 2, L"P3", L"     p3"},
               {154, 0, L"Q4", L"     0"}};  // level 5 reads as 0; its missing "text_q" reads "0"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    script->ShowArtifactPage(c.button);
    ArtifactDialog* d = script->GetArtifactPage();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->PageCount(), 4);
    EXPECT_EQ(d->GetCurrentPage(), c.button - 151);
    EXPECT_EQ(d->GetPages()[static_cast<size_t>(c.button - 151)]->variant, c.variant);
    EXPECT_EQ(ShownTitle(d), c.title);
    EXPECT_EQ(TextOf(d->GetTextMember(c.variant)), c.text);
  }
}

TEST_F(JewelScriptCollections, ThePageTextIsIndentedByFiveBlanksAndTheTitleIsNot) {
  MakeScript();
  Script()->owned = {3};
  JewelDialog* d = OpenJewels(121);
  EXPECT_EQ(TextOf(d->GetTitleMember(0)), L"Owned 1");
  EXPECT_EQ(TextOf(d->GetTextMember(0)), L"     owned 1");
  d->OnButton(CollectionDialog::kNextButtonId);
  EXPECT_EQ(TextOf(d->GetTextMember(1)), L"     missing 2");
}

TEST_F(JewelScriptCollections, ACentredTitleStandsMidFrameAndTheTextMidwayBetweenPictureAndButtons) {
  WriteFile("cfg/djewel.cfg", std::string(collectiontest::kLayoutButtons) + collectiontest::Style("", 2) +
                                  collectiontest::Style("_s", 0));
  MakeScript();
  Script()->owned = {3};
  JewelDialog* d = OpenJewels(121);
  CastMemberTextImage* title = d->GetTitleMember(0);
  Font* font = d->GetStyle(0).titleFont;
  ASSERT_NE(font, nullptr);
  const int w = font->TextDim(L"Owned 1").w;
  ASSERT_GT(w, 0);
  EXPECT_NE(title->GetX(), 7) << "the layout's x is not used";
  EXPECT_LE(std::abs(title->GetX() + w / 2 - collectiontest::kFrameW / 2), 1);
  EXPECT_EQ(title->GetY(), 10);
  // Whatever the layout's y (5), the text is centred between the picture's
  // bottom (40 + 40) and the buttons' top (260).
  for (CastMemberTextImage* text : {d->GetTextMember(0)}) {
    const int h = text->GetFromRect().h;
    ASSERT_GT(h, 0);
    EXPECT_EQ(text->GetX(), 30);
    // The middle is (40 + 40 + 260) / 2 = 170, so a text 20 pixels high would start at y 160. The
    // tolerance of one pixel covers the halves lost in whole-number division.
    EXPECT_LE(std::abs(text->GetY() + h / 2 - (collectiontest::kPictureY + collectiontest::kPictureH +
                                                collectiontest::kButtonsY) / 2), 1);
  }
  // The not-yet-earned style has justification 0: its title keeps its place.
  d->OnButton(CollectionDialog::kNextButtonId);
  EXPECT_EQ(d->GetTitleMember(1)->GetX(), 7);
}

TEST_F(JewelScriptCollections, ReturnKeypadEnterAndEscapeCloseWithTheClickBeforeTheAwaySound) {
  for (SDLKey key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE}) {
    SCOPED_TRACE(static_cast<int>(key));
    // Google Test has already run SetUp once before the body, so each round tears that down and
    // builds a fresh fixture. Otherwise the sounds of one key could still be on the channels when
    // the next is tested.
    TearDown();
    SetUp();
    OpenAudio();
    MakeScript();
    JewelDialog* d = OpenJewels(121);
    ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
    EXPECT_TRUE(d->KeyDown(key, KMOD_NONE, 0, false));
    EXPECT_EQ(ChannelSound(0), L"AU_SELECT");
    EXPECT_EQ(ChannelSound(1), L"AU_DIALOG_AWAY");
    EXPECT_FALSE(d->GetSecondaryAnim()->MasterInput());
    EXPECT_EQ(d->GetDialogScript()->GetState(), JewelDialogScript::kClosing);
    // During the close a key is taken and does nothing.
    Advance(50);
    EXPECT_TRUE(d->KeyDown(SDLK_RETURN, KMOD_NONE, 13, false));
    d->OnButton(CollectionDialog::kNextButtonId);
    EXPECT_EQ(ChannelSound(2), L"");
    EXPECT_EQ(d->GetCurrentPage(), 0);
    EXPECT_TRUE(RunUntilHidden(d));
  }
}

TEST_F(JewelScriptCollections, APauseHoldsTheOpeningUntilItEnds) {
  MakeScript();
  JewelDialog* d = OpenJewels(121);
  d->GetSecondaryAnim()->PauseMode(true, false);
  Frames(30, 10);
  EXPECT_FALSE(d->IsVisible());
  EXPECT_EQ(d->GetDialogScript()->GetState(), JewelDialogScript::kOpening);
  d->GetDialogScript()->ButtonClicked(CollectionDialog::kNextButtonId, 1);
  EXPECT_EQ(d->GetCurrentPage(), 0) << "no click while paused";
  d->GetSecondaryAnim()->PauseMode(false, false);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  EXPECT_TRUE(d->IsVisible());
  ASSERT_NE(d->GetTitleAnimation(), nullptr);
  EXPECT_TRUE(d->GetTitleAnimation()->IsCycling());
}

TEST_F(JewelScriptCollections, ThePicturesStayThroughTheCloseAnimationAndGoOnceItHidesTheDialog) {
  MakeScript();
  JewelDialog* d = OpenJewels(121);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  ASSERT_NE(d->GetPages()[0]->picture, nullptr);
  EXPECT_EQ(d->GetPages()[0]->picture->GetW(), 60);
  d->Close();
  // The close animation draws the whole page again, pictures and all.
  d->GetSecondaryAnim()->RepaintAll(false);
  // Five short frames keep the close animation in progress. If it had finished, the pictures would
  // rightly be gone and the checks below would say nothing about the close, so visibility is
  // asserted first.
  Frames(5, 10);
  ASSERT_TRUE(d->IsVisible()) << "the close animation runs";
  // Close only marks the pictures for release; they go when the dialog hides. Freeing them at once
  // would leave the page member drawing a picture that no longer exists.
  EXPECT_TRUE(d->ArePicturesReleasePending());
  ASSERT_EQ(d->PageCount(), 3);
  EXPECT_NE(d->GetPages()[0]->picture, nullptr);
  EXPECT_NE(d->GetImageMember(1)->GetImage(), nullptr) << "the page member still draws it";
  ASSERT_TRUE(RunUntilHidden(d));
  EXPECT_EQ(d->GetTitleAnimation(), nullptr);
  EXPECT_FALSE(d->ArePicturesReleasePending());
  EXPECT_EQ(d->PageCount(), 0);
  EXPECT_EQ(d->VariantListSize(0) + d->VariantListSize(1), 0u);
  for (int v = 0; v < 2; ++v) EXPECT_EQ(d->GetImageMember(v)->GetImage(), nullptr) << v;
}

TEST_F(JewelScriptCollections, ReopeningDuringTheCloseAnimationAndClosingAgainLeavesNothingBehind) {
  MakeScript();
  JewelDialog* d = OpenJewels(121);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  d->OnButton(CollectionDialog::kDoneButtonId);
  d->GetSecondaryAnim()->RepaintAll(false);
  Frames(5, 10);
  ASSERT_TRUE(d->IsVisible());
  // Open again while the page members still draw the old pictures.
  OpenJewels(123);
  // The close had switched the input off, so the reopening must switch it on again, and the
  // release still pending from that close must not take the new page's pictures.
  EXPECT_TRUE(d->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(ShownTitle(d), L"Missing 3");
  EXPECT_NE(d->GetImageMember(1)->GetImage(), nullptr);
  ASSERT_TRUE(RunUntilState(d, JewelDialogScript::kOpen));
  EXPECT_TRUE(d->IsVisible());
  d->OnButton(CollectionDialog::kDoneButtonId);
  d->GetSecondaryAnim()->RepaintAll(false);
  Frames(3, 10);
  // The dialog goes with its pictures still held, in the middle of the close.
  script->DeleteCollectionPages();
  EXPECT_EQ(script->GetJewelPage(), nullptr);
  // Frames after the deletion would bring out an animation or a repaint that still reaches for the
  // dialog.
  Frames(5, 10);
}

TEST_F(JewelScriptCollections, AContentsFileWithoutItemsOpensNoPage) {
  for (const char* contents : {"[jewels]\njewelcount=0\n", "[jewels]\n", "[jewels]\njewelcount=-3\n"}) {
    SCOPED_TRACE(contents);
    TearDown();
    SetUp();
    WriteFile("cfg/jewels.cfg", contents);
    MakeScript();
    JewelDialog* d = OpenJewels(121);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->GetDialogScript()->GetNextState(), JewelDialogScript::kOpening);
    Frames(30, 10);
    EXPECT_FALSE(d->IsVisible());
    EXPECT_EQ(d->PageCount(), 0);
    // The buttons do nothing without pages.
    d->GetSecondaryAnim()->SetMasterInput(true);
    d->OnButton(CollectionDialog::kNextButtonId);
    d->OnButton(CollectionDialog::kPreviousButtonId);
    EXPECT_EQ(d->GetCurrentPage(), 0);
  }
}

TEST_F(JewelScriptCollections, ThePagesAreMadeOnceWithTheirFilesAndGoWhenTheScriptQuits) {
  MakeScript();
  JewelDialog* jewels = OpenJewels(121);
  script->ShowArtifactPage(151);
  script->ShowTrophyPage(117);
  ASSERT_NE(jewels, nullptr);
  ASSERT_NE(script->GetArtifactPage(), nullptr);
  ASSERT_NE(script->GetTrophyPage(), nullptr);
  EXPECT_EQ(OpenJewels(122), jewels);
  EXPECT_EQ(static_cast<std::wstring>(jewels->GetLayout()->Value(L"donebutton", L"imgname", L"")), L"img_done");
  EXPECT_EQ(static_cast<std::wstring>(script->GetTrophyPage()->GetLayout()->Value(L"trophy2", L"title", L"")),
            L"Twenty");
  EXPECT_EQ(jewels->GetW(), collectiontest::kFrameW) << "the frame image gives the size";
  script->PrepareToQuit();
  EXPECT_EQ(script->GetJewelPage(), nullptr);
  EXPECT_EQ(script->GetArtifactPage(), nullptr);
  EXPECT_EQ(script->GetTrophyPage(), nullptr);
}

}  // namespace

namespace {

class JewelScriptCollectionsFonts : public CollectionFixture {
 protected:
  // The base goes first, because it takes down the script and any pages that use the registered
  // fonts; destroying the fonts earlier would leave such pages with dead pointers.
  void TearDown() override {
    CollectionFixture::TearDown();
    ConfigFile::DestroyRegisteredFonts();
  }
};

TEST_F(JewelScriptCollectionsFonts, AGoingPageKeepsTheSharedFontsItWasGiven) {
  // The owned page's title names a registered font; the others are the page's own.
  auto* shared = new Font(L"fonts/DejaVuSans.ttf", 14);
  // Registering hands the font over: the registry destroys it in TearDown, so the test does not
  // delete it. It must be registered before the layout naming it is read.
  ConfigFile::RegisterFont(shared, L"shared");
  WriteFile("cfg/djewel.cfg", std::string(collectiontest::kLayoutButtons) + "[title]\nRegisteredFont=shared\n" +
                                  collectiontest::Style("x", 0) + collectiontest::Style("_s", 0));
  MakeScript();
  Script()->owned = {3};
  JewelDialog* d = OpenJewels(121);
  ASSERT_EQ(d->GetStyle(0).titleFont, shared);
  ASSERT_NE(d->GetStyle(1).titleFont, nullptr);
  ASSERT_NE(d->GetStyle(1).titleFont, shared);
  script->PrepareToQuit();
  Frames(3, 1);
  // A page that deleted each font it uses would leave a dead entry in the registry, so the font is
  // both looked up and measured.
  EXPECT_TRUE(ConfigFile::IsRegisteredFont(shared));
  EXPECT_GT(shared->TextDim(L"Owned 1").w, 0) << "the shared font still measures";
}

}  // namespace
