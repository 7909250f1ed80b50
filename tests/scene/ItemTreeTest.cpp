// The item tree: type ids, priority order, update while the tree changes,
// drawing, removal, cloning, coordinates and hit tests.
#include <gtest/gtest.h>

#include <set>

#include "FakeDisplay.h"
#include "SceneTestSupport.h"
#include "scene/ClockHandler.h"
#include "scene/EventManager.h"
#include "scene/Modifier.h"
#include "scene/RollOverHandler.h"

namespace {

// Builds small trees of items under the fixture's `root`, runs an update or a draw, and checks
// what was visited and in what order. The trace items write "name:update" and "name:draw" lines
// into a shared Trace, so a test reads the order of a whole frame from one list. Items stand
// mostly on the stack and are linked by plain pointers, so the tests also pin down ownership: a
// parent lists its children without deleting them, while modifiers and auxiliary items die with a
// removal. The later tests cover clones, conversion between coordinate spaces, clip rectangles and
// lookup by name.
class ItemTree : public SceneTest {};

// ---- type ids ------------------------------------------------------------

struct IsACase {
    const char* name;
    // Returns a new object that the caller has to delete; building it on demand keeps each row's
    // object out of the way of the others.
    std::function<Base*()> make;
    // The complete list for the tested range: an id that is not named here has to be denied.
    std::set<int> ids;
};

TEST_F(ItemTree, IsAAnswersExactlyTheListedIds) {
    const IsACase cases[] = {
        {"Base", [] { return new Base; }, {0}},
        {"Item", [] { return new Item; }, {0, 1}},
        {"Modifier", [] { return new Modifier(100, L""); }, {0, 1, 3}},
        {"Clock", [] { return new Clock; }, {0, 1, 9}},
        {"EvtHandler", [] { return new EvtHandler; }, {0, 1, 19}},
        {"ClockHandler", [] { return new ClockHandler; }, {0, 1, 19, 20}},
        {"RollOverHandler", [] { return new RollOverHandler; }, {0, 1, 19, 21}},
        {"EventManager", [] { return new EventManager; }, {0, 26}},
        {"RootItem", [] { return new RootItem; }, {0, 1, 11}},
    };
    for (const IsACase& c : cases) {
        Base* object = c.make();
        // Asking for the ids from -1 to 99, not just the listed ones, makes a row fail both when a
        // type loses an id and when it gains one by accident.
        for (int id = -1; id < 100; ++id)
            EXPECT_EQ(object->IsA(id), c.ids.count(id) == 1) << c.name << " id " << id;
        // Deleting a derived object through Base is only defined with a virtual destructor in
        // Base.
        delete object;
    }
}

TEST_F(ItemTree, CreationIdsIncreaseAndAClonesSharesIt) {
    Item a(L"a");
    Item b(L"b");
    EXPECT_GT(a.GetCreationID(), 0);
    // Holds only while building an item draws exactly one id; a second item or other id-taking
    // object made inside the constructor would open a gap.
    EXPECT_EQ(b.GetCreationID(), a.GetCreationID() + 1);
    Item* copy = a.Clone(0);
    // A creation id therefore cannot serve as a unique key once clones exist.
    EXPECT_EQ(copy->GetCreationID(), a.GetCreationID());
    delete copy;
}

TEST_F(ItemTree, DefaultsAndVerbose) {
    Item item;
    EXPECT_EQ(item.GetName(), L"Item");
    EXPECT_EQ(item.GetSize(), ts::Point(800, 600));
    EXPECT_EQ(item.GetClickID(), -1);
    // The item hangs on no parent, so the manager cannot have come through a parent link; it is
    // still the main root's own.
    EXPECT_EQ(item.GetEventManager(), root->GetOwnEventManager());
    // SetVerbose answers the level it replaces: 0 from the fresh item, then the 3 just set.
    EXPECT_EQ(item.SetVerbose(3), 0);
    EXPECT_EQ(item.SetVerbose(1), 3);
    const std::wstring first = MakeUniqueName(L"Fader");
    const std::wstring second = MakeUniqueName(L"Fader");
    // The number stands in front of the name and std::stoi stops at the first letter. Only the
    // difference of the two is checked, because the counter's start depends on what ran before.
    EXPECT_EQ(std::stoi(second), std::stoi(first) + 1);
    EXPECT_EQ(second.substr(second.find(L'F')), L"Fader");
}

// ---- priority order --------------------------------------------------------

std::wstring DrawOrder(RootItem* root, Trace& trace) {
    // Runs one full frame and boils the trace down to the names drawn, in order; update lines land
    // in the same trace and are filtered out below.
    trace.clear();
    root->Update();
    root->DrawRoot(nullptr);
    std::wstring order;
    for (const std::wstring& line : trace) {
        // ":draw" is five characters long, and the size test comes first so that the unsigned
        // subtraction cannot wrap round. "a5:draw" adds "a5 " to the result.
        if (line.size() > 5 && line.substr(line.size() - 5) == L":draw") order += line.substr(0, line.size() - 5) + L" ";
    }
    return order;
}

TEST_F(ItemTree, EqualPrioritiesKeepInsertionOrderAndResortIsLazy) {
    Trace trace;
    TraceItem a(L"a5", &trace, 5), b(L"b1", &trace, 1), c(L"c5", &trace, 5);
    root->AddChild(&a);
    root->AddChild(&b);
    root->AddChild(&c);
    // The item of priority 1 moves to the front, while a5 and c5, both of priority 5, stay in the
    // order they were added; that takes a stable sort.
    EXPECT_EQ(DrawOrder(root, trace), L"b1 a5 c5 ");

    b.SetPriority(9);
    // Not re-sorted until the next update or draw of the parent.
    EXPECT_EQ(root->GetChildren()[0], &b);
    // Code that reads the child list between a priority change and the next frame sees the old
    // order, with this flag as the only sign of it.
    EXPECT_TRUE(root->GetNeedsSort());
    EXPECT_EQ(DrawOrder(root, trace), L"a5 c5 b1 ");
}

TEST_F(ItemTree, ManyChildrenSortAscending) {
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::make_unique<Item>());
        // 37 leaves 4 when divided by 11, so the priorities run 0, 4, 8, 1, 5, 9, 2 and so on:
        // well mixed, with each of the 11 values shared by nine or ten items.
        items.back()->SetPriority((i * 37) % 11);
        root->AddChild(items.back().get());
    }
    root->Update();
    const std::vector<Item*>& children = root->GetChildren();
    for (size_t i = 1; i < children.size(); ++i) EXPECT_LE(children[i - 1]->GetPriority(), children[i]->GetPriority());
}

