// The board view: its grid and geometry, placing, dropping and refilling
// item sprites, the marker modes, the pad and the mouse, fades, the timed
// stop, the model's callbacks, the coin total and the match animations.
#include <gtest/gtest.h>

#include "framework/core/Framework.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelCatcher.h"
#include "tests/match3/board/JewelSpriteRig.h"

namespace jeweltest {
namespace {

using L = JewelGameLogic;
using Anim = JewelBoardHost::Anim;

// A board view built over the model's board as the script builds it: the
// cells from the model, the items placed by OnBoardRebuilt.
class ViewTest : public SpriteFixture {
 protected:
  // The base fixture comes first because the config and the other images exist only after it.
  // Index 0 of the buried images gets a strip of its own and the other kinds share one, so a test
  // can tell which of the two a sprite was given.
  void SetUp() override {
    SpriteFixture::SetUp();
    buried0.Make(1);
    buriedKind.Make(1);
    rig.config->buriedImages[0] = buried0.image.get();
    for (int k = 1; k < JewelConfigFile::kItemKinds; ++k) rig.config->buriedImages[k] = buriedKind.image.get();
    rig.config->normalSpaceImage = rig.config->silverSpaceImage = rig.config->goldSpaceImage = space.image.get();
  }
  // The order matters: the view goes first, while its sprites' images are still there, then the
  // config's bare pointers are cleared, and only then are the strips they pointed to released.
  void TearDown() override {
    board.reset();
    rig.config->buriedImages.fill(nullptr);
    rig.config->normalSpaceImage = rig.config->silverSpaceImage = rig.config->goldSpaceImage = nullptr;
    buried0.Reset();
    buriedKind.Reset();
    SpriteFixture::TearDown();
  }
  // Rows are listed top row first, so the last string is row 0. With `place` false the cells stand
  // without item sprites; with `write` false the model keeps the board and match marks it already
  // has. The sounds are cleared last, so a test counts only what it causes itself.
  void View(const Board& items, const Board& spaces = {}, bool place = true, bool write = true) {
    board.reset();
    if (write) rig.Board(items, spaces);
    board = std::make_unique<JewelGame>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    board->SetStopped(false);
    board->SetMovesAllowed(true);
    if (place) board->OnBoardRebuilt(rig.logic->Items());
    host.sounds.clear();
  }
  Strip buried0, buriedKind;
};

// A cell's corner is x = 200 + 40 * column and y = 500 - 40 * row, so (1, 1) is at (240, 460) and
// a higher row has a smaller y.
TEST_F(ViewTest, CellsSitOnTheGridFromTheBottomRowUp) {
  View({"223", "#33", "333"});  // rows 2, 1, 0
  JewelSpace* s = board->GetSpace(1, 1);
  EXPECT_EQ(s->GetX(), 240);
  EXPECT_EQ(s->GetY(), 460);
  EXPECT_EQ(board->GetSpace(1, 2)->GetX(), 240);
  EXPECT_EQ(board->GetSpace(1, 2)->GetY(), 420);  // column 1, row 2
  EXPECT_EQ(s->GetName(), L"Space 1,1");
  // Absent cells keep a sprite out of the cast.
  EXPECT_EQ(board->GetSpace(0, 1)->GetCast(), nullptr);
  EXPECT_FALSE(board->GetSpace(0, 1)->IsPresent());
  EXPECT_EQ(board->GetSpace(2, 1)->GetCast(), cast.get());
  // Both outputs start at 7, a value no lookup here returns, so the -1 expected from a failed
  // lookup must have been written by it.
  int c = 7, r = 7;
  EXPECT_TRUE(board->FindSpaceAt(245, 425 + 40, c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 1);
  // Off the cells, and on an absent cell: none.
  for (auto [x, y] : {std::pair{100, 100}, std::pair{205, 465}, std::pair{700, 500}}) {
    // The three points are left of and above the board, inside the absent cell (0, 1), and right
    // of the last column.
    EXPECT_FALSE(board->FindSpaceAt(x, y, c, r)) << x << "," << y;
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
  }
}

TEST_F(ViewTest, RebuiltItemsStartAboveTheScreenWithTheirBuriedImagesAndIce) {
  View({"23", "45", "67"}, {"Bb", "iI", ".."});
  JewelItem* plain = board->GetItemSprite(0, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetX(), 200);
  // Row 0 has its corner at y 500, so the start at -40 is 540 above the cell.
  EXPECT_EQ(plain->GetY(), 500 - 40 - 500);  // above the top, to fall onto its cell
  EXPECT_EQ(plain->GetSpace(), board->GetSpace(0, 0));
  EXPECT_EQ(board->GetSpace(0, 0)->GetItem(), plain);
  // Two layers show the hidden image, one layer the kind's buried image.
  EXPECT_EQ(board->GetItemSprite(0, 2)->GetImage()->GetImageResource(), buried0.sheet.get());
  EXPECT_EQ(board->GetItemSprite(1, 2)->GetImage()->GetImageResource(), buriedKind.sheet.get());
  EXPECT_EQ(plain->GetImage()->GetImageResource(), item.sheet.get());
  // Thin and thick ice: the two overlays behind and in front of the item.
  for (int c : {0, 1}) {
    JewelItem* iced = board->GetItemSprite(c, 1);
    ASSERT_NE(iced->GetIceBottom(), nullptr) << c;
    ASSERT_NE(iced->GetIceTop(), nullptr);
    EXPECT_EQ(iced->GetIce(), c == 0 ? L::kThinIce : L::kThickIce);
    // A larger priority lies further back, so +1 puts the bottom overlay behind the item and -1
    // puts the top one before it.
    EXPECT_EQ(iced->GetIceBottom()->GetPriority(), iced->GetPriority() + 1);
    EXPECT_EQ(iced->GetIceTop()->GetPriority(), iced->GetPriority() - 1);
    // The overlay is measured from the corner of the cell, 12 to the left and 10 up, where 460 is
    // the y of row 1.
    EXPECT_EQ(iced->GetIceTop()->GetX(), 200 + 40 * c - 12);
    EXPECT_EQ(iced->GetIceTop()->GetY(), 460 - 10);
  }
  EXPECT_EQ(plain->GetIceBottom(), nullptr);
}

// The items are placed after the fade, so hiding them falls to the rebuild itself and not to the
// fade that ran over an empty grid.
TEST_F(ViewTest, ItemsPlacedWhileFadedOutStayHidden) {
  View({"23"}, {}, false);
  board->FadeOutBoard(true);
  board->OnBoardRebuilt(rig.logic->Items());
  EXPECT_FALSE(board->GetItemSprite(0, 0)->IsVisible());
  board->FadeInBoard(true);
  EXPECT_TRUE(board->GetItemSprite(0, 0)->IsVisible());
}

TEST_F(ViewTest, DroppingMovesSpritesDownToTheStopsOfEachColumn) {
  // Column 0: a delicate item over an empty catcher falls in.  Column 1: a
  // plain item stops above the catcher.  Column 2: a trap holds its item.
  // Column 3: a buried item stays.  Column 4: a plain drop of two rows.
  View({"..2.3", "o2223", "....."}, {".....", "..tb.", "cc..."});
  // The kind is changed in the model once the sprites exist; the sprite pointers taken next are
  // what the test follows through the drop.
  rig.logic->SetItem(0, 1, L::kDelicate);
  JewelItem* delicate = board->GetItemSprite(0, 1);
  JewelItem* stopped = board->GetItemSprite(1, 1);
  JewelItem* trapped = board->GetItemSprite(2, 1);
  JewelItem* buried = board->GetItemSprite(3, 1);
  JewelItem* plain = board->GetItemSprite(4, 1);
  // In column 4 the sprites of rows 1 and 2 both come down one row, to rows 0 and 1. In columns 1
  // to 3 the cell below is just as empty, so what holds the sprite there is the catcher, the trap
  // or the burial.
  board->DropItemSprites();
  EXPECT_EQ(board->GetItemSprite(0, 0), delicate);
  // Three records must move together: the grid's sprite, the sprite's space and the space's item.
  // The cell left behind must drop its pointer too.
  EXPECT_EQ(delicate->GetSpace(), board->GetSpace(0, 0));
  EXPECT_EQ(board->GetSpace(0, 1)->GetItem(), nullptr);
  EXPECT_EQ(board->GetItemSprite(1, 0), nullptr);
  EXPECT_EQ(board->GetItemSprite(1, 1), stopped);
  EXPECT_EQ(board->GetItemSprite(2, 1), trapped);
  EXPECT_EQ(board->GetItemSprite(2, 0), nullptr);
  EXPECT_EQ(board->GetItemSprite(3, 1), buried);
  EXPECT_EQ(board->GetItemSprite(3, 0), nullptr);
  EXPECT_EQ(board->GetItemSprite(4, 0), plain);
  // The grid and the cell have to name the same sprite. Two null pointers would also be equal,
  // hence the check for null after it.
  EXPECT_EQ(board->GetItemSprite(4, 1), board->GetSpace(4, 1)->GetItem());
  EXPECT_NE(board->GetItemSprite(4, 1), nullptr);  // the top one came down a row
}

// The view is built with no item sprites and the model is filled afterwards, which leaves the
// refill to create a sprite for each of the four items.
TEST_F(ViewTest, RefilledSpritesScatterAboveTheScreen) {
  View({"...", "..."}, {"...", "c.."}, false);
  rig.logic->SetItem(0, 0, L::kDelicate);
  rig.logic->SetItem(1, 0, 3);
  rig.logic->SetItem(1, 1, 4);
  rig.logic->SetItem(2, 0, L::kWarming);
  board->GetSpace(0, 0)->AddCatcherOverlay(0, false);
  board->GetSpace(0, 0)->GetCatcherOverlay()->SetImage(space.image.get());  // no image registry here
  // Hidden beforehand, so that finding it visible later proves the refill showed it.
  board->GetSpace(0, 0)->GetCatcherOverlay()->Hide();
  // The seed makes the scatter repeatable, but the checks use the full range of the random
  // offsets: 20 to either side, and 30 to 50 upwards.
  Framework::SetSeed(5);
  board->RefillItemSprites();
  JewelItem* caught = board->GetItemSprite(0, 0);
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->GetPriority(), JewelGame::kCaughtPriority);
  EXPECT_TRUE(board->GetSpace(0, 0)->GetCatcherOverlay()->IsVisible());
  EXPECT_GE(caught->GetX(), 180);
  EXPECT_LE(caught->GetX(), 220);
  EXPECT_GE(caught->GetY(), -53 - 50);
  EXPECT_LE(caught->GetY(), -53 - 30);
  // Each new item of a column starts 40 higher than the one below it.
  JewelItem* low = board->GetItemSprite(1, 0);
  JewelItem* high = board->GetItemSprite(1, 1);
  // The lowest new item of a column counts from -53 and the next from -93. With this item's own
  // offset of 13 the lower one lands between -90 and -70, and the upper one between -130 and -110.
  EXPECT_GE(low->GetY(), -53 + 13 - 50);
  EXPECT_LE(low->GetY(), -53 + 13 - 30);
  EXPECT_GE(high->GetY(), -93 + 13 - 50);
  EXPECT_LE(high->GetY(), -93 + 13 - 30);
  EXPECT_EQ(high->GetSpace(), board->GetSpace(1, 1));
  JewelItem* warming = board->GetItemSprite(2, 0);
  // Column 2 has its corner at x 280; this item is drawn 7 to the left of it and 8 lower than the
  // bare start height.
  EXPECT_GE(warming->GetX(), 280 - 7 - 20);
  EXPECT_LE(warming->GetX(), 280 - 7 + 20);
  EXPECT_GE(warming->GetY(), -53 + 8 - 50);
  EXPECT_LE(warming->GetY(), -53 + 8 - 30);
}

TEST_F(ViewTest, MarkerModes) {
  View({"23"});
  struct Case {
    bool pad, mayMove;
    int mode;
    int expected;  // the marker's mode after, from 9
  };
  // Mode 0 is taken as it is, mode 1 is ignored without the pad, and mode 2 needs moves to be
  // allowed and becomes 3 while the pad is in use. Mode 4 is ignored. An expected 9 means the call
  // changed nothing.
  const Case cases[] = {
      {false, true, 0, 0}, {false, true, 1, 9}, {true, true, 1, 1}, {false, false, 2, 9},
      {false, true, 2, 2}, {true, true, 2, 3},  {true, true, 3, 3},  {true, true, 4, 9},
  };
  for (const Case& c : cases) {
    // Each case starts from 9, which no case asks for, so an ignored call can be told from one
    // that set a mode.
    marker->SetMode(9);
    board->SetPadCursor(c.pad);
    board->SetMovesAllowed(c.mayMove);
    board->SetMarkerMode(c.mode);
    EXPECT_EQ(marker->GetMode(), c.expected) << c.pad << c.mayMove << c.mode;
  }
  // After the whole sequence the marker is still far off the screen: changing its mode does not by
  // itself put it on a cell.
  EXPECT_EQ(marker->GetX(), -10000);
}

TEST_F(ViewTest, PadStepsWithinTenMillisecondsMoveOnceAndTheMouseTakesOverAfterOne) {
  View({"2323", "3232"});
  // Rebuilt items start above the screen, so they are put on their cells here as if they had
  // finished falling.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      board->GetItemSprite(c, r)->Move(board->GetSpace(c, r)->GetX(), board->GetSpace(c, r)->GetY(), true);
  // From the pointer left of the board, "right" finds the nearest cell.
  board->JoystickButtonDown(150, 505, L::kRight, false);
  EXPECT_TRUE(board->GetPadCursor());
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerPad);
  EXPECT_EQ(host.markerSpace, board->GetSpace(0, 0));
  ASSERT_EQ(host.mouseForced.size(), 1u);
  // The pointer is sent to the middle of cell (0, 0): its corner (200, 500) plus 20 each way.
  EXPECT_EQ(host.mouseForced[0], (std::pair{220, 520}));
  // The next press aims at row 1, so if it were taken the marker would leave (0, 0).
  host.clock += 5;
  board->JoystickButtonDown(150, 465, L::kRight, false);
  EXPECT_EQ(host.mouseForced.size(), 1u);  // dropped: too soon
  EXPECT_EQ(host.markerSpace, board->GetSpace(0, 0));
  // This makes 15 ms since the step that was taken, past the limit of ten. The height 465 lies
  // within row 1, which spans 460 to 500, so the step ends on (0, 1).
  host.clock += 10;
  board->JoystickButtonDown(150, 465, L::kRight, false);
  EXPECT_EQ(host.markerSpace, board->GetSpace(0, 1));
  // The pointer the pad moved sends one move that changes nothing; the next
  // real one parks the pad marker.
  board->MouseMove(260, 480, false);
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerPad);
  EXPECT_TRUE(board->GetPadCursor());
  board->MouseMove(300, 300, false);
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerParked);
  EXPECT_FALSE(board->GetPadCursor());
  // Not in play: nothing.
  host.inPlay = false;
  // The clock moves well past the ten milliseconds, so the press can only be refused because the
  // game is not in play.
  host.clock += 20;
  board->JoystickButtonDown(150, 470, L::kRight, false);
  // The two forced moves are those of the steps taken before; the refused press adds none.
  EXPECT_EQ(host.mouseForced.size(), 2u);
}

