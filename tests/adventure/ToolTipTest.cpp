// The tooltip: its six widgets, the layout and fit tables, the pop-in and
// the fade-out.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/Fader.h"
#include "scene/Scaler.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/scene/ResTestSupport.h"

namespace {

using effectstest::EffectsTest;

// Drives the tooltip through its life: built hidden, laid out around a target point, moved by the
// fit to a place on screen, popped in and faded out. The script owns the widgets and the tip
// flags, so each test calls the script and then reads both back. Apart from the creation test,
// each test lays out a tip first, because that gives the widgets the places, text and full alpha
// that the fit, the pop-in and the fade-out start from. The animated tests then run the clock 500
// ms, past the end of the motion.
class ToolTipTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        script->guiString17 = L"Hide tips";
        script->guiString18 = L"Tip";
        haveFonts = DefineFonts({"WayfarerFont", "HideTipsFont"});
        // The flags are raised before the widgets are made, so the creation test can tell that
        // CreateToolTip lowers them. Left at false, they would pass that test even if it touched
        // none of them.
        script->tutorialTipShown = script->glitterTipShown = script->advTipShowing = true;
        script->tipVisible = script->tutorialTipBusy = true;
        script->CreateToolTip();
    }
    // Builds a record with a fixed text; the layout test looks for that same text in the text
    // widget, where it replaces the "Tip" set at creation.
    ToolTipRecord Tip(const wchar_t* placement, ts::Point at) {
        ToolTipRecord tip;
        tip.text = L"Find the lamp";
        tip.arrowPos = placement;
        tip.position = at;
        return tip;
    }
    bool haveFonts = false;
};

TEST_F(ToolTipTest, CreateToolTipBuildsSixHiddenWidgets) {
    EXPECT_FALSE(script->tipVisible || script->tutorialTipBusy || script->tutorialTipShown ||
                 script->glitterTipShown || script->advTipShowing);
    // In the order of ToolTipWidgets: panel, arrow, text, label, done button, checkbox. The two
    // text widgets have the highest priority, and they alone start at (410, 410).
    const int priorities[6] = {15000, 15001, 15100, 15100, 15002, 15002};
    const auto widgets = script->ToolTipWidgets();
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(widgets[size_t(i)], nullptr);
        EXPECT_FALSE(widgets[size_t(i)]->IsVisible()) << i;
        EXPECT_EQ(widgets[size_t(i)]->GetPriority(), priorities[i]) << i;
        EXPECT_EQ(widgets[size_t(i)]->GetParent(), script->sceneNode.get()) << i;
        EXPECT_EQ(widgets[size_t(i)]->GetPosition(), (i == 2 || i == 3) ? ts::Point(410, 410) : ts::Point(400, 400));
    }
    EXPECT_EQ(script->toolTipPart2->GetRotationPoint(), ts::Point(13, 1));
    EXPECT_EQ(script->toolTipPart3->GetText(), L"Tip");
    EXPECT_EQ(script->toolTipPart4->GetText(), L"Hide tips");
    EXPECT_EQ(script->toolTipPart3->Actor::GetColor(), ts::Color(221, 208, 129, 255));
    EXPECT_EQ(script->toolTipPart4->Actor::GetColor(), ts::Color(221, 208, 129, 255));
    EXPECT_EQ(script->toolTipPart5->GetClickID(), ClickId::kToolTipDone);
    EXPECT_EQ(script->toolTipPart6->GetClickID(), ClickId::kToolTipCheckBox);
    EXPECT_EQ(script->toolTipPart6->GetMouseDownClickSound(), L"Click_1");
}

// The expected places for a target at (400, 300). The last four points keep fixed offsets from the
// panel's corner: done (178, 86), checkbox (85, 91), text (12, 10) and label (12, 92). For
// left_top the done button is thus at (434 + 178, 262 + 86) = (612, 348). A new row has to keep to
// these sums.
struct LayoutCase {
    const wchar_t* placement;
    ts::Point panel, arrow;
    double rotation;
    ts::Point done, checkbox, text, label;
};

