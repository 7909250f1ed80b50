// The board's sounds are decoded while the hosted game waits for its first
// board, on a loading thread, and handed to their sounds before play: the
// board's first swap plays its sounds with the samples decoded then (no
// frame of play decodes one), and the map room's picture is read in that
// wait too.  Without loading threads the sounds of a board's start and
// first turns are loaded at once, as the wait begins.
#include "tests/match3/flow/HostedSampleRun.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/core/ImageResources.h"
#include "framework/core/Sound.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelStates.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

// The sounds of a swap and of what follows it, and of the board's start.
const wchar_t* const kPlaySounds[] = {L"AU_GEMCLICK", L"AU_MATCH",     L"AU_MISMATCH", L"AU_GEMLAND1",
                                      L"AU_FALL",     L"AU_BOARD_IN", L"AU_POPUPHINT", L"AU_HINT"};

// The map room's picture, which the first leave of a board puts up.
const wchar_t* const kMapRoomPicture = L"img_museum_maproom_alt";

Mix_Chunk* ChunkOf(const wchar_t* name) {
  Sound* sound = Sound::GetSound(name);
  return sound ? sound->GetChunk() : nullptr;
}

class HostedBoardSoundsAhead : public hostedrun::HostedSampleRun {
 protected:
  void Frames(int count) { RunUntil([] { return false; }, count); }
  // Whether a mixing channel has played this very sample.
  static bool PlayedOnAChannel(Mix_Chunk* chunk) {
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; chunk && i < channels; ++i)
      if (Mix_GetChunk(i) == chunk) return true;
    return false;
  }
};

TEST_F(HostedBoardSoundsAhead, TheFirstSwapPlaysSoundsDecodedWhileTheGameWaitedForItsFirstBoard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EmbeddedJewelScript* script = Script();
  ASSERT_NE(script, nullptr);
  // The wait's frames: the thread decodes, a frame after it the samples are
  // the sounds'.
  ASSERT_TRUE(RunUntil([&] { return !script->IsDecodingBoardSounds(); }, 2000, 10));
  Frames(2);
  EXPECT_EQ(State(), JewelState::kWaitForHost);
  std::map<std::wstring, Mix_Chunk*> before;
  for (const wchar_t* name : kPlaySounds) {
    before[name] = ChunkOf(name);
    EXPECT_NE(before[name], nullptr) << "decoded before the board was asked for: " << name;
  }
  EXPECT_NE(ImageResources::_self->GetAsset(kMapRoomPicture), nullptr) << "the map room's picture";

  ASSERT_NO_FATAL_FAILURE(PlayBoard(1, 1));
  JewelGame* board = script->GetBoardView();
  ASSERT_NE(board, nullptr);
  // The player presses a jewel and its neighbour in the middle of the board.
  const int column = JewelGame::kColumns / 2, row = JewelGame::kRows / 2;
  JewelSpace* first = board->GetSpace(column, row);
  JewelSpace* second = board->GetSpace(column + 1, row);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->OnMouseDown(first->GetX() + 5, first->GetY() + 5, 1);
  // Looked for at once: the swap's later sounds may take the click's
  // channel once the mixer has played it out.
  EXPECT_TRUE(RunUntil([&] { return PlayedOnAChannel(before[L"AU_GEMCLICK"]); }, 5))
      << "the press played the click decoded in the wait";
  second->OnMouseDown(second->GetX() + 5, second->GetY() + 5, 1);
  Frames(150);  // the swap, its judgement and what falls
  for (const wchar_t* name : kPlaySounds)
    EXPECT_EQ(ChunkOf(name), before[name]) << "the sample decoded in the wait plays, none decoded in play: " << name;
}

TEST_F(HostedBoardSoundsAhead, WithoutLoadingThreadsTheSoundsOfABoardsStartAreLoadedAsTheWaitBegins) {
  ASSERT_NO_FATAL_FAILURE(TurnOffLoadingThreads());
  ASSERT_NO_FATAL_FAILURE(Start());
  EmbeddedJewelScript* script = Script();
  ASSERT_NE(script, nullptr);
  EXPECT_FALSE(script->IsDecodingBoardSounds());
  EXPECT_EQ(script->GetLoadingThreadCount(), 0u);
  for (const wchar_t* name : {L"AU_BOARD_IN", L"AU_POPUPHINT", L"AU_HINT"})
    EXPECT_NE(ChunkOf(name), nullptr) << name;
  EXPECT_NE(ImageResources::_self->GetAsset(kMapRoomPicture), nullptr) << "the map room's picture";
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
