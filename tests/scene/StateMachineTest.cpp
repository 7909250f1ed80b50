// Script machines from small XML fixtures: state requests and which frame
// enters them, delays, init, cues and finishing, each command's failure
// path, the variable slots, scripts that delete their own parent or start
// themselves while loading, and child scripts of new items.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ActorTestSupport.h"
#include "scene/Cycler.h"
#include "scene/ItemFactory.h"
#include "scene/ItemLink.h"
#include "scene/ModifierFactory.h"
#include "scene/StateMachineXml.h"

namespace {

// Counts the cues it receives.
class Watcher : public Item {
public:
    explicit Watcher(const std::wstring& name) : Item(name) {}
    // The values are stored before the hook runs, so a hook already sees this cue counted.
    void OnCue(Item* source, int type, int data) override {
        ++cues;
        lastType = type;
        lastData = data;
        if (onCue) onCue(source);
    }
    int cues = 0;
    // Minus one tells "no cue yet" from a cue of type 0, which a finishing machine sends.
    int lastType = -1;
    int lastData = -1;
    std::function<void(Item*)> onCue;
};

// Gives each test a root with two children, the watcher and then the host that runs the scripts.
// Tests drive the tree through Frame and read the results from the host's x and the watcher's
// counters.
class StateMachineTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        // The factories are members reached through global pointers, so TearDown has to clear the
        // pointers before the fixture goes away.
        gItemFactory = &itemFactory;
        gModifierFactory = &modifierFactory;
        watcher = new Watcher(L"watcher");
        // Added before the host, so the watcher precedes the host's machines in a search of the
        // tree. The test of the script's cue attribute depends on this order.
        root->AddChild(watcher);
        host = new Item(L"host");
        root->AddChild(host);
        hostLink.Set(host);
    }
    void TearDown() override {
        // Goes through the link and not through the host pointer: when a script has deleted the
        // host the link answers null, and deleting null does nothing.
        delete hostLink.Get();
        delete watcher;
        gItemFactory = nullptr;
        gModifierFactory = nullptr;
        ActorSceneTest::TearDown();
    }
    // Writes the script file and answers its address.
    std::wstring Script(const std::string& body, const std::string& attributes = "") {
        // The counter gives each call its own file, so a second script in the same test does not
        // overwrite the first.
        const std::string file = "xml/scripts/t" + std::to_string(++files) + ".xml";
        // The attributes follow the tag name directly, so the caller has to start them with a
        // space, as in " cue='watcher'".
        Write(file, "<scripts><s" + attributes + ">" + body + "</s></scripts>");
        return ts::ToWide(file) + L":s";
    }
    // Moves the fake clock first and then updates the tree once, so the update sees the new time.
    // Frame(0) updates with no time passing.
    void Frame(int ms = 16) {
        gFakeNow += ms;
        root->Update();
    }
    // Answers the first machine among the host's children, or null once it has detached. A test
    // that needs a machine after it finishes must keep the pointer from before.
    StateMachineXml* Machine() const {
        for (Item* child : host->GetChildren()) {
            if (child->IsA(kTypeStateMachineXml)) return static_cast<StateMachineXml*>(child);
        }
        return nullptr;
    }

    BlocksItemFactory itemFactory;
    BlocksModifierFactory modifierFactory;
    Watcher* watcher = nullptr;
    Item* host = nullptr;
    ItemLink hostLink;  // the host may be deleted by a script
    int files = 0;
};

// Setting the host's x is how the tests see that a state or command ran: each state writes a
// different number.
const char* kSetX = "<SetProperties target='$parent' x='%d'/>";

// The fixed text is 38 characters and an int needs at most 11, so 80 leaves room for any value.
std::string SetX(int x) {
    char text[80];
    snprintf(text, sizeof text, kSetX, x);
    return text;
}

}  // namespace

