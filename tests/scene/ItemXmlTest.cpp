// Items from XML: the attribute chain, the expression form that copies a
// value from another item, the "properties" indirection, commands and
// modifiers made from elements.
#include <gtest/gtest.h>

#include "ActorTestSupport.h"
#include "scene/Curves.h"
#include "scene/Cycler.h"
#include "scene/ModifierFactory.h"

namespace {

// Feeds attributes, property files and command elements to items and checks the state they leave.
// An attribute reaches SetProperty as a name and a text; a text of the form =(name) is first
// resolved to another item, whose value is copied, and otherwise the text itself is parsed. A
// "properties" attribute pulls in a further element at the point where it stands, so the order of
// attributes decides which value wins. The last tests follow elements that act on an item:
// commands, target names and modifiers, the latter made through the global factory, which has to
// be set first.
class ItemXml : public ActorSceneTest {};

struct PropertyCase {
    // Printed with a failure, as the rows share one loop.
    const char* what;
    const wchar_t* name;
    const wchar_t* value;
    // In the visibility rows this is the opposite of the expected result, so a property that did
    // nothing would fail.
    bool startVisible;
    // What SetProperty answers. It is no proof that nothing happened: "verbose" takes effect and
    // still answers false.
    bool understood;
    // The expected place and size afterwards. The item starts at (3, 7) with 10 by 20, so a row
    // also shows that the fields it does not name are left alone.
    int x, y, width, height;
    bool visible;
};

TEST_F(ItemXml, SetPropertyAppliesTheItemsOwnNames) {
    // Numbers are read from the front of the text, so "44xyz" gives 44. An expression that finds
    // no item is read as a number too and sets 0, rather than leaving the old 10.
    const PropertyCase cases[] = {
        {"x keeps y", L"x", L"15", true, true, 15, 7, 10, 20, true},
        {"y keeps x", L"y", L"-4", true, true, 3, -4, 10, 20, true},
        {"position", L"position", L"4,5", true, true, 4, 5, 10, 20, true},
        {"position with blanks", L"position", L"4 5", true, true, 4, 5, 10, 20, true},
        {"size", L"size", L"640,480", true, true, 3, 7, 640, 480, true},
        {"width", L"width", L"33", true, true, 3, 7, 33, 20, true},
        {"height", L"height", L"44xyz", true, true, 3, 7, 10, 44, true},
        {"visible 0 hides", L"visible", L"0", true, true, 3, 7, 10, 20, false},
        {"visible Yes shows", L"visible", L"Yes", false, true, 3, 7, 10, 20, true},
        {"visible 2 shows", L"visible", L"2", false, true, 3, 7, 10, 20, true},
        {"visible garbage hides", L"visible", L"maybe", true, true, 3, 7, 10, 20, false},
        {"an expression naming nothing parses the text", L"width", L"=(missing)", true, true, 3, 7, 0, 20, true},
        {"names are case-sensitive", L"X", L"15", true, false, 3, 7, 10, 20, true},
        {"unknown name", L"bogus", L"1", true, false, 3, 7, 10, 20, true},
        {"verbose is applied but answers false", L"verbose", L"3", true, false, 3, 7, 10, 20, true},
    };
    for (const PropertyCase& c : cases) {
        Item item(L"me");
        item.SetPosition(ts::Point(3, 7));
        item.SetSize(ts::Point(10, 20));
        item.SetVisible(c.startVisible);
        EXPECT_EQ(item.SetProperty(c.name, c.value), c.understood) << c.what;
        EXPECT_EQ(item.GetX(), c.x) << c.what;
        EXPECT_EQ(item.GetY(), c.y) << c.what;
        EXPECT_EQ(item.GetWidth(), c.width) << c.what;
        EXPECT_EQ(item.GetHeight(), c.height) << c.what;
        EXPECT_EQ(item.IsVisible(), c.visible) << c.what;
    }
    // These names are checked by their effect, since the table has no columns for them.
    Item item;
    item.SetProperty(L"verbose", L"3");
    EXPECT_EQ(item.GetVerbose(), 3);
    item.SetProperty(L"name", L"panel");
    EXPECT_EQ(item.GetName(), L"panel");
    item.SetProperty(L"priority", L"12");
    EXPECT_EQ(item.GetPriority(), 12);
    item.SetProperty(L"clickID", L"2050");
    EXPECT_EQ(item.GetClickID(), 2050);
    item.SetProperty(L"clipRect", L"1,2,3,4");
    EXPECT_EQ(item.GetClipRect(), ts::Rect(1, 2, 3, 4));
    item.SetProperty(L"modal", L"true");
    EXPECT_TRUE(item.IsModal());
    item.SetProperty(L"isOnIgnoresTrans", L"1");
    EXPECT_TRUE(item.GetIsOnIgnoresTrans());
    item.SetProperty(L"enabled", L"no");
    EXPECT_FALSE(item.IsEnabled());
}

TEST_F(ItemXml, AnExpressionTakesTheValueOfTheNearestItemOfThatName) {
    // A loose tree (not under the main root): grand > { parent > { me > mine,
    // sibling }, cousinBranch > cousin }; "far" lives only in the main tree.
    Item grand(L"grand"), parent(L"parent"), me(L"me"), mine(L"mine"), sibling(L"sibling");
    Item cousinBranch(L"branch"), cousin(L"cousin"), far(L"far");
    grand.AddChild(&parent);
    parent.AddChild(&me);
    me.AddChild(&mine);
    parent.AddChild(&sibling);
    grand.AddChild(&cousinBranch);
    cousinBranch.AddChild(&cousin);
    root->AddChild(&far);
    // Each item gets a width of its own, so the number that arrives tells which item the search
    // picked.
    mine.SetWidth(11);
    sibling.SetWidth(22);
    cousin.SetWidth(33);
    far.SetWidth(44);
    parent.SetWidth(55);

    struct Case {
        const wchar_t* value;
        int width;
    } cases[] = {
        {L"=(mine)", 11},    // own subtree
        {L"=(sibling)", 22}, // the parent's subtree
        {L"=(cousin)", 33},  // the grandparent's subtree
        {L"=(far)", 44},     // the main tree
        {L"=($parent)", 55}, // the parent, by its name
        {L"=(nobody)", 0},   // parsed as text
    };
    for (const Case& c : cases) {
        // A starting width that no source has: a value left over from the row before cannot pass,
        // and the 0 of the unresolved name shows as a real write.
        me.SetWidth(1);
        me.SetProperty(L"width", c.value);
        EXPECT_EQ(me.GetWidth(), c.width) << ts::ToNarrow(c.value);
    }
    // The nearer of two items of one name wins.
    Item nearer(L"sibling");
    // It sits two levels below `me`, yet wins over the direct sibling (22), because the item's own
    // subtree is searched before the parent's.
    nearer.SetWidth(66);
    mine.AddChild(&nearer);
    me.SetProperty(L"width", L"=(sibling)");
    EXPECT_EQ(me.GetWidth(), 66);
    mine.RemoveChild(&nearer);

    // Position, size and visibility copy from the item too.
    sibling.SetPosition(ts::Point(8, 9));
    sibling.SetHeight(77);
    sibling.SetVisible(false);
    me.SetProperty(L"x", L"=(sibling)");
    // Asking for x takes only x: the sibling's y of 9 is not copied along.
    EXPECT_EQ(me.GetPosition(), ts::Point(8, 0));
    me.SetProperty(L"size", L"=(sibling)");
    EXPECT_EQ(me.GetSize(), ts::Point(22, 77));
    me.SetProperty(L"visible", L"=(sibling)");
    EXPECT_FALSE(me.IsVisible());
    // A name that takes no item value parses the text: false.
    me.SetModal(true);
    // Modal was switched on just before, so the false that follows can only come from this call.
    me.SetProperty(L"modal", L"=(sibling)");
    EXPECT_FALSE(me.IsModal());
    root->RemoveChild(&far);
}

TEST_F(ItemXml, ResolveExpressionNeedsTheWholeForm) {
    Item parent(L"p"), me(L"a"), child(L"b");
    parent.AddChild(&me);
    me.AddChild(&child);
    // The form needs the "=(", a name and the closing bracket; with one of them missing the answer
    // is null.
    EXPECT_EQ(me.ResolveExpression(L"=()"), nullptr);
    EXPECT_EQ(me.ResolveExpression(L"=(a"), nullptr);
    EXPECT_EQ(me.ResolveExpression(L"(a)"), nullptr);
    // The search begins with the item itself, so its own name finds it.
    EXPECT_EQ(me.ResolveExpression(L"=(a)"), &me);
    EXPECT_EQ(me.ResolveExpression(L"=(b)"), &child);
    EXPECT_EQ(me.ResolveExpression(L"=($parent)"), &parent);
    EXPECT_EQ(me.ResolveExpression(L"=($this)"), &me);
    std::wstring out;
    parent.ResolveName(out, L"$parent");
    EXPECT_EQ(out, L"$parent");  // nothing above: unchanged
    // An unknown $ name is passed on as written and not reported as an error.
    me.ResolveName(out, L"$other");
    EXPECT_EQ(out, L"$other");
}

TEST_F(ItemXml, PropertiesApplyInDocumentOrderThroughTheResource) {
    Write("xml/props.xml", "<p x='1' y='2'/>");
    auto element = ParseElement("<e name='a' properties='xml/props.xml' x='5'/>");
    Item item;
    // Attributes apply from left to right: the file sets (1, 2) where "properties" stands, and the
    // later x='5' overrides only x.
    item.ApplyProperties(*element, &item);
    EXPECT_EQ(item.GetName(), L"a");
    EXPECT_EQ(item.GetPosition(), ts::Point(5, 2));
    // Reversed: the resource's x wins.
    auto reversed = ParseElement("<e x='5' properties='xml/props.xml'/>");
    item.ApplyProperties(*reversed, &item);
    EXPECT_EQ(item.GetPosition(), ts::Point(1, 2));
    // A null target, a missing resource and empty values apply nothing.
    item.ApplyProperties(*element, nullptr);
    auto missing = ParseElement("<e properties='xml/none.xml' width='' y='9'/>");
    // Preset so that an empty width read as 0 would show. The y='9' behind it proves that neither
    // the missing file nor the empty value ends the walk.
    item.SetWidth(3);
    item.ApplyProperties(*missing, &item);
    EXPECT_EQ(item.GetWidth(), 3);
    EXPECT_EQ(item.GetY(), 9);
}

TEST_F(ItemXml, PropertiesThatNameEachOtherStopAtTheNestingLimit) {
    // The two files include each other, and "properties" stands first in each, so the chain runs
    // down to the limit before a single value is set; x and y are then applied on the way back up.
    Write("xml/a.xml", "<p properties='xml/b.xml' x='1'/>");
    Write("xml/b.xml", "<p properties='xml/a.xml' y='2'/>");
    Write("xml/self.xml", "<p properties='xml/self.xml' width='7'/>");
    const struct {
        const char* element;
        int x, y, width;
    } cases[] = {
        {"<e properties='xml/a.xml'/>", 1, 2, 800},
        {"<e properties='xml/self.xml'/>", 0, 0, 7},
    };
    for (const auto& c : cases) {
        // Made afresh for each case so that the count of one line is not mixed with the previous
        // case's.
        restest::LogWatch log;
        auto element = ParseElement(c.element);
        Item item;
        item.ApplyProperties(*element, &item);
        EXPECT_EQ(item.GetPosition(), ts::Point(c.x, c.y)) << c.element;
        EXPECT_EQ(item.GetWidth(), c.width) << c.element;
        EXPECT_EQ(log.Count(L"Properties nested deeper than"), 1) << c.element;
    }
}

TEST_F(ItemXml, PropertiesFromAPathOrAChildElement) {
    Write("xml/screen.xml", "<screen x='3'><panel><inner x='40' y='50'/></panel></screen>");
    Item item;
    // The part behind the colon is a path of element names below the root element; the root's own
    // name is not part of it.
    item.ApplyPropertiesFromPath(L"xml/screen.xml:panel/inner");
    EXPECT_EQ(item.GetPosition(), ts::Point(40, 50));
    // A path that leads nowhere leaves the item as it was, instead of falling back to the root
    // element, whose x is 3.
    item.ApplyPropertiesFromPath(L"xml/screen.xml:panel/none");
    EXPECT_EQ(item.GetPosition(), ts::Point(40, 50));
    item.ApplyPropertiesFromPath(L"xml/screen.xml");  // no colon: the root element
    // The root element has no y, so the 50 from the earlier call stays.
    EXPECT_EQ(item.GetPosition(), ts::Point(3, 50));
    auto element = ParseElement("<s><c width='12'/></s>");
    item.ApplyPropertiesFromChild(*element, L"c");
    EXPECT_EQ(item.GetWidth(), 12);
    item.ApplyPropertiesFromChild(*element, L"none");
    EXPECT_EQ(item.GetWidth(), 12);
}

TEST_F(ItemXml, CommandsCentreRemoveAndStop) {
    Item parent(L"parent");
    parent.SetSize(ts::Point(200, 100));
    Item item(L"item");
    item.SetSize(ts::Point(50, 20));
    item.SetPosition(ts::Point(1, 2));
    parent.AddChild(&item);
    auto onlyX = ParseElement("<c type='CenterInParent' y='false'/>");
    item.CommandFromXml(*onlyX, &item);
    // y='false' switches off one axis: (200 - 50) / 2 is 75, and y keeps its 2.
    EXPECT_EQ(item.GetPosition(), ts::Point(75, 2));
    auto both = ParseElement("<c type='CenterInParent'/>");
    // Here the name is passed separately from the element, and the answer says whether the item
    // knew the command.
    EXPECT_TRUE(item.HandleCommand(L"CenterInParent", *both));
    EXPECT_EQ(item.GetPosition(), ts::Point(75, 40));

    // Gives the stop command something to remove; otherwise the empty list below would prove
    // nothing.
    item.AddModifier(new Cycler(100, L""), nullptr);
    auto stop = ParseElement("<c type='StopModifiers'/>");
    item.CommandFromXml(*stop, &item);
    EXPECT_TRUE(item.GetModifiers().empty());

    // Command names are case-sensitive, like property names.
    EXPECT_FALSE(item.HandleCommand(L"centerInParent", *both));
    item.CommandFromXml(*both, nullptr);  // nothing, no crash

    auto remove = ParseElement("<c type='RemoveItem'/>");
    // The item stands on the stack, so the command may only unlink it and must not delete it.
    item.CommandFromXml(*remove, &item);
    EXPECT_EQ(item.GetParent(), nullptr);
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(ItemXml, ResolveTargetNamesThisParentAChildOrAnyItem) {
    // `def` is the fallback passed to each call and belongs to no tree, so getting it back can
    // only mean that the name was not resolved.
    Item parent(L"parent"), item(L"item"), child(L"child"), elsewhere(L"elsewhere"), def(L"def");
    parent.AddChild(&item);
    item.AddChild(&child);
    root->AddChild(&elsewhere);
    const struct {
        // "elsewhere" is no relative of the item and is found only because it hangs in the main
        // tree; an unknown, empty or absent name gives the fallback.
        const char* element;
        Item* expected;
    } cases[] = {
        {"<e target='$this'/>", &item},   {"<e target='$parent'/>", &parent},
        {"<e target='child'/>", &child},  {"<e target='elsewhere'/>", &elsewhere},
        {"<e target='nobody'/>", &def},   {"<e target=''/>", &def},
        {"<e/>", &def},
    };
    for (const auto& c : cases) {
        auto element = ParseElement(c.element);
        EXPECT_EQ(item.ResolveTarget(*element, L"target", &def), c.expected) << c.element;
    }
    auto element = ParseElement("<e target='$parent'/>");
    // $parent on an item without a parent answers null and not the fallback, so a caller has to be
    // ready for null even when it passes a default.
    EXPECT_EQ(parent.ResolveTarget(*element, L"target", &def), nullptr);
    root->RemoveChild(&elsewhere);
}

TEST_F(ItemXml, ModifiersFromElementsTakeTheCallersCueAndTheirCurve) {
    BlocksModifierFactory factory;
    // The global points at a local object and has to be reset before this test ends; the step
    // without a factory further down does that.
    gModifierFactory = &factory;
    Actor target;
    // The element carries a cue of its own to show that the caller's replaces it, and the curve is
    // in capitals to show that its name is matched regardless of case.
    auto element = ParseElement("<m type='Cycler' duration='400' cue='own' timeShift='CREST' loops='2'/>");
    target.AddModifierFromXml(*element, &target, L"given");
    ASSERT_EQ(target.GetModifiers().size(), 1u);
    Modifier* modifier = target.GetModifiers()[0];
    EXPECT_TRUE(modifier->IsA(kTypeCycler));
    EXPECT_EQ(modifier->GetCue(), L"given");
    EXPECT_EQ(modifier->GetDuration(), 400);
    EXPECT_EQ(modifier->GetTarget(), &target);
    EXPECT_TRUE(modifier->IsRunning());
    EXPECT_NE(dynamic_cast<Crest*>(modifier->GetTimeShift()), nullptr);

    // An unknown curve: the modifier runs with t unchanged.
    auto plain = ParseElement("<m type='Cycler' timeShift='wobble'/>");
    // The empty cue makes no difference here; what counts is that a bad curve name costs only the
    // curve, and the modifier is still added.
    target.AddModifierFromXml(*plain, &target, L"");
    ASSERT_EQ(target.GetModifiers().size(), 2u);
    EXPECT_EQ(target.GetModifiers()[1]->GetTimeShift(), nullptr);

    // An unknown type adds nothing.
    auto unknown = ParseElement("<m type='Wobbler'/>");
    target.AddModifierFromXml(*unknown, &target, L"");
    EXPECT_EQ(target.GetModifiers().size(), 2u);

    // Without a factory: nothing, and a log line says why.
    gModifierFactory = nullptr;
    // Has to exist before the call, since it counts the lines logged while it watches.
    restest::LogWatch log;
    target.AddModifierFromXml(*element, &target, L"");
    EXPECT_EQ(target.GetModifiers().size(), 2u);
    EXPECT_EQ(log.Count(L"No modifier factory"), 1);
    target.AddModifier(new Cycler(10, L""), L"crest");
    // A ready-made modifier is added even without a factory, but the curve name is looked up
    // through the factory, so "crest" yields no curve here.
    EXPECT_EQ(target.GetModifiers()[2]->GetTimeShift(), nullptr);
}

}  // namespace
