// How soon a hosted board of the sample game lets the player move, on the
// test's stepped clock: from the host's request for level 1's first board
// to the "play starts" event.  The round's set-up has waits of its own (the
// screen's and the board picture's fades, the pauses before the items are
// chosen and before they fall, the falls and the half second after the last
// landing); what the sample content adds on top is the "Ready" and "Go"
// words, which should cost no more than it takes to read them.
#include "tests/match3/flow/HostedSampleRun.h"

#include "match3/flow/JewelStates.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

// The round set-up's own waits on level 1's first board come to about
// 7.5 s (they end half a second after the last item lands); the two words,
// about half a second each, may add 1.2 s with the frames they end on.
constexpr unsigned kPlayableWithinMs = 8700;
constexpr unsigned kWordsWithinMs = 1200;
// The set-up's wait between the last landing and the opening words.
constexpr unsigned kAfterLastLandingMs = 500;

class HostedBoardStartTime : public hostedrun::HostedSampleRun {};

TEST_F(HostedBoardStartTime, LevelOnesFirstBoardIsPlayableSoonAfterTheHostAsksForIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  static const wchar_t* const kPlayer = L"Ann";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(kPlayer), 0);
  PushUser(kHostUserPlayBoard, 1, 1);
  PushUser(kHostUserVolumes, 0, 0);
  PushUser(kHostUserUpgradeLevel, 0, 0);
  const unsigned asked = enginetest::Now();
  unsigned landed = 0;
  std::string trace;
  int last = -2;
  ASSERT_TRUE(RunUntil([&] {
    if (State() != last) {
      last = State();
      trace += std::to_string(last) + "@" + std::to_string(enginetest::Now() - asked) + " ";
      // The last item's landing asks for the round's first state.
      if (last == JewelState::kRoundOpening && landed == 0) landed = enginetest::Now();
    }
    return Count(kHostEventPlayStarts) > 0;
  })) << trace;
  ASSERT_NE(landed, 0u) << trace;
  const unsigned playable = enginetest::Now() - asked;
  const unsigned words = enginetest::Now() - (landed + kAfterLastLandingMs);
  EXPECT_LE(playable, kPlayableWithinMs) << "states (ms after the request): " << trace;
  EXPECT_LE(words, kWordsWithinMs) << "\"Ready\" and \"Go\" take this long; states: " << trace;
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
