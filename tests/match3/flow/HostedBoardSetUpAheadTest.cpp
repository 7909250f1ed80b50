// The board picture of a hosted board is made in the idle frames of the wait
// before the state that shows it (127), on the sample game folder and the
// test's stepped clock: when 127 is entered the picture is there already,
// 127 shows that very picture, and it is the picture 127 would have drawn
// itself (the board's picture with its cells and borders).  Boards of other
// sizes one after another, and a board played again, each show their own.
// The sounds of a board's start and first turns are loaded while the game
// waits for its first board, not in the frame that first plays them (the
// first turn poll, where the host's time-out may arrive), and the HUD's
// sheets are read before the frame that builds the HUD.  The first board's
// popup hint opens with pictures read in that wait too, and the round's
// opening big texts are read there as well.
#include "tests/match3/flow/HostedSampleRun.h"
#include "tests/match3/flow/HostedBoardPicture.h"

#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include "framework/core/ImageResources.h"
#include "framework/core/Sound.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelStates.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

using hostedrun::FirstDifferentRow;
using hostedrun::PictureDrawnAtOnce;

class HostedBoardSetUpAhead : public hostedrun::HostedSampleRun {
 protected:
  void AskForBoard(int level, int round) {
    static const wchar_t* const kPlayer = L"Ann";
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
    PushUser(kHostUserPlayBoard, level, round);
    PushUser(kHostUserVolumes, 0, 0);
    PushUser(kHostUserUpgradeLevel, 0, 0);
  }
  // Frames until state 127 is asked for and not yet run.
  void RunToBoardPictureState() {
    ASSERT_TRUE(RunUntil([&] { return State() == JewelState::kBoardImage; })) << "in state " << State();
  }

  // `threads`: whether loading threads may run.
  void ShowsThePictureMadeBeforeItForEachBoard(bool threads);
};

TEST_F(HostedBoardSetUpAhead, StateBoardImageShowsThePictureMadeBeforeItForEachBoard) {
  ShowsThePictureMadeBeforeItForEachBoard(true);
}

TEST_F(HostedBoardSetUpAhead, WithoutLoadingThreadsTheGamesFramesReadTheSheetsAndTheSameHolds) {
  ASSERT_NO_FATAL_FAILURE(TurnOffLoadingThreads());
  ShowsThePictureMadeBeforeItForEachBoard(false);
}

void HostedBoardSetUpAhead::ShowsThePictureMadeBeforeItForEachBoard(bool threads) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Level 1's boards differ in size; the first comes again after the third.
  const struct {
    int round;
    const char* what;
  } boards[] = {{1, "the small first board"}, {3, "the full-size third board"}, {1, "the first board again"}};
  for (const auto& board : boards) {
    SCOPED_TRACE(board.what);
    AskForBoard(1, board.round);
    // In the wait before state 127 (after the fade's last frame) the game's
    // frames read at most one sheet each.
    const auto inWait = [](int state) { return state >= JewelState::kGameModeBranch && state < JewelState::kBoardImage; };
    size_t sheets = ImageResources::_self->AssetCount();
    size_t mostInAFrame = 0;
    int last = State();
    ASSERT_TRUE(RunUntil([&] {
      const size_t now = ImageResources::_self->AssetCount();
      if (inWait(last) && inWait(State()) && now > sheets) mostInAFrame = std::max(mostInAFrame, now - sheets);
      sheets = now;
      last = State();
      return State() == JewelState::kBoardImage;
    })) << "in state " << State();
    if (!threads) EXPECT_LE(mostInAFrame, 1u) << "sheets read in one frame of the wait";
    JewelScript* script = Script();
    ASSERT_EQ(script->GetBoardImageMember(), nullptr) << "a new board makes its picture in state 127";
    const ImageResource* ahead = script->GetBoardPictureAhead();
    ASSERT_NE(ahead, nullptr) << "the picture is made before state 127 runs";
    if (!threads) ASSERT_EQ(script->GetLoadingThreadCount(), 0u) << "the sheets were read in the game's frames";
    const RoundRecord* round = script->GetLogic()->GetRoundRecord();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->number, board.round);
    ImageResource* sheet = ImageResources::Get(round->backImageKey);
    ASSERT_NE(sheet, nullptr);

    // State 127 runs: it shows the picture made ahead, and none waits any more.
    ASSERT_TRUE(RunUntil([&] { return script->GetBoardImageMember() != nullptr; }, 1));
    CastMemberImage* member = script->GetBoardImageMember();
    ASSERT_NE(member->GetImage(), nullptr);
    ImageResource* shown = member->GetImage()->GetImageResource();
    EXPECT_EQ(shown, ahead) << "state 127 takes the picture over instead of drawing one";
    EXPECT_EQ(script->GetBoardPictureAhead(), nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetW(), sheet->GetW()) << "the picture of this board's size";
    EXPECT_EQ(shown->GetH(), sheet->GetH());
    std::unique_ptr<ImageResource> atOnce = PictureDrawnAtOnce(script, round->backImageKey);
    ASSERT_NE(atOnce, nullptr);
    EXPECT_EQ(FirstDifferentRow(*shown, *atOnce), -1) << "the picture drawn over several frames is the one drawn at once";

    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; })) << "in state " << State();
    ASSERT_NO_FATAL_FAILURE(LeaveBoard(kHostUserLeaveOnTimeout));
    hostedjewel::Events().clear();
  }
}

