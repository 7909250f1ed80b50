// Scenes run on past their first use: a screen built twice from one
// script, a fade restarted after it ended, a resource list read twice, a
// button pressed while it fades, a clock paused and resumed in the middle
// of a script's delay and of a move.
#include <gtest/gtest.h>

#include "ActorTestSupport.h"
#include "scene/Button.h"
#include "scene/ClockHandler.h"
#include "scene/Fader.h"
#include "scene/ItemFactory.h"
#include "scene/ItemLink.h"
#include "scene/ModifierFactory.h"
#include "scene/MoveTo.h"
#include "scene/ResourceManager.h"
#include "scene/SceneEvents.h"
#include "scene/StateMachineXml.h"
#include "shell/InputEvent.h"

namespace {

class RunOnTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        gItemFactory = &itemFactory;
        gModifierFactory = &modifierFactory;
    }
    void TearDown() override {
        gItemFactory = nullptr;
        gModifierFactory = nullptr;
        ActorSceneTest::TearDown();
    }
    void Frame(int ms = 16) {
        gFakeNow += ms;
        root->Update();
    }
    void Frames(int count, int ms = 16) {
        for (int i = 0; i < count; ++i) Frame(ms);
    }

    BlocksItemFactory itemFactory;
    BlocksModifierFactory modifierFactory;
};

// Records the clicks that reach the tree.
class ClickCounter : public Item {
public:
    ClickCounter() : Item(L"clicks") {}
    bool HandleEvent(InputEvent& event) override {
        if (event.GetType() == kEventClick) ++clicks;
        return false;
    }
    int clicks = 0;
};

InputEvent Mouse(int kind, int x, int y) {
    InputEvent event;
    event.type = kind;
    event.w4 = x;
    event.w5 = y;
    event.w2 = 1;  // the left button
    return event;
}

}  // namespace

// Building a screen, taking it down and building it again from the cached
// script gives the same screen: the second build reads every state and
// every item element again, not what the first build used up.
TEST_F(RunOnTest, AScreenBuiltTwiceFromOneScriptComesOutTheSame) {
    Write("xml/scripts/screen.xml",
          "<scripts><s><init><NewItem itemType='Item' name='panel' x='3'>"
          "<script><state><SetProperties target='$parent' y='7'/></state></script></NewItem></init>"
          "<state name='one'><SetProperties target='panel' width='40'/><ChangeState nextState='two'/></state>"
          "<state name='two'><SetProperties target='panel' height='20'/></state></s></scripts>");
    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        Item* screen = new Item(L"screen");
        root->AddChild(screen);
        screen->RunScript(L"xml/scripts/screen.xml:s", L"");
        Frames(3);
        Item* panel = screen->FindChild(L"panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetX(), 3);
        EXPECT_EQ(panel->GetY(), 7);
        EXPECT_EQ(panel->GetWidth(), 40);
        EXPECT_EQ(panel->GetHeight(), 20);
        ItemLink panelLink(panel);
        screen->Remove(true);
        EXPECT_EQ(panelLink.Get(), nullptr);  // owned by the screen, gone with it
        delete screen;
        Frame();
    }
}

