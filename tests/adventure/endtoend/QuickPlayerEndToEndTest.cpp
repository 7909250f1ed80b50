// A quick player on the real loop and the sample game folder, by input
// only: a second player joins a folder whose first has played to the map,
// turns the tips off at her first map tip, and clears the gardens as fast
// as she sees things (the listed objects a fraction of a second apart, the
// gold key at once onto its frame, the dragonfly), then clicks where the
// train ride lies on the map before the map has come back.  Each action
// waits only for its thing to be there and for its gap after the last one,
// at a player's pace and at a third of it; the run must end with the map
// and the ride, with no crash (the checking build runs it too).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/MapItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ItemLeakDetector.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace quickplayer {

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::ScenePlays;
using Clock = e2etest::GameClock;

// Both tests build one of these with new and pass it to Run. They reach the script only through
// its afterFrame hook, and they neither delete the game nor use it after Run has returned.
class QuickGame : public e2etest::GuardedGame {
public:
    QuickGame() : GuardedGame(60000) {}
};

// One action of the quick player: once `ready` holds and `gapMs` has passed
// since the previous action, `act` runs (no settling of the screen).
struct Action {
    // Only the pointer is kept, so the text must outlive the runner; the tests pass string
    // literals. It is what Where() prints when the run stops at this action.
    const char* name;
    // In milliseconds at pace 1.0. The runner multiplies it by its pace, so 600 becomes about 180
    // ms at pace 0.3, and 0 lets the action run in the first frame that is ready.
    int gapMs;
    // Asked once a frame after the gap has passed, until it holds. It may also store what it found
    // for `act`, which runs right after it in the same frame, so a pointer found here is still
    // fresh there.
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
    // With one, the action is repeated (each time after its gap) until it
    // holds, as a player clicks again at what moved away.
    std::function<bool(MinGameScript&)> until = nullptr;
};

// Declared ahead because QuickRunner::Frame calls it, while its body stands below the class.
std::string Describe(MinGameScript& s);

// Walks the list of actions one at a time, driven from the game's afterFrame hook. At most one
// action runs per frame, and the time of the last one run, last_, serves both as the start of the
// next gap and as the start of the longest allowed wait.
class QuickRunner {
public:
    QuickRunner(std::vector<Action> actions, double pace, int boundMs)
        : actions_(std::move(actions)), pace_(pace), boundMs_(boundMs) {}

