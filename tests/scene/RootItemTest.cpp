// The root item: dispatch order, modal items, double clicks, posted events
// and the deletion queue.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene/SceneEvents.h"
#include "shell/InputQueue.h"

namespace {

// Checks how a root item passes events through its tree and when it runs its two queues, one of
// posted events and one of items to delete. Each fixture test gets a fresh, unpaused root on the
// hand-driven clock, hangs recording items or handlers under it, then calls DispatchEvent or
// Update and compares what was recorded. DispatchEvent walks the tree at once, while posted events
// and queued deletions wait for Update. Items declared as locals die at the end of the test body,
// before TearDown deletes the root. The two lifetime tests at the end build their own root without
// the fixture, so it stays paused.
class RootDispatch : public SceneTest {};

TEST_F(RootDispatch, TopmostFirstAndTheFirstTrueAnswerEndsTheWalk) {
    Trace trace;
    TraceItem low(L"low", &trace, 1), high(L"high", &trace, 5), inner(L"inner", &trace);
    root->AddChild(&low);
    root->AddChild(&high);
    high.AddChild(&inner);
    root->Update();  // sorts
    // Update writes its own ":update" lines into the trace, so they are dropped before the events
    // are recorded.
    trace.clear();

    InputEvent key = MakeEvent(kEventKeyDown);
    EXPECT_FALSE(root->DispatchEvent(key));
    // Children hear an event before their parent, and a higher priority comes before a lower one:
    // inner under high (5), then high itself, then low (1).
    EXPECT_EQ(trace, (Trace{L"inner:event2", L"high:event2", L"low:event2"}));

    trace.clear();
    high.answer = true;
    EXPECT_TRUE(root->DispatchEvent(key));
    // inner is still asked because it comes before its parent; high's true answer then keeps the
    // event from low.
    EXPECT_EQ(trace, (Trace{L"inner:event2", L"high:event2"}));
}

TEST_F(RootDispatch, EnabledGatesTheSubtreeButVisibilityDoesNot) {
    Trace trace;
    TraceItem off(L"off", &trace), offChild(L"offChild", &trace), hidden(L"hidden", &trace),
        hiddenChild(L"hiddenChild", &trace);
    root->AddChild(&off);
    off.AddChild(&offChild);
    root->AddChild(&hidden);
    hidden.AddChild(&hiddenChild);
    off.SetEnabled(false);
    hidden.SetVisible(false);
    InputEvent e = MakeEvent(kEventButtonDown, 0, 1, 0, 5, 5);
    root->DispatchEvent(e);
    // Disabling off silences offChild as well, although the child itself is still enabled. The
    // invisible item and its child both still hear the press.
    EXPECT_EQ(trace, (Trace{L"hiddenChild:event6", L"hidden:event6"}));
}

TEST_F(RootDispatch, RefusedMouseOrKeysHideThoseKindsFromTheSubtree) {
    struct Case {
        bool mouse;
        bool keys;
        int kind;
        bool seen;
    };
    // Each row gives the two accept settings, the kind sent and whether the item should hear it.
    // The wheel row refuses keys only, so it shows that the wheel does not count as a key. The
    // last row shows that a click gets through even when both are refused.
    const Case cases[] = {
        {false, true, kEventMouseMotion, false}, {false, true, kEventButtonDown, false},
        {false, true, kEventButtonUp, false},    {false, true, kEventDoubleClick, false},
        {false, true, kEventKeyDown, true},      {true, false, kEventKeyDown, false},
        {true, false, kEventKeyUp, false},       {true, false, kEventChar, false},
        {true, false, kEventWheel, true},        {false, false, kEventClick, true},
    };
    for (const Case& c : cases) {
        Trace trace;
        TraceItem item(L"item", &trace);
        root->AddChild(&item);
        item.SetAcceptMouse(c.mouse);
        item.SetAcceptKeys(c.keys);
        InputEvent e = MakeEvent(c.kind);
        // The event goes straight to the item, so the result depends on the item's own filter and
        // not on the root's walk.
        item.DispatchEvent(e);
        EXPECT_EQ(!trace.empty(), c.seen) << "kind " << c.kind;
        // The item is local to this pass of the loop, so it leaves the root before it is
        // destroyed.
        root->RemoveChild(&item);
    }
}

TEST_F(RootDispatch, HandledFlagIsClearedByTheRootAndConsumesOnePress) {
    std::vector<int> upper, lower;
    Item top, bottom;
    top.SetPriority(2);
    root->AddChild(&bottom);
    root->AddChild(&top);
    root->Update();
    auto* first = new TraceHandler(&upper);
    first->consumePress = true;
    top.AddHandler(first);
    bottom.AddHandler(new TraceHandler(&lower));

    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 0, 5, 5);
    // If the root did not clear this flag first, top's handler would skip the press too and upper
    // would stay empty.
    press.handled = true;  // stale flag from a previous walk
    // The handlers never stop the walk; the flag keeps the lower one out.
    EXPECT_FALSE(root->DispatchEvent(press));
    EXPECT_TRUE(press.handled);
    EXPECT_EQ(upper, std::vector<int>{kEventButtonDown});
    EXPECT_TRUE(lower.empty());

