// The frame of the game script's input handling: the map reveal's skip, the
// player rows' double click and the exit message's quit event.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/Exception.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// The fields not set here keep the defaults of InputEvent; a test that needs more, such as Press,
// fills them in itself.
InputEvent InputOf(int type, int w1 = 0) {
    InputEvent e;
    e.type = type;
    e.w1 = w1;
    return e;
}

// Builds the map reveal by hand at its first slot: a dark shade, three slots with a glow, a
// glitter and an item each, and the three map items that come in at the end.
class RevealSkipTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        DefineImage("glitter", 4);
        script->skipRunningSequence = true;
        script->SetState(State::kSunstoneSlotLights, 0);
        script->Update();
        script->currentLevel = 4;  // slots 0 .. 2 are revealed
        script->mapRevealShade = std::make_unique<Actor>();
        // Full alpha is well above the limit of 150, so a press counts as a skip.
        script->mapRevealShade->SetAlpha(255);
        for (int i = 0; i < 3; ++i) {
            script->mapSlotGlows.push_back(std::make_unique<Actor>());
            script->mapSlotGlitters.push_back(std::make_unique<Actor>());
            script->mapSlotGlitters.back()->SetAnimByName(L"glitter", -1, -1);
            script->mapRevealItems.push_back(std::make_unique<Actor>());
            // The glows and mapItem5 start hidden, so the skip has to show them and not merely
            // fade them.
            script->mapSlotGlows.back()->SetVisible(false);
        }
        script->mapItem5 = std::make_unique<Actor>();
        script->mapItem6 = std::make_unique<Actor>();
        script->mapItem7 = std::make_unique<Actor>();
        script->mapItem5->SetVisible(false);
    }
    void Press() {
        InputEvent press = InputOf(kEventButtonDown, 0);
        press.w2 = 1;
        script->HandleEvent(press);
    }
};

TEST_F(RevealSkipTest, APressWhileTheShadeIsDarkEndsTheRevealAtOnce) {
    Press();
    // The reveal state is left at once with nothing else requested; the map screen waits as a
    // delayed state, checked further down.
    EXPECT_EQ(script->GetState(), 0);
    EXPECT_EQ(script->GetNextState(), 0);
    EXPECT_EQ(script->mapRevealIndex, 3);
    for (int i = 0; i < 3; ++i) {
        Actor* glow = script->mapSlotGlows[size_t(i)].get();
        Actor* glitter = script->mapSlotGlitters[size_t(i)].get();
        // The qualified call asks Item's own version of IsVisible, whatever a derived class
        // answers. This matters as the glow is shown but still at alpha 0.
        EXPECT_TRUE(glow->Item::IsVisible());
        EXPECT_EQ(glow->GetAlpha(), 0);
        EXPECT_EQ(glitter->GetAlpha(), 0);
        // Alpha 0 together with a fader means the skip starts the fade for all slots at once; it
        // does not jump to the finished picture.
        EXPECT_NE(glow->FindModifier(kTypeFader), nullptr);
        EXPECT_NE(script->mapRevealItems[size_t(i)]->FindModifier(kTypeFader), nullptr);
        Modifier* cycler = glitter->FindModifier(kTypeCycler);
        ASSERT_NE(cycler, nullptr);
        // One pass over the four frames defined in SetUp, at 67 ms each: 268 ms.
        EXPECT_EQ(cycler->GetDuration(), 4 * 67);
    }
    Modifier* shade = script->mapRevealShade->FindModifier(kTypeFader);
    ASSERT_NE(shade, nullptr);
    // The shade's 900 ms and the items' 750 ms both end before the 1500 ms after which the screen
    // changes.
    EXPECT_EQ(shade->GetDuration(), 900);
    EXPECT_EQ(static_cast<Fader*>(shade)->GetEndAlpha(), 0);
    for (Actor* item : {script->mapItem5.get(), script->mapItem6.get(), script->mapItem7.get()}) {
        EXPECT_TRUE(item->Item::IsVisible());
        EXPECT_EQ(item->GetAlpha(), 0);
        Modifier* fade = item->FindModifier(kTypeFader);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->GetDuration(), 750);
    }
    // The map's location screen follows 1500 ms later.
    EXPECT_EQ(script->GetDelayedState(), State::kSunstoneMapScroll);
    // The fake clock is put just before and then just past the delay: 1499 ms must not change the
    // state, 1501 ms must.
    gFakeNow += 1499;
    root->Update();
    EXPECT_NE(script->GetState(), State::kSunstoneMapScroll);
    gFakeNow += 2;
    // Two frames pass before the check, so the new state need not be current in the very frame in
    // which the delay runs out.
    root->Update();
    root->Update();
    EXPECT_EQ(script->GetState(), State::kSunstoneMapScroll);
}

