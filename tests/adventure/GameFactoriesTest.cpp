// The game's factories and widgets: type names, hand-over to the
// framework, the button that rolls out under a still mouse and the main
// menu background's transition script.
#include <gtest/gtest.h>

#include "adventure/content/BezierMoveModifier.h"
#include "adventure/content/GameFactories.h"
#include "adventure/content/MyButton.h"
#include "platform/win32/Win32.h"
#include "scene/Button.h"
#include "scene/MoveTo.h"
#include "scene/RollOverHandler.h"
#include "scene/Rotator.h"
#include "scene/TypeIds.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Covers the three ways a name can go: no itemType gives null at once, a game name builds the
// game's widget, and any other name is passed to the framework's factory.
TEST_F(AdventureTest, ItemFactoryKnowsTheGameNamesAndHandsOnTheRest) {
    MinGameItemFactory factory;
    EXPECT_EQ(factory.GetName(), L"MinGameItemFactory");
    EXPECT_TRUE(factory.IsA(kTypeBlocksItemFactory));
    {
        // Scoped so that this watch is finished before the later one starts counting the same
        // message.
        restest::LogWatch log;
        EXPECT_EQ(factory.Create(*ParseElement("<item name='x'/>")), nullptr);
        EXPECT_EQ(log.Count(L"unknown Item type"), 0);  // the framework was not asked
    }
    // The factory hands back a raw pointer that the caller owns.
    std::unique_ptr<Item> button(factory.Create(*ParseElement("<item itemType='MyButton'/>")));
    EXPECT_NE(dynamic_cast<MyButton*>(button.get()), nullptr);
    std::unique_ptr<Item> background(factory.Create(*ParseElement("<item itemType='MainMenuBackground'/>")));
    EXPECT_NE(dynamic_cast<MainMenuBackgroundItem*>(background.get()), nullptr);
    std::unique_ptr<Item> plain(factory.Create(*ParseElement("<item itemType='Button'/>")));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsA(kTypeButton));
    // The framework's name still yields the framework's plain button, not the game's subclass of
    // it.
    EXPECT_EQ(dynamic_cast<MyButton*>(plain.get()), nullptr);
    restest::LogWatch log;
    // Names are matched by case: 'mybutton' is not 'MyButton', so it falls through to the
    // framework, which logs it once and returns null.
    std::unique_ptr<Item> lower(factory.Create(*ParseElement("<item itemType='mybutton'/>")));
    EXPECT_EQ(lower, nullptr);
    EXPECT_EQ(log.Count(L"unknown Item type"), 1);  // went to the framework
}

TEST_F(AdventureTest, ModifierFactoryKnowsTheGameNamesAndHandsOnTheRest) {
    MinGameModifierFactory factory;
    EXPECT_EQ(factory.GetName(), L"MinGameModifierFactory");
    // A duration without a type is not enough to build a modifier.
    EXPECT_EQ(factory.CreateModifier(*ParseElement("<m duration='10'/>")), nullptr);
    std::unique_ptr<Modifier> bezier(factory.CreateModifier(*ParseElement("<m type='BezierMoveTo' duration='250'/>")));
    auto* scroll = dynamic_cast<BezierMoveModifier*>(bezier.get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->GetDuration(), 250);
    // The element gives no coordinates, so the curve's points stay at 0.
    EXPECT_EQ(scroll->startX, 0);
    EXPECT_EQ(scroll->endY, 0);
    std::unique_ptr<Modifier> rotator(factory.CreateModifier(*ParseElement("<m type='Rotator' duration='100'/>")));
    ASSERT_NE(rotator, nullptr);
    EXPECT_TRUE(rotator->IsA(kTypeRotator));
    std::unique_ptr<Modifier> move(factory.CreateModifier(*ParseElement("<m type='MoveTo' duration='100'/>")));
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->IsA(kTypeMoveTo));
    EXPECT_EQ(factory.CreateTimeShift(L"nothing such"), nullptr);
}

// Puts the mouse over an opaque button and then leaves it still. The tests change what lies under
// it and call Update, so no mouse event can be the cause of a lost roll-over.
class StillMouse : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        pixels = MakeSurface(40, 20, 255);
        button.SetSurface(pixels);
        button.SetPosition(ts::Point(100, 100));
        // The button's own handler (a ButtonHandler) is its roll-over handler.
        handler = static_cast<RollOverHandler*>(button.FindHandler(kTypeRollOverHandler));
        ASSERT_NE(handler, nullptr);
        root->AddChild(&button);
        ::SetCursorPos(110, 105);
        InputEvent over;
        over.type = kEventMouseMotion;
        over.w3 = 110;
        over.w4 = 105;
        handler->OnRollOver(over);
        ASSERT_TRUE(button.IsRolledOver());
    }
    void TearDown() override {
        // The root holds a plain pointer to the button, a member of this fixture, so it has to let
        // go before the button is destroyed.
        root->RemoveChild(&button);
        AdventureTest::TearDown();
    }

    RefPtr<ts::Surface> pixels;
    MyButton button;
    RollOverHandler* handler = nullptr;
};

TEST_F(StillMouse, KeepsTheRollOverWhileThePixelStaysOpaque) {
    // Several updates, since a roll-over that wrongly lapsed might survive the first one.
    for (int frame = 0; frame < 3; ++frame) button.Update();
    EXPECT_TRUE(button.IsRolledOver());
    EXPECT_TRUE(handler->IsOver());
}

TEST_F(StillMouse, LosesItWhenThePixelTurnsTransparent) {
    // Clears just the pixel under the mouse: 110 - 100 = 10 and 105 - 100 = 5. The mouse is still
    // inside the button's rectangle, so a test of bounds alone would keep the roll-over.
    SetPixelAlpha(pixels.Get(), 10, 5, 0);
    button.Update();
    EXPECT_FALSE(button.IsRolledOver());
    // The button and its handler each report the state, and the two must agree.
    EXPECT_FALSE(handler->IsOver());
}

TEST_F(StillMouse, LosesItWhenTheButtonMovesAway) {
    // The mouse is now at (-190, -195) relative to the button, outside its 40 by 20 pixels.
    button.SetPosition(ts::Point(300, 300));
    button.Update();
    EXPECT_FALSE(button.IsRolledOver());
}

TEST_F(AdventureTest, MainMenuBackgroundRunsItsTransitionScript) {
    WriteScript("xml/scripts/mainmenuScript.xml", "<root><fade><state/></fade></root>");
    MainMenuBackgroundItem background;
    root->AddChild(&background);
    // The value joins a script path and the name of an element in it with a colon; the child it
    // creates carries the whole string as its name.
    EXPECT_TRUE(background.SetProperty(L"transitionScript", L"xml/scripts/mainmenuScript.xml:fade"));
    ASSERT_EQ(background.GetChildren().size(), 1u);
    EXPECT_EQ(background.GetChildren()[0]->GetName(), L"xml/scripts/mainmenuScript.xml:fade");
    // Properties other than the transition script must keep working as on an ordinary item.
    EXPECT_TRUE(background.SetProperty(L"alpha", L"128"));
    EXPECT_EQ(background.GetAlpha(), 128);
    background.Remove(false);
    // The background is a local, so the root must drop it before it goes out of scope.
    root->RemoveChild(&background);
}

}  // namespace