TEST_F(StateMachineTest, StatesAreEnteredFrameByFrameAndRunningPastTheLastFinishes) {
    // State a asks for c by name, so b is skipped and its x = 2 must not show up. The last
    // argument names the item to cue when the script finishes.
    host->RunScript(Script("<state name='a'>" + SetX(1) + "<ChangeState nextState='c'/></state>"
                           "<state name='b'>" + SetX(2) + "</state>"
                           "<state name='c'>" + SetX(3) + "</state>"),
                    L"watcher");
    StateMachineXml* machine = Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetState(), -1);  // idle until its first update
    EXPECT_EQ(host->GetX(), 0);
    Frame();
    // The request made while state 0 was being entered waits for the next update; this frame stops
    // at x = 1.
    EXPECT_EQ(machine->GetState(), 0);
    EXPECT_EQ(host->GetX(), 1);
    Frame();
    EXPECT_EQ(machine->GetState(), 2);
    EXPECT_EQ(host->GetX(), 3);
    EXPECT_EQ(watcher->cues, 0);
    machine->OnCue(nullptr, 5, 6);  // any cue moves on: past the last state
    Frame();
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(watcher->lastType, 0);
    EXPECT_EQ(Machine(), nullptr);
    // The finished machine was deleted within the frame and is not left waiting in the queue.
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
}

TEST_F(StateMachineTest, DelayedRequestsWaitForTheParentsClockAndALaterOneReplacesThem) {
    // Both requests are made in the same frame. The first would be due at 1500 and the second at
    // 1800; only the second must survive.
    host->RunScript(Script("<state><ChangeState nextState='two' interval='500'/>"
                           "<ChangeState nextState='one' interval='800'/></state>"
                           "<state name='one'>" + SetX(1) + "</state>"
                           "<state name='two'>" + SetX(2) + "</state>"),
                    L"");
    StateMachineXml* machine = Machine();
    Frame(0);  // enters state 0 at t = 1000, the delay runs to 1800
    EXPECT_EQ(machine->GetDelayedState(), 1);
    // The clock is at 1500, when the replaced request for state two would have been due.
    Frame(500);
    EXPECT_EQ(machine->GetState(), 0);
    // Now 1799, one millisecond early. The next frame reaches 1800 exactly, which already counts
    // as due.
    Frame(299);
    EXPECT_EQ(machine->GetState(), 0);
    Frame(1);
    EXPECT_EQ(machine->GetState(), 1);
    EXPECT_EQ(host->GetX(), 1);
    // A delayed request is cleared once it has been entered.
    EXPECT_EQ(machine->GetDelayedState(), -1);
}

TEST_F(StateMachineTest, OnlyTheLastOfTwoRequestsInAFrameIsEntered) {
    host->RunScript(Script("<state/><state>" + SetX(1) + "</state><state>" + SetX(2) + "</state>"), L"");
    StateMachineXml* machine = Machine();
    Frame();
    // A request without delay is only recorded here; the next update enters it. The second call
    // overwrites the first before that happens.
    machine->SetState(1, 0);
    machine->SetState(2, 0);
    Frame();
    EXPECT_EQ(machine->GetState(), 2);
    EXPECT_EQ(host->GetX(), 2);
}

TEST_F(StateMachineTest, StatesAreFoundByNameAndUnnamedOnesByTheDefault) {
    StateMachineXml machine;
    auto script = ParseElement("<s><state name='x'/><state/><init/></s>");
    // The machine lives on the stack, so it must not delete itself.
    machine.SetAutoDelete(false);
    machine.LoadStates(*script);
    // The init element is not counted as a state and takes no index.
    EXPECT_EQ(machine.GetStateCount(), 2u);
    EXPECT_EQ(machine.FindStateIndex(L"x"), 0);
    EXPECT_EQ(machine.FindStateIndex(L"unnamed machine state"), 1);
    // Names are compared with their case.
    EXPECT_EQ(machine.FindStateIndex(L"X"), -1);
    // "state" names a state first, else reads a number.
    EXPECT_TRUE(machine.SetProperty(L"state", L"unnamed machine state"));
    EXPECT_EQ(machine.GetNextState(), 1);
    // The number is stored without a check against the two loaded states.
    EXPECT_TRUE(machine.SetProperty(L"state", L"7"));
    EXPECT_EQ(machine.GetNextState(), 7);
}

TEST_F(StateMachineTest, InitRunsWhileLoadingAndAStateAttributeHasNoLastingEffect) {
    host->RunScript(Script("<init>" + SetX(7) + "</init><state>" + SetX(1) + "</state><state>" + SetX(2) +
                               "</state>",
                           " state='1' autoDelete='no' cueData='4'"),
                    L"");
    StateMachineXml* machine = Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(host->GetX(), 7);  // at once, before any update
    EXPECT_FALSE(machine->GetAutoDelete());
    EXPECT_EQ(machine->GetCueData(), 4);
    Frame();
    // The attribute state='1' would have led to x = 2, yet the machine still begins with its first
    // state.
    EXPECT_EQ(machine->GetState(), 0);
    EXPECT_EQ(host->GetX(), 1);
    // With autoDelete off, finishing takes the machine out of the host and leaves it to the
    // caller.
    machine->Finish();
    EXPECT_EQ(Machine(), nullptr);
    delete machine;  // detached, not self-deleting
}

