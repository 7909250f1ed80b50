// The effects tests' fixture: the adventure fixture with the images of the
// coin meter, the particles, the freeze clock and the tooltip defined, the
// heads-up display's coin actors on the scene node, the game's sound events
// recorded, and helpers to enter a state and run frames on the hand clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/GameFactories.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "scene/Modifier.h"
#include "scene/TextBlock.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace effectstest {

// Cel counts of the fixture's animations.
constexpr int kCoinPartCels = 6;   // "gui_coin_anim": 402 ms
constexpr int kCoinPulseCels = 4;  // "gui_coin_pulse_anim"
constexpr int kFreezeCels = 5;     // every freeze animation: 335 ms
constexpr int kJewelPulseCels = 3;
// The tooltip panel of the layout examples.
constexpr int kPanelWidth = 260;
constexpr int kPanelHeight = 150;

class EffectsTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        adventuretest::AdventureTest::SetUp();
        SetGameSoundObserver(&RecordSound, &sounds);
        // The time curves ("accelerate", "decelerate") come from the game's
        // modifier factory.
        previousModifierFactory = gModifierFactory;
        gModifierFactory = &modifierFactory;
        for (const char* id : {"gui_coin", "coin_particle", "coin_particle2", "jewel_particle", "dragonfly_coin_boom",
                               "options_sliderIndicator", "gui_freeze_switch", "gui_clock_back", "gui_clock_front"})
            DefineImage(id);
        DefineImage("gui_coin_anim", kCoinPartCels);
        DefineImage("gui_coin_pulse_anim", kCoinPulseCels);
        DefineImage("jewel_pulse", kJewelPulseCels);
        DefineImage("gui_dark_numbers", 55, 4, 4);
        for (const char* id : {"frozen_clock_anim_1", "frozen_clock_anim_2", "frozen_clock_anim_3",
                               "freeze_framebars_1", "freeze_framebars_2", "freeze_button_overlay_1",
                               "freeze_button_overlay_2", "freeze_button_overlay_3"})
            DefineImage(id, kFreezeCels);
        DefineImage("tooltip_bg", 1, kPanelWidth, kPanelHeight);
        DefineImage("tooltip_arrow", 1, 26, 16);
        DefineImage("toolTipDone", 4, 30, 20);
        DefineImage("checkBoxEmpty", 4, 16, 16);
    }
    void TearDown() override {
        SetGameSoundObserver(nullptr, nullptr);
        // The test's actors (and the flights on them) go while the script lives.
        owned.clear();
        adventuretest::AdventureTest::TearDown();
        gModifierFactory = previousModifierFactory;
    }

    static void RecordSound(void* context, const char* name) {
        static_cast<std::vector<std::string>*>(context)->push_back(name);
    }
    int SoundCount(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == name;
        return n;
    }

    // The state becomes current at once without its entry: the tests set
    // up by hand what the entry would build.
    void Enter(int state) {
        // The scene and the board run their level clock from their entry:
        // ten minutes unless the test set one, counted from now.
        if (script->timeLeft == 0) script->timeLeft = 600000;
        script->lastFrameTime = gFakeNow;
        script->MakeStateCurrent(state);
        ASSERT_EQ(script->GetState(), state);
    }
    // One frame `ms` later on the hand clock.
    void Frame(int ms) {
        gFakeNow += ms;
        root->Update();
    }
    // Frames of `step` ms until `ms` have passed.
    void Run(int ms, int step = 20) {
        for (int t = 0; t < ms; t += step) Frame(step);
    }

    // An actor of the animation on the scene node, owned by the test.
    Actor* SceneActor(const wchar_t* animation, const ts::Point& at = ts::Point(0, 0)) {
        owned.push_back(std::make_unique<Actor>());
        Actor* actor = owned.back().get();
        actor->SetAnimByName(animation, 0, 0);
        actor->SetPosition(at);
        script->sceneNode->AddChild(actor);
        return actor;
    }

    // The heads-up display's coin meter, hidden, as the level build makes it.
    void MakeCoinMeter() {
        const struct {
            std::unique_ptr<Actor>* field;
            const wchar_t* animation;
            int x;
        } parts[] = {
            {&script->coinAnim1, L"gui_coin_anim", 24},   {&script->coinAnim2, L"gui_coin_anim", 65},
            {&script->coinAnim3, L"gui_coin_anim", 105},  {&script->coinPulse1, L"gui_coin_pulse_anim", 1},
            {&script->coinPulse2, L"gui_coin_pulse_anim", 42}, {&script->coinIcon1, L"gui_coin", 10},
            {&script->coinIcon2, L"gui_coin", 50},
        };
        for (const auto& p : parts) {
            *p.field = std::make_unique<Actor>();
            (*p.field)->SetAnimByName(p.animation, 0, 0);
            (*p.field)->SetPosition(ts::Point(p.x, 157));
            (*p.field)->SetVisible(false);
            script->sceneNode->AddChild(p.field->get());
        }
    }

    // The heads-up display's tip set: tip 0 (hint store full) and tip 1
    // (first award).
    void MakeGuiTips() {
        script->guiTips = std::make_unique<ToolTipSet>();
        for (const wchar_t* text : {L"store full", L"first award"}) {
            ToolTipRecord tip;
            tip.text = text;
            tip.arrowPos = L"left_top";
            tip.position = ts::Point(120, 200);
            script->guiTips->tips.push_back(tip);
        }
    }

    // The modifiers of the item that are of class M.
    template <class M>
    static int CountModifiers(const Item* item) {
        int n = 0;
        for (Modifier* m : item->GetModifiers()) n += dynamic_cast<M*>(m) != nullptr;
        return n;
    }
    // The board's leave question: its panel, text and yes and no buttons.
    void MakeLeaveQuestion() {
        script->exitDialog = std::make_unique<Actor>();
        script->exitDialogText = std::make_unique<TextBlock>();
        script->exitYesButton = std::make_unique<MyButton>();
        script->exitNoButton = std::make_unique<MyButton>();
    }
    template <class M>
    static M* FindModifierOf(const Item* item) {
        for (Modifier* m : item->GetModifiers())
            if (auto* found = dynamic_cast<M*>(m)) return found;
        return nullptr;
    }

    MinGameModifierFactory modifierFactory;
    ModifierFactory* previousModifierFactory = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::unique_ptr<Actor>> owned;
};

}  // namespace effectstest
