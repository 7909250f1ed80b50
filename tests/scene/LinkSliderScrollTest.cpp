// Link buttons configured from settings files in a private data root,
// slider knobs reporting their values, scroll bars moving their thumb and
// scroll item, and tiled backgrounds, on the hand-driven clock.
#include <gtest/gtest.h>

#include <memory>

#include "ActorTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/DragHandler.h"
#include "scene/ItemFactory.h"
#include "scene/MoveTo.h"
#include "scene/MoveWithCursor.h"
#include "scene/SceneEvents.h"
#include "scene/ScrollBar.h"
#include "scene/ScrollItem.h"
#include "scene/SliderKnob.h"
#include "scene/TiledBackground.h"
#include "scene/UrlButton.h"

namespace wt = widgettest;

namespace {


// The opener is installed as a plain function, which can't carry a reference to the fixture, so
// the record is a global. SetUp empties it, or links opened by an earlier test would still be in
// it.
std::vector<std::wstring> gUrlsOpened;
void RecordOpenedUrl(const wchar_t* url) { gUrlsOpened.push_back(url); }

// Gives each test a button and a recording opener in place of the real one. The opener is static
// and outlives the fixture, so TearDown puts it back to null.
class UrlButtonTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        gUrlsOpened.clear();
        UrlButton::SetUrlOpener(&RecordOpenedUrl);
        // 80 pixels wide: four cels of 20, the width the button reports once the image is loaded.
        Write("images/host.png", restest::MakePng(4 * 20, 10));
    }
    void TearDown() override {
        UrlButton::SetUrlOpener(nullptr);
        ActorSceneTest::TearDown();
    }
    // These two write the settings files that the Load calls read, so a test calls them before
    // loading.
    void Vendor(const std::string& text) { Write("CFG/vendor.cfg", text); }
    void Menu(const std::string& text) { Write("CFG/menu.cfg", text); }

    UrlButton button;
};

}  // namespace

TEST_F(UrlButtonTest, AHostLinkTakesImageLinkPositionAndPriority) {
    Vendor("[hostlink]\nimg=images/host.png\nurl=https://example.org/games\npos=40,50\npri=7\n");
    // The menu file has no section for this link, and the link names no relpos key, so the
    // position stays the one from pos.
    Menu("[other]\nx=1,1\n");
    ASSERT_TRUE(button.LoadHostLink());
    EXPECT_EQ(button.GetImageName(), L"images/host.png");
    EXPECT_EQ(button.GetUrl(), L"https://example.org/games");
    EXPECT_EQ(button.GetPosition(), ts::Point(40, 50));
    EXPECT_EQ(button.GetPriority(), 7);
    ASSERT_NE(button.GetAnim(), nullptr);
    EXPECT_EQ(button.GetAnim()->GetCels(), 4);
    EXPECT_EQ(button.GetWidth(), 20);
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_EQ(button.GetCel(), 0);
}

TEST_F(UrlButtonTest, ASectionWithoutAnImageChangesNothing) {
    Vendor("[hostlink]\nurl=https://example.org\npos=40,50\n");
    // The position and link are set beforehand, so a load that fails halfway and leaves a partial
    // result would be noticed.
    button.SetPosition(ts::Point(3, 4));
    button.SetUrl(L"https://kept.example");
    EXPECT_FALSE(button.LoadHostLink());
    EXPECT_EQ(button.GetPosition(), ts::Point(3, 4));
    EXPECT_EQ(button.GetUrl(), L"https://kept.example");
    EXPECT_EQ(button.GetAnim(), nullptr);
    // Missing sections and files say false too.
    EXPECT_FALSE(button.LoadDistributorLink());
    UrlButton other;
    Write("CFG/vendor.cfg", "");
    EXPECT_FALSE(other.LoadHostLink());
}

TEST_F(UrlButtonTest, TheMenuFileMovesTheButtonByItsRelposKey) {
    // A present section without the key is not the same as no section: the first puts the button
    // at (-1, -1), the second leaves it at the vendor file's 40,50.
    const struct {
        const char* what;
        const char* menu;
        ts::Point expected;
    } cases[] = {
        {"the key is there", "[hostlink]\nmainmenu=300,400\n", ts::Point(300, 400)},
        {"the section lacks the key", "[hostlink]\nelsewhere=1,2\n", ts::Point(-1, -1)},
        {"no such section", "[distlink]\nmainmenu=300,400\n", ts::Point(40, 50)},
    };
    Vendor("[hostlink]\nimg=images/host.png\nurl=https://example.org\npos=40,50\nrelpos=mainmenu\n");
    for (const auto& c : cases) {
        Menu(c.menu);
        // A new button for each case, so no position carries over from the one before.
        UrlButton b;
        ASSERT_TRUE(b.LoadHostLink()) << c.what;
        EXPECT_EQ(b.GetPosition(), c.expected) << c.what;
    }
}