TEST_F(StateMachineTest, TheScriptsCueAttributeNamesTheTargetAndTheMachine) {
    // The starter passes no cue name, so the script's own attribute is used.
    host->RunScript(Script("<state/>", " cue='watcher'"), L"");
    StateMachineXml* machine = Machine();
    ASSERT_NE(machine, nullptr);
    // The machine now has the same name as the item it cues, so a search for that name has two
    // candidates.
    EXPECT_EQ(machine->GetName(), L"watcher");
    EXPECT_EQ(machine->GetCue(), L"watcher");
    Frame();
    // The single state is already entered, so this cue moves the machine past the end and the next
    // frame finishes it.
    machine->OnCue(nullptr, 0, 0);
    Frame();
    EXPECT_EQ(watcher->cues, 1);  // the watcher comes first in the tree
    // A starter's cue name wins over the script's.
    auto* other = new Watcher(L"other");
    root->AddChild(other);
    host->RunScript(Script("<state><Done/></state>", " cue='watcher'"), L"other");
    Frame();
    EXPECT_EQ(other->cues, 1);
    EXPECT_EQ(watcher->cues, 1);
    // The fixture does not know this item, so the test deletes it.
    delete other;
}

TEST_F(StateMachineTest, DoneCuesOnceWithItsCueDataAndStopsTheState) {
    // The SetProperties after Done would set x to 9 if the state went on.
    host->RunScript(Script("<state><Done cueData='42'/>" + SetX(9) + "</state>"), L"watcher");
    Frame();
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(watcher->lastData, 42);
    EXPECT_EQ(host->GetX(), 0);  // the commands after Done did not run
    EXPECT_EQ(Machine(), nullptr);
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
    // A further frame shows that the finished machine does not cue again.
    Frame();
    EXPECT_EQ(watcher->cues, 1);
}

TEST_F(StateMachineTest, WithoutAutoDeleteDoneDetachesAndTheRestRunsWithoutAParent) {
    host->RunScript(Script("<state><Done autoDelete='false'/>" + SetX(9) + "</state>"), L"watcher");
    // Fetched before the frame, because afterwards the machine is no longer among the host's
    // children and the test has to delete it.
    StateMachineXml* machine = Machine();
    Frame();
    EXPECT_EQ(watcher->cues, 1);  // one cue, though the removal calls Finish again
    EXPECT_EQ(Machine(), nullptr);
    EXPECT_EQ(machine->GetParent(), nullptr);
    // Once the machine is detached, '$parent' no longer leads to the host, so x = 9 is not written
    // there.
    EXPECT_EQ(host->GetX(), 0);
    delete machine;
}

TEST_F(StateMachineTest, RemovingTheParentOfARunningScriptNotifiesOnce) {
    host->RunScript(Script("<state/>"), L"watcher");
    Frame();
    host->Remove(true);
    // The cue arrives during the removal itself, before another update. The frame after it must
    // not add a second one.
    EXPECT_EQ(watcher->cues, 1);
    Frame();
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
}

TEST_F(StateMachineTest, AMissingScriptFinishesInItsFirstUpdate) {
    host->RunScript(L"xml/scripts/none.xml:s", L"watcher");
    // The machine is attached even though its script cannot be loaded. Having no states, it runs
    // past the end in its first update, so whoever waits for the cue still gets it.
    ASSERT_NE(Machine(), nullptr);
    Frame();
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(Machine(), nullptr);
}

