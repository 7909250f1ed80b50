// The map location card: what it shows for each answer of the quest rules
// (quest line, status, description, goal and glow, post-it and buttons, in
// information mode and not), the gold post-it of regions 9 and 10, the
// spaces it reads from the rows, the miniature's centring, its script's
// states and its keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3MapLocationDialogScript.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

using Card = CKX3MapLocationDialog;
using CardScript = CKX3MapLocationDialogScript;

// DrawnColumns finds the cells by matching kSpaceColour exactly, so the backing has to keep a
// different colour.
constexpr Uint32 kBackingColour = 0x6C4A78, kSpaceColour = 0xF2C14E;
// Thirteen cells of 12 pixels take 156 of the backing's 200, and eleven rows take 132 of its 180,
// so a full board fits with room around it.
constexpr int kBackingW = 200, kBackingH = 180, kCell = 12;

// SetUp lays out the pictures and config files; a test then calls Make, sets the quest rules'
// answers on the script, builds its card with MakeCard and opens it with ShowLocation. Tests that
// need several cards call TearDown and SetUp themselves, so both have to work more than once
// within one test.
class JewelScriptMuseumLocationCard : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    museumtest::WriteBmp(root / "img/card.bmp", 520, 380, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/backing.bmp", kBackingW, kBackingH, kBackingColour, kBackingW);
    museumtest::WriteBmp(root / "img/spaces.bmp", 13 * kCell, 11 * kCell, kSpaceColour, kCell);
    museumtest::WriteBmp(root / "img/spaces12.bmp", 12 * kCell, 11 * kCell, kSpaceColour, kCell);
    museumtest::WriteBmp(root / "img/pic.bmp", 40, 30, 0x1F6F78);
    // spacesFile is spliced in here, so a test that changes it has to run SetUp again before Make.
    // The post-it, goal and picture names share one bitmap, since the tests tell the choices apart
    // by name or by presence, not by looks.
    WriteFile("cfg/images.cfg",
              "[images]\nimg_map_location_dialog_back=img/card.bmp,1,1\nimg_map_boardbacking=img/backing.bmp,1,1\n"
              "img_map_boardspaces=img/" + spacesFile + ",13,11\nimg_ok=img/button.bmp,4,1\n"
              "img_cancel=img/button.bmp,4,1\nimg_enter=img/button.bmp,4,1\nimg_pic=img/pic.bmp,1,1\n"
              "img_pc_07=img/pic.bmp,1,1\nimg_ps_07=img/pic.bmp,1,1\nimg_pg_12=img/pic.bmp,1,1\n"
              "img_pgs_12=img/pic.bmp,1,1\nimg_done_03=img/pic.bmp,1,1\nimg_gs=img/pic.bmp,1,1\n"
              "img_gsb=img/pic.bmp,1,1\nimg_gg=img/pic.bmp,1,1\nimg_gh=img/pic.bmp,1,1\n");
    // Each caption is a different text, so one taken from the wrong key fails the comparison.
    cardLayout = (
              "[enter_location_dialog]\nLocationNameCaptionText=At\nLocationQuestTextSilverQuest=silver\n"
              "LocationQuestTextGoldQuest=gold\nLocationQuestTextHiddenQuest=hidden\n"
              "LocationDescriptionLockedText=locked text\nLocationStatusTextLocked=locked\n"
              "LocationStatusTextOpened=opened\nLocationStatusTextCompleted=completed\n"
              "OkButtonImg=img_ok\nCancelButtonImg=img_cancel\nEnterButtonImg=img_enter\nBoardPos=300,80\n");
    WriteFile("cfg/animations/KX3CustomDialogsAnim.cfg",
              "[State10]\nShow=1\n[State100]\nHide=1\n[State170]\nShow=1\n");
  }
  // A card of location 2 of the region, built as the script's opener does.
  Card* MakeCard(int region, const std::string& location) {
    // The caller passes bare key lines, which land under [location2], the number handed to the
    // card below. An empty string gives a location without keys.
    WriteFile("cfg/map/worldmaplocation1.cfg", "[map]\nregion=" + std::to_string(region) + "\n[location2]\n" + location);
    // The card gets a bare pointer to these settings while the fixture owns them. Call MakeCard
    // once per SetUp: a second call would free the settings given to the first card and lose the
    // pointer that TearDown deletes it by.
    settings = std::make_unique<ConfigFile>(L"cfg/map/worldmaplocation1.cfg", nullptr, false, false, false, false, false);
    card = new Card(script.get(), 0, settings.get(), 2);
    return card;
  }
  void TearDown() override {
    if (card) {
      // A card that sits in a cast is deleted through that cast, and only one without a cast is
      // deleted directly.
      if (Cast* cast = card->GetCast()) {
        cast->SafeDelete(card);
      } else {
        delete card;
      }
      // A later TearDown with no new card made in between would otherwise delete the same one
      // twice.
      card = nullptr;
    }
    // The settings go only after the card that was given their address.
    settings.reset();
    MuseumFixture::TearDown();
  }
  std::string CustomDialogsText() override { return cardLayout; }
  static bool Shown(CastMember* m) { return m && m->IsVisible(); }
  // A text member's text; an empty one holds a blank.
  static std::wstring TextOf(CastMemberTextImage* t) {
    const std::wstring text = t ? t->GetText() : L"";
    // Turning the blank back into an empty string lets the case table write L"" for a line without
    // text. A missing member reads as empty too.
    return text == L" " ? L"" : text;
  }

  std::string cardLayout;

  std::string spacesFile = "spaces.bmp";
  std::unique_ptr<ConfigFile> settings;
  Card* card = nullptr;
};