// The load still succeeds, since the image is what decides that. Without a url the button is
// disabled and shows cel 3, the last of its four.
TEST_F(UrlButtonTest, AnEmptyLinkDisablesTheButton) {
    Vendor("[hostlink]\nimg=images/host.png\n");
    ASSERT_TRUE(button.LoadHostLink());
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetCel(), 3);
}

// The section does have a url, yet the button's link stays empty, and the empty link disables it
// just as a missing url does.
TEST_F(UrlButtonTest, TheDistributorLinkIsShownButNeverALink) {
    Vendor("[distlink]\nimg=images/host.png\nurl=https://example.org/dist\npos=5,6\n");
    ASSERT_TRUE(button.LoadDistributorLink());
    EXPECT_EQ(button.GetUrl(), L"");
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetCel(), 3);
    EXPECT_EQ(button.GetPosition(), ts::Point(5, 6));
}

TEST_F(UrlButtonTest, AClickPlaysTheSoundAndOpensTheLinkWithoutAClickEvent) {
    Vendor("[hostlink]\nimg=images/host.png\nurl=https://example.org/games\npos=100,100\n");
    ASSERT_TRUE(button.LoadHostLink());
    EXPECT_TRUE(button.SetProperty(L"clickSound", L"sfxClick"));
    wt::InstalledSounds sounds;
    wt::PostedRecorder recorder;
    root->AddChild(&button);
    root->AddChild(&recorder);
    // The point is 5 pixels inside the button at (100, 100). Press and release both have to hit
    // it, and the queue is run before the checks so that a posted click event would have reached
    // the recorder.
    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 0, 105, 105);
    root->DispatchEvent(press);
    InputEvent release = Release(1, 105, 105);
    root->DispatchEvent(release);
    root->ProcessEventQueue();
    EXPECT_EQ(gUrlsOpened, (std::vector<std::wstring>{L"https://example.org/games"}));
    EXPECT_EQ(sounds.played, (std::vector<std::wstring>{L"sfxClick"}));
    EXPECT_TRUE(wt::PostedOfKind(recorder, kEventClick).empty());
    // A double click opens it as well; "url" is an attribute too.
    EXPECT_TRUE(button.SetProperty(L"url", L"https://example.org/other"));
    // Called directly, without going through the event dispatch, so only the handler's own effect
    // is seen.
    button.OnDoubleClick(1);
    EXPECT_EQ(gUrlsOpened.back(), L"https://example.org/other");
    root->RemoveChild(&recorder);
    root->RemoveChild(&button);
}

namespace {

// Fixture for a knob whose events are recorded. The id 77 is what identifies the knob in every
// event the tests compare. The knob is not in the tree unless a test adds it; sending a value
// works without that.
class SliderTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        root->AddChild(&recorder);
        knob.SetClickID(77);
    }
    void TearDown() override {
        root->RemoveChild(&recorder);
        SceneTest::TearDown();
    }
    // Returns the slider events queued since the last time the queue ran. The recorder is cleared
    // first, so a call whose result is dropped serves to throw old events away.
    std::vector<wt::Posted> Posted() {
        recorder.Clear();
        root->ProcessEventQueue();
        return wt::PostedOfKind(recorder, kEventSliderValue);
    }

    wt::PostedRecorder recorder;
    SliderKnob knob;
};

}  // namespace

// A drag handler has to be the only handler: with a button handler beside it, a press would be
// answered twice.
TEST_F(SliderTest, TheKnobReplacesTheButtonHandlerByADragHandler) {
    ASSERT_EQ(knob.GetHandlers().size(), 1u);
    EXPECT_TRUE(knob.GetHandlers()[0]->IsA(kTypeDragHandler));
    EXPECT_FALSE(knob.IsA(kTypeButton));
    EXPECT_TRUE(knob.IsA(kTypeSliderKnob));
    EXPECT_TRUE(knob.SetProperty(L"confines", L"100,0,200,0"));
    EXPECT_TRUE(knob.SetProperty(L"snapTo", L"4"));
    EXPECT_EQ(wt::RectText(knob.GetDragHandler()->GetConfines()), "100,0,200,0");
    EXPECT_EQ(knob.GetDragHandler()->GetSnapTo(), 4);
    EXPECT_TRUE(knob.SetProperty(L"horizontal", L"false"));
    EXPECT_FALSE(knob.IsHorizontal());
}