TEST_F(RevealSkipTest, ASecondPressOrALightShadeDoesNothing) {
    Press();
    // A second press at once: the map screen is already requested.
    script->mapRevealIndex = 0;
    script->mapItem5->StopModifiers();
    Press();
    EXPECT_EQ(script->mapRevealIndex, 0);
    EXPECT_EQ(script->mapItem5->FindModifier(kTypeFader), nullptr);

    // Once the shade is lighter than 150 a press does nothing either.
    // 141 made current without its entry (which would light the next slot).
    script->MakeStateCurrent(State::kSunstoneNextSlot);
    // The map screen delayed by the first press must go too. It would block the press on its own,
    // and the shade's alpha would not be what is tested.
    script->CancelDelayedState();
    script->mapRevealShade->StopModifiers();
    script->mapRevealShade->SetAlpha(149);
    Press();
    EXPECT_EQ(script->GetState(), State::kSunstoneNextSlot);
    EXPECT_EQ(script->mapRevealIndex, 0);
}

TEST_F(RevealSkipTest, OnlyAPressSkipsAndTheSlotsStopAtTheListsEnd) {
    // Each of these kinds is sent while the shade is dark and the state is right, so only the kind
    // of event can be what stops the skip. The press at the end shows that the reveal was still
    // open to one.
    for (int kind : {int(kEventKeyDown), int(kEventWheel), int(kEventButtonUp), int(kEventClick)}) {
        InputEvent e = InputOf(kind, 1);
        script->HandleEvent(e);
    }
    EXPECT_EQ(script->GetState(), State::kSunstoneSlotLights);
    EXPECT_EQ(script->mapRevealIndex, 0);
    // A level far beyond the slot lists (from a save file) reveals what exists.
    script->currentLevel = 30;
    Press();
    EXPECT_EQ(script->mapRevealIndex, 3);
}

// Sets up the player dialog with two named rows and the rest empty. Row 0 carries click id 2072
// and the name Ann, row 1 carries 2073 and Bo.
class PlayerRowTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        const wchar_t* names[] = {L"Ann", L"Bo"};
        for (int i = 0; i < MinGameScript::kPlayerRowCount; ++i) {
            script->playerSlots[size_t(i)] = std::make_unique<TextBlock>();
            if (i < 2)
                script->playerSlots[size_t(i)]->SetText(L"{click=" + std::to_wstring(2072 + i) + L"}" + names[i] +
                                                        L"{/click}");
        }
        script->playerDialogItem1 = std::make_unique<TextBlock>();
        script->playerListHighlight = std::make_unique<Actor>();
        script->playerListArrowUp = std::make_unique<MyButton>();
        script->playerListArrowDown = std::make_unique<MyButton>();
    }
    void DoubleClick(int clickId) {
        InputEvent e = InputOf(kEventButtonDoubleClick, clickId);
        script->HandleEvent(e);
    }
};

