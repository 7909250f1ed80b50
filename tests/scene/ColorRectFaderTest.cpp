// Colour rectangles and full-screen faders on a recording display and the
// hand-driven clock; radio groups selecting among their children.
#include <gtest/gtest.h>

#include <memory>

#include "ActorTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/ColorRect.h"
#include "scene/FullScreenFader.h"
#include "scene/ItemFactory.h"
#include "scene/RadioGroup.h"
#include "scene/SceneEvents.h"

namespace wt = widgettest;

namespace {


// Records the cues it receives.
class FaderCueRecorder : public Item {
public:
    explicit FaderCueRecorder(const std::wstring& name) : Item(name) {}
    // Only stores the call, so a test can check how often and by whom it was cued. The source
    // pointer is kept for comparison and isn't followed.
    void OnCue(Item* source, int a, int b) override { cues.push_back({source, a, b}); }
    struct Cue {
        Item* source;
        int a, b;
    };
    std::vector<Cue> cues;
};

// Moves the hand-driven clock first, then updates the tree once, so the update sees the new time.
// A call with 0 ms is useful too: it runs the update in which a newly added fade starts, before
// any time is counted against it.
void FaderFrame(RootItem* root, int ms) {
    gFakeNow += ms;
    root->Update();
}

}  // namespace

// The fill comes first, then the strips in the order top, left, right, bottom, each 2 thick.
// Rectangles are x, y, width, height in the item's own space: on a 100 by 50 item the right strip
// starts at 100 - 2 = 98 and the bottom one at 50 - 2 = 48. The position 30,40 shows up only in
// the translation. The strips overlap at the corners, since the vertical ones run the full height.
TEST_F(SceneTest, AColourRectangleFillsAndDrawsFourBorderStrips) {
    ColorRect rect;
    rect.SetSize(ts::Point(100, 50));
    rect.SetPosition(ts::Point(30, 40));
    rect.SetColor(ts::Color(10, 20, 30, 255));
    rect.SetBorderColor(ts::Color(255, 0, 0, 255));
    root->AddChild(&rect);
    wt::RecordingDisplay display;
    root->DrawRoot(&display);
    // The rectangle is a local object and root outlives it, so it is detached before it goes out
    // of scope.
    root->RemoveChild(&rect);

    const std::vector<wt::DrawOp> fills = display.Only("fill");
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(wt::RectText(fills[0].rect), "0,0,100,50");
    EXPECT_EQ(fills[0].color, ts::Color(10, 20, 30, 255));
    EXPECT_EQ(fills[0].tx, 30);
    EXPECT_EQ(fills[0].ty, 40);
    const char* strips[] = {"0,0,100,2", "0,0,2,50", "98,0,2,50", "0,48,100,2"};
    for (int i = 0; i < 4; ++i) {
        // Entry 0 is the fill, so strip i sits at i + 1.
        EXPECT_EQ(wt::RectText(fills[i + 1].rect), strips[i]);
        EXPECT_EQ(fills[i + 1].color, ts::Color(255, 0, 0, 255));
    }
    // The actor colour stays white: GetColor is the fill.
    EXPECT_EQ(rect.GetColor(), ts::Color(10, 20, 30, 255));
}

// The three alphas are scaled as fractions of 255. For the row with all of them at 128: 128 * 128
// / 255 is about 64, and 64 * 128 / 255 is about 32.
TEST_F(SceneTest, AColourRectangleMultipliesFillActorAndContextAlpha) {
    const struct {
        const char* what;
        int fillAlpha, actorAlpha, rootAlpha, expected;
    } cases[] = {
        {"actor alpha 128", 255, 128, 255, 128},
        {"fill alpha 128", 128, 255, 255, 128},
        {"all three", 128, 128, 128, 32},
        {"no border without border alpha", 255, 255, 255, 255},
    };
    for (const auto& c : cases) {
        ColorRect rect;
        rect.SetSize(ts::Point(10, 10));
        rect.SetColor(ts::Color(1, 2, 3, uint8_t(c.fillAlpha)));
        rect.SetAlpha(c.actorAlpha);
        // Root is shared by all rows and keeps its alpha, so each row sets it again, even when it
        // is 255.
        root->SetAlpha(c.rootAlpha);
        root->AddChild(&rect);
        wt::RecordingDisplay display;
        root->DrawRoot(&display);
        root->RemoveChild(&rect);
        const std::vector<wt::DrawOp> fills = display.Only("fill");
        // No border colour is set here, so exactly one fill is expected and no strips. The
        // assertion also guards the index below.
        ASSERT_EQ(fills.size(), 1u) << c.what;
        EXPECT_EQ(fills[0].color.a, c.expected) << c.what;
    }
}