TEST_F(SliderTest, TheValueComesFromThePlaceOnTheTrack) {
    // The track is given as x, y, width, height and the value is sent in thousandths: (150 - 100)
    // / 200 is 0.25, so 250. A vertical track counts upwards, with 1000 at the top (y 50) and 0 at
    // the bottom (y 150). A track of no length gives 0, where the division would have no answer.
    const struct {
        const char* what;
        bool horizontal;
        ts::Rect track;
        ts::Point knobAt;
        int d1;
    } cases[] = {
        {"horizontal, a quarter", true, ts::Rect(100, 0, 200, 0), ts::Point(150, 0), 250},
        {"vertical, at the top", false, ts::Rect(0, 50, 0, 100), ts::Point(0, 50), 1000},
        {"vertical, at the bottom", false, ts::Rect(0, 50, 0, 100), ts::Point(0, 150), 0},
        {"a horizontal track of no length", true, ts::Rect(100, 0, 0, 0), ts::Point(150, 0), 0},
        {"a vertical track of no length", false, ts::Rect(0, 50, 0, 0), ts::Point(0, 20), 0},
    };
    for (const auto& c : cases) {
        knob.SetHorizontal(c.horizontal);
        knob.GetDragHandler()->SetConfines(c.track);
        knob.SetPosition(c.knobAt);
        knob.SendValue();
        EXPECT_EQ(Posted(), (std::vector<wt::Posted>{{kEventSliderValue, 77, c.d1, 0}})) << c.what;
        EXPECT_FLOAT_EQ(knob.GetValue(), float(c.d1) / 1000.0f) << c.what;
    }
}

TEST_F(SliderTest, SetValuePlacesTheKnobAndTellsWhetherItCameFromCode) {
    wt::InstalledSounds sounds;
    knob.SetClickSound(L"sfxSlider");
    knob.GetDragHandler()->SetConfines(ts::Rect(100, 0, 200, 0));
    knob.GetDragHandler()->SetSnapTo(1);
    // 100 + 0.5 * 200 = 200. The last field of the event tells the cases apart: -1 for a value set
    // without notice, which is also silent, and 0 for one set with it.
    knob.SetValue(0.5f, false);
    EXPECT_EQ(knob.GetPosition(), ts::Point(200, 0));
    EXPECT_EQ(Posted(), (std::vector<wt::Posted>{{kEventSliderValue, 77, 500, -1}}));
    EXPECT_TRUE(sounds.played.empty());
    // With notice: the sound once for a new value, d2 0.
    knob.SetValue(0.25f, true);
    EXPECT_EQ(knob.GetPosition(), ts::Point(150, 0));
    EXPECT_EQ(Posted(), (std::vector<wt::Posted>{{kEventSliderValue, 77, 250, 0}}));
    // The same value again makes no second sound, so the list still has one entry. Events left
    // from this call are thrown away below.
    knob.SetValue(0.25f, true);
    EXPECT_EQ(sounds.played, (std::vector<std::wstring>{L"sfxSlider"}));
    Posted();
    // Vertical, snap 4: the bottom is 0, half the snap off.
    knob.SetHorizontal(false);
    knob.GetDragHandler()->SetConfines(ts::Rect(0, 50, 0, 100));
    knob.GetDragHandler()->SetSnapTo(4);
    knob.SetValue(0.5f, false);
    // The track's last row is 50 + 100 - 1 = 149. Half the value is 50 rows up from there, and
    // half the snap of 4 takes off 2 more, which gives 97.
    EXPECT_EQ(knob.GetPosition().y, 149 - 50 - 2);
}