TEST_F(ViewTest, PadButtonsAndAMissedPress) {
  View({"23"});
  struct Case {
    int button;
    bool menuEnabled, menuUp;
    int roomMenus, disposals;
  };
  // Start opens the room menu when the menu is enabled and none is up. With the in-game menu up,
  // Start and Back both close it, Start even while the menu is disabled. B does nothing here.
  const Case cases[] = {
      {JewelGame::kPadStart, true, false, 1, 0}, {JewelGame::kPadStart, false, true, 0, 1},
      {JewelGame::kPadBack, true, true, 0, 1},   {JewelGame::kPadB, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    host.roomMenus = host.disposals = host.resumes = 0;
    host.menuEnabled = c.menuEnabled;
    host.inGameMenuUp = c.menuUp;
    // The last argument is true for these presses and they still act, whereas a mouse press with
    // the same flag is ignored further down.
    board->JoystickButtonDown(0, 0, c.button, true);
    EXPECT_EQ(host.roomMenus, c.roomMenus) << c.button;
    EXPECT_EQ(host.disposals, c.disposals) << c.button;
    // Closing the menu must also resume the game, so the two counts have to match in every case.
    EXPECT_EQ(host.resumes, c.disposals) << c.button;
  }
  board->JoystickButtonDown(0, 0, JewelGame::kPadYDown, true);
  EXPECT_TRUE(board->IsHidden());
  EXPECT_FALSE(board->GetItemSprite(0, 0)->IsVisible());
  board->JoystickButtonUp(0, 0, JewelGame::kPadYUp, true);
  EXPECT_FALSE(board->IsHidden());
  EXPECT_TRUE(board->GetItemSprite(0, 0)->IsVisible());
  board->MouseDown(0, 0, 1, true);
  EXPECT_TRUE(host.freeGoldModes.empty());
  board->MouseDown(0, 0, 1, false);
  EXPECT_EQ(host.freeGoldModes, std::vector<int>{1});
}

// The fade-out time is half the described one and the fade-in time is the described one whole.
// Without a description, or without FADETIME in it, both are 250: the fade out halves a default of
// 500, the fade in uses 250 directly.
TEST_F(ViewTest, FadeTimesComeFromTheBigTextDescriptions) {
  View({"2"});
  EXPECT_EQ(board->FadeOutTime(), 250);
  EXPECT_EQ(board->FadeInTime(), 250);
  auto fadeOut = Description("[Defines]\nFADETIME=701\n");
  auto fadeIn = Description("[Defines]\nFADETIME=400\n");
  auto bare = Description("[Other]\nx=1\n");
  host.anims[static_cast<int>(Anim::kBigTextFadeOut)] = fadeOut.get();
  host.anims[static_cast<int>(Anim::kBigTextFadeIn)] = fadeIn.get();
  // 701 / 2 is 350 in whole numbers.
  EXPECT_EQ(board->FadeOutTime(), 350);  // half, after the integer
  EXPECT_EQ(board->FadeInTime(), 400);
  host.anims[static_cast<int>(Anim::kBigTextFadeOut)] = bare.get();
  host.anims[static_cast<int>(Anim::kBigTextFadeIn)] = bare.get();
  EXPECT_EQ(board->FadeOutTime(), 250);  // 500 halved
  EXPECT_EQ(board->FadeInTime(), 250);
  host.anims[static_cast<int>(Anim::kBigTextFadeOut)] = fadeOut.get();
  host.anims[static_cast<int>(Anim::kBigTextFadeIn)] = fadeIn.get();
  // A fade out takes 350 ms and hides; the no-fade-in flag keeps it so.
  JewelItem* it = board->GetItemSprite(0, 0);
  board->FadeOutBoard(false);
  EXPECT_TRUE(board->IsFadedOut());
  // 200 ms is short of the 350 and the item is still seen; the second 200 brings it to 400 and
  // past the end.
  Run(200);
  EXPECT_TRUE(it->IsVisible());
  Run(200);
  EXPECT_FALSE(it->IsVisible());
  // With this flag set, a fade in leaves the board faded out; once it is cleared, the same call
  // shows the items without any time having to pass.
  board->SetNoFadeIn(true);
  board->FadeInBoard(false);
  EXPECT_TRUE(board->IsFadedOut());
  board->SetNoFadeIn(false);
  board->FadeInBoard(false);
  EXPECT_FALSE(board->IsFadedOut());
  EXPECT_TRUE(it->IsVisible());
  // The descriptions are locals of this test, so the host must let go of them before they are
  // destroyed.
  host.anims[static_cast<int>(Anim::kBigTextFadeOut)] = nullptr;
  host.anims[static_cast<int>(Anim::kBigTextFadeIn)] = nullptr;
}

TEST_F(ViewTest, StopPlayTakesTwoCallsAndAThirdStartsOver) {
  View({"23"});
  marker->SetMode(JewelGame::kMarkerMouse);
  host.markerSpace = board->GetSpace(0, 0);
  host.tournament = true;
  // The first call begins the stop: the model's round is over, the player's moves end and the
  // marker is parked, but no big text is shown and the board is not yet stopped.
  board->StopPlay(7);
  EXPECT_TRUE(board->IsStopping());
  EXPECT_FALSE(board->IsStopped());
  EXPECT_TRUE(rig.logic->IsRoundOver());
  EXPECT_EQ(board->GetStopArgument(), 7);
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
  EXPECT_FALSE(host.restartAllowed);
  EXPECT_EQ(host.markerSpace, nullptr);
  EXPECT_EQ(marker->GetMode(), JewelGame::kMarkerParked);
  EXPECT_TRUE(host.bigTexts.empty());
  host.shown = false;
  // The second call completes the stop. Its argument is dropped: the 7 of the first call stays.
  board->StopPlay(8);
  EXPECT_FALSE(board->IsStopping());
  EXPECT_TRUE(board->IsStopped());
  EXPECT_EQ(board->GetStopArgument(), 7);
  EXPECT_EQ(host.boardFaded, 1);
  EXPECT_FALSE(host.menuEnabled);
  EXPECT_TRUE(host.menuBlocked);
  EXPECT_EQ(host.bigTexts, std::vector<int>{5});
  board->StopPlay(9);  // stopping was cleared: a first call again
  EXPECT_TRUE(board->IsStopping());
  EXPECT_EQ(board->GetStopArgument(), 9);
  // Still the one text of the completed stop, since a first call shows none.
  EXPECT_EQ(host.bigTexts.size(), 1u);
}

// The same settling is asked for twice with only the stopped flag changed. While stopped, the
// model's empty row stays empty and no state is requested; afterwards the cell has an item, a
// sprite and the wave check follows.
TEST_F(ViewTest, SettlingWhileStoppedChangesNothing) {
  View({"...", "234"});
  rig.Streams({{3}, {4}, {5}});
  board->SetStopped(true);
  board->SettleBoard();
  EXPECT_TRUE(host.states.empty());
  EXPECT_EQ(rig.logic->GetItem(0, 1), 0);
  board->SetStopped(false);
  board->SettleBoard();
  EXPECT_EQ(host.states, std::vector<int>{JewelBoardHost::kStateWaveCheck});
  EXPECT_GT(rig.logic->GetItem(0, 1), 0);
  EXPECT_NE(board->GetItemSprite(0, 1), nullptr);
}

TEST_F(ViewTest, HintFiveAfterTwentyMovesOnTheFirstLevelFromRoundTwo) {
  RoundRecord* second = AddRound(*rig.config, MakeRound(1, 2, 1, BoardRig::CommonKinds()));
  struct Case {
    int round, swaps;
    bool hintsOn, shown;
    bool hint;
  };
  // The first case meets every condition; each of the others breaks exactly one: 19 swaps, round
  // 1, hints off, or the hint shown before.
  const Case cases[] = {{2, 20, true, false, true},  {2, 19, true, false, false}, {1, 20, true, false, false},
                        {2, 20, false, false, false}, {2, 20, true, true, false}};
  for (const Case& c : cases) {
    rig.logic->SetLevelAndRound(1, c.round);
    rig.logic->InitRound(c.round == 2 ? second : rig.round);
    View({"2."});
    // The one jewel goes back and forth between columns 0 and 1, so no match can arise and each
    // swap still counts. The count must start from 0 in every case for the check below to hold.
    for (int i = 0; i < c.swaps; ++i) rig.logic->TrySwap(i % 2, 0, 1 - i % 2, 0);  // into the empty cell
    ASSERT_EQ(rig.logic->GetSwapCount(), c.swaps);
    host.hints.clear();
    host.hintAt.clear();
    host.hintsOn = c.hintsOn;
    host.hintsShown = c.shown ? std::vector<int>{5} : std::vector<int>{};
    // Allowing moves is what asks for the hint. View() has already done so once, before the swaps
    // were made, which is why the hints are cleared in between.
    board->SetMovesAllowed(true);
    EXPECT_EQ(host.hints, c.hint ? std::vector<int>{5} : std::vector<int>{}) << c.round << " " << c.swaps;
    if (c.hint) {
      EXPECT_EQ(host.hintAt[0], (std::pair{376, 363}));
    }
  }
}

TEST_F(ViewTest, TurnsSwitchOnlyInVersusRounds) {
  View({"2"});
  // The game mode is not versus yet, so this call must leave the turn where it is.
  board->SwitchTurn();
  EXPECT_FALSE(board->IsOpponentsTurn());
  host.gameMode = JewelBoardHost::kGameModeVersus;
  board->SwitchTurn();
  EXPECT_TRUE(board->IsOpponentsTurn());
  EXPECT_EQ(host.reactions, 1);
  // The same permission goes to whichever side has the turn: the opponent may move now and the
  // player may not.
  board->SetMovesAllowed(true);
  EXPECT_TRUE(board->IsOpponentMoveAllowed());
  EXPECT_FALSE(board->IsPlayerMoveAllowed());
}

TEST_F(ViewTest, CoinTotalFollowsEveryScoreChangeWithTheCellsPoints) {
  View({"234"});
  board->OnScoreChanged(0, 0);
  ASSERT_EQ(host.events, std::vector<int>{663});
  // The first report goes out even though no cell has points yet.
  EXPECT_EQ(host.eventPoints[0], (std::pair{0, 2}));
  // The cells collect 30 + 12 - 25 = 17, the very score handed to the next call and the total
  // expected in the event.
  board->OnAddSpacePoints(0, 0, 30);
  board->OnAddSpacePoints(2, 0, 12);
  board->OnSpaceValueChanged(1, 0, 3, -25, 1);
  board->OnScoreChanged(17, 17);
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.eventPoints[1], (std::pair{17, 2}));
  EXPECT_EQ(host.scores, (std::vector<int>{0, 17}));
  EXPECT_EQ(host.tournamentUpdates, 2);
  // Reporting empties the cells' points, otherwise the next total would count them a second time.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(board->GetSpace(c, 0)->GetPoints(), 0);
  // Without a score display the total still goes out.
  host.scoreDisplay = false;
  board->OnScoreChanged(17, 17);
  EXPECT_EQ(host.events.size(), 3u);
  // The event count rose to 3 while this one stayed at 2: without a display the tournament is not
  // updated.
  EXPECT_EQ(host.tournamentUpdates, 2);
}

