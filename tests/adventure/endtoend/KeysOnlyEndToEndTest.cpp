// The game played by keys alone, on the real loop and the sample game, with
// no pointer event sent.  The first start into the first scene: Tab brings
// the focus to Play on the main menu and Return presses it; the first
// player's name is typed and taken with Return; the focus goes to the
// journal's close button and Space presses it; on the map Return answers
// the tip, Tab brings the focus to the gardens and Return goes in.  In the
// gardens the arrows move the cursor over the picture's things and Return
// takes the listed ones, the gold key is picked up from the inventory, put
// back with Escape, picked up again and used on the door, until the scene
// is done.  From a player's save on her map, Return takes the focused train
// ride, whose passing objects are found the same way, and in the dark beach
// scene the light follows the cursor.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adventure/content/HogScreen.h"
#include "adventure/content/MapItems.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/SceneKeyCursor.h"
#include "scene/KeyFocus.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace keysonlytest {

using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushKey;

class KeysOnlyGame : public e2etest::GuardedGame {
public:
    KeysOnlyGame() : GuardedGame(6000) {}
};

class KeysOnlyEndToEndTest : public e2etest::GameFolderTest {};

Item* Focused() { return keyanswers::TheKeyFocus().Focused(); }

// The gardens' marker on the map, or null.
Item* GardensMarker(MinGameScript& s) {
    for (size_t i = 0; i < s.mapLocItems.size() && i < s.mapItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens") return s.mapItems[i].get();
    return nullptr;
}

// Tab until the focus is on `target`, one press a frame and at most 30:
// true once it is there (and shows).
class TabTo {
public:
    bool operator()(Item* target) {
        if (!target) return false;
        if (Focused() == target) {
            shown = shown && KeyFocus::IsShownOn(target);
            return true;
        }
        if (presses < limit) {
            ++presses;
            PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
        }
        return false;
    }
    int presses = 0;
    bool shown = true;
    int limit = 30;
};

// The map's marker of the place of that name (a ride's when `ride`).
Item* MarkerOf(MinGameScript& s, const wchar_t* name, bool ride) {
    for (size_t i = 0; i < s.mapLocItems.size() && i < s.mapItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name &&
            s.mapLocItems[i]->scrollingSceneName.empty() != ride)
            return s.mapItems[i].get();
    return nullptr;
}

// A fresh player, "Kay", from the first start to the map by keys: Play, the
// name, the journal's close button, the map's tip.
std::vector<e2etest::Step> FirstStartToTheMap(TabTo& toPlay, TabTo& toClose) {
    return {
        {"Play focused on the main menu",
         [&](MinGameScript& s) { return InState(s, State::kMainMenu) && toPlay(FindButton(&s, ClickId::kPlay)); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the first player's name", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             for (const char* c : {"K", "a", "y"}) e2etest::PushText(c);
             e2etest::PushReturnKey();
         }},
        {"close focused on level 1's journal",
         [&](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 1 && s.playerName == L"Kay" &&
                    toClose(FindButton(&s, ClickId::kJournalBack));
         },
         [](MinGameScript&) { PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE); }},
        {"the map's tip",
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.mapReady && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipDone);
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
    };
}

TEST_F(KeysOnlyEndToEndTest, TheFirstStartReachesTheFirstSceneByKeys) {
    auto* game = new KeysOnlyGame();
    TabTo toPlay, toClose, toGardens;
    bool quitPosted = false;
    std::vector<e2etest::Step> steps = FirstStartToTheMap(toPlay, toClose);
    steps.push_back({"the gardens focused on the map",
                     [&](MinGameScript& s) {
                         return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy &&
                                toGardens(GardensMarker(s));
                     },
                     [](MinGameScript&) { e2etest::PushReturnKey(); }});
    steps.push_back({"the gardens' scene", [](MinGameScript& s) { return InState(s, State::kSearchScene); },
                     [&](MinGameScript&) {
                         quitPosted = true;
                         ts::ApplicationWin32::GetInstance()->PostQuit();
                     }});
    e2etest::StepRunner run(std::move(steps));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(toPlay.shown && toClose.shown && toGardens.shown) << "each focus shows on its item";
    EXPECT_GT(toClose.presses, 0);
    EXPECT_GT(toGardens.presses, 0);
}