TEST_F(SliderTest, DraggingTheKnobReportsEveryStep) {
    // Static, because the lambda given as pointer source captures nothing and can read only
    // variables of static duration.
    static ts::Point pointer;
    MoveWithCursor::SetPointerSource([] { return pointer; });
    // The surface gives the knob an area of 10 by 10, so the press at (105, 5) can hit it.
    knob.SetSurface(MakeSurface(10, 10));
    knob.GetDragHandler()->SetConfines(ts::Rect(100, 0, 200, 0));
    knob.SetPosition(ts::Point(100, 0));
    root->AddChild(&knob);
    // Pressed 5 pixels into the knob: it keeps that offset to the pointer.
    pointer = ts::Point(105, 5);
    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 0, 105, 5);
    root->DispatchEvent(press);
    // The motion follows the press at the same point, before the pointer goes anywhere, so the
    // grip is taken at an offset of 5,5. The later pointer positions are read by the mover during
    // Update, not from events.
    InputEvent move = MakeEvent(kEventMouseMotion, 0, 1, 105, 5);
    root->DispatchEvent(move);
    pointer = ts::Point(205, 5);
    gFakeNow += 16;
    root->Update();
    // 205 less the offset of 5 is 200, and (200 - 100) / 200 is 0.5.
    EXPECT_EQ(knob.GetPosition(), ts::Point(200, 0));
    EXPECT_FLOAT_EQ(knob.GetValue(), 0.5f);
    // Beyond the track's end the mover keeps it at the end.
    pointer = ts::Point(505, 5);
    recorder.Clear();
    gFakeNow += 16;
    root->Update();  // also passes the posted events on
    // The pointer alone would put the knob at 500; the track ends at 100 + 200 = 300, which is the
    // value 1000.
    EXPECT_EQ(knob.GetPosition(), ts::Point(300, 0));
    const std::vector<wt::Posted> values = wt::PostedOfKind(recorder, kEventSliderValue);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), (wt::Posted{kEventSliderValue, 77, 1000, 0}));
    InputEvent release = Release(1, 505, 5);
    root->DispatchEvent(release);
    root->RemoveChild(&knob);
    // The source is static too, so it is reset lest a later test read this pointer.
    MoveWithCursor::SetPointerSource(nullptr);
}

namespace {

// A bar of 20 x 200 with 20 x 20 arrow buttons and a 10 x 30 thumb,
// scrolling a 400-high content in a 100-high viewport.
class ScrollBarTest : public ActorSceneTest {
protected:
    // The images are loaded before any test names them in SetParts. The content of 400 in a
    // viewport of 100 leaves an overhang of 300, the distance the scroll item can travel. The bar
    // is on the heap so that a test can delete it early.
    void SetUp() override {
        ActorSceneTest::SetUp();
        Image("bar_back", 20, 200, 1);
        Image("bar_button", 4 * 20, 20, 4);
        Image("bar_thumb", 10, 30, 1);
        viewport.SetSize(ts::Point(100, 100));
        content.SetSize(ts::Point(100, 400));
        scroll.AddChild(&content);
        viewport.AddChild(&scroll);
        root->AddChild(&viewport);
        scroll.SetName(L"list");
        scroll.SetLineSize(10);
        scroll.SetPageSize(50);
        bar = std::make_unique<ScrollBar>();
        bar->SetPriority(100);
        root->AddChild(bar.get());
    }
    // The bar goes first, while its scroll item still exists. The other items are members that
    // live on until the fixture ends, so they are detached here, before the base class takes the
    // scene down.
    void TearDown() override {
        bar.reset();
        root->RemoveChild(&viewport);
        viewport.RemoveChild(&scroll);
        scroll.RemoveChild(&content);
        ScrollBar::SetPointerSource(nullptr);
        ActorSceneTest::TearDown();
    }
    void Image(const std::string& id, int w, int h, int cels) {
        Write("images/" + id + ".png", restest::MakePng(w, h));
        ASSERT_NE(manager->LoadImage(L"images/" + ts::ToWide(id) + L".png", L"", cels, 1, ts::ToWide(id), L"",
                                     L"default"),
                  nullptr);
    }
    // The parts come before the scroll item. Tests that need other parts or no scroll item make
    // these calls themselves.
    void Build() {
        bar->SetParts(L"bar_button", L"bar_button", L"bar_button", L"bar_button", L"bar_thumb", L"bar_back");
        bar->SetScrollItem(&scroll);
    }
    // Clicks the part at the offset and runs the thumb's move to its end.
    bool Click(int offset) {
        InputEvent click = MakeEvent(kEventClick, bar->GetBaseClickID() + offset, 1);
        const bool answer = bar->HandleEvent(click);
        // The frame of 0 ms lets the move begin at the current time; the next one then spans its
        // whole duration. The bar's answer is kept from before both.
        Frame(0);
        Frame(ScrollBar::kThumbMoveMs);
        return answer;
    }
    // Advances the clock before the update, so the update sees the new time. No real time passes.
    void Frame(int ms) {
        gFakeNow += ms;
        root->Update();
    }

