// The jewel board played inside the adventure on the real loop and the
// sample game folder, by the shipped plug-in built beside the test: a new
// player's won scene leads to level 1's board, which the test plays by
// input only (pointer moves, presses and releases at the cells it reads
// from the presented picture) until the board is won; the host hears the
// board's events in order and the sunstone reveal follows.  A second board
// on the same game reuses the hosting item and is left by the skip button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "host/FrameworkGameAbi.h"
#include "shell/ApplicationWin32.h"
#include "shell/Point.h"
#include "shell/Rect.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using boarde2e::BoardPlayer;
using boarde2e::BoardReader;
using boarde2e::Grid;
using boarde2e::Swap;
using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

std::string PluginBesideTest() { return std::string(KX_TEST_BINARY_DIR) + "/libKestrelCross3.so"; }

std::string WholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file of a folder with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Listing(const fs::path& folder) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out[fs::relative(entry.path(), folder).string()] = {entry.file_size(), entry.last_write_time()};
    return out;
}

// The first file of that name under the folder, or an empty path.
fs::path FindFile(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && it->path().filename() == name) return it->path();
    return {};
}

// One host event the board raised, with the ints its values point to.
struct HeardEvent {
    int event;
    bool hasA, hasB;
    int a, b;
};

// The board's host events, heard through a callback of the test's own that
// the loaded library is given once the hosting item has started it; each is
// handed on to the item.
class HostEventTap {
public:
    static std::vector<HeardEvent>& Heard() {
        static std::vector<HeardEvent> heard;
        return heard;
    }
    // Only the events that carry numbers point to ints; the others pass
    // placeholder values.
    static void Callback(void* context, int event, intptr_t a, intptr_t b) {
        const bool carriesA = event == kHostEventCoins || event == kHostEventCounterChanged ||
                              event == kHostEventCoinPosition;
        const bool carriesB = event == kHostEventCoinPosition;
        HeardEvent e{event, carriesA && a, carriesB && b, carriesA && a ? *reinterpret_cast<const int*>(a) : 0,
                     carriesB && b ? *reinterpret_cast<const int*>(b) : 0};
        Heard().push_back(e);
        static_cast<FrameworkGameItem*>(context)->OnHostEvent(event, a, b);
    }
    // True once the callback is set for the item's started game.
    bool Attach(KX3WrapperItem* item) {
        if (attached_) return true;
        const FrameworkGameInstanceData* data = item ? item->GetInstanceData() : nullptr;
        if (!data || !data->started) return false;
        void* handle = ::dlopen(PluginBesideTest().c_str(), FrameworkGameItem::kLibraryOpenFlags | RTLD_NOLOAD);
        if (!handle) return false;
        auto set = reinterpret_cast<FrameworkGameSetSendHostEventCallbackFn>(
            ::dlsym(handle, "FrameworkGame_SetSendHostEventCallback"));
        attached_ = set && set(static_cast<FrameworkGameItem*>(item), &Callback);
        ::dlclose(handle);
        return attached_;
    }

private:
    bool attached_ = false;
};

std::string HomeListing(const fs::path& home) {
    std::string out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(home, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out += fs::relative(it->path(), home).string() + "\n";
    return out;
}

// The codes as one line, all of them.
std::string CodesText(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += std::to_string(c) + " ";
    return out;
}

std::vector<int> Codes(const std::vector<HeardEvent>& events, size_t from = 0) {
    std::vector<int> codes;
    for (size_t i = from; i < events.size(); ++i) codes.push_back(events[i].event);
    return codes;
}

class BoardRunGame : public e2etest::GuardedGame {
public:
    BoardRunGame() : GuardedGame(60000) {}
};

// A picture of the screen as it is now, for a person to look at.
void WriteScreen(const fs::path& file) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    if (picture.size() != 800u * 600u) return;
    for (uint32_t& p : picture) p |= 0xff000000u;
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
        return;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

class HostedBoardEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        HostEventTap::Heard().clear();
        // The pictures for a person to look at: in the shots folder when one
        // is given, else beside the test.
        const char* shots = std::getenv("KX_PLAYTHROUGH_SHOTS");
        shots_ = shots && *shots ? fs::path(shots) / "board" : fs::path(KX_TEST_BINARY_DIR) / "board-shots";
        fs::create_directories(shots_);
    }
    fs::path shots_;
};

