// The loading threads on the real game object: the main run hands back with
// state 197 already requested, a second entry of state 100 starts nothing,
// the level run leaves the flag to the loading bar's fade on the main
// thread, and the level-to-level run requests 208 before it clears the flag.
// These run real threads: the suite also runs under ThreadSanitizer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "adventure/app/MinGame.h"
#include "adventure/flow/BoardLibraryOpener.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "shell/Thread.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// A loading run on this small data set ends in well under a second; the
// limit only keeps a broken hand-over from hanging the suite.
constexpr auto kLoadingRunLimit = std::chrono::seconds(30);

// Notes the state its script has requested at the moment the flag goes down.
class HandOverGame : public MinGame {
public:
    void SetLoading(bool loading) override {
        if (!loading && GetScript()) requestedWhenCleared.store(GetScript()->GetDelayedState());
        MinGame::SetLoading(loading);
    }
    std::atomic<int> requestedWhenCleared{-1};
};

class LoadingThreadsTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        DefineImage("pointer");
        DefineImage("tovo_logo_fs", 1, 80, 60);
        DefineImage("loaderBarEmpty", 1, 300, 20);
        DefineImage("loaderBarFull", 1, 300, 20);
        DefineImage("coinAnim", 8, 30, 30);
        DefineImage("loading_back", 1, 401, 60);
        DefineImage("loading_frameOverlay", 1, 320, 40);
        // The two resource lists the start reads: a game without them ends.
        WriteScript("xml/Resources.xml", "<resources><appResources/></resources>");
        WriteScript("xml/scripts/openingScript.xml", "<script><openingResources/></script>");
        // This small data set holds none of the screens' files, which the
        // loading runs read: they are only logged, or a frame would end the
        // game on them.
        manager->SetEndsOnDamagedData(false);
        game = std::make_unique<HandOverGame>();
        game->Start();
        owner = game->GetScript();
    }
    void TearDown() override {
        game.reset();
        AdventureTest::TearDown();
    }
    // Runs the game's frames (the clock stands still) until `done`, as the
    // main loop would while a loading thread works; false at the limit.
    template <typename Done>
    bool FramesUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + kLoadingRunLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            game->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Frames(int ms) {
        for (int t = 0; t < ms; t += 50) {
            gFakeNow += 50;
            game->Update();
        }
    }

    std::unique_ptr<HandOverGame> game;
    MinGameScript* owner = nullptr;
};

TEST_F(LoadingThreadsTest, TheMainRunRequests197BeforeItClearsTheFlagAndStartsOnlyOnce) {
    ASSERT_TRUE(owner->StartMainLoadingThread());
    ts::Thread* first = owner->mainLoadingThread.get();
    ASSERT_NE(first, nullptr);
    // State 100 entered again: the same thread, nothing new started.
    EXPECT_FALSE(owner->StartMainLoadingThread());
    EXPECT_EQ(owner->mainLoadingThread.get(), first);

    int requestedAtHandOver = -1;
    ASSERT_TRUE(FramesUntil([&] {
        if (game->IsLoading()) return false;
        requestedAtHandOver = owner->GetDelayedState();
        return true;
    }));
    EXPECT_EQ(requestedAtHandOver, State::kResponsePage);
    EXPECT_EQ(game->requestedWhenCleared.load(), State::kResponsePage);
    EXPECT_EQ(game->GetLoadingStep(), 100);
    // The persistent screens are there and the name fades in.
    ASSERT_NE(owner->playerDialogItem1, nullptr);
    EXPECT_NE(owner->playerDialogItem1->FindModifier(kTypeFader), nullptr);
    EXPECT_NE(owner->pauseMenu, nullptr);
    EXPECT_EQ(owner->currentLevel, -13);
    Frames(300);
    // 197 was entered: it made the response page and went on to the menu.
    EXPECT_EQ(owner->GetState(), State::kMainMenu);
    EXPECT_NE(owner->GetHtmlActor(), nullptr);
    EXPECT_FALSE(owner->StartMainLoadingThread());
}