    Item viewport;
    ScrollItem scroll;
    Actor content;
    std::unique_ptr<ScrollBar> bar;
};

}  // namespace

// The bar is 200 high: two buttons of 20 fill the top to 40 and two more begin at 160. The thumb
// is centred, (20 - 10) / 2 = 5, and can travel 160 - 40 - 30 = 90.
TEST_F(ScrollBarTest, PartsStackTopToBottomWithIdsAndPrioritiesFromTheBase) {
    Build();
    EXPECT_EQ(bar->GetToTopButton().GetPosition(), ts::Point(0, 0));
    EXPECT_EQ(bar->GetUpButton().GetPosition(), ts::Point(0, 20));
    EXPECT_EQ(bar->GetToBottomButton()->GetPosition(), ts::Point(0, 180));
    EXPECT_EQ(bar->GetDownButton().GetPosition(), ts::Point(0, 160));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 40));
    // A track of zero width from the top part's end to the down button,
    // less the thumb.
    EXPECT_EQ(wt::RectText(bar->GetThumb().GetTrack()), "5,40,0,90");
    // One offset serves both as click id above the base of 20000 and as priority above the bar's
    // own 100, so the thumb, at 5, ranks highest and the background lowest.
    const struct {
        Actor* part;
        int offset;
    } parts[] = {{&bar->GetBackground(), 0}, {&bar->GetToTopButton(), 1}, {&bar->GetUpButton(), 2},
                 {bar->GetToBottomButton(), 3}, {&bar->GetDownButton(), 4}, {&bar->GetThumb(), 5}};
    for (const auto& p : parts) {
        EXPECT_EQ(p.part->GetClickID(), 20000 + p.offset);
        EXPECT_EQ(p.part->GetPriority(), 100 + p.offset);
        EXPECT_EQ(p.part->GetParent(), bar.get());
    }
    EXPECT_EQ(bar->GetThumb().GetName(), L"ScrollThumb");
    EXPECT_TRUE(bar->IsOpaqueAt(ts::Point(10, 190)));
    EXPECT_FALSE(bar->IsOpaqueAt(ts::Point(30, 10)));
}

TEST_F(ScrollBarTest, PartsWithoutAnImageTakeNoRoom) {
    bar->SetParts(L"", L"bar_button", L"", L"", L"bar_thumb", L"bar_back");
    EXPECT_EQ(bar->GetToTopButton().GetParent(), nullptr);
    EXPECT_EQ(bar->GetDownButton().GetPosition(), ts::Point(0, 180));
    // Only the down button has an image. The track starts at 0 and is 180 - 30 = 150 long, and the
    // button moves to the very bottom.
    EXPECT_EQ(wt::RectText(bar->GetThumb().GetTrack()), "5,0,0,150");
}

TEST_F(ScrollBarTest, ButtonsMoveTheThumbAndTheItemFollows) {
    Build();
    // Down: one line, over 250 ms.
    EXPECT_TRUE(Click(4));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 50));
    // The item follows in the next update: 10 of 90 of an overhang of 300.
    Frame(16);
    // The thumb has gone 10 of its 90 pixels, and 300 * 10 / 90 is 33 in whole numbers, so the
    // content moves up by 33.
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, -(300 * 10 / 90)));
    EXPECT_TRUE(Click(2));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 40));
    // To the bottom: one pixel beyond the bottom edge.
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 130));
    Frame(16);
    // With the thumb at 130 all 90 pixels are used, which is exactly the overhang of 300.
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, -300));
    EXPECT_TRUE(bar->IsThumbNearEnd());
    // Down from there: clamped at the bottom edge.
    EXPECT_TRUE(Click(4));
    // The bottom edge for a line step is 129, so the thumb moves back by one pixel instead of
    // going on by 10.
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 129));
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 40));
    EXPECT_FALSE(bar->IsThumbNearEnd());
    // Ids outside the parts are not consumed.
    InputEvent other = MakeEvent(kEventClick, 20007, 1);
    EXPECT_FALSE(bar->HandleEvent(other));
}

