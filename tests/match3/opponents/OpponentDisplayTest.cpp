// The opponent panel: its texts by game mode, the mini board turning gold
// move by move, the catch-up that plays each effect once, recorded cells
// without a mini space or outside the grid, bonus mode, the counts, and
// the panel drawn into the off-screen display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelSpace.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/opponents/MoveInfo.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/match3/opponents/OpponentRig.h"
#include "tests/match3/SampleGameFolder.h"

namespace jeweltest {
namespace {

using Anim = JewelBoardHost::Anim;

// The panel with the lines it logs.
class LoggingPanel : public OpponentDisplay {
 public:
  using OpponentDisplay::OpponentDisplay;
  std::vector<std::wstring> lines;
  // The text is kept here and not passed on to the base class, so a test can compare the exact
  // lines.
  void DebugFinal(const std::wstring& text) override { lines.push_back(text); }
};

// The descriptions are short, 100 ms a step, and use the picture name img_box for both starting
// states.
const char* const kEffects =
    "[Init40]\nImage=img_box\nFirstState=40\n[Init41]\nImage=img_box\nFirstState=41\n"
    "[State40]\nFadeTo=255\nFadeToTime=100\n[State41]\nFadeTo=255\nFadeToTime=100\n"
    "[State50]\nShow=1\nMoveToRel=0,90\nMoveToTime=100\n";
const char* const kBounce = "[State110]\nShow=1\nScale=0.4\nScaleTo=1.0\nScaleToTime=100\n";

// The time is left alone, because these tests give moves straight to the panel and no clock
// decides when they are due.
MoveInfo Move(std::vector<FrPoint> cells, int points, int gained = 0, int used = 0, bool bonus = false) {
  MoveInfo m;
  m.cells = std::move(cells);
  m.points = points;
  m.goldGained = gained;
  m.goldUsed = used;
  m.bonus = bonus;
  return m;
}

// The fixture builds a whole round with its pictures and effects, but no panel: a test may first
// change the round, the host or the pictures, and then call Panel.
class PanelTest : public OpponentFixture {
 protected:
  void SetUp() override {
    OpponentFixture::SetUp();
    // The log, in a distributor folder of the test's own.
    Debug::CloseDebugFile();
    // The vendor name is set before the data folder is asked for, so that the log goes to the
    // test's own folder.
    File::SetVendor(L"KxOpponentPanel");
    File::GetAppDataFolder();
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
    // The pointer leads to the rig's own round. A test that changes its rows has to run InitRound
    // again before it builds a panel.
    round = rig.Start(1);
    // This is the pixel origin of the mini board inside the panel; the positions checked below are
    // worked out from it.
    round->miniRowOffset = FrPoint(33, 192);
    plain.Make(1);
    gold.Make(9);
    coin.Make(9);
    // The config gets bare pointers while the strips keep the pictures, so TearDown has to clear
    // these entries before the strips go.
    rig.config->miniSpace0Image = plain.image.get();
    rig.config->miniSpaceImage = gold.image.get();
    // Both kinds share one picture, so a coin can be drawn whichever of the two the panel asks
    // for.
    rig.config->itemImagesM[19] = rig.config->itemImagesM[20] = coin.image.get();
    effects = Description(kEffects);
    bounce = Description(kBounce);
    // The host keeps bare pointers as well; the fixture's own members hold the descriptions for
    // the length of the test.
    host.anims[static_cast<int>(Anim::kSpecial)] = effects.get();
    host.anims[static_cast<int>(Anim::kSilver)] = effects.get();
    host.anims[static_cast<int>(Anim::kBigTextBounce)] = bounce.get();
    host.tournament = true;
    sheet = std::make_unique<ImageResource>(1, 1, 236, 272, Canvas::kPerPixelAlphaFormat, false);
    picture = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  void TearDown() override {
    // The cast goes first because its members still use the pictures. The config's pointers are
    // cleared next, and after that the pictures and strips can be released.
    cast.reset();
    rig.config->miniSpace0Image = rig.config->miniSpaceImage = nullptr;
    rig.config->itemImagesM.fill(nullptr);
    picture.reset();
    sheet.reset();
    plain.Reset();
    gold.Reset();
    coin.Reset();
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    OpponentFixture::TearDown();
  }
  // The mode is set before the panel is built, since it decides which texts the panel gets. The
  // panel is handed to the cast and not deleted here, and a test may make a second one.
  LoggingPanel* Panel(int gameMode = 1) {
    host.gameMode = gameMode;
    auto* p = new LoggingPanel(&host, cast.get(), rig.config.get(), rig.logic.get(), picture.get(), 0, 0, 50);
    p->BuildMiniBoard(L"Lydia", L"Harbour Town", 1234);
    return p;
  }
  // Names are compared whole within the one cast given; effects on the mini board have to be
  // looked for in the panel's inner cast.
  int Named(Cast* in, const std::wstring& name) {
    int n = 0;
    for (CastMember* m : in->GetCastMembers()) n += m->GetName() == name;
    return n;
  }
  // Every cell of the round but (12, 10), as one move.
  std::vector<FrPoint> AllButOne() {
    // That is 13 x 11 - 1 = 142 cells, which leaves the board one short of complete when the round
    // has a cell at (12, 10).
    std::vector<FrPoint> cells;
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 11; ++r)
        if (c != 12 || r != 10) cells.emplace_back(c, r);
    return cells;
  }

