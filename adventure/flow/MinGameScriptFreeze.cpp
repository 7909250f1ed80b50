// The freeze clock: the level clock's actors and ice overlay, the freeze
// sequence and the melt.
#include <cstdio>

#include "adventure/content/FreezeCyclers.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

namespace {

// "gui_dark_numbers" shows digit d on cel 50 - 5 d; the ones digits rest on
// cel 0 for 0.
int TensDigitCel(int d) { return 50 - 5 * d; }
// Cels five apart hold neighbouring digits, and a higher cel shows a lower digit: 9 rests on cel
// 5, 7 on cel 15, 1 on cel 45. Only 0 differs between the two helpers: cel 50 for a tens digit,
// cel 0 for a ones digit.
int OnesDigitCel(int d) { return d == 0 ? 0 : 50 - 5 * d; }

// Sets the actor's image, keeping its loop and cel.
void SetImageKeepingCel(Actor& actor, const wchar_t* image) {
    // The loop and cel are read as arguments, so they are the values from before the image
    // changes.
    actor.SetAnimByName(image, actor.GetLoop(), actor.GetCel());
}

void Place(Actor& actor, const wchar_t* image, int x, int y, int priority) {
    SetImageKeepingCel(actor, image);
    actor.SetPriority(priority);
    actor.SetPosition(ts::Point(x, y));
}

// Stopping the modifiers first keeps a running cycler from moving the cel on after the reset. A
// null actor is skipped.
void StopHideFirstCel(Actor* actor) {
    if (!actor) return;
    actor->StopModifiers();
    actor->SetVisible(false);
    actor->SetCel(0);
}

// The cycler class is the only difference between the effects. The actor needs its image
// beforehand, because the play-once duration is worked out from the actor itself.
template <class CyclerClass>
void StopShowPlay(Actor* actor, MinGameScript* owner) {
    if (!actor) return;
    actor->StopModifiers();
    actor->SetVisible(true);
    actor->AddModifier(new CyclerClass(PlayOnceDuration(actor), owner), static_cast<TimeShift*>(nullptr));
}

}  // namespace

// Splits the remaining milliseconds into four digits. With timeLeft at 754900, s is 754, m is 12
// and sec is 34, so the text is "1234" and the digit cels become 45, 40, 35 and 30. The minutes
// fill two digits only below 100 minutes.
void MinGameScript::ShowClockTime() {
    // Integer division drops the part second, so 999 ms already shows as zero.
    const int s = timeLeft / 1000;
    const int m = s / 60;
    const int sec = s - 60 * m;
    const int d1 = m / 10, d2 = m % 10, d3 = sec / 10, d4 = sec % 10;
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0], L"%d%d%d%d", d1, d2, d3, d4);
    clockText2 = text;
    clockText1 = clockText2;
    // The digits are set outright: a roll still running towards the old
    // time would step on from the new cels (a tens digit at 0 would run to
    // the strip's end and show 5).
    clockDigitRolling = {};
    if (clockDigit1) clockDigit1->SetCel(TensDigitCel(d1));
    if (clockDigit2) clockDigit2->SetCel(OnesDigitCel(d2));
    if (clockDigit3) clockDigit3->SetCel(TensDigitCel(d3));
    if (clockDigit4) clockDigit4->SetCel(OnesDigitCel(d4));
}