TEST_F(ScrollBarTest, DraggingTheThumbScrollsTheItem) {
    Build();
    static ts::Point pointer;
    MoveWithCursor::SetPointerSource([] { return pointer; });
    // The thumb at (5, 40) in the bar at the root's origin.
    pointer = ts::Point(8, 45);
    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 0, 8, 45);
    root->DispatchEvent(press);
    InputEvent move = MakeEvent(kEventMouseMotion, 0, 1, 8, 45);
    root->DispatchEvent(move);
    // The thumb was gripped 3,5 inside itself, so a pointer at y 90 puts it at 85. The pointer
    // also moves sideways to 30, but a track of zero width holds x at 5.
    pointer = ts::Point(30, 45 + 45);
    Frame(16);
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 85));
    Frame(16);
    // Half the track: half the overhang of 300.
    EXPECT_EQ(scroll.GetPosition(), ts::Point(0, -150));
    InputEvent release = Release(1, 30, 90);
    root->DispatchEvent(release);
    MoveWithCursor::SetPointerSource(nullptr);
}

TEST_F(ScrollBarTest, TheBackgroundPagesTowardTheMouse) {
    Build();
    static ts::Point mouse;
    ScrollBar::SetPointerSource([] { return mouse; });
    // Below the thumb, so it pages down by the page size: 40 + 50 = 90. At y 45 the mouse is then
    // above the thumb, which pages back up to 40.
    mouse = ts::Point(10, 150);
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 90));
    mouse = ts::Point(10, 45);
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(bar->GetThumb().GetPosition(), ts::Point(5, 40));
}

TEST_F(ScrollBarTest, WithoutAScrollItemOrThumbTheClicksPassOn) {
    // The parts are set but no scroll item is, so even a click on an existing button is left for
    // others to handle.
    bar->SetParts(L"bar_button", L"bar_button", L"bar_button", L"bar_button", L"bar_thumb", L"bar_back");
    InputEvent click = MakeEvent(kEventClick, 20004, 1);
    EXPECT_FALSE(bar->HandleEvent(click));
    // A scroll item named in XML; then deleted: the bar forgets it.
    auto doomed = std::make_unique<ScrollItem>();
    doomed->SetName(L"doomed");
    // The item is put in the tree before the property is set, because the name is looked up there.
    viewport.AddChild(doomed.get());
    EXPECT_TRUE(bar->SetProperty(L"scrollItem", L"doomed"));
    EXPECT_EQ(bar->GetScrollItem(), doomed.get());
    doomed.reset();
    EXPECT_EQ(bar->GetScrollItem(), nullptr);
    // An update with the item gone must not reach for it.
    Frame(16);
    InputEvent again = MakeEvent(kEventClick, 20004, 1);
    EXPECT_FALSE(bar->HandleEvent(again));
    // The attribute itself is known, so the answer is true even though no item has the name; the
    // bar is left without one.
    EXPECT_TRUE(bar->SetProperty(L"scrollItem", L"nobody"));
    EXPECT_EQ(bar->GetScrollItem(), nullptr);
}

// Bar and scroll item refer to each other without ownership, so either may be deleted first. The
// first half deletes the item and then updates the bar, the second deletes the bar while the item
// lives on.
TEST_F(ScrollBarTest, DeletingTheBarBeforeOrAfterItsScrollItem) {
    Build();
    auto item = std::make_unique<ScrollItem>();
    bar->SetScrollItem(item.get());
    item.reset();
    Frame(16);
    bar.reset();
    auto second = std::make_unique<ScrollBar>();
    auto kept = std::make_unique<ScrollItem>();
    second->SetScrollItem(kept.get());
    second.reset();
    // Being scrolled by a bar doesn't make the item its child.
    EXPECT_EQ(kept->GetParent(), nullptr);
}

TEST_F(SceneTest, ATiledBackgroundCanBeDragged) {
    TiledBackground back;
    EXPECT_TRUE(back.IsA(kTypeTiledActor));
    EXPECT_TRUE(back.IsA(kTypeTiledBackground));
    // The handler is there from construction, with no attribute set.
    EXPECT_NE(back.FindHandler(kTypeDragHandler), nullptr);
}

TEST_F(SceneTest, TheBlocksFactoryMakesTheButtonBasedWidgets) {
    BlocksItemFactory factory;
    const struct {
        const char* type;
        int typeId;
    } cases[] = {
        {"Edit", kTypeEdit},
        {"ScrollBar", kTypeScrollBar},
        {"SliderKnob", kTypeSliderKnob},
        {"TiledBackground", kTypeTiledBackground},
    };
    for (const auto& c : cases) {
        auto xml = ParseElement(std::string("<item itemType=\"") + c.type + "\"/>");
        // Create hands over ownership, so each widget is deleted at the end of its round, without
        // ever having been in a tree.
        std::unique_ptr<Item> item(factory.Create(*xml));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_TRUE(item->IsA(c.typeId)) << c.type;
    }
}
