// Clocks: GameTime, clock handlers and their pause broadcasts, the time an
// item and its modifiers run on; and the live-item registry's report.
#include <gtest/gtest.h>

#include <thread>

#include "SceneTestSupport.h"
#include "scene/ClockHandler.h"
#include "scene/Modifier.h"
#include "scene/RollOverHandler.h"
#include "scene/SceneEvents.h"
#include "shell/Log.h"

namespace {

// Drives clocks, pause broadcasts and modifiers by setting gFakeNow by hand, so every expected
// time is exact arithmetic. An item reads the time of the clock above it in the tree, and a
// clock's handler holds that time still while paused. A direct pause acts at once, whereas its
// broadcast waits in the queue until root->Update() delivers it, so tests of a broadcast update
// the root before they look. The registry tests compare live counts with a count taken at their
// start, and read the report back out of the log behind a marker line.
class Clocks : public SceneTest {};

// A stopped clock loses the time that passes until Start(). Stopped at 1500 and started at 2500,
// it is 1000 behind from then on, so scene time 2600 reads as 1600.
TEST_F(Clocks, GameTimeFollowsTheSceneTimeUntilStopped) {
    GameTime clock;
    EXPECT_EQ(clock.Time(), 1000);
    gFakeNow = 1500;
    EXPECT_EQ(clock.Time(), 1500);
    clock.Stop();
    clock.Stop();  // a second stop changes nothing
    gFakeNow = 2500;
    EXPECT_TRUE(clock.Stopped());
    EXPECT_EQ(clock.Time(), 1500);
    clock.Start();
    gFakeNow = 2600;
    EXPECT_EQ(clock.Time(), 1600);
}

// Pauses are counted, and the clock runs again only when the count is back at 0. Two pauses and
// one resume leave it at 1 with the time frozen. The surplus resume at the end must neither take
// the count below 0 nor shift the time: the last 50 simply add to the 100 before.
TEST_F(Clocks, PausesNestAndSurplusResumesAreIgnored) {
    ClockHandler handler;
    handler.Pause(true);
    gFakeNow += 100;
    const int atFirstPause = handler.GetTime();
    handler.Pause(true);
    handler.Pause(false);
    gFakeNow += 100;
    EXPECT_EQ(handler.GetPauseCount(), 1);
    EXPECT_EQ(handler.GetTime(), atFirstPause);
    handler.Pause(false);
    gFakeNow += 100;
    EXPECT_EQ(handler.GetTime(), atFirstPause + 100);
    handler.Pause(false);
    EXPECT_EQ(handler.GetPauseCount(), 0);
    gFakeNow += 50;
    EXPECT_EQ(handler.GetTime(), atFirstPause + 150);
}

// Items find their time through their ancestors, so `deeper`, two levels below the clock, stops
// with it. `sibling` hangs directly on the root and runs on.
TEST_F(Clocks, PausingAClockStopsItsSubtreeButNotItsSiblings) {
    Clock clock;
    Item inClock, deeper, sibling;
    root->AddChild(&clock);
    clock.AddChild(&inClock);
    inClock.AddChild(&deeper);
    root->AddChild(&sibling);
    Item loose;  // in no tree: the main root's time

    gFakeNow = 5000;
    clock.SetClockPaused(true);
    gFakeNow = 5300;
    EXPECT_EQ(deeper.GetTime(), 5000);
    EXPECT_EQ(inClock.GetTime(), 5000);
    EXPECT_EQ(sibling.GetTime(), 5300);
    EXPECT_EQ(loose.GetTime(), 5300);
    root->Update();  // delivers the broadcast: no other clock reacts
    EXPECT_EQ(sibling.GetTime(), 5300);

    clock.SetClockPaused(false);
    // The clock stood from 5000 to 5300, so it stays 300 behind: 5400 - 300 = 5100.
    gFakeNow = 5400;
    EXPECT_EQ(deeper.GetTime(), 5100);
}

// The event carries the code in w1 and, as its object, the clock's handler rather than the clock
// item. SetClockPaused posts 1 for a pause and 2 for a resume; PauseClock(true) posts 3.
TEST_F(Clocks, SetClockPausedPostsCodesOneAndTwo) {
    struct Catcher : EvtHandler {
        std::vector<std::pair<int, const void*>> seen;
        bool HandleEvent(InputEvent& e) override {
            if (e.GetType() == kEventClockPause) seen.push_back({e.w1, GetEventObject(e)});
            return false;
        }
    };
    auto* catcher = new Catcher;
    root->AddHandler(catcher);
    Clock clock;
    root->AddChild(&clock);
    EvtHandler* own = clock.FindHandler(kTypeClockHandler);
    clock.SetClockPaused(true);
    clock.SetClockPaused(false);
    clock.PauseClock(true);
    root->Update();
    const std::vector<std::pair<int, const void*>> expected = {{1, own}, {2, own}, {3, own}};
    EXPECT_EQ(catcher->seen, expected);
}

// Unlike SetClockPaused, PauseClock leaves the sender running and stops the others, the root's
// clock included. The pause starts when the broadcast is delivered, here at 2000, as is the resume
// at 2400, which leaves `other` 400 behind: 2500 reads as 2100.
TEST_F(Clocks, PauseClockBroadcastPausesEveryOtherReachableClock) {
    Clock sender, other, disabledOwner;
    root->AddChild(&sender);
    root->AddChild(&other);
    root->AddChild(&disabledOwner);
    disabledOwner.SetEnabled(false);  // the dispatch does not reach it

    gFakeNow = 2000;
    sender.PauseClock(true);
    root->Update();
    gFakeNow = 2400;
    EXPECT_EQ(other.GetTime(), 2000);
    EXPECT_EQ(root->GetTime(), 2000);
    EXPECT_EQ(sender.GetTime(), 2400);  // its own clock is not changed
    EXPECT_EQ(disabledOwner.GetTime(), 2400);

    sender.PauseClock(false);
    root->Update();
    gFakeNow = 2500;
    EXPECT_EQ(other.GetTime(), 2100);
}

// A modifier that records the t of every step.
class RecordingModifier : public Modifier {
public:
    // The first argument is the duration: 500 after the start gives t = 0.5.
    explicit RecordingModifier(std::vector<double>* steps) : Modifier(1000, L""), steps_(steps) {}
    void Step(double t, double) override { steps_->push_back(t); }

private:
    // Borrowed from the test, and written to on every step, so the vector must exist for as long
    // as the modifier is being stepped.
    std::vector<double>* steps_;
};

// A paused clock does not keep the modifier from being stepped; it is stepped again with the same
// t, hence 0.5 twice. The 1000 spent paused do not count: at 4750 the clock reads 3750, which is
// 750 after the start, or 0.75.
TEST_F(Clocks, ModifiersRunOnTheirTargetsClockAndFreezeWithIt) {
    Clock clock;
    Item target;
    root->AddChild(&clock);
    clock.AddChild(&target);
    std::vector<double> steps;
    target.AddModifier(new RecordingModifier(&steps), nullptr);

    gFakeNow = 3000;
    root->Update();  // takes the start time
    gFakeNow = 3500;
    root->Update();
    clock.SetClockPaused(true);
    gFakeNow = 4500;
    root->Update();
    clock.SetClockPaused(false);
    gFakeNow = 4750;
    root->Update();
    EXPECT_EQ(steps, (std::vector<double>{0.0, 0.5, 0.5, 0.75}));
}

// Done() cues the item of the given name immediately, with the modifier as the source, but only
// queues the target for removal.
TEST_F(Clocks, ModifierDoneCuesItsItemAndQueuesItsTarget) {
    struct Cued : Item {
        int cues = 0;
        Item* source = nullptr;
        explicit Cued(const std::wstring& name) : Item(name) {}
        void OnCue(Item* from, int, int) override {
            ++cues;
            source = from;
        }
    };
    Cued cued(L"listener");
    root->AddChild(&cued);
    int deaths = 0;
    // On the heap because the update deletes it. `modifier` goes too, so neither pointer may be
    // used after that.
    auto* target = new CountedItem(L"target", &deaths);
    root->AddChild(target);
    auto* modifier = new Modifier(100, L"listener");
    modifier->SetRemoveTargetWhenDone(true);
    target->AddModifier(modifier, nullptr);
    modifier->Done();
    EXPECT_EQ(cued.cues, 1);
    EXPECT_EQ(cued.source, modifier);
    EXPECT_EQ(deaths, 0);
    root->Update();
    EXPECT_EQ(deaths, 1);  // the modifier went with it

    auto* lost = new Modifier(100, L"nobody");
    Item other;
    other.AddModifier(lost, nullptr);
    lost->Done();
    // Only the newest log line is checked, so nothing else may write to the log between Done() and
    // here.
    const std::vector<std::wstring> log = ts::GetLogHistory();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(L"Cue target not found! Modifier is trying to cue nobody"), std::wstring::npos);
}

