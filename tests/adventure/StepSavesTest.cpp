// The saves made as a step of play is entered: each resumes where a close
// in that step would, and none is made while points or a jewel that the
// step books are still flying (the save would leave them out).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/Actor.h"
#include "tests/adventure/support/SceneDataFixture.h"

namespace {

class StepSavesTest : public adventuretest::SceneDataTest {
protected:
    void SetUp() override {
        SceneDataTest::SetUp();
        WriteTwoLevelsOfOnePlace();
        script->playerName = L"Ann";
        Write("user/Saved Games/Ann.xml", "<KXN2>" + IntKeyXml("_currentLevel", 1) +
                                              IntKeyXml("_totalScore", 3000) +
                                              IntKeyXml("_loadedGameState", State::kMap) + "</KXN2>");
        script->LoadLevels();
    }
    void TearDown() override {
        token.reset();
        SceneDataTest::TearDown();
    }

    std::string Save() const {
        std::ifstream in(dataFolder() / "user/Saved Games/Ann.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Holds(const std::string& key, int value) const {
        return Save().find("<" + key + " data=\"" + std::to_string(value) + "\"") != std::string::npos;
    }
    // The state entered as the frame enters it.
    void Enter(int state) {
        script->MakeStateCurrent(state);
        script->EnterState();
    }
    // A token on the scene with the flight on it.
    void Fly(Modifier* flight) {
        token = std::make_unique<Actor>();
        script->sceneNode->AddChild(token.get());
        token->AddModifier(flight, static_cast<TimeShift*>(nullptr));
    }

    std::unique_ptr<Actor> token;
};

// Where each step's save resumes: the board left by the player resumes a
// tally that pays nothing for the board's time, any other board's a plain
// tally; the tally's own save resumes after it.
TEST_F(StepSavesTest, EachStepSavesResumingAsACloseThereWould) {
    struct Case {
        const char* what;
        int state;
        bool leftByPlayer, unavailable;
        int resumes;
    } const cases[] = {
        {"the board won", State::kRevealStart, false, false, State::kScoreTally},
        {"the board left", State::kRevealStart, true, false, State::kRevealStart},
        {"no board to play", State::kRevealStart, true, true, State::kScoreTally},
        {"the tally", State::kScoreTally, false, false, State::kAfterTally},
        {"a level's journal", State::kJournal, false, false, State::kJournal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->boardLeftByPlayer = c.leftByPlayer;
        script->boardUnavailable = c.unavailable;
        script->totalScore = 4200;
        Enter(c.state);
        EXPECT_TRUE(Holds("_loadedGameState", c.resumes)) << Save().substr(0, 200);
        EXPECT_TRUE(Holds("_totalScore", script->totalScore));
    }
}

// A tally resumed from a save pays for the time the board had left unless
// the player left that board, whatever an earlier game of the run left
// behind.
TEST_F(StepSavesTest, AResumedTallyPaysTheBoardsTimeUnlessTheBoardWasLeft) {
    constexpr int kBefore = 3000, kTimeLeftMs = 200000;
    struct Case {
        const char* what;
        int savedIn;
        bool earlierGameLeftABoard;
        int timePaid;
    } const cases[] = {
        {"a won board's tally", State::kScoreTally, false, kTimeLeftMs / 1000},
        {"a won board's tally after a left one", State::kScoreTally, true, kTimeLeftMs / 1000},
        {"a left board's tally", State::kRevealStart, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("user/Saved Games/Ann.xml",
              "<KXN2>" + IntKeyXml("_currentLevel", 1) + IntKeyXml("_totalScore", kBefore) +
                  IntKeyXml("_timeLeft", kTimeLeftMs) + IntKeyXml("_loadedGameState", c.savedIn) + "</KXN2>");
        script->boardLeftByPlayer = c.earlierGameLeftABoard;
        script->boardUnavailable = false;
        script->levels.clear();
        script->LoadLevels();
        ASSERT_EQ(script->GetDelayedState(), State::kScoreTally);
        Enter(State::kScoreTally);
        EXPECT_EQ(script->timeRemainingScore, c.timePaid);
        EXPECT_EQ(script->totalScore,
                  kBefore + c.timePaid + script->hintsRemainingScore + script->freezeTimeRemainingScore);
    }
}

// A flight that books points or a jewel on landing holds the step's save
// back (the last save stands); once nothing is in the air the step saves.
TEST_F(StepSavesTest, NoStepSaveWhilePointsOrAJewelAreInTheAir) {
    struct Case {
        const char* what;
        std::function<Modifier*(MinGameScript*)> flight;
    } const cases[] = {
        {"points", [](MinGameScript* s) { return new MyScoreMoveTo(1200, s, {35, 460}, {35, 460}, 150, false); }},
        {"a jewel", [](MinGameScript* s) { return new MyJewelMoveTo(1200, s, {35, 460}, {35, 460}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->totalScore = 5000;
        Enter(State::kJournal);
        ASSERT_TRUE(Holds("_totalScore", 5000));
        script->totalScore = 5150;
        Fly(c.flight(script.get()));
        Enter(State::kRevealStart);
        EXPECT_TRUE(Holds("_loadedGameState", State::kJournal)) << "saved with the flight in the air";
        EXPECT_TRUE(Holds("_totalScore", 5000));
        // Landed (a jewel cut short books itself).
        token.reset();
        Enter(State::kRevealStart);
        EXPECT_TRUE(Holds("_loadedGameState", State::kScoreTally));
        EXPECT_TRUE(Holds("_totalScore", script->totalScore));
        EXPECT_GE(script->totalScore, 5150);
    }
}

}  // namespace