TEST_F(SceneTest, AColourRectangleReadsItsColourFromXml) {
    ColorRect rect;
    // Three numbers leave the colour opaque with alpha 255; a fourth number is the alpha.
    EXPECT_TRUE(rect.SetProperty(L"color", L"10,20,30"));
    EXPECT_EQ(rect.GetColor(), ts::Color(10, 20, 30, 255));
    EXPECT_TRUE(rect.SetProperty(L"color", L"1,2,3,4"));
    EXPECT_EQ(rect.GetColor(), ts::Color(1, 2, 3, 4));
}

TEST_F(SceneTest, AFaderPinsItsCornerToTheScreenWhateverItsParent) {
    FullScreenFader first;
    FullScreenFader second;
    // Cues find their item by name, so two faders built without one must not share a name.
    EXPECT_NE(first.GetName(), second.GetName());
    EXPECT_NE(first.GetName().find(L"FullScreenFader"), std::wstring::npos);
    EXPECT_EQ(first.GetAlpha(), 0);
    EXPECT_EQ(first.GetPriority(), 10000);
    EXPECT_EQ(first.GetColor(), ts::Color(0, 0, 0, 255));

    Actor parent;
    parent.SetPosition(ts::Point(200, 100));
    root->AddChild(&parent);
    parent.AddChild(&first);
    // The point passed in is dropped. The fader takes the negated position of its parent instead,
    // so 200 + -200 and 100 + -100 put its corner at 0,0 on the screen.
    first.SetPosition(ts::Point(5, 5));
    EXPECT_EQ(first.GetPosition(), ts::Point(-200, -100));
    EXPECT_EQ(first.GetScreenRect().GetPosition(), ts::Point(0, 0));
    // The parent moves: the next update follows it.
    parent.SetPosition(ts::Point(50, 60));
    FaderFrame(root, 16);
    EXPECT_EQ(first.GetPosition(), ts::Point(-50, -60));
    parent.RemoveChild(&first);
    root->RemoveChild(&parent);
    // Without a parent the point is ignored and nothing moves.
    second.SetPosition(ts::Point(7, 7));
    EXPECT_EQ(second.GetPosition(), ts::Point(0, 0));
}

TEST_F(SceneTest, FadeReachesTheEndAlphaAndCuesTheNamedItem) {
    FaderCueRecorder dialog(L"dialog");
    FullScreenFader fader;
    root->AddChild(&dialog);
    root->AddChild(&fader);
    auto command = ParseElement("<command type=\"Fade\" cue=\"dialog\"/>");
    EXPECT_TRUE(fader.HandleCommand(L"Fade", *command));
    EXPECT_EQ(fader.GetCue(), L"dialog");
    // The fade takes its start time in this frame. No duration was set, and the frames below show
    // a default of 500 ms: at 250 ms the alpha is still between its ends, at 500 ms it is 128.
    FaderFrame(root, 0);
    FaderFrame(root, 250);
    EXPECT_GT(fader.GetAlpha(), 0);
    EXPECT_LT(fader.GetAlpha(), 128);
    EXPECT_TRUE(dialog.cues.empty());
    FaderFrame(root, 250);
    EXPECT_EQ(fader.GetAlpha(), 128);
    ASSERT_EQ(dialog.cues.size(), 1u);
    EXPECT_EQ(dialog.cues[0].source, &fader);
    EXPECT_EQ(dialog.cues[0].a, 0);
    EXPECT_EQ(dialog.cues[0].b, 0);
    // The fader is gone from the modifiers; nothing cues again.
    EXPECT_TRUE(fader.GetModifiers().empty());
    // A further update after the end must not deliver the cue a second time.
    FaderFrame(root, 500);
    EXPECT_EQ(dialog.cues.size(), 1u);
    root->RemoveChild(&fader);
    root->RemoveChild(&dialog);
}

