// The game on a machine where no sound device opens (SDL's audio driver
// named here exists nowhere, as on a machine without a sound card): the
// audio library starts without a device, and the options screen, opened by
// input from the main menu, says over its volumes that the game plays
// without sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

// SDL's audio driver for the run, the earlier one put back after it.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous_)
            ::setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

class NoSoundDeviceEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(NoSoundDeviceEndToEndTest, TheOptionsSayOverTheVolumesThatTheGamePlaysWithoutSound) {
    // The audio library starts once in a process: an earlier run here that
    // opened a device keeps it.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "a sound device is open already: run in a process of its own";
    AudioDriver driver("no-such-sound-driver");
    auto* game = new e2etest::GuardedGame(1500);
    bool shown = false;
    std::wstring said;
    ts::Rect at;
    e2etest::StepRunner run({
        {"main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuOptions); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuOptions); }},
        {"options", [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose); },
         [&](MinGameScript& s) {
             if (auto* note = dynamic_cast<TextBlock*>(s.FindItem(L"options_no_sound"))) {
                 shown = note->IsVisible();
                 said = note->GetText();
                 at = note->GetScreenRect();
             }
             ClickButton(s, ClickId::kOptionsClose);
         }},
        {"main menu again",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuOptions); },
         [&](MinGameScript& s) {
             // Closed with the options.
             if (Item* note = s.FindItem(L"options_no_sound")) shown = shown && !note->Item::IsVisible();
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no device opened";
    EXPECT_TRUE(shown) << "the options tell it, and only while they show";
    EXPECT_NE(said.find(L"without sound"), std::wstring::npos);
    // Over the sliders, inside the options' panel (x 190 to 610).
    EXPECT_GE(at.x, 190);
    EXPECT_LE(at.x + at.width, 610);
    EXPECT_LT(at.y + at.height, 186) << "above the first volume's row";
}

}  // namespace

#endif