    // A handler of a hidden target ignores everything.
    top.SetVisible(false);
    upper.clear();
    // press still carries the flag set by the first walk, so this call again relies on the root
    // clearing it. With top hidden nobody consumes the press, and it reaches bottom.
    root->DispatchEvent(press);
    EXPECT_TRUE(upper.empty());
    EXPECT_EQ(lower, std::vector<int>{kEventButtonDown});
}

TEST_F(RootDispatch, ModalItemSwallowsInputKindsOnly) {
    // The second value tells whether the modal item stops the kind. A stopped kind makes
    // DispatchEvent answer true and never reaches the item below; the others answer false and are
    // heard there.
    const std::pair<int, bool> cases[] = {
        {kEventKeyDown, true}, {kEventButtonDown, true}, {kEventMouseMotion, true}, {kEventWheel, true},
        {kEventButtonDoubleClick, true}, {kEventDoubleClick, true}, {kEventEditChanged, true}, {40, true},
        {kEventActivation, true}, {kEventQuitRequest, false}, {kEventClick, false}, {kEventSliderValue, false},
        {27, false}, {31, false}, {kEventClockPause, false}, {34, false}, {kEventDragEnded, false},
        {kEventToggle, false},
    };
    Trace trace;
    TraceItem below(L"below", &trace, 1);
    Item modal;
    modal.SetModal(true);
    // The modal item must rank above the other one (2 against 1), since only items asked after it
    // can be cut off.
    modal.SetPriority(2);
    root->AddChild(&below);
    root->AddChild(&modal);
    root->Update();
    for (const auto& [kind, swallowed] : cases) {
        trace.clear();
        InputEvent e = MakeEvent(kind);
        EXPECT_EQ(root->DispatchEvent(e), swallowed) << "kind " << kind;
        EXPECT_EQ(trace.empty(), swallowed) << "kind " << kind;
    }
}

// ---- double clicks ---------------------------------------------------------

struct ReleaseStep {
    int dt;  // ms after the previous release
    int button;
    int x;
    int y;
};

struct DoubleClickCase {
    const char* name;
    std::vector<ReleaseStep> releases;
    // One entry per release: 7 for a plain release, 32 for one that counted as a double click. The
    // 32 replaces the 7 and does not follow it.
    std::vector<int> kinds;
};