TEST_F(SceneTest, AFadeWithoutAUsableCueKeepsTheCueSetBefore) {
    FaderCueRecorder dialog(L"dialog");
    FullScreenFader fader;
    EXPECT_TRUE(fader.SetProperty(L"duration", L"100ms"));
    EXPECT_TRUE(fader.SetProperty(L"endAlpha", L"200"));
    EXPECT_EQ(fader.GetDuration(), 100);
    root->AddChild(&dialog);
    root->AddChild(&fader);
    fader.SetCue(L"dialog");
    // No item is called nobody, so the command leaves the cue at dialog, and the fade still runs
    // and ends with that one cue.
    auto command = ParseElement("<command type=\"Fade\" cue=\"nobody\"/>");
    EXPECT_TRUE(fader.HandleCommand(L"Fade", *command));
    FaderFrame(root, 0);
    FaderFrame(root, 100);
    EXPECT_EQ(fader.GetAlpha(), 200);
    EXPECT_EQ(dialog.cues.size(), 1u);
    // Other commands go on to the item.
    EXPECT_FALSE(fader.HandleCommand(L"NoSuchCommand", *command));
    root->RemoveChild(&fader);
    root->RemoveChild(&dialog);
}

TEST_F(SceneTest, AFadeThatCuesTheFaderItselfEndsWithALogLine) {
    restest::LogWatch log;
    FullScreenFader fader;
    FullScreenFader other;
    root->AddChild(&fader);
    root->AddChild(&other);
    // The text $this stands for the item handling the command, so the cue becomes the fader's own
    // name.
    auto self = ParseElement("<command type=\"Fade\" cue=\"$this\"/>");
    fader.HandleCommand(L"Fade", *self);
    EXPECT_EQ(fader.GetCue(), fader.GetName());
    FaderFrame(root, 0);
    FaderFrame(root, 500);
    EXPECT_EQ(fader.GetAlpha(), 128);
    // The fader cues itself while still passing the cue on. The second entry is logged and goes no
    // further, which keeps the cue from recursing without end.
    EXPECT_EQ(log.Count(L"came back while being passed on"), 1);

    // Two faders that cue each other: each passes the cue once.
    fader.SetCue(other.GetName());
    other.SetCue(fader.GetName());
    // The cue goes from fader to other and back to fader, which is still busy passing it on, so
    // one more line is logged. The watch counts from the top of the test, hence 2.
    fader.OnCue(nullptr, 0, 0);
    EXPECT_EQ(log.Count(L"came back while being passed on"), 2);

    // No cue at all, and a cue that names nothing.
    fader.SetCue(L"");
    fader.OnCue(nullptr, 0, 0);
    EXPECT_EQ(log.Count(L"FullScreenFader::_cue is empty: "), 1);
    fader.SetCue(L"nobody");
    fader.OnCue(nullptr, 0, 0);
    EXPECT_EQ(log.Count(L" is trying to cue nobody"), 1);
    root->RemoveChild(&other);
    root->RemoveChild(&fader);
}

namespace {

// A radio group of three toggle-like items with click ids 1 to 3.
class RadioGroupTest : public SceneTest {
protected:
    // Each item's click id is its index plus one, so toggle code 2 means items[1].
    void SetUp() override {
        SceneTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            items[i] = new Item(L"choice" + std::to_wstring(i + 1));
            items[i]->SetClickID(i + 1);
            group->AddChild(items[i]);
        }
        root->AddChild(group.get());
    }
    // The items belong to the fixture and are deleted while the group still exists, because a
    // deleted child has to drop out of its group.
    void TearDown() override {
        root->RemoveChild(group.get());
        for (Item* item : items) delete item;
        group.reset();
        SceneTest::TearDown();
    }
    // Keeps the event's handled flag apart from the returned answer: the group returns false for a
    // matching code as well, so only the flag tells a match from a miss.
    bool Toggle(int code) {
        InputEvent e = MakeEvent(kEventToggle, code, 1);
        const bool answer = group->HandleEvent(e);
        handled = e.handled;
        return answer;
    }
    // Two characters per item, selected then pressed, with a dash for off: "--SP--" means only the
    // second item is on, in both respects.
    std::string States() const {
        std::string s;
        for (Item* item : items) s += std::string(item->IsSelected() ? "S" : "-") + (item->IsPressed() ? "P" : "-");
        return s;
    }

