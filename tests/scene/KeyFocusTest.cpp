// The keyboard focus over a screen's buttons: which buttons it may take (as
// a click reaches them: enabled, shown, not below a modal item nor under a
// picture drawn over them), their reading order, the steps with their wrap,
// the keys' actions, a focus dropped when its button goes or hides, the
// glow that shows it and the button's own colour given back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActorTestSupport.h"
#include "scene/Button.h"
#include "scene/DragHandler.h"
#include "scene/KeyFocus.h"
#include "scene/TextBlock.h"

namespace {

constexpr int kSize = 20;

class KeyFocusTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        screen = std::make_unique<Actor>();
        root->AddChild(screen.get());
    }
    void TearDown() override {
        buttons.clear();
        pictures.clear();
        screen.reset();
        ActorSceneTest::TearDown();
    }
    // A button of kSize pixels at (x, y) with the click id, on `parent`
    // (the screen when null), at the priority.
    Button* Place(int x, int y, int id, Item* parent = nullptr, int priority = 0) {
        auto button = std::make_unique<Button>();
        button->SetSurface(MakeSurface(kSize, kSize));
        button->SetPosition(ts::Point(x, y));
        button->SetClickID(id);
        button->SetPriority(priority);
        (parent ? parent : screen.get())->AddChild(button.get());
        buttons.push_back(std::move(button));
        return buttons.back().get();
    }
    // An opaque picture of the size at (x, y) over the screen's buttons.
    Actor* Picture(int x, int y, int width, int height, int priority) {
        auto picture = std::make_unique<Actor>();
        picture->SetSurface(MakeSurface(width, height));
        picture->SetPosition(ts::Point(x, y));
        picture->SetPriority(priority);
        screen->AddChild(picture.get());
        pictures.push_back(std::move(picture));
        return pictures.back().get();
    }
    std::vector<int> TargetIds(const KeyFocus::Scope& scope) const {
        std::vector<int> ids;
        for (Item* item : KeyFocus::Targets(scope)) ids.push_back(item->GetClickID());
        return ids;
    }
    KeyFocus::Scope Scope() const {
        KeyFocus::Scope scope;
        scope.root = root;
        return scope;
    }

    std::unique_ptr<Actor> screen;
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<Actor>> pictures;
};

TEST_F(KeyFocusTest, TheButtonsComeInReadingOrderRowsFromTheTopEachFromTheLeft) {
    // A row whose buttons stand a few pixels apart in height, and a column.
    Place(300, 104, 3);
    Place(100, 100, 1);
    Place(200, 98, 2);
    Place(100, 200, 4);
    Place(100, 300, 5);
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(KeyFocusTest, OnlyButtonsAClickCouldPressAreTaken) {
    struct Case {
        const char* what;
        void (*change)(Button& button, Actor& screen);
        std::vector<int> left;
    } cases[] = {
        {"disabled", [](Button& b, Actor&) { b.SetEnabled(false); }, {8}},
        {"hidden", [](Button& b, Actor&) { b.SetVisible(false); }, {8}},
        {"faded out", [](Button& b, Actor&) { b.SetAlpha(0); }, {8}},
        {"refusing the mouse", [](Button& b, Actor&) { b.SetAcceptMouse(false); }, {8}},
        {"without a click id", [](Button& b, Actor&) { b.SetClickID(0); }, {8}},
        {"made without a click id", [](Button& b, Actor&) { b.SetClickID(Button().GetClickID()); }, {8}},
        // A dragged item (a slider's knob, a scroll bar's thumb) reports no
        // click when pressed and let go: no key can press it.
        {"dragged, not clicked",
         [](Button& b, Actor&) {
             b.RemoveAllHandlers();
             b.AddHandler(new DragHandler);
         },
         {8}},
        {"on a hidden screen", [](Button&, Actor& s) { s.SetVisible(false); }, {}},
        {"on a disabled screen", [](Button&, Actor& s) { s.SetEnabled(false); }, {}},
        {"on a screen refusing the mouse", [](Button&, Actor& s) { s.SetAcceptMouse(false); }, {}},
    };
    for (const Case& c : cases) {
        Button* button = Place(100, 100, 7);
        Place(200, 100, 8);
        ASSERT_EQ(TargetIds(Scope()), (std::vector<int>{7, 8})) << c.what;
        c.change(*button, *screen);
        EXPECT_EQ(TargetIds(Scope()), c.left) << c.what;
        buttons.clear();
        screen->SetVisible(true);
        screen->SetEnabled(true);
        screen->SetAcceptMouse(true);
    }
}

TEST_F(KeyFocusTest, AModalItemAndAPictureDrawnOverAButtonKeepTheFocusAbove) {
    Place(100, 100, 1, nullptr, 10);
    Place(400, 100, 2, nullptr, 10);
    // A panel over the first button only: the second still shows.
    Actor* panel = Picture(90, 90, 40, 40, 20);
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{2}));
    // A panel that covers only half of the button leaves it.
    panel->SetPosition(ts::Point(110, 90));
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{1, 2}));
    // A picture of the button's size on it is its look (a tick on a check
    // box), clicked through.
    Actor tick;
    tick.SetSurface(MakeSurface(kSize, kSize));
    tick.SetPosition(ts::Point(400, 100));
    tick.SetPriority(30);
    screen->AddChild(&tick);
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{1, 2}));
    screen->RemoveChild(&tick);
    // A text over a button (a caption) does not hide it.
    TextBlock caption;
    caption.SetSurface(MakeSurface(kSize, kSize));
    caption.SetPosition(ts::Point(400, 100));
    caption.SetPriority(30);
    screen->AddChild(&caption);
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{1, 2}));
    screen->RemoveChild(&caption);

    // A modal dialog above the screen: only its buttons.
    Actor dialog;
    dialog.SetPriority(100);
    dialog.SetModal(true);
    root->AddChild(&dialog);
    Place(300, 300, 9, &dialog);
    EXPECT_EQ(TargetIds(Scope()), (std::vector<int>{9}));
    buttons.pop_back();
    root->RemoveChild(&dialog);
}