    // Must be called once per frame on the game's own thread of control, with a loaded script. It
    // checks in a fixed order: note the state, stop if done, give up if the wait is too long,
    // finish a repeated action, then try the current one.
    void Frame(MinGameScript& s) {
        // Noted before the check for Done(), so states reached after the last action are still
        // listed. Equal neighbours are merged: a state that lasts a hundred frames appears once,
        // and appears again only after another state came between.
        if (statesSeen.empty() || statesSeen.back() != s.GetState()) statesSeen.push_back(s.GetState());
        if (Done()) return;
        const auto now = Clock::now();
        // The bound is not scaled by the pace. It counts from the last action run, or from the
        // runner's construction for the first one, so time spent loading counts as waiting too.
        if (now - last_ > std::chrono::milliseconds(boundMs_)) {
            // The message is built before index_ moves, because Where() names the action at
            // index_. Moving it to the end then makes Done() true, so after a timeout Done() alone
            // does not prove success; the failure is recorded here, and the tests also check their
            // own flags.
            ADD_FAILURE() << "waited too long: " << Where() << "; " << Describe(s);
            index_ = actions_.size();
            ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        Action& a = actions_[index_];
        // Checked before the gap, and only after the action has run at least once, so a condition
        // that already holds cannot skip the action. last_ stays at the last repeat, so the next
        // action's gap counts from that click and not from this frame.
        if (a.until && acted_ && a.until(s)) {
            acted_ = false;
            ++index_;
            return;
        }
        // The gap is tested first, so `ready` is not called at all while it runs. A failed `ready`
        // leaves last_ alone, and the wait goes on counting towards the bound.
        if (now - last_ < std::chrono::milliseconds(int(a.gapMs * pace_)) || !a.ready(s)) return;
        a.act(s);
        last_ = now;
        // A repeated action keeps index_ where it is and only marks that it has run; the check of
        // `until` above moves on in a later frame. Each repeat also renews last_, so the bound
        // measures the time since the latest repeat and not since the first.
        if (a.until)
            acted_ = true;
        else
            ++index_;
    }
    bool Done() const { return index_ >= actions_.size(); }
    std::string Where() const {
        std::string states;
        for (int state : statesSeen) states += std::to_string(state) + " ";
        return std::string("stopped before: ") + (Done() ? "" : actions_[index_].name) + "; states " + states;
    }
    std::vector<int> statesSeen;

private:
    std::vector<Action> actions_;
    double pace_;
    int boundMs_;
    size_t index_ = 0;
    bool acted_ = false;
    Clock::time_point last_ = Clock::now();
};

// What a stuck scene still waits for.
std::string Describe(MinGameScript& s) {
    // Coins and jewels are left out, so the count covers only unfound objects marked toFind.
    int left = 0;
    for (auto& item : s.sceneItems)
        if (item && item->toFind && !item->found && !item->isCoin && !item->isJewel) ++left;
    bool flyOpen = false;
    for (auto& record : s.levelItems)
        if (record && record->locationId == s.locationId && record->hasDragonFly && !record->dragonFlyFound)
            flyOpen = true;
    return "to find " + std::to_string(left) + ", dragonfly open " + std::to_string(flyOpen) + ", adventure target " +
           std::to_string(s.advTargetActive) + " finished " + std::to_string(s.advItemFinished) + ", holding " +
           std::to_string(s.holdingObject) + ", locked " + std::to_string(s.sceneInputLocked) + ", piece step " +
           std::to_string(s.pieceStep) + ", reveal step " + std::to_string(s.advFoundStep) + ", complete " +
           std::to_string(s.levelCompleteShown) + ", tip " + std::to_string(s.tutorialTipBusy);
}

// The index counts in mapLocItems, but the callers use it on mapItems, so the two lists must keep
// the same order. An unknown name gives -1, which must be ruled out before the cast to size_t,
// where it would turn into a huge index.
int PlaceIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

// A name typed and taken in the name entry, by keys.
void TypeName(const char* name) {
    // Each character goes out as its own text event, as typing would send it. The loop steps by
    // bytes, so the name must be plain ASCII. The temporary string lives until PushText returns.
    for (const char* c = name; *c; ++c) e2etest::PushText(std::string(1, *c).c_str());
    e2etest::PushReturnKey();
}

class QuickPlayerEndToEndTest : public e2etest::GameFolderTest, public ::testing::WithParamInterface<double> {};

TEST_P(QuickPlayerEndToEndTest, ASecondPlayerClearsTheGardensQuicklyAndTakesTheRide) {
    const double pace = GetParam();
    auto* game = new QuickGame();
    const std::wstring goldKey = L"adv_taj_item";
    // A shared cell for the object that `ready` found and `act` clicks. The closures are copied
    // into std::function and again with the action list, so each copy must reach the same cell.
    // The shared_ptr owns only the cell, not the item, and the pointer in it should be used only
    // in the frame that set it.
    auto target = std::make_shared<HOGItem*>(nullptr);
    // Stays at -1,-1 if the ride's place is not found on the first map, which the check of
    // ridePoint.x at the end reports.
    ts::Point ridePoint(-1, -1);
    bool rideEntered = false;

    std::vector<Action> actions = {
        // The first player plays to the map and goes back to the menu.
        {"the main menu", 0, [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
        {"the first name", 300, [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) { TypeName("Ivy"); }},
        {"the first journal", 600,
         [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kJournalBack); }},
        {"the first map's tip", 600,
         [](MinGameScript& s) { return InState(s, State::kMap) && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipDone); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipDone); }},
        {"the first map's menu", 600,
         [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && FindButton(&s, ClickId::kMenu); },
         [&](MinGameScript& s) {
             // The place is taken while the first player's map is up, because the early click
             // later comes at a time when the map may not be there to ask. It is kept as a point,
             // not as an item, since this map's items need not outlive it.
             const int ride = PlaceIndex(s, L"monkeyRuinsCity");
             if (ride >= 0 && size_t(ride) < s.mapItems.size() && s.mapItems[size_t(ride)])
                 ridePoint = Centre(*s.mapItems[size_t(ride)]);
             ClickButton(s, ClickId::kMenu);
         }},
        {"the pause's main menu", 400,
         [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseMainMenu); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPauseMainMenu); }},
        // The second player.
        {"the players", 400,
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"a new player", 400,
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"the second name", 300, [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) { TypeName("Wren"); }},
        {"the second player taken", 400,
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kTakePlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kTakePlayer); }},
        {"play", 400,
         [](MinGameScript& s) {
             // The main menu was also there for the first player, so the state alone is not
             // enough: the name shows that the second player has really been taken before Play is
             // clicked.
             return InState(s, State::kMainMenu) && s.playerName == L"Wren" && FindButton(&s, ClickId::kPlay);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
        {"her journal", 600,
         [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kJournalBack); }},
        // Tips off at the first map tip, then the tip closed.
        {"tips off", 600,
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipCheckBox);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipCheckBox); }},
        {"the tip closed", 300, [](MinGameScript& s) { return FindButton(&s, ClickId::kToolTipDone) != nullptr; },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipDone); }},
        {"the gardens", 500,
         [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             const int taj = PlaceIndex(s, L"tajMahalGardens");
             // On -1 this returns from the lambda only, before the index is used. The runner goes
             // on to the next action, with the failure recorded.
             ASSERT_GE(taj, 0);
             ClickAt(Centre(*s.mapItems[size_t(taj)]));
         }},
    };
    // The listed objects, each as soon as it shows, 0.6 s apart; the gold
    // key last.
    for (const char* name : {"a listed object", "another listed object", "a third listed object"})
        actions.push_back({name, 600,
                           [target, goldKey](MinGameScript& s) {
                               if (!ScenePlays(s)) return false;
                               *target = nullptr;
                               // There is no break, so the last listed object on the screen wins.
                               // The lookup goes by image name, and comparing its result with this
                               // item makes sure the click goes to the very object it returned.
                               // The gold key is passed over, so that it is left for its own
                               // action.
                               for (auto& item : s.sceneItems)
                                   if (item && item->image != goldKey &&
                                       e2etest::ListedObjectOnScreen(s, item->image) == item.get())
                                       *target = item.get();
                               return *target != nullptr;
                           },
                           [target](MinGameScript&) { ClickAt(Centre(**target)); }});
    actions.push_back({"the gold key", 600,
                       [target, goldKey](MinGameScript& s) {
                           return ScenePlays(s) && (*target = e2etest::ListedObjectOnScreen(s, goldKey)) != nullptr;
                       },
                       [target](MinGameScript&) { ClickAt(Centre(**target)); }});
    actions.push_back({"the inventory tab", 1600,
                       // The inventory's tab, unless the inventory shows already.
                       [](MinGameScript& s) {
                           // Either button will do. If the first slot shows already, the action
                           // below clicks nothing, but it still counts as run and starts the next
                           // gap.
                           return InState(s, State::kSearchScene) &&
                                  (FindButton(&s, ClickId::kInventoryTab2) || FindButton(&s, ClickId::kInventorySlot1));
                       },
                       [](MinGameScript& s) {
                           if (FindButton(&s, ClickId::kInventoryTab2)) ClickButton(s, ClickId::kInventoryTab2);
                       }});
    actions.push_back({"the gold key picked up", 300,
                       [](MinGameScript& s) { return FindButton(&s, ClickId::kInventorySlot1) != nullptr; },
                       [](MinGameScript& s) { ClickButton(s, ClickId::kInventorySlot1); }});
    actions.push_back({"the frame", 300, [](MinGameScript& s) { return s.holdingObject; },
                       [](MinGameScript& s) {
                           // The frame is the scene item whose image is the adventure target's
                           // name. The pointer is moved to its centre, then pressed and released
                           // there, and the return keeps the failure below for the case where no
                           // item matches.
                           for (auto& item : s.sceneItems)
                               if (item && item->image == s.advTargetName) {
                                   const ts::Point c = Centre(*item);
                                   e2etest::PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                                   e2etest::PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
                                   e2etest::PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
                                   return;
                               }
                           ADD_FAILURE() << "no frame in the gardens";
                       }});
    actions.push_back({"the dragonfly", 300,
                       [](MinGameScript& s) {
                           Item* fly = s.pieceSourceActor.Get();
                           // The qualified call uses Item's own visibility test and bypasses any
                           // override. A negative pieceStep means that no piece is under way.
                           return InState(s, State::kSearchScene) && fly && fly->Item::IsVisible() && s.pieceStep < 0;
                       },
                       [](MinGameScript& s) {
                           auto* fly = dynamic_cast<Actor*>(s.pieceSourceActor.Get());
                           const ts::Rect r = fly->GetScreenRect();
                           // The middle of the rectangle may be transparent, so a point that is
                           // really drawn is looked for, row by row from the top on a grid of 4
                           // pixels. A 40 by 40 rectangle gives at most 10 by 10 tries. If no
                           // point is opaque nothing is clicked, and the action comes round again
                           // after its gap.
                           for (int y = r.y; y < r.y + r.height; y += 4)
                               for (int x = r.x; x < r.x + r.width; x += 4)
                                   if (fly->IsOpaqueAt(ts::Point(x, y))) {
                                       ClickAt(ts::Point(x, y));
                                       return;
                                   }
                       },
                       // The adventure item's own piece may be flying when
                       // the click comes, and the scene keeps the dragonfly:
                       // clicked again until its own piece flies.
                       [](MinGameScript& s) { return (s.pieceStep > 0 && !s.pieceFromAdvItem) || s.levelCompleteShown; }});
    // 7 s later, where the ride lies on the map, whatever shows there.
    actions.push_back({"the ride's place, early", 7000, [](MinGameScript&) { return true; },
                       [&](MinGameScript&) { ClickAt(ridePoint); }});
    // The map, and the ride from it.
    actions.push_back({"the map again", 0, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
                       [](MinGameScript& s) {
                           // The place is looked up afresh on the map that is now ready, so this
                           // click does not depend on ridePoint.
                           const int ride = PlaceIndex(s, L"monkeyRuinsCity");
                           ASSERT_GE(ride, 0);
                           ClickAt(Centre(*s.mapItems[size_t(ride)]));
                       }});
    actions.push_back({"the ride", 0,
                       [](MinGameScript& s) { return InState(s, State::kScrollingScreen); },
                       [&](MinGameScript&) {
                           // Set only here, so it tells a run that reached the ride from one that
                           // the timeout ended, where Done() holds as well.
                           rideEntered = true;
                           ts::ApplicationWin32::GetInstance()->PostQuit();
                       }});

    QuickRunner run(actions, pace, 60000);
    // The closure holds the test's locals by reference, so it may be called only while Run is
    // going on. Frames without a script or during loading are skipped, since the actions read the
    // script's items directly.
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(rideEntered);
    EXPECT_GE(ridePoint.x, 0) << "the ride's place on the first map";
    // Counted after Run has returned. `target` may still hold the address of an item that is gone,
    // which does not count as a live item, but must not be followed any more.
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";
}

