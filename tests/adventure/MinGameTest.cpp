// The game object: which root gets the frame, the activation changes, the
// quit request, the keyboard messages kept for the web view and the
// full-screen choice read before the display opens.
#include <gtest/gtest.h>

#include <filesystem>

#include <tinyxml.h>

#include "adventure/app/MinGame.h"
#include "adventure/app/WebCore.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "platform/win32/Win32Time.h"
#include "shell/ApplicationWin32.h"
#include "shell/DisplayNotice.h"
#include "shell/Exception.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// Counts the frames and events that reach it.
class RouteProbe : public Item {
public:
    RouteProbe() : Item(L"probe") {}
    void Update() override {
        ++updates;
        Item::Update();
    }
    bool HandleEvent(InputEvent& event) override {
        ++events;
        return false;
    }
    void Draw(const DrawContext& context) override { ++draws; }
    int updates = 0;
    int events = 0;
    int draws = 0;
};

class MinGameTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        DefineImage("pointer");
        DefineImage("tovo_logo_fs", 1, 800, 600);
        DefineImage("loaderBarEmpty", 1, 300, 20);
        DefineImage("loaderBarFull", 1, 300, 20);
        DefineImage("coinAnim", 8, 30, 30);
        DefineImage("loading_back", 1, 401, 60);
        DefineImage("loading_frameOverlay", 1, 320, 40);
        // The two resource lists the start reads: a game without them ends.
        WriteScript("xml/Resources.xml", "<resources><appResources/></resources>");
        WriteScript("xml/scripts/openingScript.xml", "<script><openingResources/></script>");
        game = std::make_unique<MinGame>();
    }
    void TearDown() override {
        game.reset();
        AdventureTest::TearDown();
    }
    void StartGame() {
        game->Start();
        root->AddChild(&mainProbe);
        game->GetLoadingRoot()->AddChild(&loadingProbe);
    }
    // The fixture holds none of the screens' files: a frame on the main road
    // starts the main loading run, which notes them all.  Once its game is
    // gone (and its run ended with it) they are no later run's subject.
    void ForgetEarlierRunsNotes() {
        ResourceManager::DataDamage earlier;
        while (manager->TakeDamagedData(earlier)) {
        }
    }
    static InputEvent Event(int type, int w1 = 0, int w2 = 0) {
        InputEvent e;
        e.type = type;
        e.w1 = w1;
        e.w2 = w2;
        return e;
    }

    std::unique_ptr<MinGame> game;
    RouteProbe mainProbe;
    RouteProbe loadingProbe;
};

TEST_F(MinGameTest, StartBuildsTheLoadingScreenAndRequestsTheOpening) {
    StartGame();
    MinGameScript* script = game->GetScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetParent(), root);
    EXPECT_EQ(game->GetStartedMarker(), MinGame::kStartedMarker);
    EXPECT_FALSE(game->IsLoading());
    EXPECT_EQ(game->GetLoadingStep(), 0);
    EXPECT_FALSE(game->GetLoadingRoot()->IsPaused());
    EXPECT_FALSE(root->IsPaused());

    struct Placed {
        Item* item;
        int priority;
        ts::Point position;
        int alpha;
    } placed[] = {
        {script->loadingLogo.get(), 400, {0, 0}, 255},
        {game->GetLoadingBar(), 350, {250, 490}, 0},
        {game->GetLoadingCoin(), 340, {385, 490}, 0},
        // 401 wide: the half is cut toward zero.
        {game->GetLoadingBack(), 330, {200, 425}, 0},
        {game->GetLoadingFrame(), 360, {240, 483}, 0},
    };
    for (const Placed& p : placed) {
        ASSERT_NE(p.item, nullptr);
        EXPECT_EQ(p.item->GetParent(), game->GetLoadingRoot());
        EXPECT_EQ(p.item->GetPriority(), p.priority);
        EXPECT_EQ(p.item->GetPosition(), p.position) << p.priority;
        EXPECT_EQ(static_cast<Actor*>(p.item)->GetAlpha(), p.alpha) << p.priority;
    }
    EXPECT_EQ(game->GetLoadingBar()->GetType(), 2);
    ASSERT_NE(game->GetLoadingCursor(), nullptr);
    EXPECT_EQ(game->GetLoadingCursor()->GetPriority(), 500);
    // The coin turns forever, 100.5 ms a frame.
    Modifier* coinCycler = game->GetLoadingCoin()->FindModifier(kTypeCycler);
    ASSERT_NE(coinCycler, nullptr);
    EXPECT_EQ(coinCycler->GetDuration(), 804);
    EXPECT_EQ(static_cast<Cycler*>(coinCycler)->GetLoops(), 999999);

    EXPECT_EQ(script->GetNextState(), State::kOpening);
    game->Update();
    EXPECT_EQ(script->GetState(), State::kOpening);
}