TEST_F(HostedBoardEndToEndTest, TheShippedPluginIsTheOneOfTheGameFolder) {
    const std::string beside = WholeFile(PluginBesideTest());
    ASSERT_FALSE(beside.empty()) << "no plug-in beside the test: " << PluginBesideTest();
    EXPECT_TRUE(beside == WholeFile(fs::path(KX_GAME_DIR) / "libKestrelCross3.so"))
        << "the library beside the test is the game folder's";
    void* handle = ::dlopen(PluginBesideTest().c_str(), FrameworkGameItem::kLibraryOpenFlags);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(handle, "FrameworkGame_Startup"), nullptr);
    for (const char* scripted : {"FakeGame_AddScript", "FakeGame_ScriptLeft", "FakeGame_GetEvents"})
        EXPECT_EQ(::dlsym(handle, scripted), nullptr) << scripted << ": the stand-in board, not the game";
    ::dlclose(handle);
    EXPECT_EQ(beside.find("FakeGame_"), std::string::npos) << "no scripted board's exports";
}

// A new player's first board, played by input only to its win, the host
// hearing its events in order and the reveal following; then the same game
// asks for a board again and the player leaves it by the skip button.
TEST_F(HostedBoardEndToEndTest, LevelOnesBoardIsPlayedByInputAndWonThenASecondBoardIsSkipped) {
    BoardReader reader;
    std::string error;
    ASSERT_TRUE(reader.Load(KX_GAME_DIR, 1, 1, error)) << error;
    const auto folderBefore = Listing(KX_GAME_DIR);

    auto* game = new BoardRunGame();
    HostEventTap tap;
    BoardPlayer player(reader);
    int scoreBeforeBoard = -1, scoreAtReveal = -1;
    bool boardUnavailable = true, playing = false, shotInPlay = false, shotAfterMoves = false;
    int shotUnread = -1;
    KX3WrapperItem* firstHost = nullptr;
    KX3WrapperItem* secondHost = nullptr;
    size_t secondFrom = 0;
    bool abortSent = false, secondUnavailable = true;
    // The free gold of the first board: a cell the dealt board has.
    int goldColumn = -1, goldRow = -1;
    for (int c = 2; c < boarde2e::kColumns && goldColumn < 0; ++c)
        for (int r = 2; r < boarde2e::kRows && goldColumn < 0; ++r)
            if (reader.Exists(c, r)) goldColumn = c, goldRow = r;
    ASSERT_GE(goldColumn, 0);
    ts::Point wandAt;
    int framesWithWand = 0, hintsBeforeGold = -1, hintsArmed = -1, hintsAfterGold = -1;
    bool goldApplied = false, goldDone = false;
    std::vector<ts::Point> sparkleOffsets;
    int lostDeals = 0;
    auto heard = [](int event, size_t from = 0) {
        const auto& all = HostEventTap::Heard();
        return std::count_if(all.begin() + std::min(from, all.size()), all.end(),
                             [&](const HeardEvent& e) { return e.event == event; });
    };

    // Level 1's journal is left for the map and the map for the gardens, as
    // a person goes (the pages and the map would stand over the board); the
    // scene is taken as won once it plays.
    e2etest::StepRunner run(e2etest::Then(e2etest::Then(e2etest::NewPlayerAnnPlays(), e2etest::GardensTakenAsWon()), {
        // Before the first move, the hint button arms the free gold (it
        // costs a hint) and a press on a cell takes it.
        {"the first board in play",
         [&](MinGameScript& s) {
             return heard(kHostEventPlayStarts) > 0 && InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kHint);
         },
         [&](MinGameScript& s) {
             // The hint button on a board arms the free gold, which costs
             // a hint.
             s.hints = std::max(s.hints, 1);
             hintsBeforeGold = s.hints;
             s.RefreshHintButton(true);
             ClickButton(s, ClickId::kHint);
         }},
        {"the free gold armed", [](MinGameScript& s) { return s.boardHintBusy; },
         [&](MinGameScript& s) {
             hintsArmed = s.hints;
             wandAt = ts::Point(reader.CentreX(goldColumn), reader.CentreY(goldRow));
             e2etest::PushMouse(SDL_MOUSEMOTION, wandAt.x, wandAt.y);
             framesWithWand = 0;
         }},
        // The wand stands still over a cell a while: its sparkles gather
        // round it, on the screen, not in a corner.
        {"the wand's sparkles", [&](MinGameScript&) { return ++framesWithWand > 40; },
         [&](MinGameScript& s) {
             WriteScreen(shots_ / "05-free-gold-wand.png");
             // The newest sparkles (those from before the move still
             // stand where the pointer was, at the hint button).
             const size_t n = s.senseSparkles.size();
             for (size_t i = n > 3 ? n - 3 : 0; i < n; ++i) {
                 const ts::Rect r = s.senseSparkles[i]->GetScreenRect();
                 sparkleOffsets.push_back(ts::Point(r.x + r.width / 2 - wandAt.x, r.y + r.height / 2 - wandAt.y));
             }
             e2etest::ClickAt(wandAt);
         }},
        {"the free gold applied",
         [&](MinGameScript&) {
             return heard(kHostEventFreeGoldApplied) > 0 || heard(kHostEventFreeGoldNotApplied) > 0;
         },
         [&](MinGameScript& s) {
             WriteScreen(shots_ / "06-free-gold-applied.png");
             goldApplied = heard(kHostEventFreeGoldApplied) > 0;
             goldDone = true;
             hintsAfterGold = s.hints;
         }},
        // The board is played until the board's outcome and the host's
        // reveal; the player acts in the frame hook meanwhile.
        {"the first board's reveal", [](MinGameScript& s) { return s.GetState() == State::kRevealStart; },
         [&](MinGameScript& s) {
             boardUnavailable = s.boardUnavailable;
             scoreAtReveal = s.boardScore;
             WriteScreen(shots_ / "03-reveal.png");
         }},
        // The same game asks for a board again: the item is reused; once
        // play starts, the skip button and its yes leave the board.
        {"the tally", [](MinGameScript& s) { return InState(s, State::kScoreTally); },
         [&](MinGameScript& s) {
             secondFrom = HostEventTap::Heard().size();
             s.SetState(State::kEnterBoard, 0);
         }},
        {"the second board in play",
         [&](MinGameScript& s) {
             return heard(kHostEventPlayStarts, secondFrom) > 0 && FindButton(&s, ClickId::kBoardSkip);
         },
         [&](MinGameScript& s) {
             secondHost = s.GetBoardHost();
             WriteScreen(shots_ / "04-second-board.png");
             boarde2e::ClickSkipButton(s);
         }},
        {"the leave question", [](MinGameScript& s) { return boarde2e::LeaveQuestionShown(s); },
         [&](MinGameScript& s) { ClickButton(s, ClickId::kLeaveBoardYes); }},
        {"the second reveal", [](MinGameScript& s) { return s.GetState() == State::kRevealStart; },
         [&](MinGameScript& s) {
             abortSent = s.GetBoardHost() && s.GetBoardHost()->closing;
             secondUnavailable = s.boardUnavailable;
         }},
        {"the second board gone",
         [&](MinGameScript&) { return heard(kHostEventBoardGone, secondFrom) > 0; },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        MinGameScript& s = *script;
        if (KX3WrapperItem* host = s.GetBoardHost()) {
            tap.Attach(host);
            if (!firstHost) {
                firstHost = host;
                scoreBeforeBoard = s.boardScore;
            }
        }
        // The first board is played between its start of play and its end.
        const bool started = heard(kHostEventPlayStarts) > 0;
        const bool ended = heard(kHostEventFirstOutcome) > 0 || heard(kHostEventBoardComplete) > 0;
        const int lost = int(heard(kHostEventSecondOutcome));
        if (lost != lostDeals) {
            lostDeals = lost;
            player.Reset();
        }
        playing = started && !ended && goldDone && secondFrom == 0 && s.GetState() == State::kBoardPlay;
        if (playing) {
            if (!shotInPlay && player.Reads() > 0) {
                WriteScreen(shots_ / "01-first-board.png");
                shotInPlay = true;
            }
            if (player.Drags() == 3 && !shotAfterMoves) {
                WriteScreen(shots_ / "02-after-moves.png");
                shotAfterMoves = true;
            }
            // A board the test cannot read, for a person to look at.
            if (player.UnreadStills() >= 3 && shotUnread < 0) {
                WriteScreen(shots_ / "00-unread-board.png");
                shotUnread = player.Drags();
            }
            player.Frame();
        }
        run.Frame(s);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    // The hint on a board: one hint spent when the free gold is armed and
    // not given back once a cell took it; the wand's sparkles round the
    // pointer.
    EXPECT_EQ(hintsArmed, hintsBeforeGold - 1);
    EXPECT_TRUE(goldApplied);
    EXPECT_EQ(hintsAfterGold, hintsArmed);
    EXPECT_FALSE(sparkleOffsets.empty());
    for (const ts::Point& d : sparkleOffsets) {
        EXPECT_LE(std::abs(d.x), 48) << d.x << "," << d.y;
        EXPECT_LE(std::abs(d.y), 48) << d.x << "," << d.y;
    }

    const std::vector<HeardEvent> events = HostEventTap::Heard();
    EXPECT_TRUE(run.Done()) << run.Where() << "\nheard " << CodesText(Codes(events)) << "\ndrags "
                            << player.Drags() << ", reads " << player.Reads() << ", unread stills "
                            << player.UnreadStills() << ", retries " << player.Retries() << "\nlast grid:\n"
                            << player.LastSeen().Text();
    ASSERT_FALSE(events.empty());

    // The first board, won: the empty board first, play, coins, the board
    // complete, the won outcome and the board gone (a pick held and dropped
    // along the way); never a leave.
    const std::vector<int> first = Codes(std::vector<HeardEvent>(events.begin(), events.begin() + secondFrom));
    EXPECT_EQ(first.front(), kHostEventBoardGone);
    auto at = [&](int event) { return std::find(first.begin(), first.end(), event) - first.begin(); };
    const auto lastStart = std::find(first.rbegin(), first.rend(), kHostEventPlayStarts);
    ASSERT_NE(lastStart, first.rend()) << ::testing::PrintToString(first);
    const std::vector<int> wonDeal(lastStart.base() - 1, first.end());
    std::vector<int> withoutCoins;
    for (int e : wonDeal)
        if (e != kHostEventCoins && e != kHostEventCounterChanged && e != kHostEventCoinPosition &&
            e != kHostEventFreeGoldApplied && e != kHostEventPickHeld && e != kHostEventPickDropped)
            withoutCoins.push_back(e);
    // The hint's free gold, taken once by a cell and never given back.
    EXPECT_EQ(std::count(first.begin(), first.end(), kHostEventFreeGoldApplied), 1) << ::testing::PrintToString(first);
    EXPECT_EQ(std::count(first.begin(), first.end(), kHostEventFreeGoldNotApplied), 0)
        << ::testing::PrintToString(first);
    EXPECT_EQ(withoutCoins, (std::vector<int>{kHostEventPlayStarts, kHostEventBoardComplete, kHostEventFirstOutcome,
                                              kHostEventBoardGone}))
        << ::testing::PrintToString(first);
    EXPECT_EQ(std::count(first.begin(), first.end(), kHostEventLeaveCarriedOut), 0);
    EXPECT_LT(at(kHostEventPlayStarts), at(kHostEventBoardComplete));
    int coins = 0;
    for (size_t i = 0; i < secondFrom; ++i)
        if (events[i].event == kHostEventCoins && events[i].hasA) coins += events[i].a;
    EXPECT_GT(coins, 0) << "the won board paid coins";
    EXPECT_EQ(coins, scoreAtReveal - scoreBeforeBoard) << "the coins heard are the board's score";
    EXPECT_FALSE(boardUnavailable);
    EXPECT_GT(player.Drags(), 0);
    EXPECT_EQ(player.FirstStillComplete(), 1) << "the dealt board, read from the picture, has a kind in every cell";

    // The player's files lie under the test's home; the game folder is as
    // the build left it.
    // The hosted engine keeps its settings scrambled: the profile is the
    // scrambled twin of "Ann.cfg" (its name + "e") when no plain one is kept.
    fs::path profile = FindFile(home_.path(), "Ann.cfg");
    if (profile.empty()) profile = FindFile(home_.path(), "Ann.cfge");
    EXPECT_FALSE(profile.empty()) << "the board's player file; the home holds:\n" << HomeListing(home_.path());
    const fs::path record = FindFile(home_.path(), "Ann (Quest Mode).KX3SaveGame");
    ASSERT_FALSE(record.empty()) << "the board's saved-game record";
    // The saved-game header, then the game's own 24-byte record.
    const std::string saved = WholeFile(record);
    constexpr size_t kHeaderBytes = 8232, kRecordBytes = 24;
    ASSERT_EQ(saved.size(), kHeaderBytes + kRecordBytes);
    EXPECT_EQ(saved.substr(0, 4), "RGMH");
    uint64_t recordSize = 0;
    for (int i = 7; i >= 0; --i) recordSize = recordSize << 8 | uint8_t(saved[12 + size_t(i)]);
    EXPECT_EQ(recordSize, kRecordBytes) << "the header's size of the game's data";
    EXPECT_EQ(Listing(KX_GAME_DIR), folderBefore) << "the game folder is unchanged";

    // The second board: the same item, play started, left by the player.
    EXPECT_EQ(secondHost, firstHost) << "the hosting item is reused";
    const std::vector<int> second = Codes(events, secondFrom);
    EXPECT_NE(std::find(second.begin(), second.end(), kHostEventPlayStarts), second.end());
    EXPECT_TRUE(abortSent) << "the skip's yes sent the abort";
    EXPECT_FALSE(secondUnavailable);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), kHostEventBoardGone) << ::testing::PrintToString(second);
    for (int none : {kHostEventLeaveCarriedOut, kHostEventFirstOutcome, kHostEventSecondOutcome})
        EXPECT_EQ(std::count(second.begin(), second.end(), none), 0) << none << " " << ::testing::PrintToString(second);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
