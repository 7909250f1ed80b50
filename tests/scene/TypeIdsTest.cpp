// Every framework class answers IsA with exactly its own set of type ids: a
// look-up by kind (FindModifier, FindHandler, CollectItems) must never take
// an offset mover for a plain move, a deformer for a cycler or a slider knob
// for a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ActorTestSupport.h"
#include "scene/Arranger.h"
#include "scene/Button.h"
#include "scene/ButtonHandler.h"
#include "scene/ClickableLabel.h"
#include "scene/ClockHandler.h"
#include "scene/ColorRect.h"
#include "scene/CursorActor.h"
#include "scene/Curves.h"
#include "scene/Cycler.h"
#include "scene/Deformer.h"
#include "scene/DragHandler.h"
#include "scene/Edit.h"
#include "scene/EventManager.h"
#include "scene/EvtHandler.h"
#include "scene/Fader.h"
#include "scene/FrameworkGameItem.h"
#include "scene/FullScreenFader.h"
#include "scene/ItemFactory.h"
#include "scene/Label.h"
#include "scene/ModifierFactory.h"
#include "scene/MoveTo.h"
#include "scene/MoveWithCursor.h"
#include "scene/MovieActor.h"
#include "scene/OffsetTo.h"
#include "scene/Orbit.h"
#include "scene/PathTo.h"
#include "scene/ProgressBar.h"
#include "scene/RadioGroup.h"
#include "scene/ResAnim.h"
#include "scene/ResFont.h"
#include "scene/RollOverHandler.h"
#include "scene/RootItem.h"
#include "scene/Rotator.h"
#include "scene/Scaler.h"
#include "scene/ScrollBar.h"
#include "scene/ScrollItem.h"
#include "scene/ScrollThumb.h"
#include "scene/SineWaveMover.h"
#include "scene/SliderKnob.h"
#include "scene/StateMachineXml.h"
#include "scene/TextBlock.h"
#include "scene/TiledBackground.h"
#include "scene/UrlButton.h"

