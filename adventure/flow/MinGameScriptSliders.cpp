// The pointer on the screens that are not scenes: the options' three volume
// sliders (press, drag, release), skipping the opening and closing movies,
// finishing the score tally, the journal's counters and the board's
// free-gold press.  Buttons on these screens are clicks; nothing here
// consumes the event.
#include <algorithm>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "shell/InputEvent.h"

namespace {

// The press position.
constexpr int kSlidersPointField = 8;
// The sliders share one band; a press anywhere in it moves the knob, which
// stays between the bar's ends.
constexpr int kSlidersBandLeft = 363;
constexpr int kSlidersBandRight = 511;
constexpr int kSlidersKnobLeft = 387;
constexpr int kSlidersKnobRight = 487;
constexpr int kSlidersIndicatorDx = -20;
constexpr int kSlidersCount = 3;
// A key moves a knob a tenth of its bar.
constexpr int kSlidersKeyStep = 10;
// The movies fade to black before the next screen.
constexpr int kSlidersMovieFadeMs = 600;

struct SliderRow {
    int top;
    int bottom;
    int indicatorY;
    int barY;
    const wchar_t* scaleVariable;
    const wchar_t* indicatorVariable;
    const wchar_t* barVariable;
    const wchar_t* script;
    const char* volumeEvent;
};

// Sound effects, music, environments, tested in this order.
constexpr SliderRow kSliderRows[kSlidersCount] = {
    {177, 215, 174, 196, L"_OPTIONS_BAR_SCALE_X_", L"_OPTIONS_INDICATOR_POS_", L"_OPTIONS_BAR_POS_",
     L"xml/scripts/optionsScript.xml:setBarVariablesScript", "Sfx Volume"},
    {227, 265, 224, 246, L"_OPTIONS_MUSIC_BAR_SCALE_X_", L"_OPTIONS_MUSIC_INDICATOR_POS_", L"_OPTIONS_MUSIC_BAR_POS_",
     L"xml/scripts/optionsScript.xml:setMusicBarVariablesScript", "Music Volume"},
    {277, 315, 274, 296, L"_OPTIONS_ENVIRONMENT_BAR_SCALE_X_", L"_OPTIONS_ENVIRONMENT_INDICATOR_POS_",
     L"_OPTIONS_ENVIRONMENT_BAR_POS_", L"xml/scripts/optionsScript.xml:setEnvironmentBarVariablesScript",
     "Environments Volume"},
};

bool SlidersOnOptions(int state) { return state == State::kOptionsFromPause || state == State::kOptionsFromMenu; }

}  // namespace

void MinGameScript::ApplySliderPosition(int slider, int x) {
    if (slider < 0 || slider >= kSlidersCount) return;
    const SliderRow& row = kSliderRows[slider];
    x = std::clamp(x, kSlidersKnobLeft, kSlidersKnobRight);
    const double v = (x - kSlidersKnobLeft) / 100.0;
    if (gResourceManager) {
        gResourceManager->SetString(row.indicatorVariable, FormatOptionsPoint(x + kSlidersIndicatorDx, row.indicatorY));
        gResourceManager->SetString(row.scaleVariable, FormatOptionsScale(v));
        gResourceManager->SetString(row.barVariable, FormatOptionsPoint(int(431 - (100 - 100 * v * 0.5)), row.barY));
    }
    optionsScriptItem.RunScript(row.script, L"");
    double* volumes[kSlidersCount] = {&sfxVolume, &musicVolume, &environmentsVolume};
    *volumes[slider] = v;
    SendGameSound(row.volumeEvent, v);
}

void MinGameScript::StepSliderByKey(int slider, int step) {
    if (slider < 0 || slider >= kSlidersCount) return;
    const double volumes[kSlidersCount] = {sfxVolume, musicVolume, environmentsVolume};
    const int x = kSlidersKnobLeft + int(volumes[slider] * 100 + 0.5);
    ApplySliderPosition(slider, x + step * kSlidersKeyStep);
}

void MinGameScript::HandleScreenPress(InputEvent& event) {
    const int state = GetState();
    const ts::Point p = event.GetPoint(kSlidersPointField);
    if (SlidersOnOptions(state)) {
        if (p.x < kSlidersBandLeft || p.x > kSlidersBandRight) return;
        bool* flags[kSlidersCount] = {&draggingSfxSlider, &draggingMusicSlider, &draggingEnvironmentSlider};
        for (int slider = 0; slider < kSlidersCount; ++slider) {
            if (p.y < kSliderRows[slider].top || p.y > kSliderRows[slider].bottom) continue;
            for (int other = 0; other < kSlidersCount; ++other) *flags[other] = other == slider;
            ApplySliderPosition(slider, p.x);
            return;
        }
        return;
    }
    switch (state) {
        case State::kOpeningMovie:
        case State::kClosingMovie:
            // The opening movie ignores presses while its fade runs; the
            // closing movie starts the fade again at every press.
            if (state == State::kOpeningMovie && blackOverlay && blackOverlay->GetAlpha() != 0) return;
            if (blackOverlay) {
                blackOverlay->SetVisible(true);
                blackOverlay->SetAlpha(0);
                blackOverlay->AddModifier(new Fader(kSlidersMovieFadeMs, L"", 255, 1, 1),
                                          static_cast<TimeShift*>(nullptr));
            }
            SetState(state == State::kOpeningMovie ? State::kAfterOpeningMovie : State::kAfterClosingMovie,
                     kSlidersMovieFadeMs);
            break;
        case State::kScoreTally:
            // The count ends at once: every amount still to count is shown.
            for (const TallyPair& pair : TallyPairs()) {
                *pair.shown += *pair.remaining;
                *pair.remaining = 0;
            }
            scoreExitButtonText = L"true";
            UpdateScoreTally();
            break;
        case State::kJournal:
            UpdateJournalCounters();
            break;
        case State::kBoardPlay:
            if (KX3WrapperItem* host = GetBoardHost(); host && boardHintBusy) host->SendFreeGoldClick(p.x, p.y);
            break;
        default:
            break;
    }
}

void MinGameScript::HandleSliderMove(InputEvent& event) {
    if (!SlidersOnOptions(GetState())) return;
    const bool flags[kSlidersCount] = {draggingSfxSlider, draggingMusicSlider, draggingEnvironmentSlider};
    for (int slider = 0; slider < kSlidersCount; ++slider) {
        if (!flags[slider]) continue;
        ApplySliderPosition(slider, event.GetPoint(kSlidersPointField).x);
        return;
    }
}

void MinGameScript::HandleSliderRelease() {
    if (!SlidersOnOptions(GetState())) return;
    if (draggingSfxSlider) {
        draggingSfxSlider = false;
        // A sample of the new loudness.
        SendGameSound("Jewel_Earned");
    } else if (draggingMusicSlider) {
        draggingMusicSlider = false;
    } else if (draggingEnvironmentSlider) {
        draggingEnvironmentSlider = false;
    }
}