TEST_F(StateMachineTest, CommandsWithoutTargetsFailQuietlyOrWithTheirLogLine) {
    // Each command is followed by one that sets x to 5 in the same state, so reaching 5 shows that
    // the failed command did not stop the rest.
    const struct {
        const char* command;
        const wchar_t* logLine;  // null: nothing logged
    } cases[] = {
        {"<Bogus/>", L"Bogus:unknown StateMachineXml element"},
        {"<Cue target='nobody'/>", L"Cue target not found! "},
        {"<Cue/>", L"Cue target not found! "},  // no cue name: no default target
        {"<AddItem target='nobody'/>", L"Could not find item to add."},
        {"<Command target='nobody' type='CenterInParent'/>", nullptr},
        {"<SetProperties x='5'/>", nullptr},  // slot 0 holds no item
        {"<DeleteItem target='nobody'/>", nullptr},
        {"<RemoveItem target='nobody'/>", nullptr},
        {"<AddModifier type='Cycler' target='nobody'/>", nullptr},
        {"<AddModifier type='NoSuchModifier' target='$parent'/>", nullptr},
        {"<NewItem itemType='NoSuchItem' name='n'/>", nullptr},
        {"<RunScript target='nobody' script='xml/scripts/none.xml:s'/>", nullptr},
    };
    for (const auto& c : cases) {
        // A new watch for each case, so the counts do not include lines from earlier ones.
        restest::LogWatch log;
        // The case before left x at 5, which would make the check below pass without the script
        // running.
        host->SetPosition(ts::Point(0, 0));
        host->RunScript(Script(std::string("<state>") + c.command + SetX(5) + "</state>"), L"");
        Frame();
        EXPECT_EQ(host->GetX(), 5) << c.command;  // the state went on
        if (c.logLine) {
            EXPECT_EQ(log.Count(c.logLine), 1) << c.command;
        }
        EXPECT_TRUE(host->GetModifiers().empty()) << c.command;
        EXPECT_EQ(host->FindChild(L"n"), nullptr) << c.command;
        // These states have no Done. A machine left on the host would be the one Machine() finds
        // in the next case.
        Machine()->Finish();
        Frame();
        EXPECT_EQ(Machine(), nullptr);
    }
}

TEST_F(StateMachineTest, ItemSlotsNameTheirItemOnlyWhileItLives) {
    Item* first = new Item(L"first");
    Item* third = new Item(L"third");
    host->AddChild(first);
    host->AddChild(third);
    // Slot 0 always holds the first item. A slot 3 with a number or with nothing in it falls back
    // to that item, so x = 4 lands on first in those two cases.
    const struct {
        const char* what;
        std::function<void(StateMachineXml&)> fill;
        Item* expected;  // the item that gets x = 4
    } cases[] = {
        {"a live item", [&](StateMachineXml& m) { m.SetVariableItem(3, third); }, third},
        {"a number", [&](StateMachineXml& m) { m.SetVariable(3, 12345); }, first},
        {"nothing", [&](StateMachineXml&) {}, first},
    };
    for (const auto& c : cases) {
        first->SetPosition(ts::Point(0, 0));
        third->SetPosition(ts::Point(0, 0));
        // Allocated with new because the host takes it as a child and Done deletes it.
        auto* machine = new StateMachineXml;
        machine->SetVariableItem(0, first);
        c.fill(*machine);
        auto script = ParseElement("<s><state><SetProperties target='$item3' x='4'/><Done/></state></s>");
        machine->RunFromXml(*script, host, L"");
        Frame();
        EXPECT_EQ(c.expected->GetX(), 4) << c.what;
        EXPECT_EQ(Machine(), nullptr) << c.what;
    }
    // A slot whose item was deleted since reads as empty.
    auto* machine = new StateMachineXml;
    machine->SetVariableItem(0, first);
    machine->SetVariableItem(3, third);
    // Slot 3 still refers to this item when it is deleted directly, outside any script. The slot
    // has to read as null and not as a dangling pointer.
    delete third;
    EXPECT_EQ(machine->GetVariableItem(3), nullptr);
    auto script = ParseElement("<s><state><SetProperties target='$item3' x='8'/><Done/></state></s>");
    machine->RunFromXml(*script, host, L"");
    Frame();
    // Slot 3 is empty, so '$item3' falls back to slot 0.
    EXPECT_EQ(first->GetX(), 8);
    delete first;
}

