// The pointer on the screens that are not scenes: the options' volume
// sliders (where a press takes, the clamp, dragging past the band, the
// release sample, the variables' texts), the movie skips, finishing the
// tally with a press and the journal's counters.
#include <gtest/gtest.h>

#include "adventure/flow/GameFlowNames.h"
#include "scene/Fader.h"
#include "tests/adventure/support/MenuFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::MenuTest;
using adventuretest::SoundRecorder;

// Sends pointer events to the script under a chosen state and compares volumes, drag flags, script
// variables, recorded sounds and delayed states. A press picks a slider by its row and starts a
// drag, moves then change that slider alone, and a release ends the drag. The movie, tally and
// journal tests use the same press helper, where the state rather than the position decides what
// happens.
class SlidersPress : public MenuTest {
protected:
    // Returns "<unset>" for a variable that has not been written, which lets a test tell a missing
    // value from a written one.
    std::wstring Var(const wchar_t* name) const {
        std::wstring value;
        manager->GetString(value, name, L"<unset>");
        return value;
    }
    void Press(int state, int x, int y) { Send(state, Pointer(kEventButtonDown, x, y)); }
    void Move(int state, int x, int y) { Send(state, Pointer(kEventMouseMotion, x, y)); }
    // Sent at 0,0, so what a release does has to follow from the drag in progress and not from its
    // position. The kind can be replaced because a double click may arrive in place of a
    // button-up.
    void Release(int state, int kind = kEventButtonUp) { Send(state, Pointer(kind, 0, 0)); }
};

// The volume is (x - 387) / 100, clamped to 0..1: x 437 gives 0.5 and 462 gives 0.75, while the
// band's ends, 363 and 511, clamp to 0 and 1. The indicator's x is 367 plus 100 times the volume,
// so 0.75 gives 442, and the bar's x is 331 plus 50 times the volume.
TEST_F(SlidersPress, APressInTheBandSetsThatSlidersVolumeAndItsVariables) {
    SoundRecorder sounds;
    struct Case {
        int x, y;
        const double* volume;
        double value;
        const wchar_t *indicator, *scale, *bar;
        const wchar_t *indicatorText, *scaleText, *barText;
        const char* event;
    } cases[] = {
        {363, 177, &script->sfxVolume, 0.0, L"_OPTIONS_INDICATOR_POS_", L"_OPTIONS_BAR_SCALE_X_", L"_OPTIONS_BAR_POS_",
         L"367,174", L"0.000000,1", L"331,196", "Sfx Volume"},
        {511, 265, &script->musicVolume, 1.0, L"_OPTIONS_MUSIC_INDICATOR_POS_", L"_OPTIONS_MUSIC_BAR_SCALE_X_",
         L"_OPTIONS_MUSIC_BAR_POS_", L"467,224", L"1.000000,1", L"381,246", "Music Volume"},
        {437, 300, &script->environmentsVolume, 0.5, L"_OPTIONS_ENVIRONMENT_INDICATOR_POS_",
         L"_OPTIONS_ENVIRONMENT_BAR_SCALE_X_", L"_OPTIONS_ENVIRONMENT_BAR_POS_", L"417,274", L"0.500000,1",
         L"356,296", "Environments Volume"},
        // 331 + 75 / 2 = 368.5 is cut to 368.
        {462, 215, &script->sfxVolume, 0.75, L"_OPTIONS_INDICATOR_POS_", L"_OPTIONS_BAR_SCALE_X_", L"_OPTIONS_BAR_POS_",
         L"442,174", L"0.750000,1", L"368,196", "Sfx Volume"},
    };
    const wchar_t* scripts[] = {L"xml/scripts/optionsScript.xml:setBarVariablesScript",
                                L"xml/scripts/optionsScript.xml:setMusicBarVariablesScript",
                                L"xml/scripts/optionsScript.xml:setEnvironmentBarVariablesScript"};
    int row = 0;
    for (const Case& c : cases) {
        // 0.3 is none of the expected values, so a match can come only from this row's press.
        script->sfxVolume = script->musicVolume = script->environmentsVolume = 0.3;
        const size_t before = sounds.events().size();
        // Rows alternate between the two states, so the sliders are exercised in both.
        Press(row % 2 ? 122 : 124, c.x, c.y);
        EXPECT_DOUBLE_EQ(*c.volume, c.value) << c.x;
        EXPECT_EQ(Var(c.indicator), c.indicatorText) << c.x;
        EXPECT_EQ(Var(c.scale), c.scaleText) << c.x;
        EXPECT_EQ(Var(c.bar), c.barText) << c.x;
        ASSERT_EQ(sounds.events().size(), before + 1);
        EXPECT_EQ(sounds.events().back().name, c.event);
        EXPECT_TRUE(sounds.events().back().hasValue);
        EXPECT_DOUBLE_EQ(sounds.events().back().value, c.value);
        ++row;
    }
    std::vector<std::wstring> ran = ScriptsOn(script->optionsScriptItem);
    // The fourth row presses the effects slider again, so its script is expected a second time at
    // the end.
    EXPECT_EQ(ran, (std::vector<std::wstring>{scripts[0], scripts[1], scripts[2], scripts[0]}));
    // Only the last pressed slider drags.
    EXPECT_TRUE(script->draggingSfxSlider);
    EXPECT_FALSE(script->draggingMusicSlider);
    EXPECT_FALSE(script->draggingEnvironmentSlider);
}