// Position alone decides: x = 10 lies in the opaque half and rolls the target over, x = 60 does
// not and rolls it out again.
TEST_F(Clocks, RollOverFollowsTheOpaqueTest) {
    struct HalfOpaque : Item {
        bool IsOpaqueAt(const ts::Point& p) const override { return p.x < 50; }
    };
    HalfOpaque target;
    root->AddChild(&target);
    target.AddHandler(new RollOverHandler);
    Item other;
    root->AddChild(&other);
    other.AddHandler(new RollOverHandler);
    auto move = [&](int x) {
        InputEvent e = MakeEvent(kEventMouseMotion, 0, 0, x, 10);
        root->DispatchEvent(e);
        return e.handled;
    };
    EXPECT_FALSE(move(10));  // motions are never consumed
    EXPECT_TRUE(target.IsRolledOver());
    move(60);
    EXPECT_FALSE(target.IsRolledOver());
    EXPECT_FALSE(other.IsRolledOver());
}

// ---- the live-item registry ------------------------------------------------

// Writes a marker line to the log; LogAfter gives what followed it (the
// history is a ring, so counting its lines would not do).
std::wstring MarkLog() {
    // The serial makes each marker unique, so a search cannot stop at the marker of another
    // report.
    static int serial = 0;
    const std::wstring marker = L"marker " + std::to_wstring(++serial) + L" before a leak report\n";
    ts::WriteLog(marker);
    return marker;
}

