// The map takes a player's first click: on the real loop and the sample game
// folder, a place is clicked on the first frame the map is back, as a person
// who does not wait clicks it, once after the journal was closed and once
// after a scene was left; each single click takes the player to the place.
// Then the player leaves for the main menu and a second new player starts:
// the level asks both for the same finds in each scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/HogScreen.h"
#include "adventure/content/LevelItemsRecord.h"
#include "adventure/content/MapItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ItemLeakDetector.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;

class MapClicksGame : public e2etest::GuardedGame {
public:
    MapClicksGame() : GuardedGame(30000) {}
};

int PlaceIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

class MapClicksEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(MapClicksEndToEndTest, TheFirstClickAfterTheJournalOrASceneTakesThePlayerAndANewPlayerHasTheSameFinds) {
    auto* game = new MapClicksGame();
    int step = 0;
    int frames = 0;
    bool takenAfterJournal = false, takenAfterScene = false;
    std::string loadedFinds, firstFinds, secondFinds;
    game->afterFrame = [&]() {
        MinGameScript* s = game->GetScript();
        if (!s || game->IsLoading()) return;
        ++frames;
        auto clickTaj = [&]() {
            const int i = PlaceIndex(*s, L"tajMahalGardens");
            ASSERT_GE(i, 0) << "no gardens on the map";
            ClickAt(Centre(*s->mapItems[size_t(i)]));
        };
        // The finds a level asks for: the counter, and per scene its objects
        // and whether its dragonfly is to be caught.
        auto finds = [&]() {
            std::string text = std::to_string(s->itemsLeft);
            for (auto& r : s->levelItems) {
                int n = 0;
                for (HOGItem* it : r->items) n += it->toFind && !it->isCoin && !it->isJewel;
                text += " " + std::to_string(r->locationId) + ":" + std::to_string(n) + (r->hasDragonFly ? "+fly" : "");
            }
            return text;
        };
        // Steps 0 to 8 play to the map and back; 9 to 13 leave for the menu
        // and start the second player.
        switch (step) {
            case 9:
                if (InState(*s, State::kSearchScene) && !s->sceneInputLocked && frames > 100) {
                    frames = 0;
                    if (Item* ok = s->tutorialTipBusy ? FindButton(s, ClickId::kToolTipDone) : nullptr) {
                        ClickAt(Centre(*ok));
                    } else if (Item* b = FindButton(s, ClickId::kMenu)) {
                        firstFinds = finds();
                        ClickAt(Centre(*b));
                        step = 10;
                    }
                }
                break;
            case 10:
                if (frames > 100 && FindButton(s, ClickId::kPauseMainMenu)) {
                    ClickAt(Centre(*FindButton(s, ClickId::kPauseMainMenu)));
                    step = 11;
                }
                break;
            case 11:
                if (InState(*s, State::kMainMenu)) {
                    s->playerName = L"Jo";
                    s->SetState(State::kLoadLevel, 0);
                    step = 12;
                }
                break;
            case 12:
                if (!game->IsLoading() && s->GetState() >= State::kOpeningMovie) {
                    secondFinds = finds();
                    step = 13;
                    frames = 0;
                }
                break;
            case 13:
                if (frames > 50) ts::ApplicationWin32::GetInstance()->PostQuit();
                break;
            case 0:
                if (InState(*s, State::kMainMenu)) {
                    s->playerName = L"Ivy";
                    s->SetState(State::kLoadLevel, 0);
                    step = 1;
                }
                break;
            case 1:
                // After the opening movie, which ends in the journal: a map
                // asked for while it plays is left for the journal at its end.
                if (!game->IsLoading() && !s->levels.empty() && InState(*s, State::kJournal)) {
                    loadedFinds = finds();
                    s->SetState(State::kMap, 0);
                    step = 2;
                    frames = 0;
                }
                break;
            case 2:
                if (InState(*s, State::kMap) && s->mapReady && frames > 200) {
                    frames = 0;
                    if (Item* ok = s->tutorialTipBusy ? FindButton(s, ClickId::kToolTipDone) : nullptr) {
                        ClickAt(Centre(*ok));
                    } else if (Item* b = FindButton(s, ClickId::kJournal)) {
                        ClickAt(Centre(*b));
                        step = 3;
                    }
                }
                break;
            case 3:
                if (InState(*s, State::kJournal) && frames > 300) {
                    frames = 0;
                    if (Item* b = FindButton(s, ClickId::kJournalBack)) {
                        ClickAt(Centre(*b));
                        step = 4;
                    }
                }
                break;
            case 4:
                if (s->GetState() == State::kMap) {
                    clickTaj();
                    frames = 0;
                    step = 5;
                }
                break;
            case 5:
                if (s->GetState() == State::kMapToSearchScene) {
                    takenAfterJournal = true;
                    step = 6;
                } else if (frames > 300) {
                    clickTaj();  // a second click, to go on
                    step = 6;
                }
                break;
            case 6:
                if (InState(*s, State::kSearchScene) && !s->sceneInputLocked && frames > 100) {
                    frames = 0;
                    if (Item* ok = s->tutorialTipBusy ? FindButton(s, ClickId::kToolTipDone) : nullptr) {
                        ClickAt(Centre(*ok));
                    } else if (Item* b = FindButton(s, ClickId::kMap)) {
                        ClickAt(Centre(*b));
                        step = 7;
                    }
                }
                break;
            case 7:
                if (s->GetState() == State::kMap) {
                    clickTaj();
                    frames = 0;
                    step = 8;
                }
                break;
            case 8:
                if (s->GetState() == State::kMapToSearchScene) {
                    takenAfterScene = true;
                    step = 9;
                    frames = 0;
                } else if (frames > 300) {
                    ts::ApplicationWin32::GetInstance()->PostQuit();
                }
                break;
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_EQ(step, 13) << "the run stopped at step " << step;
    EXPECT_TRUE(takenAfterJournal) << "the first click on a place after the journal was closed is lost";
    EXPECT_TRUE(takenAfterScene) << "the first click on a place after a scene was left is lost";
    EXPECT_FALSE(loadedFinds.empty());
    EXPECT_EQ(firstFinds, loadedFinds) << "the first player's finds changed before any was found";
    EXPECT_EQ(secondFinds, firstFinds) << "the second new player's level asks for other finds";
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