// The focused thing is one a person reading the list takes: an object that
// a shown line of the list names, or the dragonfly the list names.
bool IsListed(MinGameScript& s, Item* item) {
    if (!item) return false;
    if (item == s.pieceSourceActor.Get()) return true;
    auto* object = dynamic_cast<HOGItem*>(item);
    if (!object || object->found || object->collected) return false;
    for (auto& line : s.searchListLines)
        if (line && line->Item::IsVisible() && line->GetText() == object->name) return true;
    return false;
}

bool IsAdventureTarget(MinGameScript& s, Item* item) {
    auto* object = dynamic_cast<HOGItem*>(item);
    return object && object->image == s.advTargetName;
}

// Where the dark scene's light stands: the middle of its hole.
ts::Point LightAt(MinGameScript& s) {
    const ts::Point p = s.flashlightOverlay ? s.flashlightOverlay->GetPosition() : ts::Point(0, 0);
    return ts::Point(p.x + 675, p.y + 650);
}

// A tip shows its OK button (drawn, not faded out) and takes the keys.
bool TipOpen(MinGameScript& s) { return !s.tipSuppressed && keyanswers::ShownButton(&s, ClickId::kToolTipDone); }

void PushRight() { PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT); }
void PushEscape() { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }

// A key every few frames: the scene's pulses, flights and fades go on
// between two keys, as between a person's.
constexpr int kFramesPerKey = 4;

// The gardens played by keys: an open tip is answered with Return; the
// arrows go on until the cursor is on a listed thing, which Return takes;
// once the gold key is in the inventory, Tab goes to its tab and its slot
// and Return picks it up; the first time Escape puts it back, then the
// arrows carry it to the door and Return uses it there.
class GardensByKeys {
public:
    void Frame(MinGameScript& s) {
        if (done || ++frame % kFramesPerKey != 0 || !InState(s, State::kSearchScene)) return;
        if (s.levelCompleteShown) {
            done = true;
            return;
        }
        if (keys >= 900) return;
        if (TipOpen(s)) {
            ++keys;
            e2etest::PushReturnKey();
            return;
        }
        // The maker's logo, taken by a Return meant for a fading tip, pulses
        // and opens its page: the player waits, then closes it with Escape.
        if (s.sceneInputLocked || s.logoAnimating) return;
        if (s.IsWebPageShown()) {
            ++keys;
            PushEscape();
            return;
        }
        ++keys;
        Item* focused = Focused();
        if (s.holdingObject) {
            // The object in hand is where the cursor is, wherever the
            // pointer was left.
            const ts::Rect r = focused ? focused->GetScreenRect() : ts::Rect(0, 0, 0, 0);
            const ts::Point held = s.heldObjectActor ? e2etest::Centre(*s.heldObjectActor) : ts::Point(-1, -1);
            heldOnCursor = heldOnCursor && held.x >= r.x && held.x < r.x + r.width && held.y >= r.y &&
                           held.y < r.y + r.height;
            if (!escaped) {
                escaped = true;
                PushEscape();
            } else if (IsAdventureTarget(s, focused)) {
                usedByKey = true;
                e2etest::PushReturnKey();
            } else {
                const std::vector<Item*> spots = SceneKeyCursor::Spots(s);
                if (std::find(spots.begin(), spots.end(), focused) == spots.end()) {
                    onSpotsWhileHolding = false;
                    offSpot = focused ? focused->GetClickID() : 0;
                }
                PushRight();
            }
            return;
        }
        if (escaped && !usedByKey && !s.inventory.empty()) putBack = true;
        if (!s.inventory.empty() && !s.advItemFinished) {
            Item* want = FindButton(&s, ClickId::kInventorySlot1);
            if (!want) want = FindButton(&s, ClickId::kInventoryTab2);
            if (want && focused == want)
                e2etest::PushReturnKey();
            else
                PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
            return;
        }
        if (IsListed(s, focused)) {
            ++taken;
            e2etest::PushReturnKey();
        } else {
            PushRight();
        }
    }
    bool done = false;
    int frame = 0;
    int keys = 0;
    int taken = 0;
    bool escaped = false;
    bool putBack = false;
    bool usedByKey = false;
    bool onSpotsWhileHolding = true;
    int offSpot = 0;
    bool heldOnCursor = true;
};