TEST_F(PlayerRowTest, ADoubleClickOnARowChoosesThatPlayer) {
    DoubleClick(ClickId::kPlayerLine2);
    EXPECT_EQ(script->playerName, L"Bo");
    EXPECT_EQ(script->GetNextState(), State::kLeavePlayerList);
    // The dialog item takes the row's text with its markup, while playerName gets the bare name.
    EXPECT_EQ(static_cast<TextBlock*>(script->playerDialogItem1.get())->GetText(), L"{click=2073}Bo{/click}");
    EXPECT_FALSE(script->playerListHighlight->IsVisible());
    EXPECT_FALSE(script->playerListArrowUp->IsEnabled());
    EXPECT_FALSE(script->playerListArrowDown->IsVisible());
    // The empty rows are covered as well: a choice hides and disables the whole list.
    for (const auto& row : script->playerSlots) {
        EXPECT_FALSE(row->IsVisible());
        EXPECT_FALSE(row->IsEnabled());
    }
}

TEST_F(PlayerRowTest, TheFirstRowIsChosenByADoubleClickOnlyWhenScrolled) {
    DoubleClick(ClickId::kPlayerLine1);
    EXPECT_EQ(script->playerName, L"");
    EXPECT_NE(script->GetNextState(), State::kLeavePlayerList);
    EXPECT_TRUE(script->playerSlots[0]->IsVisible());
    // With the list at its top the first row ignored the double click; scrolled by one, the same
    // row counts. Its text was not changed, and the name comes out as Ann, so it is read from the
    // row itself.
    script->playerListTop = 1;
    DoubleClick(ClickId::kPlayerLine1);
    EXPECT_EQ(script->playerName, L"Ann");
    EXPECT_EQ(script->GetNextState(), State::kLeavePlayerList);
}

TEST_F(PlayerRowTest, OtherClickIdsAndClicksChooseNobody) {
    for (int id : {ClickId::kPlayerListUp, ClickId::kTakePlayer, -1, ClickId::kHostLink}) DoubleClick(id);
    // A single click carrying a valid row id must not choose either; only the double click does.
    InputEvent click = InputOf(kEventClick, ClickId::kPlayerLine2);
    script->HandleEvent(click);
    EXPECT_EQ(script->playerName, L"");
    // The highlight disappears when a player is chosen, so seeing it still there shows that the
    // dialog was left alone.
    EXPECT_TRUE(script->playerListHighlight->IsVisible());
}

TEST(NameMarkup, TheNameLiesBetweenTheFirstTagAndTheNext) {
    struct Case {
        std::wstring text;
        std::wstring name;
    } cases[] = {
        {L"{click=2072}Ann{/click}", L"Ann"},
        {L"Ann", L"Ann"},
        {L"{click=2074}{/click}", L""},
        {L"{click=2075}Zo\u00eb", L"Zo\u00eb"},
        {L"", L""},
    };
    // The name runs from behind the first closing brace to the next opening one. Without any tag
    // the whole text is the name, and without an end tag it reaches to the end of the text.
    for (const Case& c : cases) EXPECT_EQ(MinGameScript::StripNameMarkup(c.text), c.name);
}

class ExitMessageTest : public adventuretest::AdventureTest {};

TEST_F(ExitMessageTest, OnlyTheQuitEventOfTheExitMessageQuits) {
    script->SetState(State::kExitConfirmed, 0);
    script->Update();
    // Same event type as the quit, but another code, so the type alone must not end the game.
    InputEvent other = InputOf(1000, 12320);
    EXPECT_NO_THROW(script->HandleEvent(other));
    InputEvent quit = InputOf(1000, ScriptEvent::kQuitGame);
    // Written out instead of using EXPECT_THROW because the kind of the exception has to be read:
    // quitting travels as an exception of kind kExceptionQuit.
    try {
        script->HandleEvent(quit);
        ADD_FAILURE() << "no quit";
    } catch (const ts::Exception& e) {
        EXPECT_EQ(e.kind, ts::kExceptionQuit);
    }
    script->SetState(State::kExitQuestion, 0);
    script->Update();
    // The very event that quit before does nothing while the question is still open, so the state
    // is checked as well as the code.
    EXPECT_NO_THROW(script->HandleEvent(quit));
}

}  // namespace