TEST_F(KeyFocusTest, OnlyTheNamedClicksTakeTheFocusAndTheOwnersItemsJoinOtherwise) {
    Place(100, 100, 1);
    Place(200, 100, 2);
    Actor place;
    place.SetSurface(MakeSurface(kSize, kSize));
    place.SetPosition(ts::Point(150, 50));
    screen->AddChild(&place);
    KeyFocus::Scope scope = Scope();
    scope.extra = {&place};
    const std::vector<Item*> all = KeyFocus::Targets(scope);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &place) << "the owner's item in reading order";
    scope.onlyClicks = {2};
    EXPECT_EQ(TargetIds(scope), (std::vector<int>{2}));
    screen->RemoveChild(&place);
}

TEST_F(KeyFocusTest, StepsGoRoundBothWaysFromTheFirstOrTheLast) {
    Place(100, 100, 1);
    Place(200, 100, 2);
    Place(300, 100, 3);
    const struct {
        std::vector<int> steps;
        int focused;
    } cases[] = {
        {{1}, 1}, {{-1}, 3}, {{1, 1}, 2}, {{1, 1, 1, 1}, 1}, {{-1, -1, -1}, 1}, {{1, -1}, 3},
    };
    for (const auto& c : cases) {
        KeyFocus focus;
        for (int step : c.steps) ASSERT_TRUE(focus.Step(Scope(), step));
        ASSERT_NE(focus.Focused(), nullptr);
        EXPECT_EQ(focus.Focused()->GetClickID(), c.focused) << ::testing::PrintToString(c.steps);
        EXPECT_EQ(focus.Current(Scope()), focus.Focused());
    }
    buttons.clear();
    KeyFocus focus;
    EXPECT_FALSE(focus.Step(Scope(), 1)) << "nothing to focus";
    EXPECT_EQ(focus.Focused(), nullptr);
}