TEST_F(ToolTipTest, LayoutPlacesTheWidgetsAroundTheTarget) {
    const LayoutCase cases[] = {
        {L"left_top", {434, 262}, {429, 287}, 90, {612, 348}, {519, 353}, {446, 272}, {446, 354}},
        {L"right_middle", {123, 246}, {346, 311}, 270, {301, 332}, {208, 337}, {135, 256}, {135, 338}},
        {L"top_middle", {285, 334}, {403, 339}, 180, {463, 420}, {370, 425}, {297, 344}, {297, 426}},
        {L"bottom_right", {179, 142}, {389, 248}, 0, {357, 228}, {264, 233}, {191, 152}, {191, 234}},
        // Unknown: left_top's places, the arrow unturned on the panel's corner.
        {L"middle", {434, 262}, {434, 262}, 0, {612, 348}, {519, 353}, {446, 272}, {446, 354}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.placement);
        // The recorder is emptied for each row, so the count of 1 at the end stands for one pop-up
        // sound per layout.
        sounds.clear();
        // Without this the 180 of the top_middle row would still be on the arrow when bottom_right
        // is laid out, and a layout that forgot to turn it back would be blamed on the wrong row.
        script->toolTipPart2->SetRotation(0);
        // The checkbox cel, the panel's alpha and a long fader are put out of order on purpose:
        // the layout has to undo what an earlier tip, or a fade still running, left on the
        // widgets.
        script->toolTipPart6->SetCel(2);
        script->toolTipBack->SetAlpha(10);
        script->toolTipBack->AddModifier(new Fader(5000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
        script->LayoutToolTip(Tip(c.placement, ts::Point(400, 300)));
        EXPECT_EQ(script->toolTipBack->GetPosition(), c.panel);
        EXPECT_EQ(script->toolTipPart2->GetPosition(), c.arrow);
        EXPECT_DOUBLE_EQ(script->toolTipPart2->GetRotation(), c.rotation);
        EXPECT_EQ(script->toolTipPart5->GetPosition(), c.done);
        EXPECT_EQ(script->toolTipPart6->GetPosition(), c.checkbox);
        EXPECT_EQ(script->toolTipPart3->GetPosition(), c.text);
        EXPECT_EQ(script->toolTipPart4->GetPosition(), c.label);
        for (Actor* widget : script->ToolTipWidgets()) {
            EXPECT_TRUE(widget->IsVisible());
            EXPECT_EQ(widget->GetAlpha(), 255);
            EXPECT_TRUE(widget->GetModifiers().empty());
        }
        EXPECT_EQ(script->toolTipPart6->GetCel(), 0);
        EXPECT_EQ(script->toolTipPart3->GetText(), L"Find the lamp");
        // The text is 223 wide and begins 12 px into the panel, so it ends 25 px before the right
        // edge of a panel 260 wide.
        EXPECT_EQ(script->toolTipPart3->GetWidth(), 223);
        EXPECT_TRUE(script->tipVisible);
        EXPECT_TRUE(script->tutorialTipBusy);
        EXPECT_EQ(SoundCount("Pop-up_dialog"), 1);
    }
}

TEST_F(ToolTipTest, FitKeepsTheFirstRowThatFits) {
    // Starts from a placement that differs from the expected one, so the left_top places seen
    // below must come from the fit.
    script->LayoutToolTip(Tip(L"bottom_middle", ts::Point(400, 300)));
    // The fit depends on the panel's size, so the test stops here if the image is not the size
    // that the points below were worked out for.
    ASSERT_EQ(script->toolTipBack->GetWidth(), effectstest::kPanelWidth);
    ASSERT_EQ(script->toolTipBack->GetHeight(), effectstest::kPanelHeight);
    restest::LogWatch log;
    EXPECT_TRUE(script->FitToolTip(ts::Point(400, 300)));
    EXPECT_EQ(script->toolTipBack->GetPosition(), ts::Point(434, 262));
    EXPECT_EQ(script->toolTipPart2->GetPosition(), ts::Point(429, 287));
    EXPECT_EQ(log.Count(L"could not fit"), 0);

    // Near the right edge the left rows stick out: the first right row fits.
    EXPECT_TRUE(script->FitToolTip(ts::Point(700, 300)));
    // left_top would start the panel at x = 734 and, 260 wide, end it at 994. The right row used
    // instead lies (-277, -34) from the target: 700 - 277 = 423 and 300 - 34 = 266.
    EXPECT_EQ(script->toolTipBack->GetPosition(), ts::Point(423, 266));
    EXPECT_DOUBLE_EQ(script->toolTipPart2->GetRotation(), 270);

    // Near the top only a top row (the panel below the point) fits: the fit
    // table's own top_middle row, a pixel off the layout table's.
    EXPECT_TRUE(script->FitToolTip(ts::Point(600, 30)));
    // left_top would give (634, -8), above the top edge. The top row lies (-117, 35) from the
    // target, which gives (483, 65).
    EXPECT_EQ(script->toolTipBack->GetPosition(), ts::Point(483, 65));
    EXPECT_EQ(script->toolTipPart2->GetPosition(), ts::Point(601, 70));
}

TEST_F(ToolTipTest, NoFitLogsAndEndsOnTheBottomRightRow) {
    script->LayoutToolTip(Tip(L"left_top", ts::Point(100, 300)));
    script->toolTipBack->SetAlpha(100);
    restest::LogWatch log;
    EXPECT_FALSE(script->FitToolTip(ts::Point(100, 300)));
    EXPECT_EQ(log.Count(L"Error - the tooltip could not fit on screen - the last tried position of tooltip and "
                        L"arrow was bottom_right"),
              1);
    // A failed fit does not go back to the earlier layout. The last row's offset (-204, -156)
    // stays applied, even with a negative x: 100 - 204 = -104 and 300 - 156 = 144.
    EXPECT_EQ(script->toolTipBack->GetPosition(), ts::Point(-104, 144));
    EXPECT_EQ(script->toolTipPart2->GetPosition(), ts::Point(76, 257));
    // The button follows the panel by its usual offset: -104 + 178 = 74 and 144 + 86 = 230.
    EXPECT_EQ(script->toolTipPart5->GetPosition(), ts::Point(74, 230));
    // Nothing else is touched.
    EXPECT_EQ(script->toolTipBack->GetAlpha(), 100);
    EXPECT_EQ(script->toolTipPart3->GetText(), L"Find the lamp");
}

TEST_F(ToolTipTest, ShowWithOnlyThePanelPopsInThePanelAlone) {
    script->LayoutToolTip(Tip(L"left_top", ts::Point(400, 300)));
    const auto widgets = script->ToolTipWidgets();
    ts::Point places[6];
    // Taken before the show, which moves the widgets it animates; these are the places to come
    // back to.
    for (int i = 0; i < 6; ++i) places[i] = widgets[size_t(i)]->GetPosition();
    script->ShowToolTip(true, false, false, false, false, false);
    // Stays raised while the pop-in runs and is lowered by the time it has ended, as the last
    // check of this test shows.
    EXPECT_TRUE(script->tipSuppressed);
    Actor* panel = script->toolTipBack.get();
    // The panel starts 30 px below its laid-out place (262 + 30) and rises to it while it grows
    // and gains alpha.
    EXPECT_EQ(panel->GetPosition(), ts::Point(434, 292));
    EXPECT_EQ(panel->GetAlpha(), 70);
    EXPECT_DOUBLE_EQ(panel->GetScaleX(), 0.3);
    EXPECT_DOUBLE_EQ(panel->GetScaleY(), 0.2);
    ASSERT_NE(FindModifierOf<ToolTipMoveTo>(panel), nullptr);
    ASSERT_NE(FindModifierOf<Fader>(panel), nullptr);
    ASSERT_NE(FindModifierOf<Scaler>(panel), nullptr);
    // The pop-in's fader has a time shift, unlike the fader that HideToolTip adds.
    EXPECT_NE(FindModifierOf<Fader>(panel)->GetTimeShift(), nullptr);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(widgets[size_t(i)]->GetPosition(), places[i]) << i;
        EXPECT_EQ(widgets[size_t(i)]->GetAlpha(), 255) << i;
        EXPECT_DOUBLE_EQ(widgets[size_t(i)]->GetScaleX(), 1.0) << i;
        EXPECT_DOUBLE_EQ(widgets[size_t(i)]->GetScaleY(), 1.0) << i;
        EXPECT_TRUE(widgets[size_t(i)]->GetModifiers().empty()) << i;
    }
    Run(500);
    EXPECT_EQ(panel->GetPosition(), places[0]);
    EXPECT_EQ(panel->GetAlpha(), 255);
    EXPECT_DOUBLE_EQ(panel->GetScaleX(), 1.0);
    EXPECT_FALSE(script->tipSuppressed);
}

TEST_F(ToolTipTest, ShowAllStartsEachWidgetOnThePanelsCentre) {
    script->LayoutToolTip(Tip(L"left_top", ts::Point(400, 300)));
    // The laid-out places, kept because the show moves both widgets to the panel's centre at once.
    const ts::Point arrow = script->toolTipPart2->GetPosition();
    const ts::Point done = script->toolTipPart5->GetPosition();
    script->ShowToolTip(true, true, true, true, true, true);
    // The panel is already 30 px down: centre (434 + 130, 292 + 75).
    EXPECT_EQ(script->toolTipPart2->GetPosition(), ts::Point(564, 367));
    EXPECT_EQ(script->toolTipPart5->GetPosition(), ts::Point(564, 367));
    EXPECT_EQ(script->toolTipPart3->GetAlpha(), 70);
    Run(500);
    EXPECT_EQ(script->toolTipPart2->GetPosition(), arrow);
    EXPECT_EQ(script->toolTipPart5->GetPosition(), done);
    EXPECT_DOUBLE_EQ(script->toolTipPart6->GetScaleY(), 1.0);
}

TEST_F(ToolTipTest, HideFadesAllSixOutAndLeavesThemVisible) {
    script->LayoutToolTip(Tip(L"left_top", ts::Point(400, 300)));
    script->HideToolTip();
    for (Actor* widget : script->ToolTipWidgets()) {
        auto* fader = FindModifierOf<Fader>(widget);
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->GetEndAlpha(), 0);
        EXPECT_EQ(fader->GetDuration(), 400);
        EXPECT_EQ(fader->GetTimeShift(), nullptr);
    }
    // 500 ms outlasts the 400 ms fade, so the alpha has reached 0.
    Run(500);
    for (Actor* widget : script->ToolTipWidgets()) {
        EXPECT_EQ(widget->GetAlpha(), 0);
        // Shown, though alpha 0 draws nothing.
        EXPECT_TRUE(widget->Item::IsVisible());
    }
}

}  // namespace