namespace {

// Asks every object in a table for each type id in a fixed range and compares the answer with the
// ids listed for its class, so an id too many fails just as one too few does. A second test
// attaches three movers to one item and looks them up, and removes one, by kind. Both rest on IsA:
// a subclass that wrongly answered a sibling's id would be found, or removed, in the sibling's
// place. The table's objects are owned through Base pointers, while the table itself holds plain
// pointers to them.
class TypeIdsTest : public ActorSceneTest {};

// The two abstract classes with nothing of their own to answer.
class NamedGame : public FrameworkGameItem {
    // Defining this one function makes the class concrete, so that the table can create it. It
    // adds no id: the expected row is 0, 1, 11, the same as for Actor.
    std::wstring GetLibraryName() override { return L"none"; }
};
class BareMachine : public StateMachine {
    // Empty because the test never runs the machine; it only asks for its ids, which stay at 0, 1,
    // 16.
    void EnterState() override {}
};

TEST_F(TypeIdsTest, EveryClassAnswersExactlyItsOwnIds) {
    // One parsed element serves all the constructors in the table that take XML.
    auto element = ParseElement("<m duration='100'/>");
    XmlData& xml = *element;
    // Owns every object of the table. The standard does not fix the order in which a vector
    // destroys its elements, so the loop at the end pops them one by one instead of leaving it to
    // the destructor.
    std::vector<std::unique_ptr<Base>> keep;
    // Takes ownership and hands the same pointer back, so a row can create, store and list its
    // object in one expression. Braced initialisers are evaluated left to right, so keep holds the
    // objects in table order: Base first, RadioGroup last and therefore deleted first.
    auto own = [&keep](Base* object) {
        keep.emplace_back(object);
        return object;
    };
    // The ids of a row run from the base class to the most derived, but their order does not
    // matter to the check. OffsetTo, for example, lists 4 as MoveTo does but not MoveTo's 5, and
    // Fader lists 8 but not Cycler's 7. Some classes have no id of their own and repeat another
    // row, such as RootItem and Actor, or the curves, which all answer 37.
    const struct {
        const char* what;
        Base* object;
        std::vector<int> ids;
    } cases[] = {
        {"Base", own(new Base), {0}},
        {"XmlData", own(new XmlData), {0}},
        {"Item", own(new Item), {0, 1}},
        {"Arranger", own(new Arranger(xml)), {0, 1, 2, 3}},
        {"Modifier", own(new Modifier(100, L"")), {0, 1, 3}},
        {"Mover", own(new Mover(xml)), {0, 1, 3, 4}},
        {"MoveTo", own(new MoveTo(xml)), {0, 1, 3, 4, 5}},
        {"MoveWithCursor", own(new MoveWithCursor(xml)), {0, 1, 3, 4, 6}},
        {"Cycler", own(new Cycler(xml)), {0, 1, 3, 7}},
        {"Deformer", own(new Deformer(xml)), {0, 1, 3, 8}},
        {"Clock", own(new Clock), {0, 1, 9}},
        {"Actor", own(new Actor), {0, 1, 11}},
        {"RootItem", own(new RootItem), {0, 1, 11}},
        {"FrameworkGameItem", own(new NamedGame), {0, 1, 11}},
        {"ScrollThumb", own(new ScrollThumb), {0, 1, 11}},
        {"Button", own(new Button), {0, 1, 11, 13}},
        {"Label", own(new Label), {0, 1, 11, 14}},
        {"ClickableLabel", own(new ClickableLabel), {0, 1, 11, 14, 15}},
        {"StateMachine", own(new BareMachine), {0, 1, 16}},
        {"StateMachineXml", own(new StateMachineXml), {0, 1, 16, 17}},
        {"EvtHandler", own(new EvtHandler), {0, 1, 19}},
        {"ClockHandler", own(new ClockHandler), {0, 1, 19, 20}},
        {"RollOverHandler", own(new RollOverHandler), {0, 1, 19, 21}},
        {"ButtonHandler", own(new ButtonHandler), {0, 1, 19, 21, 23}},
        {"DragHandler", own(new DragHandler), {0, 1, 19, 21, 23, 24}},
        {"EventManager", own(new EventManager), {0, 26}},
        {"Res", own(new Res), {0, 29}},
        {"ResXml", own(new ResXml), {0, 29}},
        {"ResAnim", own(new ResAnim), {0, 30}},
        {"ResFont", own(new ResFont), {0, 32}},
        {"ItemFactory", own(new ItemFactory), {0, 34}},
        {"ModifierFactory", own(new ModifierFactory), {0, 35}},
        {"ResourceManager", own(new ResourceManager(nullptr, nullptr, nullptr)), {0, 36}},
        {"Accelerate", own(new Accelerate), {0, 37}},
        {"Decelerate", own(new Decelerate), {0, 37}},
        {"Crest", own(new Crest), {0, 37}},
        {"OverShoot", own(new OverShoot), {0, 37}},
        {"Pendulum", own(new Pendulum), {0, 37}},
        {"Trough", own(new Trough), {0, 37}},
        {"ScrollItem", own(new ScrollItem), {0, 1, 38}},
        {"ColorRect", own(new ColorRect), {0, 1, 11, 41}},
        {"FullScreenFader", own(new FullScreenFader), {0, 1, 11, 41, 42}},
        {"Edit", own(new Edit), {0, 1, 11, 14, 43}},
        {"TextBlock", own(new TextBlock), {0, 1, 11, 44}},
        {"ScrollBar", own(new ScrollBar), {0, 1, 45}},
        {"SliderKnob", own(new SliderKnob), {0, 1, 11, 46}},
        {"TiledActor", own(new TiledActor), {0, 1, 11, 47}},
        {"TiledBackground", own(new TiledBackground), {0, 1, 11, 47, 48}},
        {"MovieActor", own(new MovieActor), {0, 1, 11, 49}},
        {"ProgressBar", own(new ProgressBar), {0, 1, 11, 50}},
        {"CursorActor", own(new CursorActor), {0, 1, 11, 54}},
        {"UrlButton", own(new UrlButton), {0, 1, 11, 13, 55}},
        {"Orbit", own(new Orbit(xml)), {0, 1, 3, 4, 56}},
        {"SineWaveMover", own(new SineWaveMover(xml)), {0, 1, 3, 4, 58}},
        {"HopTo", own(new HopTo(xml)), {0, 1, 3, 4, 58, 59}},
        {"OffsetTo", own(new OffsetTo(xml)), {0, 1, 3, 4, 60}},
        {"PathTo", own(new PathTo(xml)), {0, 1, 3, 4, 62}},
        {"Fader", own(new Fader(xml)), {0, 1, 3, 8, 65}},
        {"Rotator", own(new Rotator(xml)), {0, 1, 3, 8, 66}},
        {"Scaler", own(new Scaler(xml)), {0, 1, 3, 8, 67}},
        {"BlocksItemFactory", own(new BlocksItemFactory), {0, 34, 84}},
        {"BlocksModifierFactory", own(new BlocksModifierFactory), {0, 35, 85}},
        {"RadioGroup", own(new RadioGroup), {0, 1, 87}},
    };
    for (const auto& c : cases) {
        // The range starts below the smallest listed id, 0, and ends above the largest, 87, so
        // numbers that belong to no row must be refused too.
        for (int id = -1; id <= 128; ++id) {
            // True just when the row lists the id. For id 5 this gives true for MoveTo and false
            // for OffsetTo.
            const bool expected = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
            // EXPECT rather than ASSERT: a mismatch is reported with its class and id, the
            // remaining pairs are still checked, and the deleting loop below is still reached.
            EXPECT_EQ(c.object->IsA(id), expected) << c.what << " id " << id;
        }
    }
    // Delete in the reverse order of creation.
    while (!keep.empty()) keep.pop_back();
}

// A look-up by kind finds the plain move, not the offset or path mover
// attached before it.
TEST_F(TypeIdsTest, FindModifierTellsAPlainMoveFromItsSubclasses) {
    auto element = ParseElement("<m duration='100000'/>");
    Item item;
    auto* offset = new OffsetTo(*element);
    auto* path = new PathTo(*element);
    // Attached last on purpose of the check: a look-up that accepted any mover would stop at
    // offset and never get here.
    auto* move = new MoveTo(*element);
    // The cast gives the null pointer the type TimeShift*, which overload resolution uses to
    // choose the AddModifier to call.
    item.AddModifier(offset, static_cast<TimeShift*>(nullptr));
    item.AddModifier(path, static_cast<TimeShift*>(nullptr));
    item.AddModifier(move, static_cast<TimeShift*>(nullptr));
    EXPECT_EQ(item.FindModifier(kTypeMoveTo), move);
    EXPECT_EQ(item.FindModifier(kTypeOffsetTo), offset);
    EXPECT_EQ(item.FindModifier(kTypePathTo), path);
    // All three modifiers answer the mover id, so the first one attached is returned.
    EXPECT_EQ(item.FindModifier(kTypeMover), offset);
    // Removal goes by the same ids. If OffsetTo or PathTo answered the id of MoveTo, it would
    // disappear here as well, and the last two checks would fail.
    item.RemoveModifiersOfType(kTypeMoveTo);
    EXPECT_EQ(item.FindModifier(kTypeMoveTo), nullptr);
    EXPECT_EQ(item.FindModifier(kTypeOffsetTo), offset);
    EXPECT_EQ(item.FindModifier(kTypePathTo), path);
}

}  // namespace
