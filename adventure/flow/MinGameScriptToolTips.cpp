// The tooltip: six widgets built once and reused for every tip, laid out
// around the tip's target point in one of twelve placements, optionally
// moved to the first placement that fits the screen, popped in and faded
// out.
#include <cstring>

#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/Scaler.h"
#include "shell/Log.h"

namespace {

constexpr int kTipTextWidth = 223;
// Shared by the pop-in's move, fade and growth, which therefore end together, and by the fade in
// HideToolTip.
constexpr int kPopInMs = 400;
constexpr int kPopInStartAlpha = 70;
// The panel pops in from this far below its place.
constexpr int kPopInDrop = 30;
const ts::Color kTipTextColor(221, 208, 129, 255);

// The screen area a fitted panel lies inside (exclusive bounds).
constexpr int kFitLeft = 160;
// Right and bottom limits are compared with the panel's position plus its size, left and top
// limits with the position alone.
constexpr int kFitRight = 790;
constexpr int kFitTop = 10;
constexpr int kFitBottom = 590;

// One placement: offsets from the target point of each widget, and the
// arrow's rotation in degrees.
struct ToolTipPlacement {
    // Matched against a tip's arrowPos by LayoutToolTip; FitToolTip goes by row order and does not
    // read it.
    const wchar_t* name;
    // Added to the target point. With left_top and a target of (300, 200), the panel goes to (334,
    // 162) and the done button to (512, 248).
    ts::Point panel, done, checkbox;
    double arrowRotation;
    ts::Point arrow, text, label;
};

// The layout table (the first word names the panel side with the arrow).
const ToolTipPlacement kLayoutPlacements[] = {
    {L"left_top", {34, -38}, {212, 48}, {119, 53}, 90, {29, -13}, {46, -28}, {46, 54}},
    {L"left_middle", {34, -58}, {212, 28}, {119, 33}, 90, {29, -13}, {46, -48}, {46, 34}},
    {L"left_bottom", {34, -78}, {212, 8}, {119, 13}, 90, {29, -13}, {46, -68}, {46, 14}},
    {L"right_top", {-277, -34}, {-99, 52}, {-192, 57}, 270, {-54, 11}, {-265, -24}, {-265, 58}},
    {L"right_middle", {-277, -54}, {-99, 32}, {-192, 37}, 270, {-54, 11}, {-265, -44}, {-265, 38}},
    {L"right_bottom", {-277, -74}, {-99, 12}, {-192, 17}, 270, {-54, 11}, {-265, -64}, {-265, 18}},
    {L"top_left", {-30, 34}, {148, 120}, {55, 125}, 180, {3, 39}, {-18, 44}, {-18, 126}},
    {L"top_middle", {-115, 34}, {63, 120}, {-30, 125}, 180, {3, 39}, {-103, 44}, {-103, 126}},
    {L"top_right", {-200, 34}, {-22, 120}, {-115, 125}, 180, {3, 39}, {-188, 44}, {-188, 126}},
    {L"bottom_left", {-21, -158}, {157, -72}, {64, -67}, 0, {-11, -52}, {-9, -148}, {-9, -66}},
    {L"bottom_middle", {-121, -158}, {57, -72}, {-36, -67}, 0, {-11, -52}, {-109, -148}, {-109, -66}},
    {L"bottom_right", {-221, -158}, {-43, -72}, {-136, -67}, 0, {-11, -52}, {-209, -148}, {-209, -66}},
};

// The fit table, in trial order: the layout table but for its own
// top_middle row and three bottom rows.
struct FitTable {
    ToolTipPlacement rows[12];
    FitTable() {
        // Copies the whole layout table first, so rows 0 to 6 and row 8 stay equal to it. The
        // replacements below go by index: reordering kLayoutPlacements would make them overwrite
        // other placements.
        for (int i = 0; i < 12; ++i) rows[i] = kLayoutPlacements[i];
        rows[7] = {L"top_middle", {-117, 35}, {61, 121}, {-32, 126}, 180, {1, 40}, {-105, 45}, {-105, 127}};
        rows[9] = {L"bottom_left", {-36, -156}, {142, -70}, {49, -65}, 0, {-26, -43}, {-24, -146}, {-24, -64}};
        rows[10] = {L"bottom_middle", {-121, -156}, {57, -70}, {-36, -65}, 0, {-26, -43}, {-109, -146}, {-109, -64}};
        rows[11] = {L"bottom_right", {-204, -156}, {-26, -70}, {-119, -65}, 0, {-24, -43}, {-192, -146}, {-192, -64}};
    }
};
// Must stay below kLayoutPlacements: its constructor reads that table, and objects in one source
// file are initialised in the order they are defined.
const FitTable kFitPlacements;

ts::Point Offset(const ts::Point& p, const ts::Point& offset) { return ts::Point(p.x + offset.x, p.y + offset.y); }

void SetPositionOf(Item* item, const ts::Point& position) {
    if (item) item->SetPosition(position);
}

// Puts the widgets where the row places them around p.
void PlaceToolTip(MinGameScript& s, const ToolTipPlacement& row, const ts::Point& p, bool rotateArrow) {
    SetPositionOf(s.toolTipBack.get(), Offset(p, row.panel));
    SetPositionOf(s.toolTipPart5.get(), Offset(p, row.done));
    SetPositionOf(s.toolTipPart6.get(), Offset(p, row.checkbox));
    if (Actor* arrow = s.toolTipPart2.get()) {
        // On the panel's corner, turned, then on its own place.
        arrow->SetPosition(Offset(p, row.panel));
        if (rotateArrow) {
            arrow->SetRotation(row.arrowRotation);
            arrow->SetPosition(Offset(p, row.arrow));
        }
    }
    SetPositionOf(s.toolTipPart3.get(), Offset(p, row.text));
    SetPositionOf(s.toolTipPart4.get(), Offset(p, row.label));
}

// All six shown, the checkbox unticked.
void ShowToolTipWidgets(MinGameScript& s) {
    for (Actor* widget : s.ToolTipWidgets())
        if (widget) widget->SetVisible(true);
    // The widgets are reused, so a tick left from the previous tip would otherwise show on the
    // next one.
    if (s.toolTipPart6) s.toolTipPart6->SetAnimByName(L"checkBoxEmpty", 0, 0);
}

}  // namespace