TEST_F(MinGameTest, TheLoadingFlagAndTheMarkerRouteTheFrame) {
    struct Case {
        bool started;
        bool loading;
        bool toLoadingRoot;
    } cases[] = {
        {false, true, false},  // before Start the marker is not set
        {true, false, false},
        {true, true, true},
    };
    for (const Case& c : cases) {
        game = std::make_unique<MinGame>();
        ForgetEarlierRunsNotes();
        mainProbe.updates = loadingProbe.updates = 0;
        if (c.started) {
            StartGame();
        } else {
            root->AddChild(&mainProbe);
        }
        game->SetLoading(c.loading);
        game->Update();
        EXPECT_EQ(mainProbe.updates, c.toLoadingRoot ? 0 : 1) << c.started << c.loading;
        EXPECT_EQ(loadingProbe.updates, c.toLoadingRoot ? 1 : 0) << c.started << c.loading;
        root->RemoveChild(&mainProbe);
    }
}

// A data file that a screen cannot be built from ends the game at the next
// frame, on the loading road as on the main one: an error of the game's
// own (a failure status), whose box the game has shown itself.
TEST_F(MinGameTest, ADamagedDataFileEndsTheGameAtTheNextFrame) {
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "playing");
        game = std::make_unique<MinGame>();
        ForgetEarlierRunsNotes();
        StartGame();
        game->SetLoading(loading);
        manager->NoteDamagedData(loading ? L"xml/scripts/levels.xml" : L"xml/scripts/mapScript.xml",
                                 L"it is empty");
        bool ended = false;
        try {
            game->Update();
        } catch (const ts::Exception& e) {
            ended = true;
            EXPECT_EQ(e.kind, ts::kExceptionError);
            EXPECT_FALSE(e.WantsMessageBox());
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(mainProbe.updates + loadingProbe.updates, 0);
        // Told once: the next frame runs.
        game->Update();
        EXPECT_EQ(mainProbe.updates + loadingProbe.updates, 1);
        root->RemoveChild(&mainProbe);
        game->GetLoadingRoot()->RemoveChild(&loadingProbe);
        mainProbe.updates = loadingProbe.updates = 0;
    }
}

TEST_F(MinGameTest, EventsAndDrawingFollowTheLoadingFlag) {
    StartGame();
    for (bool loading : {false, true}) {
        mainProbe.events = loadingProbe.events = mainProbe.draws = loadingProbe.draws = 0;
        game->SetLoading(loading);
        InputEvent wheel = Event(kEventWheel, 1);
        game->OnEvent(&wheel);
        game->Render(&display);
        EXPECT_EQ(mainProbe.events, loading ? 0 : 1);
        EXPECT_EQ(loadingProbe.events, loading ? 1 : 0);
        EXPECT_EQ(mainProbe.draws, loading ? 0 : 1);
        EXPECT_EQ(loadingProbe.draws, loading ? 1 : 0);
    }
}

TEST_F(MinGameTest, TheBarTakesTheLoadingStepOnlyWhenDrawnWhileLoading) {
    StartGame();
    game->SetLoadingBar(std::make_unique<ProgressBar>());
    ProgressBar* bar = game->GetLoadingBar();
    bar->SetPercentage(5.0f);
    game->SetLoadingStep(42);
    game->SetLoading(false);
    game->Render(&display);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 5.0f);  // not loading: the bar is left alone
    game->SetLoading(true);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 5.0f);  // nothing moves it before the frame
    game->Render(&display);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 42.0f);
}

TEST_F(MinGameTest, OnlyAnActivationFocusChangesTheGamesActivation) {
    StartGame();
    MinGameScript* script = game->GetScript();
    struct Case {
        int gained;
        int kinds;
        bool loading;
        bool paused;
    } cases[] = {
        {0, 2, false, false},  // keyboard focus only
        {0, 6, true, false},   // while loading the event goes to the loading root only
        {0, 6, false, true},
        {1, 2, false, true},
        {1, 6, false, false},
    };
    for (const Case& c : cases) {
        game->SetLoading(c.loading);
        InputEvent focus = Event(kEventActivation, c.gained, c.kinds);
        game->OnEvent(&focus);
        EXPECT_EQ(script->pausedByDeactivation, c.paused) << c.gained << " " << c.kinds;
        EXPECT_EQ(script->boardMuted, c.paused) << c.gained << " " << c.kinds;
    }
}

TEST_F(MinGameTest, AQuitRequestQuitsAlsoWhileLoading) {
    StartGame();
    for (bool loading : {false, true}) {
        mainProbe.events = loadingProbe.events = 0;
        game->SetLoading(loading);
        InputEvent quit = Event(kEventQuitRequest);
        try {
            game->OnEvent(&quit);
            ADD_FAILURE() << "no quit";
        } catch (const ts::Exception& e) {
            EXPECT_EQ(e.kind, ts::kExceptionQuit);
        }
        EXPECT_EQ(mainProbe.events, loading ? 0 : 1);
        EXPECT_EQ(loadingProbe.events, loading ? 1 : 0);
    }
}

