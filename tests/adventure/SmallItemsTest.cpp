// The game's small items: the intro and outro movies moving the game flow
// on, the loading screen's pointer, the map's hit tests and the plain items.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adventure/content/GameItems.h"
#include "adventure/content/MapItems.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/ApplicationWin32.h"
#include "shell/MemorySurface.h"
#include "tests/scene/HostingTestSupport.h"
#include "tests/scene/MovieTestSupport.h"

namespace {

// Drives the small items by hand through two clocks: the scene time reads gItemsNow, while the
// movies follow the separate gMovieNow, which the tests move on before calling Update. GameScene
// puts a script and a cue counter under a root and gives the script a hidden gui actor. The movie
// tests then read the outcome from the cue count, the gui's alpha and fader and the script's
// delayed state. The cursor, map and plain item tests work without the fixture and build their own
// objects.
int gItemsNow = 1000;
int ItemsNow() { return gItemsNow; }

class CueCount : public Item {
public:
    explicit CueCount(const std::wstring& name) : Item(name) {}
    void OnCue(Item*, int, int) override { ++cues; }
    int cues = 0;
};

class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        gScreenWidth = 800;
        gScreenHeight = 600;
        gItemsNow = 1000;
        SetSceneTimeSource(&ItemsNow);
        root = new RootItem;
        gRootItem = root;
        root->SetPaused(false);
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
        gui = std::make_unique<Actor>();
        gui->SetVisible(false);
        script->SetGuiItem(gui.get());
        next = std::make_unique<CueCount>(L"afterMovie");
        root->AddChild(next.get());
    }
    // The fixture's unique_ptrs own the items and the root was only given raw pointers, so the
    // items go first, while the root and gRootItem are still there. The time source is put back
    // last.
    void TearDown() override {
        next.reset();
        gui.reset();
        script.reset();
        delete root;
        gRootItem = nullptr;
        SetSceneTimeSource(nullptr);
    }

    // Movie `number`, the one-second blank movie, playing with the cue
    // afterMovie.
    std::unique_ptr<MyFlashPlayer> PlayMovie(int number) {
        // An empty file is enough here: LoadMovie is expected to succeed on it, and the tests
        // count on the movie lasting 1000 ms.
        kxtest::WriteFileBytes(folder.dir / "intro.swf", "");
        auto player = std::make_unique<MyFlashPlayer>(script.get(), number);
        root->AddChild(player.get());
        EXPECT_TRUE(player->LoadMovie(L"intro.swf"));
        player->SetCue(L"afterMovie");
        player->PlayMovie();
        return player;
    }

    MovieFolder folder;
    InstalledMemoryDisplay display;
    RootItem* root = nullptr;
    std::unique_ptr<MinGameScript> script;
    std::unique_ptr<Actor> gui;
    std::unique_ptr<CueCount> next;
};

struct MovieCase {
    int movie;
    int state;  // requested after the movie; -1 none
};

class MovieEnds : public GameScene, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(MovieEnds, TheGuiFadesInAndTheGameFlowMovesOn) {
    const MovieCase c = GetParam();
    auto player = PlayMovie(c.movie);
    gMovieNow += 500;
    player->Update();
    // The qualified call asks Item's own version, so an override cannot bring the alpha into the
    // answer. This matters after the end, when the gui counts as shown although its alpha is still
    // 0.
    EXPECT_FALSE(gui->Item::IsVisible()) << "nothing before the end";
    gMovieNow += 500;  // the one-second blank movie is over
    player->Update();

    EXPECT_EQ(next->cues, 1) << "the base end-of-movie behaviour runs in every case";
    EXPECT_FALSE(player->IsStarted());
    EXPECT_TRUE(gui->Item::IsVisible()) << "shown, at alpha 0";
    EXPECT_EQ(gui->GetAlpha(), 0);
    EXPECT_NE(gui->FindModifier(kTypeFader), nullptr);
    EXPECT_EQ(script->GetDelayedState(), c.state);
    if (c.state >= 0) {
        // Only gMovieNow was moved, so gItemsNow is still 1000 and the expected deadline is 1600.
        EXPECT_EQ(script->GetDelayDeadline(), gItemsNow + 600);
    }
}