// The focus rings its button from outside and leaves the button's own look
// (its cel, its colours) alone: the pointer's roll-over lights the button
// itself, so the two never look alike and both can show at once.
TEST_F(KeyFocusTest, TheFocusRingsItsButtonFromOutsideAndLeavesItsLookToThePointer) {
    Button* first = Place(100, 100, 1);
    Button* second = Place(200, 100, 2);
    const ts::Color own(5, 6, 7, 0);
    second->SetShadowColor(own);
    second->SetRolledOver(true);  // the pointer lies on it
    const int celBefore = second->GetCel();
    KeyFocus focus;
    focus.Step(Scope(), 1);
    EXPECT_TRUE(KeyFocus::IsShownOn(first));
    EXPECT_FALSE(KeyFocus::IsShownOn(second));
    focus.Step(Scope(), 1);
    EXPECT_FALSE(KeyFocus::IsShownOn(first));
    ASSERT_TRUE(KeyFocus::IsShownOn(second));
    EXPECT_EQ(second->GetCel(), celBefore);
    EXPECT_TRUE(second->IsRolledOver());
    EXPECT_EQ(second->GetShadowColor().r, own.r);
    EXPECT_EQ(second->GetShadowColor().g, own.g);
    EXPECT_EQ(second->GetShadowColor().b, own.b);
    EXPECT_EQ(second->GetColor().r, first->GetColor().r);

    // The ring's gold lies wholly outside the button, edged in a dark
    // line further out, so it reads on dark art and on parchment alike.
    const FocusRing* ring = FocusRing::On(second);
    ASSERT_NE(ring, nullptr);
    const ts::Rect button = second->GetScreenRect();
    const ts::Rect gold = ring->GetScreenRect();
    EXPECT_LE(gold.x, button.x - 2);
    EXPECT_LE(gold.y, button.y - 2);
    EXPECT_GE(gold.x + gold.width, button.x + button.width + 2);
    EXPECT_GE(gold.y + gold.height, button.y + button.height + 2);
    EXPECT_GT(ring->GetBorderColor().r, 200);
    EXPECT_GT(ring->GetBorderColor().g, 150);
    const ts::Rect edge = ring->Edge().GetScreenRect();
    EXPECT_LT(edge.x, gold.x);
    EXPECT_GT(edge.x + edge.width, gold.x + gold.width);
    EXPECT_LT(ring->Edge().GetBorderColor().r + ring->Edge().GetBorderColor().g, 200);

    focus.Clear();
    EXPECT_EQ(FocusRing::On(second), nullptr);
    EXPECT_EQ(first->GetShadowColor().r, 0);
}

// Another owner of a focus rings its own item with the same look.
TEST_F(KeyFocusTest, ARingRingsAnyItemAndComesOffWithIt) {
    Button* button = Place(100, 100, 1);
    {
        FocusRing ring(*button);
        EXPECT_EQ(FocusRing::On(button), &ring);
        EXPECT_TRUE(KeyFocus::IsShownOn(button));
    }
    EXPECT_EQ(FocusRing::On(button), nullptr);
    auto ring = std::make_unique<FocusRing>(*button);
    buttons.clear();  // the item goes first
    ring.reset();
}

TEST_F(KeyFocusTest, AFocusWhoseButtonHidesOrGoesIsDropped) {
    Button* first = Place(100, 100, 1);
    Place(200, 100, 2);
    KeyFocus focus;
    focus.Step(Scope(), 1);
    first->SetVisible(false);
    EXPECT_EQ(focus.Current(Scope()), nullptr);
    EXPECT_FALSE(KeyFocus::IsShownOn(first)) << "the ring is taken off";
    first->SetVisible(true);
    focus.Step(Scope(), 1);
    ASSERT_EQ(focus.Focused(), first);
    buttons.erase(buttons.begin());
    EXPECT_EQ(focus.Focused(), nullptr);
    EXPECT_EQ(focus.Current(Scope()), nullptr);
    focus.Step(Scope(), 1);
    EXPECT_EQ(focus.Focused()->GetClickID(), 2);
}

TEST_F(KeyFocusTest, TheKeysAskForTheirSteps) {
    using Action = KeyFocus::KeyAction;
    const struct {
        int key, modifiers;
        Action action;
    } cases[] = {
        {KeyFocus::kKeyTab, 0, Action::kNext},          {KeyFocus::kKeyTab, 1, Action::kPrevious},
        {KeyFocus::kKeyTab, 2, Action::kPrevious},      {KeyFocus::kKeyDown, 0, Action::kNext},
        {KeyFocus::kKeyRight, 0, Action::kNext},        {KeyFocus::kKeyUp, 0, Action::kPrevious},
        {KeyFocus::kKeyLeft, 0, Action::kPrevious},     {KeyFocus::kKeyReturn, 0, Action::kPress},
        {KeyFocus::kKeyPadEnter, 0, Action::kPress},    {KeyFocus::kKeySpace, 0, Action::kPress},
        {27, 0, Action::kNone},                         {'a', 0, Action::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFocus::ActionOf(c.key, c.modifiers), c.action) << c.key;
}

TEST_F(KeyFocusTest, AKeyAShownButtonNamesIsThatButtons) {
    Button* yes = Place(100, 100, 1);
    yes->SetKeyEquivalents(KeyFocus::kKeyReturn, 0, 0);
    EXPECT_TRUE(KeyFocus::KeyBelongsToAButton(root, KeyFocus::kKeyReturn));
    EXPECT_FALSE(KeyFocus::KeyBelongsToAButton(root, KeyFocus::kKeySpace));
    yes->SetVisible(false);
    EXPECT_FALSE(KeyFocus::KeyBelongsToAButton(root, KeyFocus::kKeyReturn));
}

}  // namespace