TEST_F(RootDispatch, DoubleClicksNeedTimeDistanceAndButton) {
    // The gap must be under 500 ms, and the pointer may move at most 3 px on each axis separately:
    // (+3, -3) passes although it is about 4.2 px in a straight line, while (+4, 0) fails. A
    // release that completed a double click still serves as the first half of the next, so three
    // quick ones give 7, 32, 32.
    const DoubleClickCase cases[] = {
        {"499 ms", {{0, 1, 100, 100}, {499, 1, 100, 100}}, {7, 32}},
        {"500 ms", {{0, 1, 100, 100}, {500, 1, 100, 100}}, {7, 7}},
        {"3 px", {{0, 1, 100, 100}, {10, 1, 103, 97}}, {7, 32}},
        {"4 px x", {{0, 1, 100, 100}, {10, 1, 104, 100}}, {7, 7}},
        {"4 px y", {{0, 1, 100, 100}, {10, 1, 100, 96}}, {7, 7}},
        {"other button", {{0, 1, 100, 100}, {10, 3, 100, 100}}, {7, 7}},
        {"three quick", {{0, 1, 50, 50}, {100, 1, 50, 50}, {100, 1, 50, 50}}, {7, 32, 32}},
        {"after a miss", {{0, 1, 50, 50}, {100, 1, 50, 50}, {600, 1, 50, 50}}, {7, 32, 7}},
    };
    for (const DoubleClickCase& c : cases) {
        std::vector<int> kinds;
        Item target;
        target.AddHandler(new TraceHandler(&kinds));
        root->AddChild(&target);
        root->SetDoubleClickEnabled(true);
        // The root lives through all the cases and remembers the last release, which could
        // otherwise pair with the first one of this case.
        gFakeNow += 10000;  // far from the previous case's releases
        for (const ReleaseStep& step : c.releases) {
            gFakeNow += step.dt;
            InputEvent e = Release(step.button, step.x, step.y);
            root->DispatchEvent(e);
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        root->RemoveChild(&target);
    }
}

TEST_F(RootDispatch, DisabledDoubleClicksStillRememberTheRelease) {
    std::vector<int> kinds;
    Item target;
    target.AddHandler(new TraceHandler(&kinds));
    root->AddChild(&target);
    InputEvent first = Release(1, 10, 10);
    root->DispatchEvent(first);
    gFakeNow += 100;
    InputEvent second = Release(1, 10, 10);
    root->DispatchEvent(second);
    EXPECT_EQ(kinds, (std::vector<int>{7, 7}));
    // The second release came while double clicks were off, yet it was remembered: the third, 100
    // ms later, pairs with it and arrives as 32.
    root->SetDoubleClickEnabled(true);
    gFakeNow += 100;
    InputEvent third = Release(1, 10, 10);
    root->DispatchEvent(third);
    EXPECT_EQ(kinds, (std::vector<int>{7, 7, 32}));
}

TEST_F(RootDispatch, EveryReleaseIsFollowedByAMotionUnlessPaused) {
    InputQueue queue;
    queue.PostButtonUp(1, 30, 40);
    InputEvent release;
    ASSERT_TRUE(queue.TakeFirst(release));
    root->DispatchEvent(release);
    InputEvent motion;
    // The queue was empty once the release was taken, so this motion can only have been posted
    // during the dispatch. It carries the release's position.
    ASSERT_TRUE(queue.TakeFirst(motion));
    EXPECT_EQ(motion.GetType(), kEventMouseMotion);
    EXPECT_EQ(motion.GetPoint(8), ts::Point(30, 40));

    root->SetPaused(true);
    queue.PostButtonUp(1, 30, 40);
    ASSERT_TRUE(queue.TakeFirst(release));
    EXPECT_FALSE(root->DispatchEvent(release));
    // A paused root answers false and posts no motion, so nothing follows the release that was
    // taken out.
    EXPECT_TRUE(queue.IsEmpty());
}

// ---- posted events ---------------------------------------------------------

// Records posted kinds and codes; can post a follow-up from inside.
class PostingHandler : public EvtHandler {
public:
    explicit PostingHandler(std::vector<std::pair<int, int>>* seen) : seen_(seen) {}
    bool HandleEvent(InputEvent& event) override {
        // Kinds below 24 are left out, so the list holds no key or button events.
        if (event.GetType() >= 24) seen_->push_back({event.GetType(), event.w1});
        // The follow-up is a toggle and not a click, so it cannot set off another one. It goes
        // through the global root, which the fixture has set.
        if (event.GetType() == kEventClick && event.w1 == followUpOn) gRootItem->PostEvent(kEventToggle, 99, 1, 0);
        return false;
    }
    // No test posts a click with this code, so by default there is no follow-up.
    int followUpOn = -100;

private:
    std::vector<std::pair<int, int>>* seen_;
};

TEST_F(RootDispatch, PostedEventsWaitForTheUpdateAndChainsSettleInOneFrame) {
    std::vector<std::pair<int, int>> seen;
    Trace trace;
    TraceItem poster(L"poster", &trace);
    auto* handler = new PostingHandler(&seen);
    handler->followUpOn = 1;
    poster.AddHandler(handler);
    poster.onUpdate = [&] {
        seen.push_back({0, 0});  // marks the tree update
        root->PostEvent(kEventClick, 1, 0, 0);
        root->PostEvent(kEventClick, 2, 0, 0, L"a", L"b", L"c");
        poster.onUpdate = nullptr;
    };
    root->AddChild(&poster);
    EXPECT_TRUE(root->PostEvent(kEventClick, 0, 0, 0));
    EXPECT_TRUE(seen.empty());  // nothing is dispatched at once
    // A single Update runs the tree and then empties the queue, including records added while it
    // is being emptied.
    root->Update();
    // Before-update record first (it was queued earlier), then the two from
    // the update, then the follow-up posted while the first was dispatched.
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {kEventClick, 0}, {kEventClick, 1}, {kEventClick, 2}, {kEventToggle, 99}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(root->GetPostedCount(), 0u);
}

TEST_F(RootDispatch, ProcessingAgainFromInsideADispatchKeepsTheCurrentRecord) {
    struct Reentrant : EvtHandler {
        std::vector<int> codes;
        bool HandleEvent(InputEvent& e) override {
            if (e.GetType() != kEventClick) return false;
            codes.push_back(e.w1);
            if (e.w1 == 1) {
                gRootItem->PostEvent(kEventClick, 2, 0, 0);
                gRootItem->ProcessEventQueue();  // must not drop the record in use
                codes.push_back(e.w1);
            }
            return false;
        }
    };
    auto* handler = new Reentrant;
    root->AddHandler(handler);
    root->PostEvent(kEventClick, 1, 0, 0);
    root->Update();
    // The nested call neither delivers record 2 nor disturbs record 1: the handler reads 1 again
    // after it, and 2 arrives only once the handler has returned. Delivery from inside the nested
    // call would give 1, 2, 1.
    EXPECT_EQ(handler->codes, (std::vector<int>{1, 1, 2}));
}

TEST_F(RootDispatch, RecordsPostedWhilePausedAreDroppedUnseen) {
    std::vector<std::pair<int, int>> seen;
    Item item;
    item.AddHandler(new PostingHandler(&seen));
    root->AddChild(&item);
    root->SetPaused(true);
    root->PostEvent(kEventClick, 5, 0, 0);
    root->Update();
    EXPECT_EQ(root->GetPostedCount(), 0u);
    root->SetPaused(false);
    // An unpaused update shows that the record was not merely held back for later.
    root->Update();
    EXPECT_TRUE(seen.empty());
}

TEST_F(RootDispatch, PostedObjectSurvivesTheNarrowDataWords) {
    Item item;
    // The item never joins the tree; only its address travels with the record. GetEventObject must
    // give back the whole pointer, which can be wider than an int data word, while the 12 arrives
    // in w3.
    root->PostEventWithObject(kEventDragStarted, 36, &item, 12);
    struct Catcher : EvtHandler {
        const void* object = nullptr;
        int d2 = 0;
        bool HandleEvent(InputEvent& e) override {
            object = GetEventObject(e);
            d2 = e.w3;
            return false;
        }
    };
    auto* catcher = new Catcher;
    root->AddHandler(catcher);
    root->Update();
    EXPECT_EQ(catcher->object, &item);
    EXPECT_EQ(catcher->d2, 12);
}

// ---- the deletion queue ----------------------------------------------------

TEST_F(RootDispatch, AnItemCanQueueItsOwnAncestorDuringTheUpdate) {
    int deaths = 0;
    // This one is on the heap because the deletion queue will delete it. Its descendants are
    // locals and must only be detached.
    auto* grandparent = new CountedItem(L"grandparent", &deaths);
    Item parent;
    Trace trace;
    TraceItem child(L"child", &trace), sibling(L"sibling", &trace, 1);
    root->AddChild(grandparent);
    grandparent->AddChild(&parent);
    parent.AddChild(&child);
    parent.AddChild(&sibling);
    child.onUpdate = [&] {
        // The request comes from inside grandparent's own Update, so deleting it at once would
        // destroy an object whose method is still running. RemoveSelf only queues it.
        grandparent->RemoveSelf();
        grandparent->RemoveSelf();  // a second request changes nothing
    };
    root->Update();
    // The rest of the tree was still updated, then the item was deleted once.
    EXPECT_EQ(trace, (Trace{L"child:update", L"sibling:update"}));
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_EQ(root->GetDeletionQueueSize(), 0u);
}

TEST_F(RootDispatch, PausedRootKeepsTheQueueUntilItsNextUpdate) {
    int deaths = 0;
    auto* item = new CountedItem(L"doomed", &deaths);
    // The item has no parent; the queue alone is responsible for deleting it. Unlike posted
    // events, which a paused update drops, it stays queued until the root runs again.
    root->QueueDelete(item);
    root->SetPaused(true);
    root->Update();
    EXPECT_EQ(deaths, 0);
    root->SetPaused(false);
    root->Update();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RootDispatch, HandlerQueuedDuringDispatchLeavesItsTargetCleanly) {
    struct SelfRemover : EvtHandler {
        // The handler asks to go while its own callback is still running, so it has to stay alive
        // until the next Update.
        void OnKeyDown(InputEvent&) override { RemoveSelf(); }
    };
    Item target;
    root->AddChild(&target);
    target.AddHandler(new SelfRemover);
    InputEvent key = MakeEvent(kEventKeyDown);
    root->DispatchEvent(key);
    root->Update();
    EXPECT_TRUE(target.GetHandlers().empty());
    // The target still works afterwards.
    root->DispatchEvent(key);
    root->Update();
}

TEST_F(RootDispatch, ItemsOwnedByAQueuedItemAreDeletedOnceWhateverTheOrder) {
    int deaths = 0;
    auto* owner = new CountedItem(L"owner", &deaths);
    auto* aux = new CountedItem(L"aux", &deaths);
    auto* handler = new EvtHandler;
    owner->AddToAuxList(aux);
    owner->AddHandler(handler);
    // Owner first: its owned items leave the queue as they die.
    root->QueueDelete(owner);
    root->QueueDelete(aux);
    root->QueueDelete(handler);
    root->Update();
    // Only the two items count their deaths; the handler is a plain EvtHandler and does not show
    // up here.
    EXPECT_EQ(deaths, 2);

    deaths = 0;
    owner = new CountedItem(L"owner", &deaths);
    aux = new CountedItem(L"aux", &deaths);
    owner->AddToAuxList(aux);
    // Owned item first: it leaves its owner's list as it dies.
    root->QueueDelete(aux);
    root->QueueDelete(owner);
    root->Update();
    EXPECT_EQ(deaths, 2);
}

TEST(RootItemLifetime, DestructorDeletesTheItemsStillQueued) {
    int deaths = 0;
    auto* root = new RootItem;
    Item child;
    root->AddChild(&child);
    root->QueueDelete(new CountedItem(L"a", &deaths));
    root->QueueDelete(new CountedItem(L"b", &deaths));
    // The root was never unpaused or updated, so both queued items are still waiting and its
    // destructor has to delete them. The child is a local, so it is only detached.
    delete root;
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(child.GetParent(), nullptr);
}

TEST(RootItemLifetime, StartsPausedWithAClockAndItsOwnEventManager) {
    RootItem root;
    // A new root is paused until told otherwise, which is why the fixture's set-up unpauses it.
    EXPECT_TRUE(root.IsPaused());
    EXPECT_EQ(root.GetName(), L"RootItem");
    EXPECT_NE(root.FindHandler(kTypeClockHandler), nullptr);
    EXPECT_EQ(root.GetEventManager(), root.GetOwnEventManager());
    InputEvent key = MakeEvent(kEventKeyDown);
    EXPECT_FALSE(root.DispatchEvent(key));
}

}  // namespace
