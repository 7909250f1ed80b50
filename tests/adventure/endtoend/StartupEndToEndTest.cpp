// The real program's start-up on the sample game folder: from state 100 the
// main loading thread loads every screen's resources and builds the
// persistent screens while the loading screen is drawn; the step never
// falls, nothing is missing from the sample set, and the loading root hands
// back with state 197 already requested.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/Log.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

// Lines that mean the sample set lacks something the start-up names.
const wchar_t* const kStartupMissingMarks[] = {L"Error: Unable to load:", L"Could not read", L"was not found",
                                               L"unknown StateMachineXml element", L"Could not find item"};

// What the start-up run saw: every loading step, every missing-resource
// line, the state requested when the flag went down.  Owned by the test:
// the game object is deleted when the loop ends.
struct StartupWatch {
    std::mutex mutex;
    std::vector<int> steps;
    std::set<std::wstring> missing;
    std::atomic<int> requestedWhenCleared{-1};
    int loadingFrames = 0;

    // The log keeps lines of earlier runs in the process: only those after
    // this run's marker count (all of them, once the marker has scrolled out).
    static constexpr const wchar_t* kRunMarker = L"-- a start-up run starts --\n";

    void CollectMissingLines() {
        const std::vector<std::wstring> lines = ts::GetLogHistory();
        size_t from = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == kRunMarker) from = i + 1;
        for (size_t i = from; i < lines.size(); ++i)
            for (const wchar_t* mark : kStartupMissingMarks)
                if (lines[i].find(mark) != std::wstring::npos) missing.insert(lines[i]);
    }
};

class StartupRunGame : public MinGame {
public:
    // Real time a start-up may take before the run is given up.
    static constexpr auto kStartupLimit = std::chrono::seconds(60);

    explicit StartupRunGame(StartupWatch& watch) : watch_(watch) {}

    void SetLoadingStep(int step) override {
        {
            std::lock_guard<std::mutex> hold(watch_.mutex);
            watch_.steps.push_back(step);
            watch_.CollectMissingLines();
        }
        MinGame::SetLoadingStep(step);
    }
    void SetLoading(bool loading) override {
        if (!loading && GetScript()) watch_.requestedWhenCleared.store(GetScript()->GetDelayedState());
        MinGame::SetLoading(loading);
    }
    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        if (IsLoading()) ++watch_.loadingFrames;
        if (afterFrame) afterFrame();
        if (std::chrono::steady_clock::now() - started_ > kStartupLimit) ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }
    void Shutdown() override {
        {
            std::lock_guard<std::mutex> hold(watch_.mutex);
            watch_.CollectMissingLines();
        }
        MinGame::Shutdown();
    }

    std::function<void()> afterFrame;

private:
    StartupWatch& watch_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

class StartupEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(KX_GAME_DIR), 0);
        const std::filesystem::path saved = std::filesystem::path(home_.path()) / "data/Tovo/KXN2/Saved Games";
        std::filesystem::create_directories(saved);
        kxtest::WriteFileBytes((saved / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
        // An earlier run in the process may have left its last quit queued.
        e2etest::DropStaleQuit();
    }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder_.c_str()), 0); }

    AppTestHome home_;
    std::string previousFolder_;
};

struct StartupPlaced {
    const char* name;
    Item* item;
    ts::Point position;
    int priority;
    bool shown;
    int clickId;
};

