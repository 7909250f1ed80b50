// Buttons: the cel and loop of every state, clicks, double clicks, toggles
// and key equivalents as event sequences through the root, the roll-over
// hand-over between buttons, and the sounds in the order they play.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "WidgetTestSupport.h"
#include "scene/Button.h"
#include "scene/ButtonHandler.h"
#include "scene/SceneEvents.h"

namespace {

using widgettest::Posted;
using widgettest::Press;
using widgettest::Up;
using widgettest::Motion;
using widgettest::KeyDown;

constexpr int kCel = 8;  // cel size of the test animations

class ButtonTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        anim = MakeAnim(4, 3, kCel);
    }
    // A button showing `anim` at (x, y), in the tree, with click id `id`.
    std::unique_ptr<Button> Place(int x, int y, int id) {
        auto button = std::make_unique<Button>();
        button->SetAnim(anim.get(), 0, 0);
        button->SetPosition(ts::Point(x, y));
        button->SetClickID(id);
        root->AddChild(button.get());
        return button;
    }
    // The pixel (px, py) of every cel transparent.
    void Clear(int px, int py) {
        for (int loop = 0; loop < 3; ++loop)
            for (int cel = 0; cel < 4; ++cel) SetPixelAlpha(anim->GetSurface().Get(), cel * kCel + px, loop * kCel + py, 0);
    }

    std::unique_ptr<ResAnim> anim;
};

TEST_F(ButtonTest, EveryStateShowsItsCelAndToggleLoop) {
    const struct {
        const char* what;
        bool enabled, pressed, rolledOver, selected, toggle;
        int startLoop;
        int cel, loop;
    } cases[] = {
        {"normal", true, false, false, false, false, 0, 0, 0},
        {"pressed", true, true, false, false, false, 0, 1, 0},
        {"rolled over", true, false, true, false, false, 0, 2, 0},
        {"pressed wins over rolled over", true, true, true, false, false, 0, 1, 0},
        {"disabled whatever else", false, true, true, true, true, 0, 3, 1},
        {"selected push button under the mouse", true, false, true, true, false, 0, 0, 0},
        {"toggle off", true, false, false, false, true, 1, 0, 0},
        {"toggle on", true, false, false, true, true, 0, 0, 1},
        {"toggle on under the mouse", true, false, true, true, true, 0, 2, 1},
        {"toggle pressed", true, true, false, false, true, 0, 1, 0},
        {"loop 2 is the owner's", true, false, false, true, true, 2, 0, 2},
    };
    for (const auto& c : cases) {
        Button button;
        button.SetAnim(anim.get(), c.startLoop, 0);
        button.SetToggle(c.toggle);
        button.SetSelected(c.selected);
        button.SetRolledOver(c.rolledOver);
        button.SetPressed(c.pressed);
        button.SetEnabled(c.enabled);
        EXPECT_EQ(button.GetCel(), c.cel) << c.what;
        EXPECT_EQ(button.GetLoop(), c.loop) << c.what;
        EXPECT_EQ(gRolledOverButton == &button, c.cel == 2) << c.what;
    }
    EXPECT_EQ(gRolledOverButton, nullptr);
}

TEST_F(ButtonTest, ClicksAreEventSequencesThroughTheRoot) {
    const struct {
        const char* what;
        bool toggle, onlyButtonClick, doubleClicks;
        std::vector<InputEvent> events;
        std::vector<Posted> posted;
    } cases[] = {
        {"press and release on opaque pixels", false, false, false,
         {Press(104, 104, 1), Up(105, 105, 1)}, {{24, 7, 1, 0}}},
        {"the button number travels in d1", false, false, false,
         {Press(104, 104, 3), Up(104, 104, 3)}, {{24, 7, 3, 0}}},
        {"release outside", false, false, false, {Press(104, 104), Up(300, 300)}, {}},
        {"press on a transparent pixel", false, false, false, {Press(101, 101), Up(101, 101)}, {}},
        {"press outside, release on it", false, false, false, {Press(300, 300), Up(104, 104)}, {}},
        {"double click", false, false, true,
         {Press(104, 104), Up(104, 104), Press(104, 104), Up(104, 104)}, {{24, 7, 1, 0}, {25, 7, 1, 0}}},
        {"double click with send_only_buttonclick", false, true, true,
         {Press(104, 104), Up(104, 104), Press(104, 104), Up(104, 104)}, {{24, 7, 1, 0}, {24, 7, 1, 0}}},
        {"toggle turned on", true, false, false, {Press(104, 104), Up(104, 104)}, {{39, 7, 1, 0}, {24, 7, 1, 0}}},
        {"toggle on and off again", true, false, false,
         {Press(104, 104), Up(104, 104), Press(104, 104), Up(104, 104)},
         {{39, 7, 1, 0}, {24, 7, 1, 0}, {39, 7, 0, 0}, {24, 7, 1, 0}}},
    };
    for (const auto& c : cases) {
        auto button = Place(100, 100, 7);
        Clear(1, 1);
        button->SetToggle(c.toggle);
        if (c.onlyButtonClick) button->SetProperty(L"send_only_buttonclick", L"");
        root->SetDoubleClickEnabled(c.doubleClicks);
        gFakeNow += 1000;  // no release of the case before counts
        EXPECT_EQ(Run(c.events), c.posted) << c.what;
        EXPECT_FALSE(button->IsPressed()) << c.what;
        root->RemoveChild(button.get());
    }
}