    std::unique_ptr<RadioGroup> group = std::make_unique<RadioGroup>();
    Item* items[3] = {};
    bool handled = false;
};

}  // namespace

TEST_F(RadioGroupTest, AToggleEventSelectsThatChildAndClearsTheOthers) {
    EXPECT_EQ(group->GetSelected(), nullptr);
    EXPECT_FALSE(Toggle(2));
    EXPECT_TRUE(handled);
    EXPECT_EQ(States(), "--SP--");
    EXPECT_EQ(group->GetSelected(), items[1]);
    // Clicking the selected one again leaves it selected and pressed.
    items[1]->SetSelected(false);
    // The item's selected flag was cleared just above, as if the click had switched it off; the
    // group has to set it again.
    EXPECT_FALSE(Toggle(2));
    EXPECT_EQ(States(), "--SP--");
    EXPECT_FALSE(Toggle(3));
    EXPECT_EQ(States(), "----SP");
    // A code no child has falls through, unhandled.
    EXPECT_FALSE(Toggle(9));
    EXPECT_FALSE(handled);
    EXPECT_EQ(States(), "----SP");
}

TEST_F(RadioGroupTest, SelectByNameAndSelectNone) {
    group->SelectByName(L"choice1");
    EXPECT_EQ(States(), "SP----");
    // An unknown name changes nothing; it doesn't act like selecting none.
    group->SelectByName(L"nobody");
    EXPECT_EQ(States(), "SP----");
    // None: every child cleared, the selection kept.
    group->Select(nullptr);
    EXPECT_EQ(States(), "------");
    // After selecting none, GetSelected still answers the former child although its flags are off,
    // so it can't be used to tell whether a child is lit.
    EXPECT_EQ(group->GetSelected(), items[0]);
}

TEST_F(RadioGroupTest, ASelectedChildThatIsDeletedOrLeavesIsForgotten) {
    group->Select(items[2]);
    group->RemoveChild(items[2]);
    EXPECT_EQ(group->GetSelected(), nullptr);
    group->AddChild(items[2]);
    // Adding the same item back makes it the selection again without another Select call.
    EXPECT_EQ(group->GetSelected(), items[2]);
    delete items[2];
    items[2] = nullptr;
    EXPECT_EQ(group->GetSelected(), nullptr);
    // A fresh third item takes the deleted one's place, so the fixture's tear-down again has three
    // live children to delete.
    items[2] = new Item(L"choice3");
    group->AddChild(items[2]);
}

TEST_F(SceneTest, TheBlocksFactoryMakesTheNewWidgets) {
    BlocksItemFactory factory;
    const struct {
        const char* type;
        int typeId;
    } cases[] = {
        {"ColorRect", kTypeColorRect},   {"FullScreenFader", kTypeFullScreenFader},
        {"ProgressBar", kTypeProgressBar}, {"RadioGroup", kTypeRadioGroup},
        {"ScrollItem", kTypeScrollItem}, {"TiledActor", kTypeTiledActor},
    };
    for (const auto& c : cases) {
        auto xml = ParseElement(std::string("<item itemType=\"") + c.type + "\"/>");
        std::unique_ptr<Item> item(factory.Create(*xml));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_TRUE(item->IsA(c.typeId)) << c.type;
    }
    auto cursor = ParseElement("<item itemType=\"CursorActor\"/>");
    // This factory doesn't make cursor actors; it answers null for that type.
    EXPECT_EQ(factory.Create(*cursor), nullptr);
}