// Builds the widgets hidden and with provisional places; LayoutToolTip has to run before a tip can
// be shown. The members own the widgets, while the scene node is handed plain pointers.
void MinGameScript::CreateToolTip() {
    toolTipBack = std::make_unique<Actor>();
    toolTipBack->SetAnimByName(L"tooltip_bg", 0, 0);
    // Lowest of the tooltip's priorities: the arrow has 15001, the two buttons 15002 and the two
    // texts 15100. Keep that order when changing one.
    toolTipBack->SetPriority(15000);

    toolTipPart2 = std::make_unique<Actor>();
    toolTipPart2->SetAnimByName(L"tooltip_arrow", 0, 0);
    toolTipPart2->SetPriority(15001);
    toolTipPart2->SetRotationPoint(ts::Point(13, 1));

    toolTipPart3 = std::make_unique<TextBlock>();
    toolTipPart3->SetFontByName(L"WayfarerFont");
    // Stands in until LayoutToolTip puts the tip's own text here.
    toolTipPart3->SetText(guiString18);
    toolTipPart3->SetPriority(15100);
    toolTipPart3->SetColor(kTipTextColor);

    toolTipPart4 = std::make_unique<TextBlock>();
    toolTipPart4->SetFontByName(L"HideTipsFont");
    toolTipPart4->SetText(guiString17);
    toolTipPart4->SetPriority(15100);
    toolTipPart4->SetColor(kTipTextColor);

    toolTipPart5 = std::make_unique<MyButton>();
    toolTipPart5->SetAnimByName(L"toolTipDone", 0, 0);
    toolTipPart5->SetPriority(15002);
    toolTipPart5->SetClickID(ClickId::kToolTipDone);
    toolTipPart5->SetMouseDownClickSound(L"Click_1");

    toolTipPart6 = std::make_unique<MyButton>();
    toolTipPart6->SetAnimByName(L"checkBoxEmpty", 0, 0);
    toolTipPart6->SetPriority(15002);
    toolTipPart6->SetClickID(ClickId::kToolTipCheckBox);
    toolTipPart6->SetMouseDownClickSound(L"Click_1");

    // No null check is needed in this loop, as the six were made just above; elsewhere the entries
    // may still be null.
    for (Actor* widget : ToolTipWidgets()) {
        const bool text = widget == toolTipPart3.get() || widget == toolTipPart4.get();
        widget->SetPosition(text ? ts::Point(410, 410) : ts::Point(400, 400));
        widget->SetVisible(false);
        if (sceneNode) sceneNode->AddChild(widget);
    }
    tutorialTipBusy = false;
    tipVisible = false;
    tutorialTipShown = false;
    glitterTipShown = false;
    advTipShowing = false;
}

// Returns borrowed pointers in a fresh array, which go stale once a member is reset or replaced.
std::array<Actor*, 6> MinGameScript::ToolTipWidgets() const {
    return {toolTipBack.get(), toolTipPart2.get(), toolTipPart3.get(),
            toolTipPart4.get(), toolTipPart5.get(), toolTipPart6.get()};
}

