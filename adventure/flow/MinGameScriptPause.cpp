// The pause menu: five items made once at start-up, faded in over the main
// menu's backdrop by State::kPauseMenu and faded out by the menu's clicks.
// Closed, the items stay visible at alpha 0 and disabled until the next
// opening.
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"

namespace {

constexpr int kPauseFadeMs = 300;
// Time for one cel; the cycle time is this multiplied by the animation's cel count.
constexpr int kPauseCelMs = 67;
constexpr int kPauseEndlessLoops = 999999;
// The faded items' first pause item (pauseMenu) in PauseFadedItems.
constexpr size_t kPauseFirstMenuItem = 6;

// One row per button, so the creation loops can build, place and wire every button from the table;
// field is a pointer to member that says which of the script's pointers the row fills.
struct PauseButtonRow {
    std::unique_ptr<MyButton> MinGameScript::*field;
    const wchar_t* image;
    int x, y;
    int clickId;
};
const PauseButtonRow kPauseButtons[] = {
    {&MinGameScript::pauseMainMenuButton, L"pause_btn_main_menu", 336, 250, ClickId::kPauseMainMenu},
    {&MinGameScript::pauseOptionsButton, L"pause_btn_options", 334, 311, ClickId::kPauseOptions},
    {&MinGameScript::pauseRulesButton, L"pause_btn_rules", 334, 365, ClickId::kPauseHelp},
    {&MinGameScript::pauseResumeButton, L"pause_btn_resume", 334, 419, ClickId::kPauseResume},
};
constexpr int kPauseMenuPriority = 34500;
// Higher than the panel's 34500, so the buttons stand in front of it.
constexpr int kPauseButtonPriority = 35000;

// Sets no starting alpha: the fade runs from whatever alpha the item has when this is called.
void PauseFade(Actor* item, int alpha) {
    item->AddModifier(new Fader(kPauseFadeMs, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Restarts the cel loop with a cycle time that follows the animation's length: 10 cels at 67 ms
// give 670 ms. An item without an animation counts 0 cels.
void PauseLoopAnimation(Actor* item) {
    const ResAnim* anim = item->GetAnim();
    const int cels = anim ? anim->GetCels() : 0;
    item->AddModifier(new Cycler(cels * kPauseCelMs, L"", 1, kPauseEndlessLoops, L""),
                      static_cast<TimeShift*>(nullptr));
}

}  // namespace

// The order matters: indexes 0 to 5 are the backdrop, and 6 onwards, from kPauseFirstMenuItem, are
// the pause items that get enabled and disabled. An item inserted before pauseMenu must move that
// constant too. Entries may be null, so callers test each one.
std::array<Actor*, 11> MinGameScript::PauseFadedItems() const {
    return {mainMenuMist.get(),       mainMenuLightRays.get(),  mainMenuLeavesLeft.get(),
            mainMenuLeavesRight.get(), mainMenuBackground.get(), blackOverlay.get(),
            pauseMenu.get(),          pauseMainMenuButton.get(), pauseOptionsButton.get(),
            pauseRulesButton.get(),   pauseResumeButton.get()};
}

void MinGameScript::CreatePauseMenu() {
    pauseMenu = std::make_unique<Actor>();
    pauseMenu->SetAnimByName(L"pause_menu", -1, -1);
    for (const PauseButtonRow& row : kPauseButtons) {
        this->*row.field = std::make_unique<MyButton>();
        (this->*row.field)->SetAnimByName(row.image, -1, -1);
    }
    // The scene node is handed raw pointers; the script's unique_ptr members hold the items.
    sceneNode->AddChild(pauseMenu.get());
    for (const PauseButtonRow& row : kPauseButtons) sceneNode->AddChild((this->*row.field).get());

    pauseMenu->SetPriority(kPauseMenuPriority);
    pauseMenu->SetPosition(ts::Point(286, 136));
    pauseMenu->SetVisible(false);
    pauseMenu->SetEnabled(false);
    for (const PauseButtonRow& row : kPauseButtons) {
        MyButton& button = *(this->*row.field);
        button.SetPriority(kPauseButtonPriority);
        button.SetPosition(ts::Point(row.x, row.y));
        button.SetClickID(row.clickId);
        button.SetClickSound(L"Click_1");
        button.SetVisible(false);
        button.SetEnabled(false);
    }
}

void MinGameScript::ShowPauseMenu() {
    SendGameSound("Stop Music");
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
    // Only a pause taken during board play has board volumes to silence.
    if (stateBeforePause == State::kBoardPlay) SendBoardVolumes(0, 0);

    const std::array<Actor*, 11> items = PauseFadedItems();
    for (size_t i = 0; i < items.size(); ++i) {
        Actor* item = items[i];
        if (!item) continue;
        // Clears leftover fades and loops before new ones are added; done after the second loop's
        // additions, it would remove them.
        item->StopModifiers();
        item->SetVisible(true);
        if (i >= kPauseFirstMenuItem) item->SetEnabled(true);
        item->SetAlpha(0);
    }
    for (Actor* item : items) {
        if (!item) continue;
        PauseFade(item, 255);
        if (item == mainMenuMist.get() || item == mainMenuLeavesLeft.get() || item == mainMenuLeavesRight.get())
            PauseLoopAnimation(item);
    }
}

// Stopping the modifiers also ends the backdrop's cel loops, which is why ShowPauseMenu adds them
// again at each opening.
void MinGameScript::HidePauseMenu() {
    const std::array<Actor*, 11> items = PauseFadedItems();
    // Stopped where they are: a fade-in still running is cut and the
    // fade-out starts from the alpha it reached.
    for (Actor* item : items)
        if (item) item->StopModifiers();
    for (Actor* item : items)
        if (item) PauseFade(item, 0);
    // Disabled at once, not after the 300 ms fade; the backdrop's enabled state is left alone.
    for (size_t i = kPauseFirstMenuItem; i < items.size(); ++i)
        if (items[i]) items[i]->SetEnabled(false);
}