TEST_F(StateMachineTest, DeletingItsOwnParentEndsTheScriptSafely) {
    Item* box = new Item(L"box");
    host->AddChild(box);
    // The box is now in two lists of the host, the children and the auxiliary list, and its
    // deletion has to clear both.
    host->AddToAuxList(box);
    // The box pointer is dead after the frame; the link can still be asked and then answers null.
    ItemLink boxLink(box);
    // Names resolve through the machine's parent: "$this" is the box.
    box->RunScript(Script("<state><DeleteItem target='$this'/>" + SetX(3) + "</state>"), L"watcher");
    Frame();
    // The box left the tree, its script finished and both are gone.
    EXPECT_EQ(boxLink.Get(), nullptr);
    EXPECT_EQ(host->FindChild(L"box"), nullptr);
    EXPECT_TRUE(host->GetAuxList().empty());
    // The script was cut short by the deletion of its parent, and its starter is still told that
    // it finished.
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
    // The host's own script deleting the host.
    host->RunScript(Script("<state><DeleteItem target='$this'/></state>"), L"watcher");
    Frame();
    EXPECT_EQ(hostLink.Get(), nullptr);
    EXPECT_EQ(watcher->cues, 2);
}

TEST_F(StateMachineTest, AScriptStartingItselfWhileLoadingIsBounded) {
    restest::LogWatch log;
    Write("xml/scripts/self.xml",
          "<scripts><s><init><RunScript target='$parent' script='xml/scripts/self.xml:s'/></init>"
          "<state><SetProperties target='$parent' x='1'/></state></s></scripts>");
    // Each load runs an init that loads the same script again, so without a limit this call would
    // recurse until the stack ran out.
    host->RunScript(L"xml/scripts/self.xml:s", L"");
    EXPECT_EQ(log.Count(L"Scripts nested deeper than"), 1);
    // Each accepted level leaves one machine on the host; the load that was refused adds none.
    EXPECT_EQ(host->GetChildren().size(), size_t(StateMachineXml::kMaxLoadDepth));
    Frame();
    EXPECT_EQ(host->GetX(), 1);
    // The cast needs no type check, as the host's only children here are these machines. Each has
    // one state, so a cue sends it past the end.
    for (Item* child : host->GetChildren()) static_cast<StateMachineXml*>(child)->OnCue(nullptr, 0, 0);
    // A child leaving the list during the update moves the next one past
    // the loop's index: that one finishes in a later frame.
    for (int i = 0; i < 2 * StateMachineXml::kMaxLoadDepth && !host->GetChildren().empty(); ++i) Frame();
    // Roughly half of the machines leave in each frame, for example 8, 4, 2, 1, 0, so twice the
    // depth is ample for the loop above.
    EXPECT_TRUE(host->GetChildren().empty());
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
}

TEST_F(StateMachineTest, NewItemBuildsAnOwnedItemWithItsChildScripts) {
    // The first child script has a state that replaces the x = 5 given to the item; the second has
    // an init that sets y. The two show at which moment each part runs.
    host->RunScript(Script("<state><NewItem itemType='Item' name='box' x='5'>"
                           "<script><state>" + SetX(11) + "</state></script>"
                           "<script><init><SetProperties target='$parent' y='12'/></init><state/></script>"
                           "</NewItem></state>"),
                    L"");
    Frame();
    Item* box = host->FindChild(L"box");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(host->GetAuxList().size(), 1u);
    EXPECT_EQ(host->GetAuxList()[0], box);
    // Set by the second script's init, which runs while that script is loading.
    EXPECT_EQ(box->GetY(), 12);
    // The child scripts are named after their item with a number counted from 1.
    ASSERT_NE(box->FindChild(L"box:1"), nullptr);
    ASSERT_NE(box->FindChild(L"box:2"), nullptr);
    // Updated after the script that made it: its scripts' first states ran
    // in the same frame.
    EXPECT_EQ(box->GetX(), 11);
    // Removing the host deletes the owned box with its scripts.
    ItemLink boxLink(box);
    host->Remove(true);
    EXPECT_EQ(boxLink.Get(), nullptr);
}