TEST_F(SlidersPress, PressesOutsideTheBandOrTheRowsMoveNothing) {
    SoundRecorder sounds;
    // The first two points lie one pixel beyond the band's ends at 363 and 511. The third is one
    // pixel above the first row, and the last two are at heights that belong to no slider.
    for (auto [x, y] : {std::pair{362, 190}, std::pair{512, 190}, std::pair{400, 176}, std::pair{400, 220},
                        std::pair{400, 316}}) {
        Press(State::kOptionsFromMenu, x, y);
        EXPECT_FALSE(script->draggingSfxSlider || script->draggingMusicSlider || script->draggingEnvironmentSlider)
            << x << "," << y;
    }
    // A slider row pressed on another screen is no slider.
    Press(State::kMainMenu, 400, 190);
    EXPECT_FALSE(script->draggingSfxSlider);
    EXPECT_TRUE(sounds.events().empty());
    EXPECT_DOUBLE_EQ(script->sfxVolume, 0.5);
}

TEST_F(SlidersPress, ADragFollowsThePointerPastTheBandAndTheReleaseSamplesOnlyTheEffects) {
    SoundRecorder sounds;
    Press(State::kOptionsFromMenu, 400, 240);  // music
    // Once a drag has begun, the row no longer matters: only x counts, and it clamps at either
    // end.
    Move(State::kOptionsFromMenu, 700, 20);    // far right, outside every row
    EXPECT_DOUBLE_EQ(script->musicVolume, 1.0);
    Move(State::kOptionsFromMenu, -50, 590);
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.0);
    EXPECT_DOUBLE_EQ(script->sfxVolume, 0.5);
    Release(State::kOptionsFromMenu);
    EXPECT_FALSE(script->draggingMusicSlider);
    // The release is included in this list, so letting go of the music slider must not play a
    // sample.
    for (const auto& event : sounds.events()) EXPECT_EQ(event.name, "Music Volume");
    // A move without a drag changes nothing.
    Move(State::kOptionsFromMenu, 400, 240);
    EXPECT_DOUBLE_EQ(script->musicVolume, 0.0);

    Press(State::kOptionsFromPause, 450, 200);  // effects
    Move(State::kOptionsFromPause, 100, 200);
    EXPECT_DOUBLE_EQ(script->sfxVolume, 0.0);
    // A double click ends the drag just as a button-up does, and the effects sample still plays,
    // without a value.
    Release(State::kOptionsFromPause, kEventDoubleClick);
    EXPECT_FALSE(script->draggingSfxSlider);
    EXPECT_EQ(sounds.events().back().name, "Jewel_Earned");
    EXPECT_FALSE(sounds.events().back().hasValue);

    Press(State::kOptionsFromMenu, 450, 300);  // environments
    // Counted after the press, which records a volume event of its own; the release must add
    // nothing to it.
    const size_t before = sounds.events().size();
    Release(State::kOptionsFromMenu);
    EXPECT_FALSE(script->draggingEnvironmentSlider);
    EXPECT_EQ(sounds.events().size(), before);
}

