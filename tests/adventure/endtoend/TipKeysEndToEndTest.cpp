// A tip on the real loop closes with the keyboard: a new player's first
// game shows the map's first tip; Return closes it, as its Done button does,
// and so does Escape, which then opens no pause menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace tipkeys {

using e2etest::FindButton;

class TipGame : public e2etest::GuardedGame {
public:
    TipGame() : GuardedGame(6000) {}
};

class TipKeysEndToEndTest : public e2etest::GameFolderTest {};

// The flag and the Done button must both be there, so the key is pushed only once the tip can be
// closed; the last step waits for this to turn false while the state is the map.
bool TipShown(MinGameScript& s) { return s.tipVisible && FindButton(&s, ClickId::kToolTipDone); }

struct Closer {
    // Becomes the test's name suffix as well as the failure label, so it must be unique and hold
    // only letters, digits or underscores.
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
};

class TipKeysByKey : public TipKeysEndToEndTest, public ::testing::WithParamInterface<Closer> {};

TEST_P(TipKeysByKey, TheKeyClosesTheMapsFirstTip) {
    const Closer closer = GetParam();
    // The loop deletes the game when it ends, so only the locals are read after Run.
    auto* game = new TipGame();
    bool quitPosted = false;
    std::vector<int> statesAfter;
    e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {
        {"the journal",
         [](MinGameScript& s) { return e2etest::InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }},
        {"the tip", TipShown, [&](MinGameScript&) { e2etest::PushKey(closer.key, closer.scancode); }},
        {"closed", [](MinGameScript& s) { return !TipShown(s) && e2etest::InState(s, State::kMap); },
         [&](MinGameScript&) {
             quitPosted = true;
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    }));
    // Steps run only once a script exists and loading is over, and none runs after the quit is
    // posted.
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << closer.name << ": " << run.Where();
    // The last step waits for the map, so a pause menu that opened and closed again would pass it;
    // the recorded states show it.
    for (int state : run.statesSeen) EXPECT_NE(state, State::kPauseMenu) << closer.name;
}

// Gives names such as Keys/TipKeysByKey.TheKeyClosesTheMapsFirstTip/Escape.
INSTANTIATE_TEST_SUITE_P(Keys, TipKeysByKey,
                         ::testing::Values(Closer{"Return", SDLK_RETURN, SDL_SCANCODE_RETURN},
                                           Closer{"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}),
                         [](const ::testing::TestParamInfo<Closer>& info) { return std::string(info.param.name); });

}  // namespace tipkeys

#endif  // KX_HAS_SAMPLE_SET