TEST_F(ItemTree, AddChildTwiceAddsOnce) {
    Item parent, child;
    parent.AddChild(&child);
    parent.AddChild(&child);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(child.GetParent(), &parent);
}

// ---- update while the tree changes ---------------------------------------

TEST_F(ItemTree, ChildAddedDuringUpdateIsUpdatedInTheSameFrame) {
    Trace trace;
    TraceItem parent(L"parent", &trace), late(L"late", &trace);
    // The child joins during its parent's own update. An item updates itself before it walks its
    // children, so the walk already finds the newcomer.
    parent.onUpdate = [&] { parent.AddChild(&late); };
    root->AddChild(&parent);
    root->Update();
    EXPECT_EQ(trace, (Trace{L"parent:update", L"late:update"}));
}

TEST_F(ItemTree, RemovingAnEarlierSiblingMakesTheNextOneMissAFrame) {
    Trace trace;
    TraceItem a(L"a", &trace, 1), b(L"b", &trace, 2), c(L"c", &trace, 3);
    // The expected trace is that of a walk by index: with a gone, c slides from place 2 to place
    // 1, which was just visited, and the walk steps on to place 2 and finds the end.
    b.onUpdate = [&] { root->RemoveChild(&a); };
    root->AddChild(&a);
    root->AddChild(&b);
    root->AddChild(&c);
    root->Update();
    EXPECT_EQ(trace, (Trace{L"a:update", L"b:update"}));
    trace.clear();
    // Without this b would try to remove a again; the second frame is to show that c is back in
    // turn.
    b.onUpdate = nullptr;
    root->Update();
    EXPECT_EQ(trace, (Trace{L"b:update", L"c:update"}));
}

