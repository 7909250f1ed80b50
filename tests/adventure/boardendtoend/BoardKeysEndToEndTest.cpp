// The hosted jewel board played by keys alone.  On the real loop, the sample
// game folder and the shipped plug-in, a new player's won scene leads to
// level 1's board; the pointer never moves over it.  An arrow shows the
// board's gold ring on a cell, the arrows walk it to a jewel of a swap that
// makes a run, Return picks the jewel and the arrow towards its partner
// swaps them: the swap pays, as the mouse's does.  A second pick is dropped
// by Escape, which leaves the game in play (no pause menu).  Tab stays with
// the adventure's focus on its own buttons; an arrow hands the keys back.  The ring is
// read from the presented picture; the pick from the host's own flag, which
// the board's host events set.  KX_PLAYTHROUGH_SHOTS=<folder> keeps the
// screen with the ring and with the pick in <folder>/board-keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "scene/KeyFocus.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace boardkeys {

using boarde2e::BoardReader;
using boarde2e::Grid;
using boarde2e::Swap;
using e2etest::InState;

class KeysGame : public e2etest::GuardedGame {
public:
    KeysGame() : GuardedGame(60000) {}
};

class BoardKeysEndToEndTest : public e2etest::GameFolderTest {};

// The ring's gold, as the adventure's own focus ring.
constexpr kxtest::Rgb kRingGold{255, 214, 96};
constexpr int kGoldTolerance = 40;
// Frames between two keys: one key a frame would do, a person is slower.
constexpr int kFramesPerKey = 3;
// The board's cells, 40 pixels a side.
constexpr int kCellSize = 40;

std::vector<uint32_t> Picture() {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    return picture;
}

bool IsGold(const std::vector<uint32_t>& picture, int x, int y) {
    if (x < 0 || x >= 800 || y < 0 || y >= 600) return false;
    const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
    return std::abs(p.r - kRingGold.r) <= kGoldTolerance && std::abs(p.g - kRingGold.g) <= kGoldTolerance &&
           std::abs(p.b - kRingGold.b) <= kGoldTolerance;
}

// The ring stands round cell (c, r) when its gold runs just outside the
// cell's four sides, by their middles.
bool RingAround(const std::vector<uint32_t>& picture, const BoardReader& reader, int c, int r) {
    if (picture.size() != 800u * 600u) return false;
    const int x = reader.CentreX(c), y = reader.CentreY(r), half = kCellSize / 2;
    return IsGold(picture, x - half - 2, y) && IsGold(picture, x + half + 1, y) && IsGold(picture, x, y - half - 2) &&
           IsGold(picture, x, y + half + 1);
}

// The cells round which the ring stands.
std::vector<std::pair<int, int>> RingCells(const std::vector<uint32_t>& picture, const BoardReader& reader) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < boarde2e::kColumns; ++c)
        for (int r = 0; r < boarde2e::kRows; ++r)
            if (reader.Exists(c, r) && RingAround(picture, reader, c, r)) cells.push_back({c, r});
    return cells;
}

// The screen for a person to look at, when a shots folder is given.
void Shot(const char* name) {
    const char* shots = std::getenv("KX_PLAYTHROUGH_SHOTS");
    if (!shots || !*shots) return;
    const std::filesystem::path folder = std::filesystem::path(shots) / "board-keys";
    std::filesystem::create_directories(folder);
    std::vector<uint32_t> picture = Picture();
    if (picture.size() != 800u * 600u) return;
    for (uint32_t& p : picture) p |= 0xff000000u;
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
        return;
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                         std::streamsize(png.size()));
}

void PushArrow(int dc, int dr) {
    if (dc > 0) e2etest::PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    if (dc < 0) e2etest::PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    if (dr > 0) e2etest::PushKey(SDLK_UP, SDL_SCANCODE_UP);  // rows count up the screen
    if (dr < 0) e2etest::PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
}

