// A key answers a question once: on the exit question Escape is the No
// button's own key, so the button clicks itself (its click posted, no click
// sound, as a key equivalent does) and the key's answer leaves it alone;
// Return, which neither button names, is answered by clicking Yes (the
// click and its sound, once).  The keys come through the main root item as
// the shell delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "scene/Button.h"
#include "tests/adventure/support/MenuFixture.h"
#include "tests/scene/WidgetTestSupport.h"

namespace {

using adventuretest::MenuTest;

class KeyAnswerClicks : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        root->AddChild(&recorder);
        gSoundSystem = &sounds;
    }
    void TearDown() override {
        gSoundSystem = nullptr;
        for (auto& button : buttons) script->RemoveChild(button.get());
        buttons.clear();
        root->RemoveChild(&recorder);
        MenuTest::TearDown();
    }
    // A shown, enabled button of the question, with its click sound and the
    // keys it names itself (0 for none).
    Button* Place(int clickId, int key) {
        auto button = std::make_unique<Button>();
        button->SetClickID(clickId);
        button->SetClickSound(L"Click_button");
        button->SetKeyEquivalents(key, 0, 0);
        button->SetVisible(true);
        button->SetEnabled(true);
        script->AddChild(button.get());
        buttons.push_back(std::move(button));
        return buttons.back().get();
    }
    // The key pressed on the question, as the shell delivers it, and the
    // events it posted handled.
    void Press(int key) {
        script->MakeStateCurrent(State::kExitQuestion);
        recorder.Clear();
        sounds.played.clear();
        InputEvent event = widgettest::KeyDown(key);
        root->DispatchEvent(event);
        root->ProcessEventQueue();
    }
    int Clicks(int clickId) const {
        int n = 0;
        for (const widgettest::Posted& p : recorder.posted) n += p.kind == 24 && p.code == clickId;
        return n;
    }
    int ClickSounds() const {
        int n = 0;
        for (const std::wstring& s : sounds.played) n += s == L"Click_button";
        return n;
    }

    widgettest::PostedRecorder recorder;
    widgettest::RecordingSoundSystem sounds;
    std::vector<std::unique_ptr<Button>> buttons;
};

TEST_F(KeyAnswerClicks, AKeyTheButtonNamesItselfClicksItOnceAndAnotherIsAnsweredOnce) {
    Place(ClickId::kExitYes, 0);
    Place(ClickId::kExitNo, keyanswers::kKeyEscape);
    EXPECT_EQ(keyanswers::AnsweringClick(script.get(), keyanswers::kKeyEscape), 0)
        << "the No button answers its own key";
    EXPECT_EQ(keyanswers::AnsweringClick(script.get(), keyanswers::kKeyReturn), ClickId::kExitYes);
    const struct {
        const char* what;
        int key;
        int yes, no, sounds;
    } cases[] = {
        {"Escape, the No button's own key", keyanswers::kKeyEscape, 0, 1, 0},
        {"Return, answered by Yes", keyanswers::kKeyReturn, 1, 0, 1},
        {"Space, no answer", keyanswers::kKeySpace, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.key);
        EXPECT_EQ(Clicks(ClickId::kExitYes), c.yes);
        EXPECT_EQ(Clicks(ClickId::kExitNo), c.no);
        EXPECT_EQ(ClickSounds(), c.sounds) << "click sounds";
    }
}

}  // namespace