TEST_F(ItemTree, ChildRemovingItselfDuringUpdateLeavesTheLoopSound) {
    Trace trace;
    TraceItem a(L"a", &trace, 1), b(L"b", &trace, 2), c(L"c", &trace, 3);
    // The same shift from the first place: b slides to place 0 while the walk moves on to place 1,
    // so b is the one that misses this frame and c is still reached.
    a.onUpdate = [&] { a.Remove(true); };
    root->AddChild(&a);
    root->AddChild(&b);
    root->AddChild(&c);
    root->Update();
    EXPECT_EQ(trace, (Trace{L"a:update", L"c:update"}));
    EXPECT_EQ(a.GetParent(), nullptr);
}

// ---- drawing ---------------------------------------------------------------

TEST_F(ItemTree, DrawRootHandsTheDisplayDownAndSkipsInvisibleItems) {
    FakeDisplay display;
    Trace trace;
    TraceItem parent(L"parent", &trace), shown(L"shown", &trace), hidden(L"hidden", &trace);
    hidden.SetVisible(false);
    parent.SetPosition(ts::Point(10, 20));
    root->AddChild(&parent);
    parent.AddChild(&shown);
    parent.AddChild(&hidden);
    root->DrawRoot(&display);
    EXPECT_EQ(trace, (Trace{L"parent:draw", L"shown:draw"}));
    EXPECT_EQ(shown.lastDisplay, &display);
    // The child was drawn with the parent's origin and translation.
    EXPECT_EQ(shown.GetCachedContext().origin, ts::Point(10, 20));
    // The translation sits in the fourth row of the matrix, x in column 0 and y in column 1.
    EXPECT_FLOAT_EQ(shown.GetCachedContext().transform.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(shown.GetCachedContext().transform.m[3][1], 20.0f);
    EXPECT_EQ(parent.GetChildOrigin(), ts::Point(10, 20));

    trace.clear();
    // Pausing the root stops drawing from the top; the trace was emptied first, so one stray line
    // would show.
    root->SetPaused(true);
    root->DrawRoot(&display);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ItemTree, ClipChildrenSkipsChildrenOutsideTheClipRectangle) {
    Trace trace;
    TraceItem panel(L"panel", &trace), inside(L"inside", &trace), outside(L"outside", &trace);
    panel.SetClipChildren(true);
    panel.SetClipRect(ts::Rect(0, 0, 100, 100));
    inside.SetSize(ts::Point(10, 10));
    // Spans x from 95 to 105, so it is only partly inside the clip and still has to be drawn.
    inside.SetPosition(ts::Point(95, 5));
    outside.SetSize(ts::Point(10, 10));
    // Starts exactly at x = 100, the first column outside a clip that is 100 wide, so not one
    // pixel of it could show.
    outside.SetPosition(ts::Point(100, 5));
    root->AddChild(&panel);
    panel.AddChild(&inside);
    panel.AddChild(&outside);
    root->DrawRoot(nullptr);
    EXPECT_EQ(trace, (Trace{L"panel:draw", L"inside:draw"}));
}

// ---- removal and cloning -------------------------------------------------

TEST_F(ItemTree, RemoveDetachesTheWholeSubtreeWithoutDeletingIt) {
    Item parent, a, b, c, grandchild;
    int modifierDeaths = 0;
    // Counts its own destruction, so the test can see that the removal deleted it and did so once.
    struct CountedModifier : Modifier {
        int* deaths;
        explicit CountedModifier(int* d) : Modifier(100, L""), deaths(d) {}
        ~CountedModifier() override { ++*deaths; }
    };
    root->AddChild(&parent);
    parent.AddChild(&a);
    parent.AddChild(&b);
    parent.AddChild(&c);
    b.AddChild(&grandchild);
    // Placed two levels below the removed item: its death proves that the removal goes down the
    // whole subtree.
    grandchild.AddModifier(new CountedModifier(&modifierDeaths), nullptr);
    int auxDeaths = 0;
    parent.AddToAuxList(new CountedItem(L"aux", &auxDeaths));

    parent.Remove(true);
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_TRUE(parent.GetChildren().empty());
    // These are stack objects, so the removal may only unlink them; deleting one would be an error
    // in itself.
    for (Item* item : {&a, &b, &c, &grandchild}) {
        EXPECT_EQ(item->GetParent(), nullptr);
        EXPECT_TRUE(item->GetChildren().empty());
    }
    EXPECT_EQ(modifierDeaths, 1);
    EXPECT_TRUE(grandchild.GetModifiers().empty());
    EXPECT_EQ(auxDeaths, 1);
    EXPECT_TRUE(parent.GetAuxList().empty());
}

TEST_F(ItemTree, RemoveEndsWhenAListedChildNamesAnotherParent) {
    Item a, b, shared;
    a.AddChild(&shared);
    shared.SetParent(&b);  // listed by a, linked to b
    // A loop that waits for the child's own parent link to shrink the list would spin for ever
    // here, since that link leads to b. The list has to empty regardless.
    a.Remove(true);
    EXPECT_TRUE(a.GetChildren().empty());
}

TEST_F(ItemTree, DestroyingAChildTakesItOutOfItsParent) {
    Item parent;
    {
        // The inner block makes the child die before its parent; if its destructor did not unlink
        // it, the parent would keep a dangling pointer.
        Item child;
        parent.AddChild(&child);
    }
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(ItemTree, CloneCopiesStateAndChildrenButNotHandlers) {
    Item source(L"source");
    // Only the keys are switched off and the mouse keeps its default, so a clone that mixed up the
    // two flags would be caught.
    source.SetAcceptKeys(false);
    source.SetPosition(ts::Point(3, 4));
    source.SetPriority(7);
    source.SetClipRect(ts::Rect(1, 2, 3, 4));
    source.SetCue(L"cue");
    Item child(L"child");
    source.AddChild(&child);
    source.AddHandler(new EvtHandler);

    Item* copy = source.Clone(0);
    EXPECT_FALSE(copy->GetAcceptKeys());
    EXPECT_TRUE(copy->GetAcceptMouse());
    EXPECT_EQ(copy->GetName(), L"source");
    EXPECT_EQ(copy->GetPosition(), ts::Point(3, 4));
    EXPECT_EQ(copy->GetPriority(), 7);
    EXPECT_EQ(copy->GetClipRect(), ts::Rect(1, 2, 3, 4));
    EXPECT_EQ(copy->GetCue(), L"cue");
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_TRUE(copy->GetHandlers().empty());
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    // Fetched before the copy is deleted, since the copy's child list goes with it and the child
    // would then be out of reach and leak.
    Item* childCopy = copy->GetChildren()[0];
    EXPECT_NE(childCopy, &child);
    EXPECT_EQ(childCopy->GetName(), L"child");
    EXPECT_EQ(childCopy->GetParent(), copy);
    delete copy;  // detaches, does not delete, its children
    delete childCopy;
}

// ---- coordinates and hit tests --------------------------------------------

TEST_F(ItemTree, ConvertPointBetweenSpaces) {
    Item item;
    // Fractions are cut, not rounded: 10.7 has to come out as 10 below.
    item.SetPositionF(ts::PointF(10.7f, 20.2f));
    root->AddChild(&item);
    Item inner;
    inner.SetPosition(ts::Point(5, 6));
    item.AddChild(&inner);

    // The last two arguments name the spaces to convert from and to: 0 is the screen, 1 the parent
    // and 2 the item itself. For `inner`, 10 + 5 and 20 + 6 give (15, 26) on screen, while its (1,
    // 1) is (6, 7) in the parent.
    EXPECT_EQ(ConvertPoint(&item, ts::Point(0, 0), 2, 0), ts::Point(10, 20));
    EXPECT_EQ(ConvertPoint(&item, ts::Point(7, 8), 2, 2), ts::Point(7, 8));
    EXPECT_EQ(ConvertPoint(&inner, ts::Point(0, 0), 2, 0), ts::Point(15, 26));
    EXPECT_EQ(ConvertPoint(&inner, ts::Point(15, 26), 0, 2), ts::Point(0, 0));
    EXPECT_EQ(ConvertPoint(&inner, ts::Point(1, 1), 2, 1), ts::Point(6, 7));
    // With no item on one side there is nothing to convert between, and the point comes back as
    // given.
    EXPECT_EQ(ConvertPointInTree(ts::Point(4, 4), nullptr, &inner, true), ts::Point(4, 4));
    EXPECT_EQ(inner.GetScreenRect(), ts::Rect(15, 26, 800, 600));
}

TEST_F(ItemTree, HitTestHonoursEveryClipRectangleUpTheChain) {
    Item panel;
    panel.SetPosition(ts::Point(100, 100));
    panel.SetClipRect(ts::Rect(0, 0, 50, 50));
    root->AddChild(&panel);
    Item plain;
    panel.AddChild(&plain);

    // (left/top inside, right/bottom outside)
    EXPECT_TRUE(plain.HitTest(ts::Point(100, 100)));
    // The clip of 50 by 50 at (100, 100) ends with pixel 149. `plain` has no clip of its own, so
    // the refusals below come from its parent's.
    EXPECT_TRUE(plain.HitTest(ts::Point(149, 149)));
    EXPECT_FALSE(plain.HitTest(ts::Point(150, 120)));
    EXPECT_FALSE(plain.HitTest(ts::Point(99, 120)));

    // A plain item without a clip rectangle rejects nothing itself; the
    // root, which answers like an actor, keeps to its own rectangle.
    Item loose;
    EXPECT_TRUE(loose.HitTest(ts::Point(-5000, 7000)));
    root->AddChild(&loose);
    EXPECT_TRUE(loose.HitTest(ts::Point(799, 599)));
    EXPECT_FALSE(loose.HitTest(ts::Point(800, 10)));
}

TEST_F(ItemTree, ScreenClipRectIsEmptyWithoutClipsAndConvertedWithThem) {
    Item panel, child;
    root->AddChild(&panel);
    panel.AddChild(&child);
    EXPECT_EQ(child.GetScreenClipRect(), ts::Rect());

    panel.SetPosition(ts::Point(10, 10));
    panel.SetClipRect(ts::Rect(0, 0, 100, 50));
    child.SetPosition(ts::Point(5, 5));
    // Despite the method's name the result is in the child's own space: the panel's clip starts at
    // screen (10, 10) and the child at (15, 15), which gives -5 on both axes. The size is
    // unchanged.
    EXPECT_EQ(child.GetScreenClipRect(), ts::Rect(-5, -5, 100, 50));
}

TEST_F(ItemTree, CenterInParentAndLookup) {
    Item parent(L"parent"), child(L"child"), deep(L"deep");
    parent.SetSize(ts::Point(200, 100));
    child.SetSize(ts::Point(51, 20));
    root->AddChild(&parent);
    parent.AddChild(&child);
    child.AddChild(&deep);
    child.CenterInParent(true, false);
    // (200 - 51) / 2 is 74.5, cut to 74; the axis that was not asked for keeps its value.
    EXPECT_EQ(child.GetPosition(), ts::Point(74, 0));
    child.CenterInParent(false, true);
    EXPECT_EQ(child.GetPosition(), ts::Point(74, 40));

    EXPECT_EQ(parent.FindItem(L"deep"), &deep);
    // FindChild looks at direct children only, where FindItem goes down the whole subtree.
    EXPECT_EQ(parent.FindChild(L"deep"), nullptr);
    EXPECT_EQ(deep.LookUpItem(L"parent"), &parent);
    EXPECT_EQ(parent.FindItem(L"Deep"), nullptr);
    EXPECT_TRUE(deep.IsDescendantOf(&parent));
    // The two questions are not mirror images: an item counts as its own ancestor but not as its
    // own descendant.
    EXPECT_FALSE(deep.IsDescendantOf(&deep));
    EXPECT_TRUE(parent.IsAncestorOf(&deep));
    EXPECT_TRUE(deep.IsAncestorOf(&deep));

    std::vector<Item*> found;
    root->CollectItems(found, kTypeActor);
    // The collection includes the item it starts from, and the three plain items are not actors.
    EXPECT_EQ(found, std::vector<Item*>{root});
}

}  // namespace
