// The board's leave question answered while it still fades in: its fade-in
// gives way to the fade-out, so that nothing of the question stays drawn on
// the board or the screens after it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "tests/adventure/support/EffectsFixture.h"
#include "tests/adventure/support/MenuFixture.h"

namespace {

class BoardLeaveFades : public effectstest::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        script->boardSkipButton = std::make_unique<MyButton>();
        MakeLeaveQuestion();
        // On the scene, so that the frames run their fades.
        for (Item* part : Parts()) script->sceneNode->AddChild(part);
    }
    std::vector<Actor*> Parts() const {
        return {script->exitDialog.get(), script->exitDialogText.get(), script->exitYesButton.get(),
                script->exitNoButton.get()};
    }
    void Click(int clickId) { adventuretest::ClickInState(*script, State::kBoardPlay, clickId); }
};

TEST_F(BoardLeaveFades, AnAnswerWhileTheQuestionFadesInLeavesNothingOfItDrawn) {
    struct Case {
        int answer;
        int afterMs;  // the answer this long after the question opened
    } cases[] = {
        {ClickId::kLeaveBoardYes, 40},  {ClickId::kLeaveBoardNo, 40},
        {ClickId::kLeaveBoardYes, 300}, {ClickId::kLeaveBoardNo, 300},
        {ClickId::kLeaveBoardNo, 700},  // faded in already
    };
    for (const Case& c : cases) {
        script->exitDialogOpen = false;
        Click(ClickId::kBoardSkip);
        ASSERT_TRUE(script->exitDialogOpen);
        Run(c.afterMs);
        Click(c.answer);
        ASSERT_FALSE(script->exitDialogOpen);
        // Every part's fade-in was replaced by its fade-out.
        for (Actor* part : Parts()) {
            EXPECT_EQ(CountModifiers<Fader>(part), 1) << c.answer << " after " << c.afterMs;
            if (const auto* fader = dynamic_cast<const Fader*>(part->GetModifiers().front())) {
                EXPECT_EQ(fader->GetEndAlpha(), 0);
            }
        }
        Run(1000);
        for (Actor* part : Parts()) {
            EXPECT_EQ(part->GetAlpha(), 0) << c.answer << " after " << c.afterMs;
            EXPECT_EQ(CountModifiers<Fader>(part), 0);
        }
    }
}

// A question asked again while the last one still fades out fades in from
// where it stands and ends fully drawn.
TEST_F(BoardLeaveFades, AQuestionAskedAgainWhileItFadesOutEndsDrawn) {
    Click(ClickId::kBoardSkip);
    Run(600);
    Click(ClickId::kLeaveBoardNo);
    Run(100);
    Click(ClickId::kBoardSkip);
    Run(1000);
    for (Actor* part : Parts()) {
        EXPECT_EQ(part->GetAlpha(), 255);
        EXPECT_EQ(CountModifiers<Fader>(part), 0);
    }
}

}  // namespace