TEST_F(LoadingThreadsTest, TheLevelRunLeavesTheFlagToTheBarsFadeOnTheMainThread) {
    // The start-up's own state 100 is not entered: its loading stays out.
    owner->MakeStateCurrent(State::kIdleAfterCredits);
    // The loading screen shows, as after the start-up's fade-in.
    for (Actor* item : {static_cast<Actor*>(game->GetLoadingBar()), game->GetLoadingCoin(), owner->loadingLogo.get(),
                        game->GetLoadingBack(), game->GetLoadingFrame()})
        item->SetAlpha(255);
    owner->StartLevelLoadingThread();
    EXPECT_TRUE(game->IsLoading());
    ts::Thread* thread = owner->levelLoadingThread.get();
    ASSERT_NE(thread, nullptr);
    // Until the main thread takes the request, the run changes no modifier
    // of the loading screen.
    ASSERT_TRUE(FramesUntil([&] { return !thread->IsRunning() && !game->IsLoadingFadeOutRequested(); }));
    EXPECT_TRUE(game->IsLoading());
    EXPECT_EQ(owner->GetDelayedState(), State::kOpeningMovie);  // LoadLevels' request, before the flag goes
    ProgressBar* bar = game->GetLoadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->FindModifier(kTypeFader), nullptr);
    for (Actor* item : {game->GetLoadingCoin(), owner->loadingLogo.get(), game->GetLoadingBack(), game->GetLoadingFrame()})
        EXPECT_NE(item->FindModifier(kTypeFader), nullptr);
    Frames(450);
    EXPECT_TRUE(game->IsLoading());
    Frames(100);
    EXPECT_FALSE(game->IsLoading());
    EXPECT_EQ(game->requestedWhenCleared.load(), State::kOpeningMovie);
    EXPECT_EQ(owner->GetDelayedState(), State::kOpeningMovie);
}

TEST_F(LoadingThreadsTest, ASecondLevelRunReplacesTheFinishedThread) {
    owner->MakeStateCurrent(State::kIdleAfterCredits);
    game->GetLoadingBar()->SetAlpha(255);
    owner->StartLevelLoadingThread();
    ASSERT_TRUE(FramesUntil([&] { return !owner->levelLoadingThread->IsRunning(); }));
    owner->StartLevelLoadingThread();
    ASSERT_NE(owner->levelLoadingThread, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !owner->levelLoadingThread->IsRunning(); }));
    EXPECT_TRUE(game->IsLoading());
}

TEST_F(LoadingThreadsTest, TheLevelToLevelRunRequests208BeforeItClearsTheFlag) {
    // The start-up's own state 100 is not entered: had the level-to-level run
    // ended before the first frame, that entry would start the main run, whose
    // request (197) would stand at the next hand-over.
    owner->MakeStateCurrent(State::kIdleAfterCredits);
    owner->StartLevelToLevelLoadingThread();
    int requestedAtHandOver = -1;
    ASSERT_TRUE(FramesUntil([&] {
        if (game->IsLoading()) return false;
        requestedAtHandOver = owner->GetDelayedState();
        return true;
    }));
    EXPECT_EQ(requestedAtHandOver, State::kLevelReady);
    EXPECT_EQ(game->requestedWhenCleared.load(), State::kLevelReady);
}

// Counts its starts and runs nothing.
class StartRecorder : public ts::Thread {
public:
    bool Start() override {
        ++starts;
        return true;
    }
    int starts = 0;
};