TEST_F(StartupEndToEndTest, TheMainLoadingRunBuildsEveryScreenAndHandsBackWith197) {
    StartupWatch watch;
    ts::WriteLog(StartupWatch::kRunMarker);
    auto* game = new StartupRunGame(watch);
    bool started = false, handedOver = false, reached197 = false;
    int stateAtHandOver = -1;
    std::vector<StartupPlaced> placed;
    std::vector<std::string> wrong;
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script) return;
        if (!started && script->GetState() == State::kOpening) {
            // What state 100's entry does; a second call starts nothing.
            script->StartMainLoadingThread();
            EXPECT_FALSE(script->StartMainLoadingThread());
            started = true;
            return;
        }
        if (started && !handedOver && !game->IsLoading()) {
            handedOver = true;
            stateAtHandOver = script->GetDelayedState();
        }
        if (handedOver && !reached197 && script->GetState() == State::kResponsePage) {
            reached197 = true;
            MinGameScript& s = *script;
            Item* host = s.mainMenuScriptItem.FindItem(L"mainmenu_hostbutton");
            Item* dist = s.mainMenuScriptItem.FindItem(L"mainmenu_distbutton");
            ASSERT_NE(host, nullptr);
            ASSERT_NE(dist, nullptr);
            // The sample set's CFG/menu.cfg places the links.
            EXPECT_EQ(host->GetPosition(), ts::Point(650, 20));
            EXPECT_EQ(dist->GetPosition(), ts::Point(20, 20));
            EXPECT_FALSE(dist->IsEnabled());
            EXPECT_EQ(s.hostUrlButton.GetUrl().rfind(L"https://", 0), 0u);
            const int yesWidth = s.exitYesButton->GetWidth();
            const int slotWidth = s.inventorySlot1->GetWidth(), slotHeight = s.inventorySlot1->GetHeight();
            placed = {
                {"sunstoneReveal", s.sunstoneReveal.get(), {170, 500}, 400, false, -1},
                {"boardSkipButton", s.boardSkipButton.get(), s.skipButtonPos, 1000, false, ClickId::kBoardSkip},
                {"exitYesButton", s.exitYesButton.get(), {400 - yesWidth / 2, 370}, 2200, false,
                 ClickId::kLeaveBoardYes},
                {"playerDialogItem1", s.playerDialogItem1.get(), {493, 10}, 5500, true, -1},
                {"inventorySlot1", s.inventorySlot1.get(), {75 - slotWidth / 2, 285 - slotHeight / 2}, 8005, false,
                 ClickId::kInventorySlot1},
                {"tabAdventureButton", s.tabAdventureButton.get(), {97, 183}, 7110, false, ClickId::kInventoryTab2},
                {"mainMenuLeavesRight", s.mainMenuLeavesRight.get(), {571, 278}, 34201, false, -1},
                {"promoPopupButton", s.promoPopupButton.get(),
                 {480 - s.promoPopupButton->GetWidth() / 2, 410}, 30200, false, ClickId::kPromotionOk},
                {"exitNoButton2", s.exitNoButton2.get(), {470, 290}, 40005, false, ClickId::kDeleteNo},
                {"inventoryText2", s.inventoryText2.get(), {65, 400}, 8000, false, -1},
                {"pauseResumeButton", s.pauseResumeButton.get(), {334, 419}, 35000, false, ClickId::kPauseResume},
                {"pauseMenu", s.pauseMenu.get(), {286, 136}, 34500, false, -1},
                {"playerListArrowDown", s.playerListArrowDown.get(), {545, 330}, 39000, false,
                 ClickId::kPlayerListDown},
                {"playerListHighlight", s.playerListHighlight.get(), {251, 224}, 39400, false, -1},
            };
            for (const StartupPlaced& p : placed) {
                if (!p.item) {
                    wrong.push_back(std::string(p.name) + " missing");
                    continue;
                }
                if (p.item->GetPosition() != p.position) wrong.push_back(std::string(p.name) + " position");
                if (p.item->GetPriority() != p.priority) wrong.push_back(std::string(p.name) + " priority");
                if (p.item->Item::IsVisible() != p.shown) wrong.push_back(std::string(p.name) + " visibility");
                if (p.item->GetClickID() != p.clickId) wrong.push_back(std::string(p.name) + " click id");
                if (!p.item->IsDescendantOf(s.sceneNode.get())) wrong.push_back(std::string(p.name) + " not shown");
            }
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(started);
    ASSERT_TRUE(handedOver);
    EXPECT_TRUE(reached197);
    EXPECT_EQ(stateAtHandOver, State::kResponsePage);
    EXPECT_EQ(watch.requestedWhenCleared.load(), State::kResponsePage);
    EXPECT_GT(watch.loadingFrames, 0);  // the loading screen was drawn meanwhile
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // 0 for the first nine groups (after the 0 that the game's start sets),
    // then 1 to 29, then 30 to 100.
    const std::vector<int>& steps = watch.steps;
    ASSERT_GE(steps.size(), 39u);
    const size_t first = steps.size() > 0 && steps[0] == 0 && steps.size() > 10 && steps[9] == 0 ? 1 : 0;
    EXPECT_EQ(std::vector<int>(steps.begin() + first, steps.begin() + first + 9), std::vector<int>(9, 0));
    for (int i = 1; i <= 29; ++i) EXPECT_EQ(steps[first + size_t(8 + i)], i);
    EXPECT_EQ(steps[first + 38], 30);
    EXPECT_EQ(steps.back(), 100);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]) << i;
    EXPECT_TRUE(watch.missing.empty()) << ::testing::PrintToString(watch.missing);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