TEST_F(BoardKeysEndToEndTest, AJewelIsPickedAndSwappedByKeysAndEscapeDropsAPick) {
    BoardReader reader;
    std::string error;
    ASSERT_TRUE(reader.Load(KX_GAME_DIR, 1, 1, error)) << error;

    auto* game = new KeysGame();
    Grid board{};
    Swap swap{};
    bool found = false;
    std::vector<std::pair<int, int>> ringAtFirstKey, ringAtPick, ringAfterMouse;
    int scoreBeforeSwap = -1, scoreAfterSwap = -1, stillFrames = 0;
    bool pickHeldAfterReturn = false, pickHeldAfterSwap = true, secondPickHeld = false, pickHeldAfterEscape = true;
    int stateAfterEscape = -1;
    bool focusAfterTab = false, focusAfterArrow = true;
    std::vector<std::pair<int, int>> ringAfterArrow;
    Grid last{};
    // Keys still to push, one every few frames.
    std::vector<std::function<void()>> keys;
    int keyWait = 0;
    auto queue = [&](std::function<void()> key) { keys.push_back(std::move(key)); };
    auto keysDone = [&] { return keys.empty() && keyWait == 0; };
    KX3WrapperItem* host = nullptr;

    e2etest::StepRunner run(e2etest::Then(e2etest::Then(e2etest::NewPlayerAnnPlays(), e2etest::GardensTakenAsWon()), {
        // The pointer lies off the board, where the won scene left it; the
        // dealt board is read once it stands still with a swap on it.
        {"the board in play and still",
         [&](MinGameScript& s) {
             if (!InState(s, State::kBoardPlay) || !s.GetBoardHost()) return false;
             const Grid g = reader.Read(Picture());
             stillFrames = g == last ? stillFrames + 1 : 0;
             last = g;
             return stillFrames >= 6 && BoardReader::Complete(g) && !BoardReader::HasRun(g) &&
                    BoardReader::FindSwap(g, swap);
         },
         [&](MinGameScript& s) {
             host = s.GetBoardHost();
             board = last;
             found = true;
             queue([] { e2etest::PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT); });
         }},
        {"the ring shown", [&](MinGameScript&) { return keysDone() && !RingCells(Picture(), reader).empty(); },
         [&](MinGameScript& s) {
             ringAtFirstKey = RingCells(Picture(), reader);
             Shot("01-ring.png");
             // The arrows walk the ring to the swap's first cell (the board's
             // cells are whole: every step lands on its neighbour).
             int c = ringAtFirstKey.front().first, r = ringAtFirstKey.front().second;
             for (; c != swap.c1; c += c < swap.c1 ? 1 : -1) queue([=] { PushArrow(c < swap.c1 ? 1 : -1, 0); });
             for (; r != swap.r1; r += r < swap.r1 ? 1 : -1) queue([=] { PushArrow(0, r < swap.r1 ? 1 : -1); });
             queue([] { e2etest::PushReturnKey(); });
             scoreBeforeSwap = s.boardScore;
         }},
        {"the jewel picked", [&](MinGameScript&) { return keysDone() && host && host->pickHeld; },
         [&](MinGameScript&) {
             pickHeldAfterReturn = host->pickHeld;
             ringAtPick = RingCells(Picture(), reader);
             Shot("02-pick.png");
             queue([&] { PushArrow(swap.c2 - swap.c1, swap.r2 - swap.r1); });
         }},
        {"the swap paid", [&](MinGameScript& s) { return keysDone() && s.boardScore > scoreBeforeSwap; },
         [&](MinGameScript& s) {
             scoreAfterSwap = s.boardScore;
             pickHeldAfterSwap = host->pickHeld;
         }},
        // A second pick, where the ring stands now, and Escape.
        {"the board still again",
         [&](MinGameScript& s) {
             if (!keysDone() || !InState(s, State::kBoardPlay)) return false;
             const Grid g = reader.Read(Picture());
             stillFrames = g == last ? stillFrames + 1 : 0;
             last = g;
             return stillFrames >= 6 && BoardReader::Complete(g) && !BoardReader::HasRun(g);
         },
         [&](MinGameScript&) { queue([] { e2etest::PushReturnKey(); }); }},
        {"the second pick", [&](MinGameScript&) { return keysDone() && host->pickHeld; },
         [&](MinGameScript&) {
             secondPickHeld = true;
             queue([] { e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); });
         }},
        {"the pick dropped", [&](MinGameScript&) { return keysDone() && !host->pickHeld; },
         [&](MinGameScript& s) {
             pickHeldAfterEscape = host->pickHeld;
             stateAfterEscape = s.GetState();
             // The mouse takes over: the ring goes.
             const int x = reader.CentreX(swap.c1), y = reader.CentreY(swap.r1);
             queue([=] { e2etest::PushMouse(SDL_MOUSEMOTION, x, y); });
             queue([=] { e2etest::PushMouse(SDL_MOUSEMOTION, x + 5, y + 5); });
         }},
        {"the mouse moved", [&](MinGameScript&) { return keysDone(); },
         [&](MinGameScript&) {
             ringAfterMouse = RingCells(Picture(), reader);
             // Tab stays with the adventure: its focus goes to one of its
             // own buttons beside the board.
             queue([] { e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB); });
         }},
        {"Tab pressed", [&](MinGameScript&) { return keysDone(); },
         [&](MinGameScript&) {
             focusAfterTab = keyanswers::TheKeyFocus().Focused() != nullptr;
             // An arrow is the board's again: the adventure's focus goes.
             queue([] { e2etest::PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT); });
         }},
        {"an arrow after Tab", [&](MinGameScript&) { return keysDone(); },
         [&](MinGameScript&) {
             focusAfterArrow = keyanswers::TheKeyFocus().Focused() != nullptr;
             ringAfterArrow = RingCells(Picture(), reader);
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (keyWait > 0) {
            --keyWait;
        } else if (!keys.empty()) {
            keys.front()();
            keys.erase(keys.begin());
            keyWait = kFramesPerKey;
        }
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where() << "\nboard:\n" << last.Text() << "pick held " << (host && host->pickHeld);
    ASSERT_TRUE(found);
    // One arrow shows the ring on one cell and moves nothing.
    EXPECT_EQ(ringAtFirstKey.size(), 1u);
    // The ring stood on the swap's first cell when Return picked it.
    ASSERT_EQ(ringAtPick.size(), 1u);
    EXPECT_EQ(ringAtPick.front(), std::make_pair(swap.c1, swap.r1));
    EXPECT_TRUE(pickHeldAfterReturn);
    // The swap paid and ended the pick.
    EXPECT_GT(scoreAfterSwap, scoreBeforeSwap);
    EXPECT_FALSE(pickHeldAfterSwap);
    // Escape dropped the second pick and left the board in play.
    EXPECT_TRUE(secondPickHeld);
    EXPECT_FALSE(pickHeldAfterEscape);
    EXPECT_EQ(stateAfterEscape, State::kBoardPlay);
    EXPECT_TRUE(ringAfterMouse.empty()) << "the mouse hides the ring";
    EXPECT_TRUE(focusAfterTab) << "Tab gives the adventure's buttons the focus";
    EXPECT_FALSE(focusAfterArrow) << "an arrow takes the focus back to the board";
    EXPECT_EQ(ringAfterArrow.size(), 1u) << "and shows the ring again";
}

}  // namespace boardkeys

#endif  // KX_HAS_SAMPLE_SET