INSTANTIATE_TEST_SUITE_P(Movies, MovieEnds,
                         ::testing::Values(MovieCase{1, 211}, MovieCase{2, 107}, MovieCase{3, -1}));

TEST_F(GameScene, AMovieStoppedWhilePlayingOnlyCues) {
    auto player = PlayMovie(1);
    gMovieNow += 100;
    // Stopped at 100 of 1000 ms. The cue still goes out, but the gui stays hidden and state 211,
    // which movie 1 requests at its natural end, is not requested.
    player->StopMovie();
    EXPECT_EQ(next->cues, 1);
    EXPECT_FALSE(gui->Item::IsVisible());
    EXPECT_EQ(script->GetDelayedState(), -1);
}

TEST(CursorActor, HiddenWhileThePointerIsOutsideTheWindow) {
    ts::ApplicationWin32::GetInstance();
    MyCursorActor cursor;
    struct {
        int x, y, alpha;
    } cases[] = {{-1, 10, 0}, {10, -1, 0}, {0, 0, 255}, {400, 300, 255}};
    // One negative coordinate is enough to hide the cursor, while 0,0 already counts as inside.
    // The position follows the pointer in both cases, even when the alpha is 0.
    for (const auto& c : cases) {
        ::SetCursorPos(c.x, c.y);
        cursor.Update();
        EXPECT_EQ(cursor.GetAlpha(), c.alpha) << c.x << "," << c.y;
        EXPECT_EQ(cursor.GetPosition(), ts::Point(c.x, c.y));
    }
}

TEST(MapItems, HitTestsUseTheItemsOwnRectangle) {
    RootItem root;
    gRootItem = &root;
    MapArrowItem arrow;
    // At 100,50 this surface covers x 100 to 119 and y 50 to 59. The right and bottom edges are
    // exclusive, so 119,59 hits and 120,55 misses.
    arrow.SetSurface(RefPtr<ts::Surface>(new ts::MemorySurface(20, 10)));
    arrow.SetPosition(ts::Point(100, 50));
    root.AddChild(&arrow);
    MapItem location;
    location.SetSurface(RefPtr<ts::Surface>(new ts::MemorySurface(20, 10)));
    location.SetPosition(ts::Point(300, 300));
    // With the rotation point at the item's own corner, scaling by 2 leaves the corner at 300,300.
    // The area then reaches 339,319, and x 341 lies outside it.
    location.SetRotationPoint(ts::Point(0, 0));
    location.SetScale(2.0);
    root.AddChild(&location);

    EXPECT_TRUE(arrow.HitTest(ts::Point(100, 50)));
    EXPECT_TRUE(arrow.HitTest(ts::Point(119, 59)));
    EXPECT_FALSE(arrow.HitTest(ts::Point(120, 55)));
    EXPECT_FALSE(arrow.HitTest(ts::Point(99, 55)));
    EXPECT_TRUE(location.HitTest(ts::Point(339, 319))) << "scaled to 40 x 20";
    EXPECT_FALSE(location.HitTest(ts::Point(341, 305)));
    EXPECT_EQ(arrow.priority, 700);
    EXPECT_EQ(location.priority, 700);
    // Both items are locals that the root knows only by pointer, so they are taken out before any
    // of the three is destroyed.
    root.RemoveChild(&arrow);
    root.RemoveChild(&location);
    gRootItem = nullptr;
}

TEST(PlainItems, NamesAndTypeIdsOfTheirBases) {
    MinGameNode node;
    EXPECT_EQ(node.GetName(), L"MinGameNode");
    EXPECT_TRUE(node.IsA(kTypeItem));
    EXPECT_FALSE(node.IsA(kTypeActor));
    MyTextBlock text;
    EXPECT_TRUE(text.IsA(kTypeTextBlock));
    MapCluesLeftText clues;
    EXPECT_TRUE(clues.IsA(kTypeTextBlock));
    EXPECT_EQ(clues.offset, ts::Point(0, 0));
    SSSItem item;
    EXPECT_TRUE(item.IsA(kTypeActor));
    EXPECT_FALSE(item.flags[0] || item.flags[3]);
    MapLocItem record;
    EXPECT_FALSE(record.shown);
    SpokeNode spoke;
    EXPECT_EQ(spoke.value, 0);
}

}  // namespace