// The members own the actors, while the scene node is handed plain pointers to them. Without a
// scene node the actors are still created and placed, just not added to it.
void MinGameScript::CreateFreezeClock() {
    clockDigitRolling = {};

    freezeButton = std::make_unique<MyButton>();
    clockBack = std::make_unique<Actor>();
    clockFront = std::make_unique<Actor>();
    clockDigit1 = std::make_unique<Actor>();
    clockDigit2 = std::make_unique<Actor>();
    clockDigit3 = std::make_unique<Actor>();
    clockDigit4 = std::make_unique<Actor>();
    // One table row; the pointer is borrowed from the owning member and used only during this
    // call.
    struct ClockActor {
        Actor* actor;
        const wchar_t* image;
        int x, y, priority;
    } const clock[] = {
        {freezeButton.get(), L"gui_freeze_switch", 30, -2, 5800},
        {clockBack.get(), L"gui_clock_back", 9, 15, 5900},
        {clockFront.get(), L"gui_clock_front", 11, 19, 6100},
        {clockDigit1.get(), L"gui_dark_numbers", 34, 28, 6000},
        {clockDigit2.get(), L"gui_dark_numbers", 54, 28, 6000},
        {clockDigit3.get(), L"gui_dark_numbers", 84, 28, 6000},
        {clockDigit4.get(), L"gui_dark_numbers", 104, 28, 6000},
    };
    for (const ClockActor& c : clock) {
        if (sceneNode) sceneNode->AddChild(c.actor);
        Place(*c.actor, c.image, c.x, c.y, c.priority);
    }
    // Runs after the loop so that the digit cels are chosen with the number strip already set as
    // the image.
    ShowClockTime();
    freezeButton->SetClickID(ClickId::kFreezeClock);
    freezeButton->SetMouseDownClickSound(L"Click_1");

    frozenClockAnim1 = std::make_unique<Actor>();
    frozenClockAnim2 = std::make_unique<Actor>();
    frozenClockAnim3 = std::make_unique<Actor>();
    freezeBars1 = std::make_unique<Actor>();
    freezeBars2 = std::make_unique<Actor>();
    freezeButtonOverlay1 = std::make_unique<Actor>();
    freezeButtonOverlay2 = std::make_unique<Actor>();
    freezeButtonOverlay3 = std::make_unique<Actor>();
    // In the order they join the scene node.
    ClockActor const ice[] = {
        {frozenClockAnim1.get(), L"frozen_clock_anim_1", 0, 4, 6250},
        {frozenClockAnim3.get(), L"frozen_clock_anim_3", 0, 4, 6250},
        {frozenClockAnim2.get(), L"frozen_clock_anim_2", 0, 4, 6250},
        {freezeBars1.get(), L"freeze_framebars_1", 0, 0, 5500},
        {freezeBars2.get(), L"freeze_framebars_2", 0, 0, 5500},
        {freezeButtonOverlay1.get(), L"freeze_button_overlay_1", 28, 0, 5850},
        {freezeButtonOverlay2.get(), L"freeze_button_overlay_2", 28, 0, 5850},
        {freezeButtonOverlay3.get(), L"freeze_button_overlay_3", 28, 0, 5850},
    };
    for (const ClockActor& c : ice) {
        if (sceneNode) sceneNode->AddChild(c.actor);
        Place(*c.actor, c.image, c.x, c.y, c.priority);
        // The ice starts hidden; a freeze or a melt shows the parts it plays.
        c.actor->SetVisible(false);
    }
}

// Raising freezeActive makes OnIncorrectClick charge its penalty to freezeTimeRemaining instead of
// timeLeft, and allows a later melt. The remaining freeze time is not set here.
void MinGameScript::StartClockFreeze() {
    freezeActive = true;
    SendGameSound("Freezing_Clock");
    // All eight ice actors are stopped, not just the three played below, so cyclers left from an
    // earlier melt cannot run on into this freeze.
    for (Actor* actor : {frozenClockAnim1.get(), frozenClockAnim2.get(), frozenClockAnim3.get(), freezeBars1.get(),
                         freezeBars2.get(), freezeButtonOverlay1.get(), freezeButtonOverlay2.get(),
                         freezeButtonOverlay3.get()})
        if (actor) actor->StopModifiers();
    StopShowPlay<FrzSwitchFreezeCycler>(freezeButtonOverlay1.get(), this);
    StopShowPlay<FrzFreezeCycler>(frozenClockAnim1.get(), this);
    StopShowPlay<FrzFrameFreezeCycler>(freezeBars1.get(), this);
}

// The flag lets one melt run per freeze: a repeated call, or one with no freeze active, returns
// before touching any actor. OnIncorrectClick calls this when a penalty overruns the freeze, as
// when 20000 ms remain and 30000 are taken.
void MinGameScript::StartClockMelt() {
    if (!freezeActive) return;
    freezeActive = false;
    StopHideFirstCel(frozenClockAnim1.get());
    StopHideFirstCel(frozenClockAnim2.get());
    StopHideFirstCel(freezeButtonOverlay1.get());
    StopHideFirstCel(freezeButtonOverlay2.get());
    // The melt plays on actors of its own, which is why the freeze's counterparts are hidden and
    // rewound to their first cel, ready for the next freeze.
    StopShowPlay<FrzSwitchMeltCycler>(freezeButtonOverlay3.get(), this);
    StopShowPlay<FrzMeltCycler>(frozenClockAnim3.get(), this);
    StopShowPlay<FrzFrameMeltCycler>(freezeBars2.get(), this);
    StopHideFirstCel(freezeBars1.get());
}