// The window closed (or an end signal) in play with a full disk: the game
// tells it in its own window, not in a box that could wait unseen under
// it, goes on drawing, and ends a few seconds later; a second close
// meanwhile ends it at once.
TEST_F(MinGameTest, AFailedSaveOnClosingIsToldInTheWindowAndTheGameEndsSoon) {
    // "Saved Games" cannot hold a file: every save fails.
    std::filesystem::remove_all(dataFolder() / "user/Saved Games");
    std::filesystem::create_directories(dataFolder() / "user");
    Write("user/Saved Games", "not a folder");
    const ts::DisplayNotice& notice = ts::ApplicationWin32::GetInstance()->GetDisplayDX().GetNotice();
    auto quits = [&](auto&& action) {
        try {
            action();
        } catch (const ts::Exception& e) {
            EXPECT_EQ(e.kind, ts::kExceptionQuit);
            return true;
        }
        return false;
    };
    win32::UseSteppedClock();
    for (bool secondClose : {false, true}) {
        SCOPED_TRACE(secondClose);
        game = std::make_unique<MinGame>();
        game->Start();
        MinGameScript* s = game->GetScript();
        ASSERT_NE(s, nullptr);
        s->playerName = L"Ann";
        s->saveFailedText = L"Your game could not be saved.";
        s->MakeStateCurrent(State::kSearchScene);
        InputEvent quit = Event(kEventQuitRequest);
        EXPECT_FALSE(quits([&] { game->OnEvent(&quit); })) << "ended before the player was told";
        EXPECT_TRUE(notice.IsShown(GetTickCount()));
        ASSERT_FALSE(notice.Lines().empty());
        EXPECT_EQ(notice.Lines()[0], L"Your game could not be saved.");
        EXPECT_TRUE(s->pendingNotice.empty()) << "told twice: in the band and in a note waiting for its OK";
        win32::StepClockUs(1000000);
        EXPECT_FALSE(quits([&] { game->Update(); }));
        if (secondClose) {
            EXPECT_TRUE(quits([&] { game->OnEvent(&quit); }));
        } else {
            win32::StepClockUs(4000000);
            EXPECT_TRUE(quits([&] { game->Update(); })) << "still running seconds after the close";
        }
    }
    win32::UseRealClock();
}

TEST_F(MinGameTest, OnlyKeyboardMessagesAreQueuedForTheWebView) {
    PumpWebCore();
    for (unsigned message : {255u, 256u, 258u, 264u, 265u, 512u}) game->OnWindowMessage(nullptr, message, 65, 7);
    const std::vector<KeyMessage>& queued = GetKeyMessages();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].message, 256u);
    EXPECT_EQ(queued[1].message, 258u);
    EXPECT_EQ(queued[2].message, 264u);
    EXPECT_EQ(queued[0].wParam, 65u);
    EXPECT_EQ(queued[0].lParam, 7);
    PumpWebCore();
    EXPECT_TRUE(GetKeyMessages().empty());
}

TEST_F(MinGameTest, FullScreenComesFromTheLatestUsersFile) {
    struct Case {
        const char* file;  // null: no file
        bool fullScreen;
    } cases[] = {
        {nullptr, true},
        {"<KXN2><FullScreen data=\"false\" /></KXN2>", false},
        {"<KXN2><FullScreen data=\"true\" /></KXN2>", true},
        {"<KXN2><FullScreen data=\"True\" /></KXN2>", false},
        {"<KXN2><_playerName data=\"Ann\" /></KXN2>", true},
        // The first element that has a "data" attribute decides.
        {"<KXN2><FullScreen /><FullScreen data=\"false\" /><FullScreen data=\"true\" /></KXN2>", false},
        {"<KXN2><FullScreen data=\"false\" ", true},
        {"", true},
        {"<!-- only a comment -->", true},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        std::filesystem::remove(dataFolder() / "user/Saved Games/LatestUser.xml", ec);
        if (c.file) Write("user/Saved Games/LatestUser.xml", c.file);
        EXPECT_EQ(game->ReadFullScreenSetting(), c.fullScreen) << (c.file ? c.file : "(no file)");
    }
}

TEST_F(MinGameTest, ReadDataAttributeTakesTheDefaultWithoutData) {
    TiXmlDocument doc;
    doc.Parse("<KXN2><a /><b data=\"true\" /></KXN2>");
    EXPECT_TRUE(game->ReadDataAttribute(doc.RootElement(), "a", true));
    EXPECT_FALSE(game->ReadDataAttribute(doc.RootElement(), "a", false));
    EXPECT_TRUE(game->ReadDataAttribute(doc.RootElement(), "b", false));
    EXPECT_FALSE(game->ReadDataAttribute(nullptr, "b", false));
}

}  // namespace
