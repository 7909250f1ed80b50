// The road from a hidden-object scene's last find to the jewel board a
// player can use, on the game's clock, against the scripted stand-in board:
// the found pulse, the banner's 4000 ms, the coin offer and flights, the
// cover's fade, the board entered, its first report, the attempt and the
// start of play.  The board's library opens while the won scene stands, not
// in the board's entry frame.  The road may take no longer than the sum of its own waits
// and a frame for each step, so a wait added on the way fails here.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameScalers.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "host/FrameworkGameAbi.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/FakeBoard.h"
#include "tests/scene/HostingTestSupport.h"

namespace {

using adventuretest::FakeBoard;
using effectstest::EffectsTest;

// The waits of the road, each as the step that gives it asks for it.
constexpr int kFoundPulseMs = 500 + 250 + 250 + 125 + 200;  // the scaler, then its four steps
constexpr int kBannerMs = 4000;                             // the won scene's judgement
constexpr int kCoinOfferMs = 50;                            // no coin tip to show
constexpr int kCoinFlightMs = 1200;                         // the coins to the score
constexpr int kCoverFadeMs = 600;                           // the cover before the release
constexpr int kAttemptMs = 50;                              // the board's first report to the attempt
constexpr int kPlayMs = 50;                                 // the start of play to the play state
constexpr int kFrameMs = 10;
// Each step of the road may begin up to a frame after its wait ends: the
// pulse's five scalers, the seven states from the judgement to play, the
// board's two answers (each in the frame after it is asked), and the
// coins' flight with the cover's fade it starts.
constexpr int kRoadSteps = 16;

class SceneEndToBoardRoadTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        DefineImage("KX_text_complete", 1, 300, 80);
        DefineImage("item_cup", 1, 20, 20);
        DefineImage("blackImage", 1, 800, 600);
        DefineImage("btn_skip");
        DefineImage("options_sliderIndicator", 1, 10, 10);
        MakeCoinMeter();
        script->CreateFreezeClock();
        script->blackOverlay = std::make_unique<Actor>();
        script->blackOverlay->SetAnimByName(L"blackImage", -1, -1);
        script->blackOverlay->SetPriority(34000);
        script->blackOverlay->SetVisible(false);
        script->sceneNode->AddChild(script->blackOverlay.get());
        script->boardSkipButton = std::make_unique<MyButton>();
        script->boardSkipButton->SetAnimByName(L"btn_skip", -1, -1);
        script->boardSkipButton->SetVisible(false);
        script->sceneNode->AddChild(script->boardSkipButton.get());
        script->playerName = L"Ada";
        script->currentLevel = 1;
        script->timeLeft = 600000;
        script->locationId = 5001;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = 5001;
        // The list's last line crossed off by the click: the level is done
        // once the pulse ends.
        script->itemsLeft = 0;
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        cup = script->sceneItems.back().get();
        cup->SetAnimByName(L"item_cup", 0, 0);
        cup->image = L"item_cup";
        cup->toFind = true;
        cup->collected = true;
        script->sceneNode->AddChild(cup);
    }
    void TearDown() override {
        board.Detach();
        script->boardHost.reset();
        EffectsTest::TearDown();
    }

    // The last find's pulse started now; frames until play begins on the
    // board.  The game-clock time of the road, or -1 when play never began.
    int RunRoad(int limitMs) {
        Enter(State::kSearchScene);
        const int start = gFakeNow;
        cup->AddModifier(new MyScaler(500, 1, 1.25, 1.25, 1, 0, MakeFoundPulseSteps(), script.get()),
                         static_cast<TimeShift*>(nullptr));
        bool scripted = false;
        while (gFakeNow - start < limitMs) {
            Frame(kFrameMs);
            if (!scripted && script->GetBoardHost() && board.Attach()) {
                // The new game leaves its empty board, then starts play on
                // the board it is sent.
                board.Script(0, kHostEventBoardGone);
                board.Script(kHostUserPlayBoard, kHostEventPlayStarts);
                scripted = true;
            }
            if (script->GetState() == State::kBoardPlay) return gFakeNow - start;
        }
        return -1;
    }

    void ExpectRoad(int coins, int waits);

    InstalledMemoryDisplay installedDisplay;
    FakeBoard board;
    HOGItem* cup = nullptr;
};