TEST_F(HostedBoardSetUpAhead, TheSoundsOfABoardsStartAndFirstTurnsAreLoadedBeforeTheFirstBoard) {
  static const wchar_t* const kSounds[] = {
      L"AU_BOARD_IN",   // the board picture comes in
      L"AU_POPUPHINT",  // a popup hint opens
      L"AU_HINT",       // the first board's move hint
  };
  const auto loaded = [](const wchar_t* name) {
    Sound* sound = Sound::GetSound(name);
    return sound && sound->IsValid();
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  // A loading thread decodes them; a frame after it ends they are the sounds'.
  ASSERT_TRUE(RunUntil([&] { return !Script()->IsDecodingBoardSounds(); }, 2000, 10));
  RunUntil([] { return false; }, 2);
  for (const wchar_t* name : kSounds) EXPECT_TRUE(loaded(name)) << "while the game waits for its first board: " << name;
}

TEST_F(HostedBoardSetUpAhead, TheHudsSheetsAreReadBeforeTheStateThatBuildsTheHud) {
  // Level 1's HUD: the menu button, the free-gold button and its label.
  static const wchar_t* const kHudSheets[] = {L"img_btn_menu1", L"img_btn_special", L"img_speciallabel"};
  const auto allRead = [] {
    for (const wchar_t* key : kHudSheets)
      if (!ImageResources::_self->GetAsset(key)) return false;
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(allRead()) << "the sheets are not read before the first board";
  AskForBoard(1, 1);
  // State 122 builds the HUD in the frame after which the state is 123.
  bool readBefore = false, readAtEnd = false, built = false;
  ASSERT_TRUE(RunUntil([&] {
    if (!built && State() == JewelState::kBoardViewFadeIn) {
      built = true;
      readBefore = readAtEnd;
    }
    readAtEnd = allRead();
    return built;
  })) << "in state " << State();
  EXPECT_TRUE(readBefore) << "the loading thread read them while state 122 waited for the room's picture";
}

TEST_F(HostedBoardSetUpAhead, TheOpeningBigTextsAreReadBeforeTheBoardPictureState) {
  // Level 1's opening words: "ready", then "go" (states 135 and 136).
  static const wchar_t* const kBigTexts[] = {L"img_bigtext_ready", L"img_bigtext_go"};
  const auto read = [](const wchar_t* key) { return ImageResources::_self->GetAsset(key) != nullptr; };
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const wchar_t* key : kBigTexts) ASSERT_FALSE(read(key)) << "not read before the first board: " << key;
  AskForBoard(1, 1);
  ASSERT_NO_FATAL_FAILURE(RunToBoardPictureState());
  for (const wchar_t* key : kBigTexts) EXPECT_TRUE(read(key)) << "read in the wait before the board picture: " << key;
}

TEST_F(HostedBoardSetUpAhead, TheFirstBoardsPopupHintOpensWithPicturesReadBeforeTheBoardShowed) {
  // The tutorial's move hint: its picture, the balloon for a hinted item
  // left of x 500 and the one for an item from there on, the done button.
  static const struct {
    const char* file;
    const char* what;
  } kPictures[] = {{"img/jewel/hint1.png", "the hint's picture"},
                   {"img/jewel/balloon.png", "the balloon pointing right"},
                   {"img/jewel/balloon2.png", "the balloon pointing left"},
                   {"img/jewel/hintdone.png", "the done button"}};
  constexpr int kBalloonRightOf = 500;
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Size {
    int w = 0, h = 0;
  } sizes[std::size(kPictures)];
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    Image read(std::filesystem::path(kPictures[i].file).wstring(), nullptr);
    ASSERT_NE(read.GetCanvas(), nullptr) << kPictures[i].what;
    sizes[i] = {read.GetW(), read.GetH()};
  }
  AskForBoard(1, 1);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; })) << "in state " << State();
  JewelScript* script = Script();
  ASSERT_EQ(script->GetOpenPopupHint(), 0) << "the hint opens at a turn poll after the start of play";
  // From here on the game cannot read the pictures: their files are gone.
  for (const auto& picture : kPictures) ASSERT_TRUE(std::filesystem::remove(root / picture.file)) << picture.file;
  ASSERT_TRUE(RunUntil([&] { return script->GetOpenPopupHint() != 0; })) << "in state " << State();
  ASSERT_EQ(script->GetOpenPopupHint(), 1) << "the tutorial's move hint";
  const JewelItem* hinted = script->GetHintedItem(0);
  ASSERT_NE(hinted, nullptr);
  const size_t balloon = hinted->GetX() < kBalloonRightOf ? 1 : 2;
  const struct {
    Image* image;
    size_t picture;
  } shown[] = {{script->GetPopupHintPicture(), 0}, {script->GetPopupHintBalloon(), balloon},
               {script->GetPopupHintButton(), 3}};
  for (const auto& [image, picture] : shown) {
    SCOPED_TRACE(kPictures[picture].what);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetCanvas(), nullptr) << "read before the frame that opened the hint";
    EXPECT_EQ(image->GetW(), sizes[picture].w) << "the picture of its own file";
    EXPECT_EQ(image->GetH(), sizes[picture].h);
  }
}

TEST_F(HostedBoardSetUpAhead, ABoardTakenDownBeforeItsPictureStateFreesThePictureMadeForIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AskForBoard(1, 2);
  ASSERT_NO_FATAL_FAILURE(RunToBoardPictureState());
  JewelScript* script = Script();
  ASSERT_NE(script->GetBoardPictureAhead(), nullptr);
  script->DeleteBoard();
  EXPECT_EQ(script->GetBoardPictureAhead(), nullptr) << "the picture goes with the board view it was made for";
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