// An item of the main tree that acts during the main root's update.
class UpdateProbe : public Item {
public:
    void Update() override {
        Item::Update();
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

// A loading run builds into the main tree: asked for during the main root's
// update (state entries run there), it starts once that update is over, so
// the rest of the update never walks a tree the run is changing.
TEST_F(LoadingThreadsTest, AThreadAskedForDuringTheMainUpdateStartsWhenTheUpdateIsOver) {
    owner->MakeStateCurrent(State::kIdleAfterCredits);
    StartRecorder during, cancelled, outside;
    int startsSeenInUpdate = -1;
    UpdateProbe probe;
    probe.onUpdate = [&] {
        game->StartLoadingThread(&during);
        game->StartLoadingThread(&cancelled);
        game->CancelLoadingThreadStart(&cancelled);
        startsSeenInUpdate = during.starts;
    };
    gRootItem->AddChild(&probe);
    game->Update();
    gRootItem->RemoveChild(&probe);
    EXPECT_EQ(startsSeenInUpdate, 0);
    EXPECT_EQ(during.starts, 1);
    EXPECT_EQ(cancelled.starts, 0);
    game->Update();
    EXPECT_EQ(during.starts, 1) << "a start is taken once";
    game->StartLoadingThread(&outside);
    EXPECT_EQ(outside.starts, 1) << "outside the update a thread starts at once";
}

// The board library opened ahead on the opener's thread: the handle it
// takes there is read, and let go, on the main thread after the join; an
// opener that goes while its open runs waits for it.  (zlib stands in for
// the board library: any library shows the hand-over.)
TEST_F(LoadingThreadsTest, TheBoardLibraryOpenedAheadIsHandedOverAfterItsThread) {
    const char* library = "libz.so.1";
    {
        BoardLibraryOpener opener;
        opener.Start(library);
        EXPECT_TRUE(opener.Started());
        opener.Finish();
        void* loaded = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(loaded, nullptr);
        if (loaded) ::dlclose(loaded);
        opener.Release();
        EXPECT_FALSE(opener.Started());
        // Opened again after a release; then the opener goes mid-open.
        opener.Start(library);
        EXPECT_TRUE(opener.Started());
    }
    BoardLibraryOpener none;
    none.Start("");
    EXPECT_FALSE(none.Started());
}

// Whether the library at `path` is in the process now (the look itself
// takes a reference, which it gives back).
bool LibraryLoaded(const char* path) {
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// The board host opens the library opened ahead and holds it while its
// board plays; the opener lets its own reference go at the board's entry,
// and once more when it goes at shut-down, which must not take the host's.
// A library of the tests' own: nothing else keeps it loaded.
TEST(BoardLibraryOpenedAhead, StaysLoadedWhileItsHostHoldsIt) {
    const char* library = KX_OPENED_AHEAD_LIBRARY;
    ASSERT_FALSE(LibraryLoaded(library)) << "a library the process holds shows nothing";
    for (const int releases : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << releases << " releases before the opener goes");
        void* host = nullptr;
        {
            BoardLibraryOpener opener;
            opener.Start(library);
            opener.Finish();
            ASSERT_TRUE(LibraryLoaded(library));
            host = ::dlopen(library, FrameworkGameItem::kLibraryOpenFlags);
            ASSERT_NE(host, nullptr) << ::dlerror();
            for (int i = 0; i < releases; ++i) opener.Release();
        }
        EXPECT_TRUE(LibraryLoaded(library)) << "the host's library was unloaded under it";
        auto answer = reinterpret_cast<int (*)()>(::dlsym(host, "OpenedAheadAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        ::dlclose(host);
        EXPECT_FALSE(LibraryLoaded(library)) << "the opener kept a reference of its own";
    }
}

// Kept out of the thread sanitizer's suites: a game object deleted while a
// run is inside one of its virtual calls shows there as a race on the
// object's own virtual table, which the destructor's wait then ends.  The
// address sanitizer checks that nothing the run touches is gone.
using LoadingThreadsEndTest = LoadingThreadsTest;

TEST_F(LoadingThreadsEndTest, DeletingTheGameWaitsForARunningThread) {
    owner->StartMainLoadingThread();
    ASSERT_NE(owner->mainLoadingThread, nullptr);
    // No frame at all: the run builds on while the game goes.
    game.reset();
    SUCCEED();
}

}  // namespace