// Searches from the newest line back to the marker and inserts each line in front, which restores
// the order of writing. If the ring has already dropped the marker, the whole history comes back.
std::wstring LogAfter(const std::wstring& marker) {
    const std::vector<std::wstring> lines = ts::GetLogHistory();
    std::wstring text;
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i] == marker) break;
        text.insert(0, lines[i]);
    }
    return text;
}

// A registered object that is no item.
class LoneDetector : public ItemLeakDetector {};

TEST(ItemLeaks, ReportListsTheItemsStillAlive) {
    ItemLeakDetector::Initialize();
    // Objects from elsewhere in the process may still be alive, so counts and entry numbers are
    // taken relative to this one.
    const size_t before = ItemLeakDetector::GetLiveCount();
    auto* leaked = new Item(L"LeakyPanel");
    leaked->SetPriority(4);
    Item* copy = leaked->Clone(0);
    auto* lone = new LoneDetector;
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), before + 3);

    const std::wstring mark = MarkLog();
    ItemLeakDetector::ReportLeaks();
    const std::wstring report = LogAfter(mark);
    const std::wstring id = std::to_wstring(leaked->GetCreationID());
    // Entries are numbered from 0, so the first new one bears the number `before`. The clone keeps
    // the creation id of its source, and only the entry number tells the two apart.
    const std::wstring first = std::to_wstring(before) + L") name: 'LeakyPanel' id: " + id + L"\n";
    const std::wstring second = std::to_wstring(before + 1) + L") name: 'LeakyPanel' id: " + id + L"\n";
    const std::wstring third = std::to_wstring(before + 2) + L") wtf?? can't cast to leak to Item\n";
    const std::wstring closing =
        L"--------- if you want kill and find leak place -> goto Base::GenCreationID() and uncomment assert line "
        L"with your id \n";
    EXPECT_NE(report.find(L"\nleaked items: " + std::to_wstring(before + 3) + L"\n"), std::wstring::npos) << report;
    EXPECT_NE(report.find(L"LeakyPanel [Item] pri=4"), std::wstring::npos) << report;
    // In the order of construction, the clone after its source, the closing line last.
    const size_t at1 = report.find(first), at2 = report.find(second), at3 = report.find(third);
    ASSERT_NE(at1, std::wstring::npos) << report;
    ASSERT_NE(at2, std::wstring::npos) << report;
    ASSERT_NE(at3, std::wstring::npos) << report;
    EXPECT_LT(at1, at2);
    EXPECT_LT(at2, at3);
    // Exactly one more character follows the closing line in the log.
    EXPECT_EQ(report.rfind(closing), report.size() - closing.size() - 1) << report;

    delete lone;
    delete copy;
    delete leaked;
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), before);
    // An empty report can be checked only when nothing else is alive.
    if (before == 0) {
        // Nothing alive: the count 0, and no closing line.
        const std::wstring empty = MarkLog();
        ItemLeakDetector::ReportLeaks();
        const std::wstring none = LogAfter(empty);
        EXPECT_NE(none.find(L"\nleaked items: 0\n"), std::wstring::npos) << none;
        EXPECT_EQ(none.find(L"---------"), std::wstring::npos) << none;
        // Each entry starts with its number and a parenthesis, so a report without one lists
        // nothing.
        EXPECT_EQ(none.find(L")"), std::wstring::npos) << none;
    }
}