// The post-it names end in 07 for silver, 12 for gold and 03 for completed, and the sketches
// differ from the coloured ones in the middle part, so the name alone tells which key the card
// picked.
const char* const kLocation =
    "tooltipname=Rose Walk\npostit_complete_color=img_done_03\npostit_gold_color=img_pg_12\n"
    "postit_gold_sketch=img_pgs_12\npostit_silver_color=img_pc_07\npostit_silver_sketch=img_ps_07\n"
    "picture_gold=img_pic\npicture_silver=img_pic\ndesc_gold=gold desc\ndesc_silver=silver desc\n"
    "goal_gold=img_gg\ngoal_silver=img_gs\ngoal_silver_bright=img_gsb\ngoal_hidden=img_gh\n";

// Each case sets the rules' answers on a fresh script, opens the card once and compares what it
// shows. The first fields of a case are the input, from questOpen to information; the rest is what
// the card must show for it.
TEST_F(JewelScriptMuseumLocationCard, ShowsWhatTheQuestRulesAnswer) {
  struct Case {
    const char* name;
    bool questOpen, gold, regionQuest, silverDone, goldDone, regionGoldDone;
    int awarded;
    bool information;
    const wchar_t *quest, *status, *description;
    // The post-it goes from sketch to colour with the awarded jewel: with silver open and awarded
    // 0 the card shows img_ps_07, with awarded 7, the number the silver names end in, img_pc_07.
    const wchar_t* postIt;
    bool goal, glow;
    bool cancel, enter, ok;
  } cases[] = {
      {"locked", false, false, false, false, false, false, 0, false, L"", L"locked", L"locked text", L"img_ps_07",
       false, false, false, false, true},
      {"locked, information", false, false, false, false, false, false, 0, true, L"", L"locked", L"locked text",
       L"img_ps_07", false, false, false, false, true},
      {"silver open", true, false, false, false, false, false, 0, false, L"silver", L"opened", L"silver desc",
       L"img_ps_07", true, true, true, true, false},
      {"silver open, jewel awarded", true, false, false, false, false, false, 7, true, L"silver", L"opened",
       L"silver desc", L"img_pc_07", true, true, false, false, true},
      {"silver done", true, false, false, true, false, false, 0, false, L"silver", L"completed", L"silver desc",
       L"img_ps_07", true, false, true, true, false},
      {"region quest only", false, false, true, false, false, false, 0, false, L"silver", L"locked", L"locked text",
       L"img_ps_07", false, false, true, true, false},
      {"gold", false, true, false, false, false, false, 0, false, L"gold", L"opened", L"gold desc", L"img_pgs_12",
       true, false, true, true, false},
      {"gold done, region gold done", false, true, false, false, true, true, 0, true, L"gold", L"completed",
       L"gold desc", L"img_done_03", true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp before the body, so each round takes that state down first.
    // Flags left from the case before would otherwise leak into this one.
    TearDown();
    SetUp();
    Make();
    script->questOpen = c.questOpen;
    script->goldRound = c.gold;
    script->regionQuestOpen = c.regionQuest;
    script->silverDone = c.silverDone;
    script->goldDone = c.goldDone;
    script->regionGoldDone = c.regionGoldDone;
    script->awardedJewel = c.awarded;
    Card* k = MakeCard(1, kLocation);
    k->ShowLocation(c.information);
    EXPECT_EQ(TextOf(k->GetNameText()), L"Rose Walk");
    EXPECT_EQ(TextOf(k->GetQuestText()), c.quest);
    EXPECT_EQ(TextOf(k->GetStatusText()), c.status);
    EXPECT_EQ(TextOf(k->GetDescriptionText()), c.description);
    EXPECT_EQ(k->GetPostItName(), c.postIt);
    EXPECT_EQ(k->GetPostItImage() != nullptr, true);
    EXPECT_EQ(k->GetGoalImage() != nullptr, c.goal);
    EXPECT_EQ(k->GetGoalGlowImage() != nullptr, c.glow);
    EXPECT_NE(k->GetPictureImage(), nullptr);
    EXPECT_EQ(Shown(k->GetCancelButton()), c.cancel);
    EXPECT_EQ(Shown(k->GetEnterButton()), c.enter);
    EXPECT_EQ(Shown(k->GetOkButton()), c.ok);
    // Being enabled is separate from being shown: this holds also for the cases where the cancel
    // button is hidden.
    EXPECT_TRUE(k->GetCancelButton()->GetEnabled()) << "the opening enables cancel";
    EXPECT_EQ(k->GetCardScript()->GetNextState(), CardScript::kOpening);
  }
}

// Region 8 is the counter-check: with the same gold round and finished region it does show the
// completed post-it, so the difference comes from the region number alone.
TEST_F(JewelScriptMuseumLocationCard, RegionsNineAndTenNeverShowTheCompletedPostIt) {
  for (int region : {8, 9, 10}) {
    SCOPED_TRACE(region);
    TearDown();
    SetUp();
    Make();
    script->goldRound = true;
    script->regionGoldDone = true;
    Card* k = MakeCard(region, kLocation);
    k->ShowLocation(true);
    EXPECT_EQ(k->GetRegion(), region);
    EXPECT_EQ(k->GetPostItName(), region == 8 ? L"img_done_03" : L"img_pgs_12");
  }
}

// The type is the number in the last two characters. "x12" gives 12 and "07" gives 7, while "7" is
// too short, "img_a7" has a letter in the pair and "img_00" names jewel 0, which counts as none.
TEST_F(JewelScriptMuseumLocationCard, PostItNamesThatEndInNoJewelGiveNoPostIt) {
  struct Case {
    const wchar_t* name;
    int type;
  } cases[] = {{L"img_pc_07", 7}, {L"x12", 12}, {L"7", 0}, {L"", 0}, {L"img_00", 0}, {L"img_a7", 0}, {L"07", 7}};
  for (const Case& c : cases) EXPECT_EQ(Card::PostItJewelType(c.name), c.type) << c.name;
  Make();
  script->questOpen = true;
  // Both silver names are "7", which has no type, so the card has no post-it whether it picks the
  // sketch or the coloured one.
  Card* k = MakeCard(1, "postit_silver_color=7\npostit_silver_sketch=7\n");
  k->ShowLocation(true);
  EXPECT_EQ(k->GetPostItImage(), nullptr);
}

TEST_F(JewelScriptMuseumLocationCard, ReadsSpacesCellByCellAndNothingPastARowsEnd) {
  // A key is made of the location and the row: r2row0 is row 0 of location 2, and row 10 is
  // written as the letter a. The gold board has its own keys with gq before the row.
  ConfigFile levels(L"levels", std::string("[level1]\n"
                                           "r2row0=3000000000006\n"   // 13: both ends
                                           "r2row1=111111111111\n"    // 12: column 12 empty
                                           "r2row2=14\n"              // short
                                           "r2row3=2525\n"            // gold-only spaces
                                           "r2rowa=0000006\n"
                                           "r2gqrow0=2\n"),
                    nullptr, false, false);
  const Card::SpaceTable silver = Card::ReadSpaces(&levels, 1, 2, false);
  EXPECT_TRUE(silver.cells[0][0]);
  EXPECT_TRUE(silver.cells[12][0]);
  EXPECT_TRUE(silver.cells[11][1]);
  EXPECT_FALSE(silver.cells[12][1]) << "a 12-character row";
  EXPECT_TRUE(silver.cells[0][2]);
  EXPECT_TRUE(silver.cells[1][2]);
  EXPECT_FALSE(silver.cells[2][2]) << "past the short row's end";
  // The row holds 2 at this column, which is no space on the silver board, although the same digit
  // is one in the gold row below.
  EXPECT_FALSE(silver.cells[0][3]);
  EXPECT_TRUE(silver.cells[6][10]);
  EXPECT_EQ(silver.minColumn, 0);
  // Row 0 alone sets both column limits, with its 3 at column 0 and its 6 at column 12; the row
  // limits come from row 0 and row a.
  EXPECT_EQ(silver.maxColumn, 12);
  EXPECT_EQ(silver.minRow, 0);
  EXPECT_EQ(silver.maxRow, 10);
  const Card::SpaceTable gold = Card::ReadSpaces(&levels, 1, 2, true);
  EXPECT_TRUE(gold.cells[0][0]) << "the gold rows";
  EXPECT_FALSE(gold.cells[1][0]);
  // The silver row 1 has a space here, so this also shows that the gold reading does not fall back
  // to the silver rows.
  EXPECT_FALSE(gold.cells[0][1]) << "the gold board has no row 1";
  // Location 3 has no rows in the text, and the table says so through its used flag.
  const Card::SpaceTable none = Card::ReadSpaces(&levels, 1, 3, false);
  EXPECT_FALSE(none.used);
}

// The miniature's columns that something other than the backing covers.
std::pair<int, int> DrawnColumns(Card* k) {
  Image* image = k->GetMiniBoard()->GetImage();
  // Without a picture the result stays at -1 and -1, which the callers catch with ASSERT_GE before
  // they compute a width.
  SDL_Surface* s = image && image->GetCanvas() ? image->GetCanvas()->GetSurface() : nullptr;
  int first = -1, last = -1;
  if (!s) return {first, last};
  SDL_LockSurface(s);
  for (int x = 0; x < s->w; ++x) {
    for (int y = 0; y < s->h; ++y) {
      Uint8 r, g, b;
      const Uint8* at = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      Uint32 px = 0;
      // Copying the bytes works for each pixel size up to four and avoids a misaligned read, which
      // a cast to Uint32 could make with three-byte pixels.
      std::memcpy(&px, at, s->format->BytesPerPixel);
      SDL_GetRGB(px, s->format, &r, &g, &b);
      if (((r << 16) | (g << 8) | b) == kSpaceColour) {
        if (first < 0) first = x;
        last = x;
        // One matching pixel settles the column, so the scan goes on with the next one.
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return {first, last};
}

TEST_F(JewelScriptMuseumLocationCard, TheMiniatureCentresTheUsedColumns) {
  Make();
  script->questOpen = true;
  // Spaces at columns 2 to 10 are 9 cells, 108 pixels wide. Centred on a backing of 200 that
  // leaves 46 on each side, so the first drawn column is 46 and the last 153.
  script->UseLevels("[level1]\nr2row0=0033333333300\nr2row5=0011111111100\n");
  Card* k = MakeCard(1, kLocation);
  k->ShowLocation(true);
  ASSERT_NE(k->GetMiniBoard(), nullptr);
  EXPECT_EQ(k->GetMiniBoard()->GetW(), kBackingW);
  const auto [first, last] = DrawnColumns(k);
  ASSERT_GE(first, 0);
  EXPECT_EQ(last - first + 1, 9 * kCell) << "columns 2 to 10";
  EXPECT_EQ(first, kBackingW - 1 - last) << "equal margins left and right";
}

TEST_F(JewelScriptMuseumLocationCard, ASheetOfTwelveColumnsDrawsNoThirteenthColumn) {
  spacesFile = "spaces12.bmp";
  TearDown();
  SetUp();
  // SetUp has just written an images.cfg that cuts the sheet into 13 columns, so this one with 12
  // has to come after it and before Make.
  WriteFile("cfg/images.cfg", "[images]\nimg_map_location_dialog_back=img/card.bmp,1,1\n"
                              "img_map_boardbacking=img/backing.bmp,1,1\nimg_map_boardspaces=img/spaces12.bmp,12,11\n");
  Make();
  script->questOpen = true;
  // The row has spaces in thirteen columns while the sheet has pictures for twelve, so 144 pixels
  // are expected instead of 156.
  script->UseLevels("[level1]\nr2row0=3333333333333\n");
  Card* k = MakeCard(1, "");
  k->ShowLocation(true);
  const auto [first, last] = DrawnColumns(k);
  ASSERT_GE(first, 0);
  EXPECT_EQ(last - first + 1, 12 * kCell) << "the sheet's twelve columns, the thirteenth left out";
  EXPECT_LT(last, kBackingW);
}

// The test drives the states by hand: SetState stands for the step the script would take, CuePoint
// for the animation's cue, and GetNextState tells what the script asks for next. The undims count
// shows how often the card has started to close.
TEST_F(JewelScriptMuseumLocationCard, TheScriptFollowsTheCuePointsAndWaitsWhilePaused) {
  Make();
  Card* k = MakeCard(1, kLocation);
  CardScript* s = k->GetCardScript();
  EXPECT_EQ(s->GetNextState(), CardScript::kBuilt);
  k->ShowLocation(true);
  s->SetState(CardScript::kOpening);
  s->CuePoint(nullptr, 13, CardScript::kOpenedCue);
  EXPECT_EQ(s->GetNextState(), CardScript::kOpening) << "another member's cue";
  s->CuePoint(k, 13, CardScript::kOpenedCue);
  EXPECT_EQ(s->GetNextState(), CardScript::kOpen);
  // The first click does the whole closing at once: it asks for kClosing, turns the scene's input
  // off and undims the screen behind the card.
  k->OnButton(Card::kOkButtonId);
  EXPECT_EQ(s->GetNextState(), CardScript::kClosing);
  EXPECT_FALSE(k->GetSecondaryAnim()->MasterInput());
  EXPECT_EQ(script->undims, 1);
  k->OnButton(Card::kOkButtonId);
  EXPECT_EQ(script->undims, 1) << "a closing card ignores clicks";
  // The key still counts as handled while the card closes, but it must not undim a second time.
  EXPECT_TRUE(k->KeyDown(SDLK_ESCAPE, KMOD_NONE, 27, false));
  EXPECT_EQ(script->undims, 1);
  s->SetState(CardScript::kClosing);
  s->CuePoint(k, 13, CardScript::kClosedCue);
  EXPECT_EQ(s->GetNextState(), CardScript::kClosed);
  // Paused, a state waits in 10 ms steps and starts nothing.
  k->GetSecondaryAnim()->PauseMode(true, false);
  // The state is set again because the card had reached kClosed; DoState then has to leave
  // kOpening as the next state instead of moving on.
  s->SetState(CardScript::kOpening);
  s->DoState(CardScript::kOpening);
  EXPECT_EQ(s->GetNextState(), CardScript::kOpening);
  s->ButtonClicked(Card::kOkButtonId, 1);
  EXPECT_EQ(script->undims, 1) << "no click while paused";
}

// In information mode the card shows only the ok button, yet the return key still reports the
// enter button when the quest is open. Without an open quest the same key counts as ok, and the
// card closes either way.
TEST_F(JewelScriptMuseumLocationCard, EnterOnAnAvailableQuestClosesEvenInInformationMode) {
  for (bool quest : {false, true}) {
    SCOPED_TRACE(quest);
    TearDown();
    SetUp();
    Make();
    script->questOpen = quest;
    Card* k = MakeCard(1, kLocation);
    k->ShowLocation(true);
    EXPECT_TRUE(k->KeyDown(SDLK_RETURN, KMOD_NONE, 13, false));
    EXPECT_EQ(k->GetCardScript()->GetNextState(), CardScript::kClosing);
    EXPECT_EQ(script->undims, 1);
    EXPECT_EQ(k->GetLastButton(), quest ? Card::kEnterButtonId : Card::kOkButtonId);
  }
}

}  // namespace
