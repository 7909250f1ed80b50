// The level clock between the map and the scenes, on the real loop and the
// sample game folder: the clock stands while the map is up and its digits
// read the level clock there; a scene entered from the map starts from that
// time (nothing is added on entry) and its digits read the same; leaving
// the scene for the map, then entering it again, keeps the two in step.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class LevelClockGame : public e2etest::GuardedGame {
public:
    LevelClockGame() : GuardedGame(20000) {}
};

using LevelClockEndToEndTest = e2etest::GameFolderTest;

// The value a digit wheel shows at rest (cel 50 - 5 d; a units wheel also
// shows 0 on cel 0), or -1 between two values.
int WheelValue(const Actor* wheel) {
    if (!wheel) return -1;
    const int cel = wheel->GetCel();
    if (cel % 5 != 0) return -1;
    return cel == 0 ? 0 : (50 - cel) / 5;
}

// The clock's face in seconds (-1 while a wheel turns).
int ClockFaceSeconds(const MinGameScript& s) {
    const int d[4] = {WheelValue(s.clockDigit1.get()), WheelValue(s.clockDigit2.get()),
                      WheelValue(s.clockDigit3.get()), WheelValue(s.clockDigit4.get())};
    for (int v : d)
        if (v < 0) return -1;
    return (d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3];
}

int GardensIndexOf(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return int(i);
    return -1;
}

struct Reading {
    int clockMs = -1;  // the level clock
    int face = -1;     // what its digits show, in seconds
    int at = -1;       // the game's time of the reading
};

int GameTime(MinGameScript& s) { return s.GetParent() ? s.GetParent()->GetTime() : s.GetTime(); }

TEST_F(LevelClockEndToEndTest, TheMapAndTheSceneAfterItReadTheSameClock) {
    auto* game = new LevelClockGame();
    std::vector<Reading> onMap, sceneEntered, sceneSettled;
    int lastState = -1, sceneStart = 0, mapFrames = 0, visits = 0;
    bool leftScene = false;
    Reading mapReading;
    bool quitting = false;
    bool lostSight = false;
    e2etest::StepRunner intro(e2etest::NewPlayerAnnPlays());
    game->afterFrame = [&]() {
        MinGameScript* s = game->GetScript();
        if (!s || game->IsLoading() || quitting) return;
        if (!intro.Done()) {
            intro.Frame(*s);
            return;
        }
        const int state = s->GetState();
        const bool entered = state != lastState;
        lastState = state;
        s->toolTipsEnabled = false;
        if (InState(*s, State::kJournal)) {
            if (Item* map = FindButton(s, ClickId::kMap)) ClickAt(Centre(*map));
            return;
        }
        if (state == State::kMap) {
            if (entered) mapFrames = 0;
            if (!s->mapReady || s->IsChangePending() || ++mapFrames < 90) return;
            // The map has stood a second and a half: its clock has not run.
            // A click that only cut the map's opening sequence short is
            // made again; the reading is the one before the scene's entry.
            mapReading = {s->timeLeft, ClockFaceSeconds(*s), GameTime(*s)};
            // The run is ended once: a quit posted on every frame until the
            // loop ends would be left for the next run in this process.
            if (visits == 2) {
                onMap.push_back(mapReading);
                quitting = true;
                ts::ApplicationWin32::GetInstance()->PostQuit();
                return;
            }
            const int i = GardensIndexOf(*s, L"tajMahalGardens");
            if (i < 0) {
                lostSight = quitting = true;
                ts::ApplicationWin32::GetInstance()->PostQuit();
                return;
            }
            ClickAt(Centre(*s->mapItems[size_t(i)]));
            mapFrames = 0;
            return;
        }
        if (state == State::kSearchScene) {
            if (entered) {
                sceneStart = GameTime(*s);
                leftScene = false;
                onMap.push_back(mapReading);
                sceneEntered.push_back({s->timeLeft, ClockFaceSeconds(*s), sceneStart});
            }
            // Three seconds of the game's time in the scene, then back to
            // the map.
            if (!leftScene && GameTime(*s) - sceneStart >= 3000) {
                leftScene = true;
                sceneSettled.push_back({s->timeLeft, ClockFaceSeconds(*s), GameTime(*s)});
                ++visits;
                if (Item* map = FindButton(s, ClickId::kMap)) ClickAt(Centre(*map));
            }
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(intro.Done()) << intro.Where();
    ASSERT_FALSE(lostSight) << "no gardens on the map";
    ASSERT_EQ(onMap.size(), 3u);
    ASSERT_EQ(sceneEntered.size(), 2u);
    ASSERT_EQ(sceneSettled.size(), 2u);
    for (size_t v = 0; v < onMap.size(); ++v) {
        SCOPED_TRACE("map visit " + std::to_string(v + 1) + ": map " + std::to_string(onMap[v].clockMs) + " ms, face " +
                     std::to_string(onMap[v].face) + (v < sceneEntered.size()
                         ? "; scene " + std::to_string(sceneEntered[v].clockMs) + " ms, face " +
                               std::to_string(sceneEntered[v].face) + ", later " + std::to_string(sceneSettled[v].clockMs)
                         : std::string()));
        // The map's digits read its clock: the second under way (a new
        // second shows once it has begun, so the face reads the whole
        // seconds left or one more).
        const int whole = onMap[v].clockMs / 1000;
        EXPECT_TRUE(onMap[v].face == whole || onMap[v].face == whole + 1);
        if (v < sceneEntered.size()) {
            // The scene starts from the map's time: its first frame shows
            // the map's face and nothing was added to the clock.
            EXPECT_LE(sceneEntered[v].clockMs, onMap[v].clockMs);
            EXPECT_EQ(sceneEntered[v].face, onMap[v].face);
            // From the map's last frame on, the clock has run down by the
            // game time played in the scene: the way into it (the cover's
            // fades, the scene's build) takes at most a slow frame's worth
            // off at once.
            const int ranDown = onMap[v].clockMs - sceneSettled[v].clockMs;
            const int passed = sceneSettled[v].at - onMap[v].at;
            const int played = sceneSettled[v].at - sceneEntered[v].at;
            EXPECT_LE(ranDown, passed + 50);
            EXPECT_GE(ranDown, played - 50);
            EXPECT_LE(ranDown, played + 250 + 50);
        }
        if (v > 0) {
            // The map after the scene shows where the scene left the clock.
            EXPECT_LE(onMap[v].clockMs, sceneSettled[v - 1].clockMs);
            EXPECT_GT(onMap[v].clockMs, sceneSettled[v - 1].clockMs - 500);
        }
    }
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
