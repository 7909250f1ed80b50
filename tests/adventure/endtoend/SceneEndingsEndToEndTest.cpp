// How a search scene with an adventure object ends, played by input on the
// real loop and the sample game folder, in each scene of the sample that
// holds the level's object and its door.
//
// A new player takes the gardens and finds everything there, the gold key
// last: the scene ends with its "Scene complete!" (with tips on, after the
// key's tip; with tips off, at once), and the map keeps the gardens, whose
// door is still shut, where the player can click them; back there the key
// opens the door and the scene ends again.
//
// A player whose saved game stands in level 2 with its two rides and the
// beach behind her takes the temple and finds everything there, the gold
// key first or last, and leaves its door shut: after "Scene complete!" the
// map still shows the temple, the one place left, and Tab reaches it;
// back there the key opens the door and the level's board follows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/MapItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/KeyFocus.h"
#include "scene/ResAnim.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

// A named namespace: the unity build joins this file with others that
// have helpers of the same names.
namespace sceneendings {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::ScenePlays;
using e2etest::DragonflyPoint;
using playthrough::Runner;

class EndingsRunGame : public e2etest::GuardedGame {
public:
    EndingsRunGame() : GuardedGame(20000) {}
};

// The OK button of a tip that is drawn (a tip that has faded out keeps
// its button, unseen); null when no tip is open.
Item* OpenTipOk(MinGameScript& s) {
    Item* ok = FindButton(&s, ClickId::kToolTipDone);
    return ok && screencheck::Shown(ok) ? ok : nullptr;
}

// An open tip is closed with its OK button.
void CloseTip(MinGameScript& s) {
    if (Item* ok = OpenTipOk(s)) ClickAt(Centre(*ok));
}

// The scene's "Scene complete!" is drawn over it.
bool CompleteBannerShown(MinGameScript& s) {
    Actor* banner = s.levelCompleteText.get();
    return s.GetState() == State::kSearchScene && banner && s.sceneNode && banner->IsDescendantOf(s.sceneNode.get()) &&
           screencheck::Shown(banner);
}

// Everything of the scene is found but the object named.
bool AllFoundBut(MinGameScript& s, const std::wstring& image) {
    for (auto& item : s.sceneItems)
        if (item && item->toFind && !item->found && !item->collected && !item->isCoin && !item->isJewel &&
            item->image != image)
            return false;
    for (auto& record : s.levelItems)
        if (record && record->locationId == s.locationId && record->hasDragonFly && !record->dragonFlyFound)
            return false;
    return true;
}

// The map's marker of the place of that name; null when the map has none.
MapItem* PlaceMarker(MinGameScript& s, const wchar_t* name) {
    const int index = playthrough::MapPlaceIndex(s, name);
    return index >= 0 && size_t(index) < s.mapItems.size() ? s.mapItems[size_t(index)].get() : nullptr;
}

// The map has settled: built, no scroll or fade running on its picture
// or on the place's marker.
bool MapSettled(MinGameScript& s, const wchar_t* place) {
    if (!InState(s, State::kMap) || !s.mapReady || !s.mapActor || !s.mapActor->GetModifiers().empty()) return false;
    MapItem* marker = PlaceMarker(s, place);
    return !marker || marker->GetModifiers().empty();
}

// ---- the steps -------------------------------------------------------------

// The scene's listed objects but the key, then its dragonfly, each clicked
// where it shows (an open tip closed first), until only the key is left or
// (the key found before) the scene is done.
void FindTheOthers(Runner& run, const std::wstring& key) {
    auto clicked = std::make_shared<HOGItem*>(nullptr);
    run.Add({"the other finds", 9000,
             [clicked, key](MinGameScript& s) {
                 if (!ScenePlays(s)) return false;
                 *clicked = nullptr;
                 for (auto& item : s.sceneItems)
                     if (item && item->image != key && e2etest::ListedObjectOnScreen(s, item->image) == item.get())
                         *clicked = item.get();
                 ts::Point at;
                 return *clicked || DragonflyPoint(s, at);
             },
             [clicked](MinGameScript& s) {
                 CloseTip(s);
                 ts::Point at;
                 if (*clicked) ClickAt(Centre(**clicked));
                 else if (DragonflyPoint(s, at)) ClickAt(at);
             },
             [key](MinGameScript& s) {
                 return (ScenePlays(s) && AllFoundBut(s, key)) || s.levelCompleteShown;
             }});
}

// The key clicked where it shows; with tips on, its tip ("An adventure
// item!") is read and closed once the key is in the inventory.
void FindTheKey(Runner& run, const std::wstring& key, bool tipsOn) {
    auto clicked = std::make_shared<HOGItem*>(nullptr);
    run.Add({"the gold key", 900,
             [clicked, key](MinGameScript& s) {
                 return ScenePlays(s) && (*clicked = e2etest::ListedObjectOnScreen(s, key)) != nullptr;
             },
             [clicked](MinGameScript& s) {
                 CloseTip(s);
                 ClickAt(Centre(**clicked));
             }});
    if (tipsOn)
        run.Add({"the gold key's tip", 900,
                 [](MinGameScript& s) { return InState(s, State::kSearchScene) && s.advTipShowing && OpenTipOk(s); },
                 [](MinGameScript& s) { ClickAt(Centre(*OpenTipOk(s))); }});
}

void SceneComplete(Runner& run, const char* name) {
    run.Add({name, 900, CompleteBannerShown, [](MinGameScript&) {}});
}

// The map after the scene: the place is still on it, drawn where the
// player sees it; it is taken by a click (or, `byTab`, by Tab until it has
// the focus, then Return).  `seen` tells whether it was drawn.
void TakeThePlaceAgain(Runner& run, const wchar_t* place, bool byTab, bool& seen) {
    auto tabs = std::make_shared<int>(0);
    run.Add({"the map after the scene", 3000, [place](MinGameScript& s) { return MapSettled(s, place); },
             [place, byTab, tabs, &seen](MinGameScript& s) {
                 if (OpenTipOk(s)) {
                     CloseTip(s);
                     return;
                 }
                 MapItem* marker = PlaceMarker(s, place);
                 seen = marker && screencheck::Shown(marker) && marker->GetAlpha() == 255;
                 ASSERT_TRUE(seen) << "the place, its door still shut, is gone from the map";
                 if (byTab) {
                     if (KeyFocus::IsShownOn(marker)) {
                         e2etest::PushReturnKey();
                     } else {
                         ASSERT_LT(++*tabs, 20) << "Tab never reaches the place";
                         e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
                     }
                     return;
                 }
                 const int index = playthrough::MapPlaceIndex(s, place);
                 const ts::Point c = Centre(*marker);
                 if (c.x >= 175 && c.x <= 773 && c.y >= 157 && c.y <= 529)
                     ClickAt(c);
                 else if (size_t(index) < s.mapArrows.size() && s.mapArrows[size_t(index)] &&
                          screencheck::Shown(s.mapArrows[size_t(index)].get()))
                     ClickAt(Centre(*s.mapArrows[size_t(index)]));
                 else
                     FAIL() << "the place is neither in the map's window nor has an arrow";
             },
             [](MinGameScript& s) { return s.GetState() == State::kMapToSearchScene; }});
}

// Back in the scene: the key taken from the inventory onto the door (an
// open tip closed first), until the door has taken it.
void KeyOnTheDoor(Runner& run) {
    run.Add({"the key on the door", 3000,
             [](MinGameScript& s) {
                 if (!InState(s, State::kSearchScene) || (s.sceneInputLocked && !s.holdingObject && !s.advTipShowing))
                     return false;
                 return s.holdingObject || OpenTipOk(s) || FindButton(&s, ClickId::kInventorySlot1) ||
                        FindButton(&s, ClickId::kInventoryTab2);
             },
             [](MinGameScript& s) {
                 if (s.holdingObject) {
                     for (auto& item : s.sceneItems)
                         if (item && item->image == s.advTargetName) {
                             const ts::Point c = Centre(*item);
                             e2etest::PushMouse(SDL_MOUSEMOTION, c.x - 20, c.y - 20);
                             ClickAt(c);
                         }
                     return;
                 }
                 if (Item* ok = OpenTipOk(s)) ClickAt(Centre(*ok));
                 else if (Item* slot = FindButton(&s, ClickId::kInventorySlot1)) ClickAt(Centre(*slot));
                 else if (Item* tab = FindButton(&s, ClickId::kInventoryTab2)) ClickAt(Centre(*tab));
             },
             [](MinGameScript& s) { return s.advItemFinished; }});
}

// Plays the run's steps on the game until they end or fail.
void PlayRun(Runner& run) {
    auto* game = new EndingsRunGame();
    game->afterFrame = [&run, game]() {
        MinGameScript* script = game->GetScript();
        if (script && !game->IsLoading() && !run.Done()) run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
}

void QuitAfter(Runner& run, const char* name, std::function<bool(MinGameScript&)> ready) {
    run.Add({name, 900, std::move(ready), [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});
}

// ---- the gardens, level 1 --------------------------------------------------

struct Tips {
    const char* name;
    bool on;
};

class GardensEndingTest : public e2etest::GameFolderTest, public ::testing::WithParamInterface<Tips> {};

TEST_P(GardensEndingTest, TheGoldKeyFoundLastEndsTheSceneAndTheMapKeepsTheDoor) {
    const bool tipsOn = GetParam().on;
    const wchar_t* const gardens = L"tajMahalGardens";
    const std::wstring goldKey = L"adv_taj_item";
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "sceneendings", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    playthrough::NewPlayerToFirstMap(run, "Gwen");
    playthrough::TravelTo(run, "the gardens on the map", gardens);
    // The scene's first tip: read and closed (with tips off, its box
    // ticked first).
    run.Add({"the gardens' tip", 900,
             [](MinGameScript& s) { return ScenePlays(s) && s.tutorialTipBusy && !s.tipSuppressed && OpenTipOk(s); },
             [tipsOn](MinGameScript& s) {
                 e2etest::ClickButton(s, tipsOn ? ClickId::kToolTipDone : ClickId::kToolTipCheckBox);
             }});
    if (!tipsOn)
        run.Add({"the tip's box ticked", 300,
                 [](MinGameScript& s) {
                     return ScenePlays(s) && s.toolTipPart6 && s.toolTipPart6->GetAnim() &&
                            s.toolTipPart6->GetAnim()->GetId() == L"checkBox" && OpenTipOk(s);
                 },
                 [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kToolTipDone); }});
    // Key, cup and clock, then the dragonfly; the gold key last.
    FindTheOthers(run, goldKey);
    FindTheKey(run, goldKey, tipsOn);
    SceneComplete(run, "the scene complete");
    bool gardensSeen = false;
    TakeThePlaceAgain(run, gardens, false, gardensSeen);
    KeyOnTheDoor(run);
    QuitAfter(run, "the door open and the scene complete", CompleteBannerShown);
    PlayRun(run);
    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(gardensSeen);
}

INSTANTIATE_TEST_SUITE_P(ByTips, GardensEndingTest, ::testing::Values(Tips{"TipsOn", true}, Tips{"TipsOff", false}),
                         [](const ::testing::TestParamInfo<Tips>& info) { return std::string(info.param.name); });

// ---- the temple, the last place of level 2 ---------------------------------

// Gwen's game in level 2: the airship and the boat ridden, the beach
// searched to its end (its dragonfly caught), the temple still to search
// with its gold key and its dragonfly.
constexpr const char* kLevel2Save =
    "<KXN2><_currentLevel data=\"2\" /><_hintsLevel data=\"2\" /><_timeLeft data=\"540000\" />"
    "<_launchJournalFirstTime data=\"false\" /><_totalScore data=\"3000\" /><_currentHints data=\"1\" />"
    "<_levelItems data=\"2\" />"
    "<_levelItems0__locID data=\"5004\" /><_levelItems0__scrollingVisited data=\"true\" />"
    "<_levelItems0__hasDragonFly data=\"true\" /><_levelItems0__dragonFlyFound data=\"false\" />"
    "<_levelItems0__foundItems data=\"0\" /><_levelItems0__notFoundItems data=\"6\" />"
    "<_levelItems0__notFoundItem0 data=\"item_angkor_key\" /><_levelItems0__notFoundItem1 data=\"item_angkor_cup\" />"
    "<_levelItems0__notFoundItem2 data=\"item_angkor_clock\" /><_levelItems0__notFoundItem3 data=\"coin_angkor\" />"
    "<_levelItems0__notFoundItem4 data=\"jewel_angkor\" /><_levelItems0__notFoundItem5 data=\"adv_angkor_item\" />"
    "<_levelItems1__locID data=\"5006\" /><_levelItems1__scrollingVisited data=\"true\" />"
    "<_levelItems1__obscuredVisited data=\"true\" />"
    "<_levelItems1__hasDragonFly data=\"true\" /><_levelItems1__dragonFlyFound data=\"true\" />"
    "<_levelItems1__foundItems data=\"3\" />"
    "<_levelItems1__foundItem0 data=\"item_phuket_clock\" /><_levelItems1__foundItem1 data=\"item_phuket_bell\" />"
    "<_levelItems1__foundItem2 data=\"jewel_phuket\" /><_levelItems1__notFoundItems data=\"0\" />"
    "<_loadedGameState data=\"136\" /></KXN2>";

struct KeyOrder {
    const char* name;
    bool keyLast;
};

class TempleEndingTest : public e2etest::GameFolderTest, public ::testing::WithParamInterface<KeyOrder> {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        auto write = [this](const char* file, const std::string& text) {
            std::ofstream out(saved_ / file, std::ios::binary);
            out << text;
        };
        write("LatestUser.xml", "<KXN2><_playerName data=\"Gwen\" /><FullScreen data=\"false\" /></KXN2>");
        write("Profiles.xml",
              "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Gwen\" />"
              "<_playerProfiles0__toolTipsOn data=\"true\" /></KXN2>");
        write("Gwen.xml", kLevel2Save);
    }
};

TEST_P(TempleEndingTest, TheTempleLeftWithItsDoorShutStaysTheMapsWayOn) {
    const bool keyLast = GetParam().keyLast;
    const wchar_t* const temple = L"angkorWatExt";
    const std::wstring goldKey = L"adv_angkor_item";
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "sceneendings", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.Add({"the main menu", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kMainMenu) && s.playerName == L"Gwen" && FindButton(&s, ClickId::kPlay);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    int levelShown = -1;
    run.Add({"level 2's map", 3000, [temple](MinGameScript& s) { return MapSettled(s, temple) && OpenTipOk(s) == nullptr; },
             [&](MinGameScript& s) { levelShown = s.currentLevel; }});
    playthrough::TravelTo(run, "the temple on the map", temple);
    if (!keyLast) FindTheKey(run, goldKey, true);
    FindTheOthers(run, goldKey);
    if (keyLast) FindTheKey(run, goldKey, true);
    SceneComplete(run, "the scene complete, the door shut");
    bool templeSeen = false;
    TakeThePlaceAgain(run, temple, true, templeSeen);
    KeyOnTheDoor(run);
    SceneComplete(run, "the door open and the scene complete");
    // Nothing is left in the level: its board follows (an open tip is
    // closed on the way).
    run.Add({"the level's board", 900, [](MinGameScript& s) { return OpenTipOk(s) != nullptr; },
             [](MinGameScript& s) { CloseTip(s); },
             [](MinGameScript& s) {
                 if (s.GetState() != State::kEnterBoard) return false;
                 ts::ApplicationWin32::GetInstance()->PostQuit();
                 return true;
             }});
    PlayRun(run);
    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_EQ(levelShown, 2);
    EXPECT_TRUE(templeSeen);
}

INSTANTIATE_TEST_SUITE_P(ByKeyOrder, TempleEndingTest,
                         ::testing::Values(KeyOrder{"FoundFirst", false}, KeyOrder{"FoundLast", true}),
                         [](const ::testing::TestParamInfo<KeyOrder>& info) { return std::string(info.param.name); });

}  // namespace sceneendings

#endif  // KX_HAS_SAMPLE_SET