void MinGameScript::LayoutToolTip(const ToolTipRecord& tip) {
    ShowToolTipWidgets(*this);
    for (Actor* widget : ToolTipWidgets()) {
        if (!widget) continue;
        // A fade-out from HideToolTip may still be running when the next tip arrives. Without the
        // reset and the stop it would go on pulling the new tip's alpha to 0.
        widget->SetAlpha(255);
        widget->StopModifiers();
    }
    SendGameSound("Pop-up_dialog");
    tutorialTipBusy = true;
    tipVisible = true;
    if (toolTipPart3) {
        toolTipPart3->SetWidth(kTipTextWidth);
        toolTipPart3->SetText(tip.text);
    }
    if (toolTipPart4) toolTipPart4->SetText(guiString17);

    // Stays null when arrowPos matches no name. For top_left and a target of (400, 100), the row
    // puts the panel at (370, 134) and the arrow, turned by 180 degrees, at (403, 139).
    const ToolTipPlacement* row = nullptr;
    for (const ToolTipPlacement& candidate : kLayoutPlacements)
        if (tip.arrowPos == candidate.name) row = &candidate;
    // An unknown placement: the first row's places, the arrow left unturned
    // on the panel's corner.
    PlaceToolTip(*this, row ? *row : kLayoutPlacements[0], tip.position, row != nullptr);
    ShowToolTipWidgets(*this);
}

// Moves the widgets while trying, so on success they already stand in the first row that fits.
// Call it after LayoutToolTip, which would otherwise place them again.
bool MinGameScript::FitToolTip(const ts::Point& point) {
    for (const ToolTipPlacement& row : kFitPlacements.rows) {
        PlaceToolTip(*this, row, point, true);
        // With no panel there is nothing to measure, so every row is passed over and the result is
        // false.
        if (!toolTipBack) continue;
        const ts::Point at = toolTipBack->GetPosition();
        // For a 240 by 100 panel and the point (700, 300), the three left rows start at x 734 and
        // end at 974, past 790. Then right_top spans 423 to 663 and 266 to 366, and is taken.
        if (at.x > kFitLeft && at.x + toolTipBack->GetWidth() < kFitRight && at.y > kFitTop &&
            at.y + toolTipBack->GetHeight() < kFitBottom)
            return true;
    }
    // The widgets are left in the last row tried, not put back where they were.
    ts::WriteLog(L"Error - the tooltip could not fit on screen - the last tried position of tooltip and arrow was "
                 L"bottom_right\n");
    return false;
}

// Pops in the chosen widgets from their current places, which are taken as the final ones, so
// layout and fitting must come first. Widgets not chosen are left as they are.
void MinGameScript::ShowToolTip(bool panel, bool arrow, bool text, bool label, bool done, bool checkbox) {
    tipSuppressed = true;
    Actor* back = toolTipBack.get();
    if (!back) return;
    // Half the panel's size, read before popIn scales the panel down.
    const int w = back->GetWidth() / 2;
    const int h = back->GetHeight() / 2;
    const auto popIn = [](Actor& widget, Modifier* mover) {
        widget.AddModifier(mover, L"accelerate");
        widget.SetAlpha(kPopInStartAlpha);
        widget.AddModifier(new Fader(kPopInMs, std::wstring(), 255, 1, 1), L"accelerate");
        widget.SetScale(0.3, 0.2);
        widget.AddModifier(new Scaler(kPopInMs, std::wstring(), 1, 1.0, 1.0, 1), L"accelerate");
    };
    if (panel) {
        // The final place is kept before the drop: a panel at y 162 starts from 192 and moves back
        // to 162.
        const ts::Point q = back->GetPosition();
        back->SetPosition(ts::Point(q.x, q.y + kPopInDrop));
        popIn(*back, new ToolTipMoveTo(kPopInMs, this, q));
    }
    Actor* const others[] = {toolTipPart2.get(), toolTipPart3.get(), toolTipPart4.get(), toolTipPart5.get(),
                             toolTipPart6.get()};
    // Runs parallel to the array above; both must keep the same order.
    const bool chosen[] = {arrow, text, label, done, checkbox};
    for (int i = 0; i < 5; ++i) {
        if (!chosen[i] || !others[i]) continue;
        // Read after the panel's drop, so the start is the centre of the lowered panel. With a 240
        // by 100 panel now at (334, 192) and an arrow at (329, 187), the shift is (125, 55) and
        // the arrow starts from (454, 242).
        const ts::Point b = back->GetPosition();
        const ts::Point v = others[i]->GetPosition();
        // From the panel's centre back to its place.
        others[i]->MoveBy(ts::Point(w + b.x - v.x, h + b.y - v.y));
        // The mover's goal is the place read before the shift, so the widget ends where the layout
        // had put it.
        popIn(*others[i], new MoveTo(kPopInMs, std::wstring(), v));
    }
}

void MinGameScript::HideToolTip() {
    // Lowers the alpha without clearing the visible flag or tipVisible. The cast picks the
    // AddModifier overload that takes a TimeShift, as a bare null pointer could also mean the one
    // taking a name.
    for (Actor* widget : ToolTipWidgets())
        if (widget) widget->AddModifier(new Fader(kPopInMs, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
}