TEST_F(KeysOnlyEndToEndTest, TheGardensAreFoundWhollyByKeys) {
    auto* game = new KeysOnlyGame();
    TabTo toPlay, toClose, toGardens;
    GardensByKeys play;
    bool quitPosted = false;
    int listedAtStart = 0;
    // What the scene shows at the end (the game is gone after the run).
    int itemsLeft = -1;
    int score = 0;
    bool used = false;
    e2etest::StepRunner run(e2etest::Then(
        FirstStartToTheMap(toPlay, toClose),
        {
            {"the gardens focused on the map",
             [&](MinGameScript& s) {
                 return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy && toGardens(GardensMarker(s));
             },
             [](MinGameScript&) { e2etest::PushReturnKey(); }},
            {"the gardens' scene", [](MinGameScript& s) { return InState(s, State::kSearchScene); },
             [&](MinGameScript& s) { listedAtStart = s.itemsLeft; }},
        }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        if (!run.Done()) {
            run.Frame(*script);
            return;
        }
        play.Frame(*script);
        if (play.done || play.keys >= 900) {
            itemsLeft = script->itemsLeft;
            score = script->searchScreenScore;
            used = script->advItemFinished;
            quitPosted = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(play.done) << "the scene is done after " << play.keys << " keys, " << itemsLeft << " left";
    EXPECT_GE(play.taken, 3) << "listed things taken by Return";
    EXPECT_LE(itemsLeft, listedAtStart - play.taken) << "each thing taken is crossed off";
    EXPECT_GE(score, 500 * 3) << "each find scores as a click's";
    EXPECT_TRUE(play.putBack) << "Escape puts the held object back into the inventory";
    EXPECT_TRUE(play.usedByKey && used) << "the gold key used on the door by Return";
    EXPECT_TRUE(play.heldOnCursor) << "the object in hand rides on the cursor";
    EXPECT_TRUE(play.onSpotsWhileHolding) << "with an object in hand the cursor keeps to the picture: " << play.offSpot;
    EXPECT_GT(listedAtStart, 0);
}

// A player "Kay" on the map of her level, as the game writes her files: her
// profile, the latest player, and her save with the progress of the level's
// places (each place's records in the level's order: its id, whether its
// ride is behind her and the objects still to find there).
struct Place {
    int id;
    bool rideDone;
    std::vector<const char*> toFind;
};
void WritePlayerOnTheMap(const std::filesystem::path& saved, int level, const std::vector<Place>& places) {
    kxtest::WriteFileBytes((saved / "LatestUser.xml").string(),
                           "<KXN2><_playerName data=\"Kay\" /><FullScreen data=\"false\" />"
                           "<_toolTipsEnabled data=\"true\" /></KXN2>");
    kxtest::WriteFileBytes((saved / "Profiles.xml").string(),
                           "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Kay\" />"
                           "<_playerProfiles0__fullscreen data=\"false\" /><_playerProfiles0__toolTipsOn data=\"true\" />"
                           "<_playerProfiles0__optionsMusicVolume data=\"67\" />"
                           "<_playerProfiles0__optionsEnvironmentVolume data=\"67\" />"
                           "<_playerProfiles0__optionsSFXVolume data=\"67\" /></KXN2>");
    auto data = [](const std::string& key, const std::string& value) {
        return "<" + key + " data=\"" + value + "\" />";
    };
    std::string save = "<KXN2>" + data("_currentLevel", std::to_string(level)) + data("_timeLeft", "540000") +
                       data("_launchJournalFirstTime", "false") + data("_levelItems", std::to_string(places.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string group = "_levelItems" + std::to_string(i) + "__";
        save += data(group + "locID", std::to_string(places[i].id));
        if (places[i].rideDone) save += data(group + "scrollingVisited", "true");
        save += data(group + "notFoundItems", std::to_string(places[i].toFind.size()));
        for (size_t j = 0; j < places[i].toFind.size(); ++j)
            save += data(group + "notFoundItem" + std::to_string(j), places[i].toFind[j]);
    }
    save += data("_loadedGameState", std::to_string(State::kMap)) + "</KXN2>";
    kxtest::WriteFileBytes((saved / "Kay.xml").string(), save);
}

TEST_F(KeysOnlyEndToEndTest, TheTrainRidesObjectsAreFoundByKeys) {
    // The ruins' train ride still ahead of her.
    WritePlayerOnTheMap(saved_, 1, {{5001, false, {}}, {5002, false, {"item_monkey_key", "item_monkey_cup"}}});
    auto* game = new KeysOnlyGame();
    TabTo toPlay, toRide, toStart;
    bool quitPosted = false;
    int frame = 0;
    int keys = 0;
    bool ringOnObjects = true;
    int found = 0;
    e2etest::StepRunner run({
        {"Play focused on the main menu",
         [&](MinGameScript& s) { return InState(s, State::kMainMenu) && toPlay(FindButton(&s, ClickId::kPlay)); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the train ride focused on the map",
         [&](MinGameScript& s) {
             if (!InState(s, State::kMap) || !s.mapReady) return false;
             if (s.tutorialTipBusy) {
                 if (TipOpen(s)) e2etest::PushReturnKey();
                 return false;
             }
             return toRide(MarkerOf(s, L"monkeyRuinsCity", true));
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the ride's start focused",
         [&](MinGameScript& s) {
             return InState(s, State::kScrollingScreen) && toStart(FindButton(&s, ClickId::kScrollingStart));
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the ride under way",
         [](MinGameScript& s) { return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen; },
         [](MinGameScript&) {}},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        if (!run.Done()) {
            run.Frame(*script);
            return;
        }
        MinGameScript& s = *script;
        found = s.scrollingFound;
        if (s.scrollingFound >= 3 || keys >= 200 || !InState(s, State::kScrollingScreen)) {
            quitPosted = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        if (++frame % kFramesPerKey != 0) return;
        ++keys;
        auto* object = dynamic_cast<SSSItem*>(Focused());
        if (object && object->texts[SSSItem::kTypeText] == L"item" && !object->flags[SSSItem::kFoundFlag]) {
            ringOnObjects = ringOnObjects && KeyFocus::IsShownOn(object);
            e2etest::PushReturnKey();
        } else {
            // Past the first arrow the cursor is on the passing objects.
            ringOnObjects = ringOnObjects && (keys == 1 || object);
            PushRight();
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where();
    EXPECT_GE(found, 3) << "finds by Return after " << keys << " keys";
    EXPECT_TRUE(ringOnObjects) << "the arrows keep to the passing objects, and the ring shows on them";
}

TEST_F(KeysOnlyEndToEndTest, TheBeachsLightFollowsTheKeyCursor) {
    // The beach's boat ride is behind her.
    WritePlayerOnTheMap(saved_, 2,
                        {{5004, false, {}}, {5006, true, {"item_phuket_key", "item_phuket_cup", "item_phuket_clock"}}});
    auto* game = new KeysOnlyGame();
    TabTo toPlay, toBeach;
    toBeach.limit = 60;
    bool quitPosted = false;
    int frame = 0;
    int arrows = 0;
    std::vector<ts::Point> lights;
    bool lightOnFocus = true;
    e2etest::StepRunner run({
        {"Play focused on the main menu",
         [&](MinGameScript& s) { return InState(s, State::kMainMenu) && toPlay(FindButton(&s, ClickId::kPlay)); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the beach focused on level 2's map",
         [&](MinGameScript& s) {
             if (!InState(s, State::kMap) || !s.mapReady || s.currentLevel != 2) return false;
             if (s.tutorialTipBusy) {
                 if (FindButton(&s, ClickId::kToolTipDone)) e2etest::PushReturnKey();
                 return false;
             }
             return toBeach(MarkerOf(s, L"phuket", false));
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the dark beach", [](MinGameScript& s) { return InState(s, State::kSearchScene) && s.flashlightActive; },
         [](MinGameScript&) {}},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (quitPosted || !script || game->IsLoading()) return;
        if (!run.Done()) {
            run.Frame(*script);
            return;
        }
        MinGameScript& s = *script;
        if (arrows >= 6 || !InState(s, State::kSearchScene)) {
            quitPosted = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        if (++frame % kFramesPerKey != 0) return;
        // A tip takes the keys until it is answered.
        if (TipOpen(s)) {
            e2etest::PushReturnKey();
            return;
        }
        if (s.tutorialTipBusy || s.sceneInputLocked) return;
        // The light of the arrow before: on the thing the ring is on.
        if (arrows > 0) {
            Item* focused = Focused();
            const ts::Point light = LightAt(s);
            const ts::Rect r = focused ? focused->GetScreenRect() : ts::Rect(0, 0, 0, 0);
            lightOnFocus = lightOnFocus && focused && light.x >= r.x && light.x < r.x + r.width && light.y >= r.y &&
                           light.y < r.y + r.height;
            if (std::find(lights.begin(), lights.end(), light) == lights.end()) lights.push_back(light);
        }
        ++arrows;
        PushRight();
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where() << "; Tab pressed " << toBeach.presses;
    EXPECT_TRUE(lightOnFocus) << "the light stands on the thing the cursor is on";
    EXPECT_GE(lights.size(), 4u) << "the light moves with each arrow";
}

}  // namespace keysonlytest

#endif  // KX_HAS_SAMPLE_SET