// The first press shows the overlay and asks for the next state 600 later. For the opening movie,
// a fade already under way blocks another start; for the closing movie, each press begins again
// from alpha 0 with a new deadline.
TEST_F(SlidersPress, TheOpeningMovieSkipsOnceAndTheClosingMovieAtEveryPress) {
    script->blackOverlay = std::make_unique<Actor>();
    script->sceneNode->AddChild(script->blackOverlay.get());
    script->blackOverlay->SetAlpha(0);
    script->blackOverlay->SetVisible(false);
    Press(State::kOpeningMovie, 10, 10);
    EXPECT_TRUE(script->blackOverlay->Item::IsVisible());
    EXPECT_EQ(script->GetDelayedState(), State::kAfterOpeningMovie);
    const int deadline = script->GetDelayDeadline();
    EXPECT_EQ(deadline, gFakeNow + 600);
    // The fade has begun: later presses change nothing.
    for (int frame = 0; frame < 3; ++frame) {
        gFakeNow += 50;
        root->Update();
    }
    script->MakeStateCurrent(State::kOpeningMovie);
    // The later press is a fair test only if the fade has visibly begun. By now 150 has passed, so
    // a restart would push the deadline 150 further on and might add a second modifier.
    ASSERT_GT(script->blackOverlay->GetAlpha(), 0);
    Press(State::kOpeningMovie, 10, 10);
    EXPECT_EQ(script->GetDelayDeadline(), deadline);
    EXPECT_EQ(script->blackOverlay->GetModifiers().size(), 1u);

    // The closing movie starts the fade again every time.
    script->CancelDelayedState();
    Press(State::kClosingMovie, 10, 10);
    EXPECT_EQ(script->GetDelayedState(), State::kAfterClosingMovie);
    EXPECT_EQ(script->blackOverlay->GetAlpha(), 0);
    gFakeNow += 100;
    Press(State::kClosingMovie, 10, 10);
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 600);
}

TEST_F(SlidersPress, APressFinishesTheTallyAtOnce) {
    // The two arrays run in parallel: index i pairs an amount still to be counted with the figure
    // shown for it, so their order must stay the same. The total is a pair of its own.
    int* remaining[] = {&script->searchScreenScore,    &script->boardScore,        &script->scrollingScreenScore,
                        &script->timeRemainingScore,   &script->freezeTimeRemainingScore,
                        &script->hintsRemainingScore,  &script->totalScoreToCount};
    int* shown[] = {&script->searchScreenTally,      &script->jewelBoardTally,    &script->scrollingScreenTally,
                    &script->timeRemainingTally,     &script->freezeTimeRemainingTally,
                    &script->hintsRemainingTally,    &script->totalTally};
    // Each pair starts with different numbers and a shown figure that is mostly not zero. That
    // exposes a crossed pair, or an amount that overwrites instead of being added: index 2 goes
    // from 2 to 302.
    for (int i = 0; i < 7; ++i) {
        *remaining[i] = 100 * (i + 1);
        *shown[i] = i;
    }
    Press(State::kScoreTally, 5, 5);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(*remaining[i], 0) << i;
        EXPECT_EQ(*shown[i], 100 * (i + 1) + i) << i;
    }
    EXPECT_EQ(script->scoreExitButtonText, L"true");
    // Once counted, another press adds nothing.
    Press(State::kScoreTally, 5, 5);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(*shown[i], 100 * (i + 1) + i) << i;
}

TEST_F(SlidersPress, APressInTheJournalRefreshesItsCounters) {
    script->cluesToFind = 7;
    Press(State::kJournal, 5, 5);
    // Checks that the press wrote the variable, not which text it holds.
    EXPECT_NE(Var(L"_JOURNAL_CLUES_TO_FIND_"), L"<unset>");
}

}  // namespace