TEST_F(StateMachineTest, CommandsReachTheirTargets) {
    Item* other = new Item(L"other");
    root->AddChild(other);
    // Taken before the script runs, so the later comparison shows that the posted event is not
    // still waiting.
    const size_t posted = root->GetPostedCount();
    host->RunScript(Script("<state>"
                           "<AddModifier type='Cycler' target='$parent' cue='watcher' duration='100'/>"
                           "<Command target='other' type='StopModifiers'/>"
                           "<Cue target='watcher' type='3' data='4'/>"
                           "<Define greeting='hello'/>"
                           "<PostEvent/>"
                           "<AddItem target='other' name='moved'/>"
                           "</state>"),
                    L"");
    Frame();
    // StopModifiers went to the other item, so the host's new modifier is still there.
    ASSERT_EQ(host->GetModifiers().size(), 1u);
    EXPECT_EQ(host->GetModifiers()[0]->GetCue(), L"watcher");
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(watcher->lastType, 3);
    EXPECT_EQ(watcher->lastData, 4);
    std::wstring text;
    // Define stores its attribute in the manager's strings, with the attribute's name as the key.
    manager->GetString(text, L"greeting", L"");
    EXPECT_EQ(text, L"hello");
    EXPECT_EQ(root->GetPostedCount(), posted);  // dispatched at the end of the root's update
    // AddItem names the item and its container with one attribute: by name
    // both are "other", which cannot go inside itself.
    EXPECT_EQ(other->GetParent(), root);
    EXPECT_EQ(other->GetName(), L"other");
    // RemoveItem detaches without deleting.
    host->RunScript(Script("<state><RemoveItem target='other'/><Done/></state>"), L"");
    Frame();
    // The item is out of the tree but still alive, so the test has to delete it.
    EXPECT_EQ(other->GetParent(), nullptr);
    delete other;
}

TEST_F(StateMachineTest, AScriptBuildsAnActorMovesItAndFinishesWhenTheMoveCuesIt) {
    host->RunScript(Script("<state>"
                           "<NewItem itemType='Actor' name='hero' position='10,20'/>"
                           "<AddModifier type='MoveTo' target='hero' dest='100,0' duration='200' cue='$this'/>"
                           "</state>"
                           "<state><SetProperties target='hero' visible='no'/><Done cueData='9'/></state>"),
                    L"watcher");
    int frames = 0;
    // The cap makes a cue that never comes fail the test and not hang it: 50 frames are 800 ms for
    // a move of 200 ms.
    while (Machine() && frames < 50) {
        Frame(16);
        ++frames;
    }
    EXPECT_LT(frames, 50);
    // 200 ms at 16 ms a frame needs at least 13 frames, as 12 reach only 192.
    EXPECT_GE(frames * 16, 200);  // the move took its duration
    // The item a script made belongs to the host and outlives the script.
    Item* hero = host->FindChild(L"hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsA(kTypeActor));
    EXPECT_EQ(hero->GetPosition(), ts::Point(100, 0));
    EXPECT_FALSE(hero->IsVisible());
    // The finished move has removed itself from the hero.
    EXPECT_TRUE(hero->GetModifiers().empty());
    EXPECT_EQ(watcher->cues, 1);
    EXPECT_EQ(watcher->lastData, 9);
}

TEST_F(StateMachineTest, ADelayedRequestWithoutAParentRunsOnTheMachinesOwnClock) {
    StateMachineXml machine;
    machine.SetAutoDelete(false);
    auto script = ParseElement("<s><state/><state/></s>");
    machine.LoadStates(*script);
    machine.SetState(1, 500);
    EXPECT_EQ(machine.GetDelayDeadline(), root->GetTime() + 500);
    // The clock is moved by hand and the machine updated directly, because it is not in the tree
    // that Frame updates.
    gFakeNow += 499;
    machine.Update();
    // A pending delay also holds back the first state: without the request this update would have
    // entered state 0.
    EXPECT_EQ(machine.GetState(), -1);
    gFakeNow += 1;
    machine.Update();
    EXPECT_EQ(machine.GetState(), 1);
}

TEST_F(StateMachineTest, ADelayPastTheClocksRangeWaitsUntilItsEnd) {
    StateMachineXml machine;
    machine.SetAutoDelete(false);
    auto script = ParseElement("<s><state/><state/></s>");
    machine.LoadStates(*script);
    // The clock has to be above 0, or adding the largest int to it would not overflow and the test
    // would show nothing.
    gFakeNow += 1000;
    ASSERT_GT(root->GetTime(), 0);
    machine.SetState(1, std::numeric_limits<int>::max());
    // The sum is held at the largest int. A wrapped, negative deadline would be due at once.
    EXPECT_EQ(machine.GetDelayDeadline(), std::numeric_limits<int>::max());
    gFakeNow += 1000000;
    machine.Update();
    EXPECT_EQ(machine.GetState(), -1);
}