TEST_F(ButtonTest, ATurnedOnToggleIsSelectedNotPressedNotRolledOver) {
    auto button = Place(100, 100, 5);
    button->SetToggle(true);
    Run({Motion(104, 104), Press(104, 104), Up(104, 104)});
    EXPECT_TRUE(button->IsSelected());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsRolledOver());
    EXPECT_EQ(button->GetLoop(), 1);
    EXPECT_EQ(button->GetCel(), 0);
    root->RemoveChild(button.get());
}

TEST_F(ButtonTest, KeyEquivalentsPostTheClickWithoutRunningIt) {
    auto button = Place(100, 100, 9);
    button->SetToggle(true);
    button->SetClickSound(L"click");
    button->SetAcceptKeys(false);
    EXPECT_TRUE(button->SetProperty(L"keyEquivalents", L"13,27"));
    EXPECT_EQ(button->GetKeyEquivalent(0), 13);
    EXPECT_EQ(button->GetKeyEquivalent(1), 27);
    EXPECT_EQ(button->GetKeyEquivalent(2), 0);
    EXPECT_EQ(button->GetKeyEquivalent(3), 0);
    EXPECT_TRUE(button->GetAcceptKeys());

    const struct {
        const char* what;
        int key;
        std::vector<Posted> posted;
    } cases[] = {
        {"first key", 13, {{24, 9, 0, 0}}},
        {"second key, button not pressed", 27, {{24, 9, 0, 0}}},
        {"key 0 matches the empty third slot: nothing", 0, {}},
        {"another key", 32, {}},
    };
    for (const auto& c : cases) {
        InputEvent key = KeyDown(c.key);
        recorder.posted.clear();
        root->DispatchEvent(key);
        EXPECT_FALSE(key.handled) << c.what;
        root->ProcessEventQueue();
        EXPECT_EQ(recorder.posted, c.posted) << c.what;
    }
    // No OnClick: no toggle, no sound.
    EXPECT_FALSE(button->IsSelected());
    EXPECT_TRUE(sounds.played.empty());

    // Keys 0 everywhere leave key input as it was.
    Button plain;
    plain.SetAcceptKeys(false);
    plain.SetKeyEquivalents(0, 0, 0);
    EXPECT_FALSE(plain.GetAcceptKeys());
    root->RemoveChild(button.get());
}

TEST_F(ButtonTest, MovingStraightOntoAnotherButtonHandsTheRollOverOver) {
    // first at 100..107, second at 108..115; the second was added later, so
    // it sees the motion first.
    auto first = Place(100, 100, 1);
    auto second = Place(108, 100, 2);
    second->SetRolloverSound(L"over2");
    Run({Motion(104, 104)});
    EXPECT_EQ(gRolledOverButton, first.get());
    EXPECT_EQ(first->GetCel(), 2);

    int firstCelThen = -1;
    bool firstRolledThen = false;
    sounds.onEvent = [&](const std::wstring& name) {
        if (name != L"over2") return;
        firstCelThen = first->GetCel();
        firstRolledThen = first->IsRolledOver();
    };
    Run({Motion(112, 104)});
    // When the second took the role, the first already showed cel 0 but was
    // still flagged rolled over (its own handler rolls it out afterwards).
    EXPECT_EQ(firstCelThen, 0);
    EXPECT_TRUE(firstRolledThen);
    EXPECT_EQ(gRolledOverButton, second.get());
    EXPECT_EQ(second->GetCel(), 2);
    EXPECT_EQ(first->GetCel(), 0);
    EXPECT_FALSE(first->IsRolledOver());

    // The holder's destruction gives the role up.
    root->RemoveChild(second.get());
    second.reset();
    EXPECT_EQ(gRolledOverButton, nullptr);
    root->RemoveChild(first.get());
}