// Run in a process of its own, where nothing has turned the registry on.
TEST(ItemLeaksDeathTest, WithTheRegistryOffTheReportSaysHowToTurnItOn) {
    // The threadsafe style starts the test program afresh for the death test, so an Initialize()
    // made by another test in this process does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child process, so their result comes back as its exit code: 0 only if
    // the hint was written and nothing was listed.
    EXPECT_EXIT(
        {
            const std::wstring mark = MarkLog();
            Item alive(L"NeverListed");
            ItemLeakDetector::ReportLeaks();
            const std::wstring report = LogAfter(mark);
            const bool says = report.find(L"\nleaked items: you didn't call ItemLeakDetector::Initialize, call it if "
                                          L"you want turn it on. sample:\n") != std::wstring::npos &&
                              report.find(L"ItemLeakDetector::Initialize();") != std::wstring::npos;
            const bool listsNothing = report.find(L"NeverListed") == std::wstring::npos &&
                                      report.find(L"leaked items: 0") == std::wstring::npos &&
                                      report.find(L"---------") == std::wstring::npos;
            std::exit(says && listsNothing ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Four threads add and remove 200 items each at the same time. Deleting the even positions first
// and the odd ones after takes entries out from between live ones, not just from the end.
TEST(ItemLeaks, RegistryRemovalIsSafeFromManyThreads) {
    ItemLeakDetector::Initialize();
    const size_t before = ItemLeakDetector::GetLiveCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            std::vector<Item*> items;
            for (int i = 0; i < 200; ++i) items.push_back(new Item);
            for (size_t i = 0; i < items.size(); i += 2) delete items[i];
            for (size_t i = 1; i < items.size(); i += 2) delete items[i];
        });
    }
    // The count is final only once every thread has finished deleting.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), before);
}

}  // namespace