// A fade that ended and is started again runs from the alpha it ended on,
// and its end cues the target a second time.
TEST_F(RunOnTest, AFadeStartedAgainAfterItEndedRunsAndCuesAgain) {
    struct Cued : Item {
        Cued() : Item(L"cued") {}
        void OnCue(Item*, int, int) override { ++cues; }
        int cues = 0;
    };
    auto* cued = new Cued;
    root->AddChild(cued);
    auto* actor = new Actor;
    root->AddChild(actor);
    actor->AddModifier(new Fader(100, L"cued", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    Frames(10, 20);
    EXPECT_EQ(actor->GetAlpha(), 0);
    EXPECT_EQ(cued->cues, 1);
    EXPECT_EQ(actor->GetModifiers().size(), 0u);
    actor->AddModifier(new Fader(100, L"cued", 255, 1, 1), static_cast<TimeShift*>(nullptr));
    Frame(1);
    Frame(50);
    EXPECT_GT(actor->GetAlpha(), 0);
    EXPECT_LT(actor->GetAlpha(), 255);
    Frames(10, 20);
    EXPECT_EQ(actor->GetAlpha(), 255);
    EXPECT_EQ(cued->cues, 2);
    delete actor;
    delete cued;
}

// A resource list read a second time defines nothing new that a look-up
// finds: its strings keep their values, its images their first load.
TEST_F(RunOnTest, AResourceListReadTwiceKeepsItsFirstResources) {
    Write("xml/list.xml",
          "<r><list><string id='title' value='Hello'/>"
          "<image id='pic' file='missing.png' preload='yes'/></list></r>");
    ResourceManager& manager = *gResourceManager;
    manager.LoadDefinitionsFile(L"xml/list.xml:list");
    ResAnim* first = manager.LoadAnim(L"pic");
    ASSERT_NE(first, nullptr);
    manager.SetString(L"title", L"Changed");
    manager.LoadDefinitionsFile(L"xml/list.xml:list");
    EXPECT_EQ(manager.LoadAnim(L"pic"), first);
    std::wstring title;
    manager.GetString(title, L"title", L"");
    EXPECT_EQ(title, L"Hello");  // the list's entry replaces the text again
}

// A button that fades out while it is pressed gives no click once it is
// invisible, and one again after it has faded back in.
TEST_F(RunOnTest, AButtonPressedWhileItFadesOutGivesNoClick) {
    auto* counter = new ClickCounter;
    root->AddChild(counter);
    auto* button = new Button;
    button->SetSurface(MakeSurface(20, 20));
    button->SetClickID(77);
    root->AddChild(button);
    InputEvent down = Mouse(kEventButtonDown, 5, 5);
    root->DispatchEvent(down);
    EXPECT_TRUE(button->IsPressed());
    button->AddModifier(new Fader(100, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    Frames(10, 20);
    ASSERT_FALSE(button->IsVisible());
    InputEvent up = Mouse(kEventButtonUp, 5, 5);
    root->DispatchEvent(up);
    Frame();
    EXPECT_EQ(counter->clicks, 0);
    button->AddModifier(new Fader(100, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
    Frames(10, 20);
    ASSERT_TRUE(button->IsVisible());
    InputEvent down2 = Mouse(kEventButtonDown, 5, 5);
    root->DispatchEvent(down2);
    InputEvent up2 = Mouse(kEventButtonUp, 5, 5);
    root->DispatchEvent(up2);
    Frame();
    EXPECT_EQ(counter->clicks, 1);
    delete button;
    delete counter;
}

// Pausing the clock of a subtree in the middle of a move and of a script's
// delay holds both; resumed, each goes on from where it stood and ends as
// late as the pause was long.
TEST_F(RunOnTest, AClockPausedAndResumedHoldsAMoveAndADelay) {
    Write("xml/scripts/wait.xml",
          "<scripts><s><state><ChangeState nextState='late' interval='200'/></state>"
          "<state name='late'><SetProperties target='$parent' y='9'/></state></s></scripts>");
    Clock* clk = new Clock;
    root->AddChild(clk);
    auto* mover = new Actor;
    clk->AddChild(mover);
    mover->AddModifier(new MoveTo(200, L"", ts::Point(200, 0)), static_cast<TimeShift*>(nullptr));
    auto* host = new Item(L"host");
    clk->AddChild(host);
    host->RunScript(L"xml/scripts/wait.xml:s", L"");
    Frame(1);    // the move takes its start time, the script its first state
    Frame(100);  // halfway
    const int halfway = mover->GetX();
    EXPECT_NEAR(halfway, 100, 2);
    clk->SetClockPaused(true);
    Frames(10, 50);  // half a second paused
    EXPECT_EQ(mover->GetX(), halfway);
    EXPECT_EQ(host->GetY(), 0);
    clk->SetClockPaused(false);
    Frame(50);
    EXPECT_GT(mover->GetX(), halfway);
    EXPECT_LT(mover->GetX(), 200);
    EXPECT_EQ(host->GetY(), 0);
    Frames(4, 20);
    EXPECT_EQ(mover->GetX(), 200);
    EXPECT_EQ(host->GetY(), 9);
    delete mover;
    delete host;
    delete clk;
}