TEST_F(ButtonTest, TheFirstMotionTakesTheRollOverQuietlyOnlyWhenNobodyHoldsIt) {
    auto button = Place(100, 100, 1);
    button->SetRolloverSound(L"over");
    // Not through the handlers: the button's own step alone.
    button->RemoveAllHandlers();
    InputEvent motion = Motion(104, 104);
    button->HandleEvent(motion);
    EXPECT_EQ(gRolledOverButton, button.get());
    EXPECT_EQ(button->GetCel(), 2);
    EXPECT_FALSE(button->IsRolledOver());
    EXPECT_TRUE(sounds.played.empty());

    Button other;
    other.SetAnim(anim.get(), 0, 0);
    other.SetPosition(ts::Point(100, 100));
    root->AddChild(&other);
    other.RemoveAllHandlers();
    InputEvent again = Motion(104, 104);
    other.HandleEvent(again);
    EXPECT_EQ(gRolledOverButton, button.get());
    EXPECT_EQ(other.GetCel(), 0);

    // A handled event is refused.
    InputEvent handled = Press(104, 104);
    handled.handled = true;
    EXPECT_FALSE(other.HandleEvent(handled));
    root->RemoveChild(&other);
    root->RemoveChild(button.get());
}

TEST_F(ButtonTest, SoundsPlayInOrder) {
    auto button = Place(100, 100, 3);
    EXPECT_TRUE(button->SetProperty(L"rolloverSound", L"over"));
    EXPECT_TRUE(button->SetProperty(L"mouseDownClickSound", L"down"));
    EXPECT_TRUE(button->SetProperty(L"clickSound", L"click"));
    Run({Motion(104, 104), Press(104, 104), Up(104, 104)});
    // The release unpresses the still rolled-over button: its roll-over
    // cel, and sound, come back after the click.
    EXPECT_EQ(sounds.played, (std::vector<std::wstring>{L"over", L"down", L"click", L"over"}));

    // A press off the opaque pixels plays nothing; empty names play nothing.
    sounds.played.clear();
    Clear(2, 2);
    Run({Motion(300, 300), Press(102, 102), Up(102, 102)});
    EXPECT_TRUE(sounds.played.empty());
    button->SetClickSound(L"");
    button->SetRolloverSound(L"");
    button->SetMouseDownClickSound(L"");
    Run({Motion(104, 104), Press(104, 104), Up(104, 104)});
    EXPECT_TRUE(sounds.played.empty());

    // Without a sound system nothing plays and nothing breaks.
    gSoundSystem = nullptr;
    button->SetClickSound(L"click");
    EXPECT_EQ(Run({Press(104, 104), Up(104, 104)}), (std::vector<Posted>{{24, 3, 1, 0}}));
    root->RemoveChild(button.get());
}

TEST_F(ButtonTest, AttributesAndTheSyntheticMotion) {
    widgettest::gSyntheticMoves = 0;
    Button button;
    EXPECT_EQ(button.GetName(), L"Button");
    EXPECT_NE(button.FindHandler(kTypeButtonHandler), nullptr);
    EXPECT_EQ(widgettest::gSyntheticMoves, 1);  // made on the main thread
    EXPECT_TRUE(button.IsA(kTypeButton) && button.IsA(kTypeActor) && !button.IsA(kTypeLabel));

    // Built on a loading thread: no motion is queued.
    std::thread loader([] { Button elsewhere; });
    loader.join();
    EXPECT_EQ(widgettest::gSyntheticMoves, 1);

    // A change of cel or loop queues one; a state change that shows the
    // same cel does not.
    button.SetAnim(anim.get(), 0, 0);
    button.SetPressed(true);
    EXPECT_EQ(widgettest::gSyntheticMoves, 2);
    button.SetSelected(true);
    EXPECT_EQ(widgettest::gSyntheticMoves, 2);

    EXPECT_TRUE(button.SetProperty(L"toggle", L"yes"));
    EXPECT_TRUE(button.IsToggle());
    EXPECT_TRUE(button.IsDoubleClickDistinct());
    EXPECT_TRUE(button.SetProperty(L"send_only_buttonclick", L"whatever"));
    EXPECT_FALSE(button.IsDoubleClickDistinct());
    EXPECT_TRUE(button.SetProperty(L"alpha", L"100"));  // an actor attribute
    EXPECT_EQ(button.GetAlpha(), 100);
    EXPECT_TRUE(button.SetProperty(L"keyEquivalents", L"1,2,3,4"));
    EXPECT_EQ(button.GetKeyEquivalent(2), 3);
    EXPECT_FALSE(button.SetProperty(L"noSuchThing", L"1"));
}

}  // namespace