// The road of a player with `coins` coins left in the scene must take its
// `waits` and no more than a frame a step besides.
void SceneEndToBoardRoadTest::ExpectRoad(int coins, int waits) {
    // A player who has seen the coin tip: no tip waits for a click.
    MakeGuiTips();
    script->toolTipsEnabled = false;
    script->coins = coins;
    script->totalScore = 0;
    const int took = RunRoad(20000);
    ASSERT_GE(took, 0) << "play never began on the board";
    EXPECT_LE(took, waits + kRoadSteps * kFrameMs);
    // Every wait was taken: the road is not shorter than its waits.
    EXPECT_GE(took, waits);
    EXPECT_EQ(script->totalScore, 25 * coins);
}

TEST_F(SceneEndToBoardRoadTest, WithoutCoinsTheRoadTakesOnlyItsOwnWaits) {
    ExpectRoad(0, kFoundPulseMs + kBannerMs + kCoinOfferMs + kCoverFadeMs + kAttemptMs + kPlayMs);
}

TEST_F(SceneEndToBoardRoadTest, WithCoinsTheFlightsAddOnlyTheirOwnTime) {
    ExpectRoad(2, kFoundPulseMs + kBannerMs + kCoinOfferMs + kCoinFlightMs + kCoverFadeMs + kAttemptMs + kPlayMs);
}

// Whether the board library is loaded in the process (a handle is not kept).
bool BoardLibraryLoaded() {
    void* handle = ::dlopen(FakeBoard::Path().c_str(), FrameworkGameItem::kLibraryOpenFlags | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST_F(SceneEndToBoardRoadTest, TheBoardLibraryOpensWhileTheWonSceneStands) {
    ASSERT_FALSE(BoardLibraryLoaded()) << "an earlier board host kept the library";
    Enter(State::kSearchScene);
    cup->AddModifier(new MyScaler(500, 1, 1.25, 1.25, 1, 0, MakeFoundPulseSteps(), script.get()),
                     static_cast<TimeShift*>(nullptr));
    Run(kFoundPulseMs + 100, kFrameMs);
    ASSERT_EQ(script->GetDelayedState(), State::kSceneJudgement);
    // Opened on its thread during the won scene's wait, before any host.
    EXPECT_TRUE(script->boardLibraryOpener.Started());
    script->boardLibraryOpener.Finish();
    EXPECT_TRUE(BoardLibraryLoaded());
    EXPECT_EQ(script->GetBoardHost(), nullptr);
    // The board's entry: the host holds the library, the early handle is gone.
    for (int t = 0; t < 6000 && script->GetState() != State::kEnterBoard; t += kFrameMs) Frame(kFrameMs);
    ASSERT_EQ(script->GetState(), State::kEnterBoard);
    EXPECT_FALSE(script->boardLibraryOpener.Started());
    ASSERT_NE(script->GetBoardHost(), nullptr);
    ASSERT_NE(script->GetBoardHost()->GetInstanceData(), nullptr);
    EXPECT_TRUE(script->GetBoardHost()->GetInstanceData()->started);
    // The host alone keeps it: once it goes, so does the library.
    script->boardHost.reset();
    EXPECT_FALSE(BoardLibraryLoaded());
}

TEST_F(SceneEndToBoardRoadTest, ASceneThatLeavesTheLevelUnfinishedOpensNoBoard) {
    script->itemsLeft = 1;
    Enter(State::kSearchScene);
    cup->AddModifier(new MyScaler(500, 1, 1.25, 1.25, 1, 0, MakeFoundPulseSteps(), script.get()),
                     static_cast<TimeShift*>(nullptr));
    Run(kFoundPulseMs + 100, kFrameMs);
    ASSERT_EQ(script->GetDelayedState(), State::kSceneJudgement);
    EXPECT_FALSE(script->boardLibraryOpener.Started());
}

}  // namespace