TEST_F(ViewTest, CallbacksKeepTheScriptsCountsAndPlayTheirSounds) {
  View({"234"});
  // 3 and then -5 would give -2; the count stops at 0. The sound plays for the rise and for the
  // fall.
  board->OnSilverNumberBumped(3);
  board->OnSilverNumberBumped(-5);
  EXPECT_EQ(host.silver, 0);
  EXPECT_EQ(host.Count(L"AU_SILVER_NUMBER_BUMPED"), 2u);
  board->OnAddSecondCounterClamped(2);
  board->OnAddSecondCounterClamped(-4);
  EXPECT_EQ(host.cellsAdded, 0);
  // With the last argument false the cell turns gold at once and is reported to the host; with
  // true it is merely pending and is not reported.
  board->OnSpaceTurned(1, 0, 3, 50, false);
  board->OnSpaceTurned(2, 0, 4, 0, true);
  EXPECT_EQ(host.turned, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_TRUE(board->GetSpace(1, 0)->IsGold());
  EXPECT_TRUE(board->GetSpace(2, 0)->IsPendingGold());
  EXPECT_EQ(board->GetSpace(1, 0)->GetPoints(), 50);
  EXPECT_TRUE(host.rivalTurned.empty());
  // The same callback that left the rival's list empty above must fill it now that the round is
  // versus with a rival.
  host.gameMode = JewelBoardHost::kGameModeVersus;
  host.versusRival = true;
  board->OnSpaceTurned(0, 0, 2, 50, false);
  board->OnSpecialResolved();
  EXPECT_EQ(host.rivalTurned.size(), 1u);
  EXPECT_EQ(host.rivalFreeGold, 1);
  EXPECT_EQ(host.grants, 1);
  // Flagging an item marks its sprite as acted and also sets a spawn hold in the model.
  board->OnItemFlagged(0, 0);
  EXPECT_TRUE(board->GetItemSprite(0, 0)->GetActed());
  EXPECT_TRUE(rig.logic->GetSpawnHold(L::Hold::kDelicateCaught));
  host.sounds.clear();
  board->OnMatchedIndirectly(L::kMonkey);
  board->OnMatchedIndirectly(L::kCrow);
  board->OnUnswappableFalls();
  board->OnAddDynamicSpent();
  board->OnAddDynamicMatched();
  // One sound serves both a spent and a matched add-dynamic item, so it is expected twice in a
  // row. The argument of OnDelicateBreaks chooses between the breaking sound for 1 and the falling
  // sound for 0.
  board->OnRemoveDynamicMatched();
  board->OnDelicateBreaks(1);
  board->OnDelicateBreaks(0);
  board->OnDelicateCaught();
  board->OnAddTimeMatched();
  board->OnExclusiveMatched();
  board->OnUnmatchableMatched();
  const std::vector<std::wstring> expected = {
      L"AU_MONKEY_MATCHED_INDIRECTLY", L"AU_CROW_MATCHED_INDIRECTLY", L"AU_UNSWAPPABLE_FALLS",
      L"AU_ADD_DYNAMIC_MATCHED",       L"AU_ADD_DYNAMIC_MATCHED",     L"AU_REMOVE_DYNAMIC_MATCHED",
      L"AU_DELICATE_BREAK",            L"AU_DELICATE_FALLS",          L"AU_DELICATE_CAUGHT",
      L"AU_ADD_TIME_MATCHED",          L"AU_EXCLUSIVE_MATCHED",       L"AU_UNMATCHABLE_MATCHED"};
  EXPECT_EQ(host.sounds, expected);
  board->PlayItemSound();
  EXPECT_EQ(host.sounds.back(), L"AU_MATCH");
}

// Matched cells as the model marks them.
class MatchTest : public ViewTest {
 protected:
  // Earlier marks are cleared first, so a repeated call leaves just the cells listed. The model is
  // flagged directly, without a swap, and so no swap gives the match an origin.
  void Mark(std::initializer_list<std::pair<int, int>> cells) {
    rig.logic->ClearMatchLayers();
    for (auto [c, r] : cells) rig.logic->FlagCellMatched(c, r);
  }
};

TEST_F(MatchTest, FreeGoldWithoutOriginStartsInScanOrderAndChimesOnTheThird) {
  for (int third : {19, 1}) {
    View({third == 1 ? "jj1j" : "jjjj"});  // kind 19 in a row of four, the third maybe kind 1
    Mark({{0, 0}, {1, 0}, {2, 0}});
    host.sounds.clear();
    // The pointers are taken now because starting the animation empties the grid's slots while the
    // sprites live on to play it.
    JewelItem* items[3] = {board->GetItemSprite(0, 0), board->GetItemSprite(1, 0), board->GetItemSprite(2, 0)};
    EXPECT_EQ(board->AnimateMatchedCells(), 3);
    // The chime depends on the third matched item being free gold; with a kind 1 item in that
    // place there is none.
    EXPECT_EQ(host.Count(L"AU_FREE_GOLD_MATCHED"), third == 1 ? 0u : 1u);
    EXPECT_EQ(board->GetItemSprite(0, 0), nullptr);
    // Codes 51, 52, 53: each starts 150 ms after the one before.
    Run(100);
    // The starts are at 0, 150 and 300 ms; the checks at 100, 200 and 350 ms each fall after one
    // start and before the next.
    EXPECT_GT(items[0]->GetStep(), 0);
    EXPECT_EQ(items[1]->GetStep(), 0);
    Run(100);
    EXPECT_GT(items[1]->GetStep(), 0);
    EXPECT_EQ(items[2]->GetStep(), 0);
    Run(150);
    EXPECT_GT(items[2]->GetStep(), 0);
    // The animations finish here, before the next case replaces the board they belong to.
    Run(1000);
  }
}

TEST_F(MatchTest, FreeGoldBurstsOutwardFromItsOrigin) {
  rig.Board({"34j5j", "jj2j2"});
  // The swap brings the 19 of (2, 1) down into the gap at (2, 0), so row 0 reads 19 19 19 19 2 and
  // the swapped cell becomes the origin.
  ASSERT_GT(rig.logic->TrySwap(2, 0, 2, 1), 0);  // row 0 becomes four of kind 19
  ASSERT_EQ(rig.logic->GetFreeGoldCell().x, 2);
  rig.logic->FlagCellMatched(4, 1);
  // The board must not be written again: that would lose the marks and the origin the swap left in
  // the model.
  View({}, {}, true, false);
  JewelItem* origin = board->GetItemSprite(2, 0);
  JewelItem* far = board->GetItemSprite(4, 1);  // two right and one up: code 54
  ASSERT_EQ(far->GetKind(), L::kFreeGold);
  EXPECT_EQ(board->AnimateMatchedCells(), 5);
  EXPECT_EQ(host.Count(L"AU_FREE_GOLD_MATCHED"), 0u);
  // Code 54 waits 3 * 150 = 450 ms. The checks at 440 and 470 ms stand on either side of it.
  Run(440);
  EXPECT_GT(origin->GetStep(), 0);
  EXPECT_EQ(far->GetStep(), 0);
  Run(30);
  EXPECT_GT(far->GetStep(), 0);
  Run(1500);
}

TEST_F(MatchTest, ADirectMatchSoundsOnceAfterTheScan) {
  for (const char* row : {"iii", "777"}) {
    View({row});
    Mark({{0, 0}, {1, 0}, {2, 0}});
    // Each cell gets a changed value other than zero, so the zeros expected after the animation
    // show that the scan took and cleared them.
    for (int c = 0; c < 3; ++c) board->GetSpace(c, 0)->SetChangedValue(1 + c);
    EXPECT_EQ(board->AnimateMatchedCells(), 3);
    // Three items matched but one sound: it belongs to the match and not to the item.
    EXPECT_EQ(host.Count(L"AU_MONKEY_MATCHED_DIRECTLY"), row[0] == 'i' ? 1u : 0u) << row;
    EXPECT_EQ(host.Count(L"AU_CROW_MATCHED_DIRECTLY"), row[0] == 'i' ? 0u : 1u) << row;
    EXPECT_TRUE(rig.logic->GetSpawnHold(L::Hold::kMonkeyOrCrowShown));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(board->GetSpace(c, 0)->GetChangedValue(), 0);
    Run(1500);
    host.sounds.clear();
  }
}

TEST_F(MatchTest, TheLastGoldSoundsOnceAndNeverInATournament) {
  for (bool tournament : {false, true}) {
    host.tournament = tournament;
    // The first case leaves restarting forbidden and the music at 0, so both are set anew for
    // each.
    host.restartAllowed = true;
    host.music = 7;
    View({"222", "345"}, {"ggg", "ggg"});
    // The second pass marks the same cells again on a board that is still all gold; the sound must
    // not be repeated.
    for (int pass = 0; pass < 2; ++pass) {
      Mark({{0, 1}, {1, 1}, {2, 1}});
      board->AnimateMatchedCells();
      Run(1500);
    }
    EXPECT_EQ(host.Count(L"AU_LASTGOLD"), tournament ? 0u : 1u);
    // Restarting is forbidden in both cases; a tournament keeps its music and skips the sound and
    // the fade.
    EXPECT_FALSE(host.restartAllowed);
    EXPECT_EQ(host.music, tournament ? 7 : 0);
    EXPECT_EQ(host.musicFades, tournament ? std::vector<int>{} : std::vector<int>{1600});
    host.musicFades.clear();
    host.sounds.clear();
  }
}

// On the first board with hints on, a settled pass waits for the second
// hint's close when the hint shows; a hint that does not show (the script
// refuses it) holds nothing, and the pass reaches the wave check.
TEST_F(MatchTest, TheFirstBoardsHintHoldsThePassOnlyWhenItShows) {
  for (bool shows : {true, false}) {
    host.hintsOn = true;
    // View() clears the sounds but not the hints or states, so those of the first case are removed
    // by hand.
    host.hints.clear();
    host.states.clear();
    host.acceptedHints = shows ? std::vector<int>{2} : std::vector<int>{};
    rig.logic->SetLevelAndRound(1, 1);
    View({"222", "345"});
    Mark({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(board->AnimateMatchedCells(), 3);
    Run(1500);
    // The hint is asked for in both cases. Whether the host accepted it decides if the wave check
    // is requested or held back.
    EXPECT_EQ(host.hints, std::vector<int>{2}) << shows;
    EXPECT_EQ(host.states, shows ? std::vector<int>{} : std::vector<int>{JewelBoardHost::kStateWaveCheck}) << shows;
  }
}

TEST_F(MatchTest, CellsWithoutARuleStartNothingAndOneSettledPassReachesTheWaveCheck) {
  View({"222", "345"}, {"b..", "..."});
  Mark({{0, 1}, {1, 1}, {2, 1}});
  // The buried cell without a cleared flag keeps its item and counts nothing.
  JewelItem* buried = board->GetItemSprite(0, 1);
  // Three cells are marked but two animations start. The pass must wait for two reports, as
  // waiting for a third would never end.
  EXPECT_EQ(board->AnimateMatchedCells(), 2);
  EXPECT_EQ(board->GetItemSprite(0, 1), buried);
  Run(1500);
  EXPECT_EQ(board->GetRemovalsFinished(), 2);
  EXPECT_EQ(host.states, std::vector<int>{JewelBoardHost::kStateWaveCheck});
  // A report beyond the counted animations does nothing.
  board->OnItemSettled(nullptr);
  // The wave check was requested when the second report arrived; a further one must not request it
  // again.
  EXPECT_EQ(host.states.size(), 1u);
}

}  // namespace
}  // namespace jeweltest