// The gardens cleared but for the dragonfly: a hint's ring of sparkles
// closes round the dragonfly, whole on the screen, and a click in the ring's
// middle catches it.
class SceneHintEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(SceneHintEndToEndTest, TheHintsRingClosesRoundTheDragonflyAndAClickInItCatchesIt) {
    auto* game = new QuickGame();
    const std::wstring goldKey = L"adv_taj_item";
    auto target = std::make_shared<HOGItem*>(nullptr);
    ts::Rect fly, ring;
    bool ringWhole = false, caught = false, opaqueAtMiddle = false;
    // Tells whether the ring has come to rest, and gives its box. It needs all twenty sparkles,
    // each visible and with no modifier left on it; until then it returns false and leaves `box`
    // untouched.
    auto sparkles = [](MinGameScript& s, ts::Rect& box) {
        if (!s.sceneNode) return false;
        // The start values lie far outside the screen, so the first centre replaces all four. With
        // centres from x 300 to x 380 the box gets x 300 and width 80, and its middle is 340. The
        // box spans the sparkles' centres, not the edges of their images.
        int left = 10000, top = 10000, right = -10000, bottom = -10000;
        for (int i = 1; i <= 20; ++i) {
            Item* sparkle = s.sceneNode->FindItem(L"hintSparkle" + std::to_wstring(i));
            if (!sparkle || !sparkle->Item::IsVisible() || !sparkle->GetModifiers().empty()) return false;
            const ts::Point c = Centre(*sparkle);
            left = std::min(left, c.x), top = std::min(top, c.y);
            right = std::max(right, c.x), bottom = std::max(bottom, c.y);
        }
        box = ts::Rect(left, top, right - left, bottom - top);
        return true;
    };
    std::vector<Action> actions = {
        {"the main menu", 0, [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
        {"the name", 300, [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) { TypeName("Ivy"); }},
        {"the journal", 600,
         [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kJournalBack); }},
        {"tips off", 600,
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipCheckBox);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipCheckBox); }},
        {"the tip closed", 300, [](MinGameScript& s) { return FindButton(&s, ClickId::kToolTipDone) != nullptr; },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipDone); }},
        {"the gardens", 500,
         [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             const int taj = PlaceIndex(s, L"tajMahalGardens");
             ASSERT_GE(taj, 0);
             ClickAt(Centre(*s.mapItems[size_t(taj)]));
         }},
    };
    for (const char* name : {"a listed object", "another listed object", "a third listed object", "the gold key"})
        actions.push_back({name, 800,
                           [target](MinGameScript& s) {
                               if (!ScenePlays(s)) return false;
                               *target = nullptr;
                               // Here the gold key is not held back: the four actions take the
                               // listed objects in whatever order this loop finds them, and their
                               // names are only labels for the messages.
                               for (auto& item : s.sceneItems)
                                   if (item && e2etest::ListedObjectOnScreen(s, item->image) == item.get())
                                       *target = item.get();
                               return *target != nullptr;
                           },
                           [target](MinGameScript&) { ClickAt(Centre(**target)); }});
    actions.push_back({"the inventory", 1600,
                       [](MinGameScript& s) {
                           return ScenePlays(s) &&
                                  (FindButton(&s, ClickId::kInventoryTab2) || FindButton(&s, ClickId::kInventorySlot1));
                       },
                       [](MinGameScript& s) {
                           if (FindButton(&s, ClickId::kInventoryTab2)) ClickButton(s, ClickId::kInventoryTab2);
                       }});
    actions.push_back({"the gold key picked up", 300,
                       [](MinGameScript& s) { return FindButton(&s, ClickId::kInventorySlot1) != nullptr; },
                       [](MinGameScript& s) { ClickButton(s, ClickId::kInventorySlot1); }});
    actions.push_back({"the frame", 300, [](MinGameScript& s) { return s.holdingObject; },
                       [](MinGameScript& s) {
                           for (auto& item : s.sceneItems)
                               if (item && item->image == s.advTargetName) {
                                   const ts::Point c = Centre(*item);
                                   e2etest::PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                                   e2etest::PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
                                   e2etest::PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
                                   return;
                               }
                       }});
    // Only the dragonfly is left: the hint.
    actions.push_back({"the hint", 500,
                       [](MinGameScript& s) {
                           // Waiting for pieceStep to fall below 0 keeps the adventure item's own
                           // piece out of the way. Without that, the last action's test for
                           // pieceStep above 0 could take that piece for the dragonfly's.
                           return ScenePlays(s) && s.advItemFinished && s.pieceStep < 0 && FindButton(&s, ClickId::kHint);
                       },
                       [](MinGameScript& s) { ClickButton(s, ClickId::kHint); }});
    actions.push_back({"the ring", 0, [&](MinGameScript& s) { return sparkles(s, ring); },
                       [&](MinGameScript& s) {
                           // The far edges are compared with the 800 by 600 screen, so a box with
                           // x 700 and width 100 still passes and one with width 101 does not.
                           ringWhole = ring.x >= 0 && ring.y >= 0 && ring.x + ring.width <= 800 &&
                                       ring.y + ring.height <= 600;
                           const ts::Point middle(ring.x + ring.width / 2, ring.y + ring.height / 2);
                           // The rectangle and the opacity are read before the click is pushed,
                           // while the dragonfly is still where the ring closed. If the source is
                           // no Actor, opaqueAtMiddle stays false and the check at the end fails.
                           if (auto* dragonfly = dynamic_cast<Actor*>(s.pieceSourceActor.Get())) {
                               fly = dragonfly->GetScreenRect();
                               opaqueAtMiddle = dragonfly->IsOpaqueAt(middle);
                           }
                           ClickAt(middle);
                       }});
    actions.push_back({"the dragonfly caught", 0, [](MinGameScript& s) { return s.pieceStep > 0; },
                       [&](MinGameScript&) {
                           caught = true;
                           ts::ApplicationWin32::GetInstance()->PostQuit();
                       }});

    // This test runs at the player's pace only, with at most 45 seconds between two actions.
    QuickRunner run(actions, 1.0, 45000);
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_TRUE(ringWhole) << "ring " << ring.x << "," << ring.y << " " << ring.width << "x" << ring.height;
    // The ring's middle lies on the dragonfly, which is an object's size.
    const ts::Point middle(ring.x + ring.width / 2, ring.y + ring.height / 2);
    // The left and top edges belong to the rectangle and the right and bottom ones do not: a
    // dragonfly at x 300 with width 60 covers 300 to 359.
    EXPECT_TRUE(middle.x >= fly.x && middle.x < fly.x + fly.width && middle.y >= fly.y && middle.y < fly.y + fly.height)
        << "ring middle " << middle.x << "," << middle.y << ", dragonfly " << fly.x << "," << fly.y << " " << fly.width
        << "x" << fly.height;
    // The smaller side is tested, so a rectangle of 200 by 10 fails. This keeps the check above
    // from passing on a mere sliver.
    EXPECT_GE(std::min(fly.width, fly.height), 40);
    EXPECT_TRUE(opaqueAtMiddle) << "the dragonfly is drawn at the ring's middle";
    EXPECT_TRUE(caught) << "a click in the ring's middle catches the dragonfly";
}

INSTANTIATE_TEST_SUITE_P(Paces, QuickPlayerEndToEndTest, ::testing::Values(1.0, 0.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                             // The names must be unique and made of letters, digits and
                             // underscores. Each value other than 1.0 gets the second name, so a
                             // third pace needs a name of its own here.
                             return info.param == 1.0 ? std::string("PlayersPace") : std::string("ThreeTimesFaster");
                         });

}  // namespace quickplayer

#endif  // KX_HAS_SAMPLE_SET