  BoardRig rig;
  RoundRecord* round = nullptr;
  Strip plain, gold, coin;
  std::unique_ptr<ConfigFile> effects, bounce;
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> picture;
};

// A mini space is 13 pixels wide and high and is drawn 1 pixel in. Rows count upwards, so y falls
// as the row grows: (0, 0) sits at (34, 193), and (12, 10) at x 33 + 156 + 1 = 190 and y 192 - 130
// + 1 = 63.
TEST_F(PanelTest, TheMiniBoardAndTheTextsOfATournamentGame) {
  LoggingPanel* panel = Panel();
  EXPECT_EQ(panel->GetW(), 236);
  JewelSpace* bottomLeft = panel->GetMiniSpace(0, 0);
  ASSERT_NE(bottomLeft, nullptr);
  EXPECT_EQ(bottomLeft->GetX(), 34);
  EXPECT_EQ(bottomLeft->GetY(), 193);
  EXPECT_EQ(panel->GetMiniSpace(12, 10)->GetX(), 33 + 13 * 12 + 1);
  EXPECT_EQ(panel->GetMiniSpace(12, 10)->GetY(), 192 - 130 + 1);
  EXPECT_EQ(bottomLeft->GetName(), L"Opponent Space");
  EXPECT_EQ(Named(panel->GetInnerCast(), L"Opponent Space"), 13 * 11);
  EXPECT_EQ(panel->GetNameText()->GetText(), L"Lydia");
  EXPECT_EQ(panel->GetLocationText()->GetText(), L"From: Harbour Town");
  EXPECT_EQ(panel->GetRatingText()->GetText(), L"Rating: 1234");
  EXPECT_EQ(panel->GetRatingText()->GetY(), 47);
  EXPECT_EQ(panel->GetScoreText()->GetText(), L"Score: 0");
  EXPECT_EQ(panel->GetSpecialText()->GetText(), L"Free gold: 0");
  EXPECT_EQ(panel->GetScoreText()->GetFont(), ConfigFile::GetRegisteredFont(L"FONT20"));
  EXPECT_EQ(panel->GetSpecialText()->GetFont(), ConfigFile::GetRegisteredFont(L"FONT14"));
  // Scores are grouped by thousands.
  panel->SetScore(1234567);
  EXPECT_EQ(panel->GetScoreText()->GetText(), L"Score: 1,234,567");
}

// The texts this mode leaves out are null, so code that sets the score or the special count has to
// cope without them.
TEST_F(PanelTest, AnOpponentGameShowsNameAndRatingOnlyAndNeverEntersBonusMode) {
  LoggingPanel* panel = Panel(JewelBoardHost::kGameModeOpponent);
  EXPECT_EQ(panel->GetLocationText(), nullptr);
  EXPECT_EQ(panel->GetScoreText(), nullptr);
  EXPECT_EQ(panel->GetSpecialText(), nullptr);
  ASSERT_NE(panel->GetRatingText(), nullptr);
  EXPECT_EQ(panel->GetRatingText()->GetY(), 33) << "the rating on the second line";
  std::vector<FrPoint> all = AllButOne();
  // The missing cell is added so that one move completes the board. In a tournament game that
  // would begin bonus mode; here it must not.
  all.emplace_back(12, 10);
  panel->ApplyOpponentMove(Move(all, 500, 2), false);
  EXPECT_TRUE(panel->IsMiniBoardComplete());
  EXPECT_FALSE(panel->IsBonusMode());
  EXPECT_EQ(panel->GetScore(), 500) << "the score is kept though not shown";
  EXPECT_EQ(Named(panel->GetInnerCast(), L"Mini Bonus Mode"), 0);
}

// The moves cover three sorts: cells with gold gained, points without cells, and a move that uses
// more gold than it gains. The score runs 150, 250, 290, 350, 380 and the special count 1, 2, 2,
// 1, 1.
TEST_F(PanelTest, ACatchUpPlaysEachEffectOnceWhileTheTextsFollowEveryMove) {
  LoggingPanel* panel = Panel();
  const MoveInfo moves[] = {
      Move({{0, 0}, {1, 0}}, 150, 1), Move({{2, 0}}, 100, 2, 1), Move({}, 40), Move({{3, 0}}, 60, 1, 2),
      Move({}, 30),
  };
  int score = 0, special = 0;
  for (const MoveInfo& m : moves) {
    panel->ApplyOpponentMove(m, true);
    score += m.points;
    // The test keeps its own count with the same floor at 0, so the text is checked after each
    // move and not just at the end.
    special = std::max(0, special + m.goldGained - m.goldUsed);
    EXPECT_EQ(panel->GetScoreText()->GetText(), L"Score: " + std::to_wstring(score));
    EXPECT_EQ(panel->GetSpecialText()->GetText(), L"Free gold: " + std::to_wstring(special));
  }
  // Five moves are applied with the catch-up flag, yet each sound is asked for once, while the
  // spaces below show that the board itself took in the cells of each move.
  EXPECT_EQ(host.Count(L"AU_MINIGOLD*"), 1u);
  EXPECT_EQ(host.Count(L"AU_MINISCORECHANGED*"), 1u);
  EXPECT_EQ(host.Count(L"AU_FREE_GOLD_AWARDED"), 1u);
  EXPECT_EQ(Named(panel->GetInnerCast(), L"Mini Special Animation"), 1);
  EXPECT_EQ(Named(panel->GetInnerCast(), L"Mini Coin Animation"), 3);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(panel->GetMiniSpace(c, 0)->IsGold()) << c;
  EXPECT_FALSE(panel->GetMiniSpace(4, 0)->IsGold());

  // Moves of an ordinary frame play their effects every time.
  LoggingPanel* live = Panel();
  host.sounds.clear();
  for (const MoveInfo& m : moves) live->ApplyOpponentMove(m, false);
  // Three moves turn cells and two bring points without cells, which gives the 3 and the 2. The
  // special count rises in just two of the moves: the fourth gains 1 but uses 2.
  EXPECT_EQ(host.Count(L"AU_MINIGOLD*"), 3u);
  EXPECT_EQ(host.Count(L"AU_MINISCORECHANGED*"), 2u);
  EXPECT_EQ(host.Count(L"AU_FREE_GOLD_AWARDED"), 2u);
}

TEST_F(PanelTest, CellsWithoutAMiniSpaceAreLoggedAndSkipped) {
  round->rows[10] = L"3333333333330";  // (12, 10) has no cell
  // The round was already set up with its old rows, so it has to be initialised again for the
  // missing cell to reach the mini board.
  rig.logic->SetLevelAndRound(1, 1);
  ASSERT_TRUE(rig.logic->InitRound(round));
  LoggingPanel* panel = Panel();
  ASSERT_EQ(panel->GetMiniSpace(12, 10), nullptr);
  // The list holds one cell the round does not have, three outside the grid and a good one at the
  // end, which shows that a bad cell does not stop the rest of the move.
  panel->ApplyOpponentMove(Move({{12, 10}, {13, 0}, {-1, 4}, {0, 11}, {5, 5}}, 0), false);
  const std::vector<std::wstring> expected = {
      L"_boardSpaces[space._x][space._y] was NULL!! space number 12, 10",
      L"_boardSpaces[space._x][space._y] was NULL!! space number 13, 0",
      L"_boardSpaces[space._x][space._y] was NULL!! space number -1, 4",
      L"_boardSpaces[space._x][space._y] was NULL!! space number 0, 11",
  };
  ASSERT_EQ(panel->lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NE(panel->lines[i].find(expected[i]), std::wstring::npos) << i;
  EXPECT_TRUE(panel->GetMiniSpace(5, 5)->IsGold()) << "the good cell of the move still turns";
  // With 11 rows to a column, an unchecked index for (0, 11) would be 0 x 11 + 11 = 11, which is
  // the place of (1, 0). The row has to be checked for itself.
  EXPECT_FALSE(panel->GetMiniSpace(1, 0)->IsGold()) << "(0, 11) is no other cell of the grid";
  // The sound goes with the move and not with its cells, so the skipped ones add nothing.
  EXPECT_EQ(host.Count(L"AU_MINIGOLD*"), 1u);
  // A complete board of the cells that exist enters bonus mode.
  panel->ApplyOpponentMove(Move(AllButOne(), 0, 1), false);
  EXPECT_TRUE(panel->IsBonusMode());
  EXPECT_EQ(panel->GetSpecialText()->GetText(), L"Silver: 1");
  EXPECT_EQ(Named(panel->GetInnerCast(), L"Mini Bonus Mode"), 1);
}

// Two are gained and four taken away, which stops at 0, and a move that uses 3 from an empty count
// stays there too.
TEST_F(PanelTest, TheSpecialCountNeverGoesBelowZeroAndTheLastCounterEndsTheCount) {
  LoggingPanel* panel = Panel();
  panel->ApplyOpponentMove(Move({}, 0, 2), false);
  for (int i = 0; i < 4; ++i) panel->DecrementSpecialCount();
  EXPECT_EQ(panel->GetSpecialCount(), 0);
  EXPECT_EQ(panel->GetSpecialText()->GetText(), L"Free gold: 0");
  panel->ApplyOpponentMove(Move({}, 0, 0, 3), false);
  EXPECT_EQ(panel->GetSpecialCount(), 0);
  // The final record's points are not the opponent's running score.
  panel->ApplyOpponentMove(Move({}, 900, 0, 0, true), false);
  EXPECT_EQ(panel->GetScore(), 0);
  // Two counters are still to report. The first AddScore leaves one, so nothing is sent; the
  // second is the last and sends the state, by which time the score is 1000 + 250.
  host.bonusCounters = 2;
  panel->AddScore(1000);
  EXPECT_TRUE(host.delayedStates.empty());
  panel->AddScore(250);
  EXPECT_EQ(panel->GetScoreText()->GetText(), L"Score: 1,250");
  const std::vector<std::pair<int, int>> states = {{149, 2000}};
  EXPECT_EQ(host.delayedStates, states);
}

// The sample game's panel art (the game folder beside the test's build).
Image* SampleImage(std::vector<std::unique_ptr<ImageResource>>& sheets, std::vector<std::unique_ptr<Image>>& images,
                   const std::string& name, int frames) {
  const std::string path = match3test::SampleGameFolder() + "/img/jewel/" + name + ".png";
  if (!std::ifstream(path)) return nullptr;
  // The path is widened character by character, which suits plain ASCII paths.
  sheets.push_back(std::make_unique<ImageResource>(std::wstring(path.begin(), path.end()), frames, 1,
                                                   Canvas::kPerPixelAlphaFormat, false, false));
  images.push_back(std::make_unique<Image>(sheets.back().get(), 0, 0, false, false));
  return images.back().get();
}

TEST_F(PanelTest, APanelPartWayThroughARoundIsDrawn) {
  std::vector<std::unique_ptr<ImageResource>> sheets;
  std::vector<std::unique_ptr<Image>> images;
  Image* back = SampleImage(sheets, images, "miniback", 1);
  if (!back) GTEST_SKIP() << "no sample content built";
  rig.config->miniSpace0Image = SampleImage(sheets, images, "minispace0img", 4);
  rig.config->miniSpaceImage = SampleImage(sheets, images, "minispaceimg", 9);
  // The first and last two columns of the bottom and top rows have no cell, so the drawn board has
  // its corners cut.
  round->rows[0] = L"0011111111100";
  round->rows[10] = L"0011111111100";
  // The mini spaces are made from the round, so this has to happen before BuildMiniBoard.
  rig.logic->SetLevelAndRound(1, 1);
  ASSERT_TRUE(rig.logic->InitRound(round));
  host.gameMode = 1;
  for (ConfigFile*& a : host.anims) a = nullptr;  // the effects' art is the game's; they would be over by now
  // A known backdrop goes down first, so that the see-through parts of the panel are drawn over
  // one colour.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x22, 0x30, 0x4A));
  auto* panel = new LoggingPanel(&host, cast.get(), rig.config.get(), rig.logic.get(), back, 40, 40, 50);
  panel->BuildMiniBoard(L"Lydia", L"Harbour Town", 1234);
  panel->Show();
  std::vector<FrPoint> cells;
  // Cells are taken from the lower five rows, leaving out every third diagonal, so gold and plain
  // spaces lie side by side: (1, 1) has the sum 2 and turns, (2, 1) has the sum 3 and stays plain.
  // Cells the round lacks are left out, too.
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 5; ++r)
      if (rig.logic->GetItem(c, r) != JewelGameLogic::kNoCell && (c + r) % 3 != 0) cells.emplace_back(c, r);
  panel->ApplyOpponentMove(Move(cells, 12450, 3, 1), false);
  Run(2000);  // the effects play out
  // The panel's inner scene is drawn before the outer one in each pass, so that the outer scene
  // shows the panel's current picture and not that of the frame before.
  for (int i = 0; i < 2; ++i) {
    panel->GetSecondaryAnim()->DoIt();
    panel->GetSecondaryAnim()->Render();
    manager->DoIt();
    manager->Render();
  }
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  // The copy is packed without gaps between rows, whereas the surface may have padding; that is
  // why the pitch, given in bytes, is divided by 4 for the source and the plain width is used for
  // the target. Alpha is forced to full so the saved picture is opaque.
  std::vector<Uint32> opaque(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      opaque[static_cast<size_t>(y * surface->w + x)] =
          static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] | 0xFF000000u;
  // A gold mini space and a plain one differ where the board is drawn.
  const auto at = [&](int x, int y) { return opaque[static_cast<size_t>(y * surface->w + x)] & 0xFFFFFFu; };
  // Each point is the panel's place, plus the board's origin, plus 13 a cell, plus 7 to reach the
  // middle. For (1, 1) that is x 40 + 33 + 13 + 7 = 93 and y 40 + 192 - 13 + 7 = 226; (2, 1) lies
  // 13 further right.
  const Uint32 goldCell = at(40 + 33 + 13 * 1 + 7, 40 + 192 - 13 * 1 + 7);    // (1, 1)
  const Uint32 plainCell = at(40 + 33 + 13 * 2 + 7, 40 + 192 - 13 * 1 + 7);  // (2, 1)
  // At x 48 this point is left of the mini board, which starts at 73, so it shows the panel's own
  // art.
  const Uint32 panelColour = at(40 + 8, 40 + 136);
  SDL_UnlockSurface(surface);
  std::vector<std::uint8_t> png;
  // The picture is saved for a person to look at; the test itself judges by the three sampled
  // colours and the score text.
  ASSERT_TRUE(ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(opaque.data()), surface->w, surface->h,
                               surface->w * 4, png, nullptr));
  const std::string out = ::testing::TempDir() + "opponent_panel.png";
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::printf("panel picture: %s\n", out.c_str());
  EXPECT_NE(goldCell, plainCell);
  EXPECT_NE(plainCell, panelColour);
  EXPECT_EQ(panel->GetScoreText()->GetText(), L"Score: 12,450");
}

}  // namespace
}  // namespace jeweltest
