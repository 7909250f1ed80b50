// Dispatch while handlers change the child list: every child still in the
// list sees an event once, from the last child to the first, whatever a
// handler removes or adds on the way.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

// A traced item that runs an action after seeing an event.
class ActingItem : public TraceItem {
public:
    using TraceItem::TraceItem;
    // The base call comes first, so the trace entry exists before the action changes the list. Its
    // answer is kept and returned after the action, so removing items doesn't alter whether the
    // walk goes on.
    bool HandleEvent(InputEvent& event) override {
        const bool handled = TraceItem::HandleEvent(event);
        if (onEvent) onEvent();
        return handled;
    }
    // May be left empty; the item then only traces.
    std::function<void()> onEvent;
};

class DispatchOnce : public SceneTest {};

TEST_F(DispatchOnce, ChildrenChangingTheListSeeTheEventOnceEach) {
    enum Action { kSelfAndMiddle, kBelow, kSelf, kLowestAndSelf, kAbove, kSelfAndAbove, kAddSibling };
    struct Case {
        const char* label;
        int actor;  // 0 = a (bottom), 1 = b, 2 = c (top)
        Action action;
        Trace expected;
        std::vector<std::wstring> left;  // names still in the list
    } cases[] = {
        {"top removes itself and the middle", 2, kSelfAndMiddle, {L"c:event2", L"a:event2"}, {L"a"}},
        {"top removes the one below it", 2, kBelow, {L"c:event2", L"a:event2"}, {L"a", L"c"}},
        {"top removes itself", 2, kSelf, {L"c:event2", L"b:event2", L"a:event2"}, {L"a", L"b"}},
        {"top removes the bottom and itself", 2, kLowestAndSelf, {L"c:event2", L"b:event2"}, {L"b"}},
        {"middle removes the bottom", 1, kBelow, {L"c:event2", L"b:event2"}, {L"b", L"c"}},
        {"middle removes the top", 1, kAbove, {L"c:event2", L"b:event2", L"a:event2"}, {L"a", L"b"}},
        {"middle removes itself and the top", 1, kSelfAndAbove, {L"c:event2", L"b:event2", L"a:event2"}, {L"a"}},
        {"top adds a sibling", 2, kAddSibling, {L"c:event2", L"b:event2", L"a:event2"}, {L"a", L"b", L"c", L"d"}},
    };
    // The trace and the items are built anew for each case, so no removal carries over into the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Trace trace;
        Item parent(L"parent");
        ActingItem a(L"a", &trace), b(L"b", &trace), d(L"d", &trace), top(L"c", &trace);
        ActingItem* kids[] = {&a, &b, &top};
        for (ActingItem* kid : kids) parent.AddChild(kid);
        ActingItem* actor = kids[c.actor];
        // Both neighbours are looked up before the dispatch, because positions shift once the
        // handler removes something. They are null at the ends of the list, so a case using kBelow
        // needs an actor above a, and one using kAbove or kSelfAndAbove an actor below c.
        Item* below = c.actor > 0 ? kids[c.actor - 1] : nullptr;
        Item* above = c.actor < 2 ? kids[c.actor + 1] : nullptr;
        int acted = 0;
        actor->onEvent = [&, action = c.action] {
            ++acted;
            switch (action) {
                case kSelfAndMiddle: actor->Remove(true); parent.RemoveChild(&b); break;
                // With b acting, the list goes from a, b, c to b, c and b slides from index 1 to
                // 0. A walk that merely stepped its index down would meet b again.
                case kBelow: parent.RemoveChild(below); break;
                case kSelf: actor->Remove(true); break;
                case kLowestAndSelf: parent.RemoveChild(&a); actor->Remove(true); break;
                case kAbove: parent.RemoveChild(above); break;
                case kSelfAndAbove: actor->Remove(true); parent.RemoveChild(above); break;
                // d lands above c, where the downward walk has already passed, so it joins the
                // list but not the trace.
                case kAddSibling: parent.AddChild(&d); break;
            }
        };
        InputEvent key = MakeEvent(kEventKeyDown);
        // No child here answers true, so the walk runs down to the bottom and reports false.
        EXPECT_FALSE(parent.DispatchEvent(key));
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(acted, 1) << "the acting child saw the event once";
        std::vector<std::wstring> left;
        for (Item* child : parent.GetChildren()) left.push_back(child->GetName());
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(DispatchOnce, AChildAnsweringTrueStillEndsTheWalkAfterAChange) {
    Trace trace;
    Item parent(L"parent");
    ActingItem a(L"a", &trace), b(L"b", &trace), top(L"c", &trace);
    parent.AddChild(&a);
    parent.AddChild(&b);
    parent.AddChild(&top);
    // Removing a moves b from index 1 to 0 before its turn; b must still be reached, and its true
    // becomes the result of the dispatch.
    top.onEvent = [&] { parent.RemoveChild(&a); };
    b.answer = true;
    InputEvent key = MakeEvent(kEventKeyDown);
    EXPECT_TRUE(parent.DispatchEvent(key));
    EXPECT_EQ(trace, (Trace{L"c:event2", L"b:event2"}));
}

}  // namespace
