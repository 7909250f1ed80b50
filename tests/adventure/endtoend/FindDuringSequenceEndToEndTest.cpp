// Finds go on while an earlier find's sequence plays, on the real loop by
// input: in the gardens the gold key is found and, during its reveal in the
// inventory, a listed object is clicked; the key is laid on its frame and,
// about 1.2 s into the frame's answer and the piece's flight from it,
// another listed object is clicked; the dragonfly is caught and, 1.2 s into
// its flight, the third object is clicked.  Each click finds its object.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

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

class FindDuringSequenceEndToEndTest : public e2etest::GameFolderTest {};

// About 1.2 s of the stepped clock (1/30 s a frame).
constexpr int kLaterFrames = 36;

const wchar_t* const kGoldKey = L"adv_taj_item";

// A listed object (not the key) that a player sees in the picture and can
// click.  While a sequence plays the panel may show the inventory over the
// list: the object is one the list names, shown or not.
HOGItem* AListedObject(MinGameScript& s) {
    for (auto& item : s.sceneItems) {
        if (!item || item->image == kGoldKey || !item->toFind || item->found || item->collected || item->isCoin ||
            item->isJewel || !item->Item::IsVisible() || item->GetParent() != s.sceneNode.get())
            continue;
        bool listed = false;
        for (auto& line : s.searchListLines) listed = listed || (line && line->GetText() == item->name);
        const ts::Point c = Centre(*item);
        if (!listed || c.x < 160 || !item->IsOpaqueAt(c)) continue;
        bool covered = false;
        for (auto& other : s.sceneItems)
            if (other && other.get() != item.get() && other->GetParent() == s.sceneNode.get() &&
                other->Item::IsVisible() && other->GetPriority() >= item->GetPriority() && other->IsOpaqueAt(c))
                covered = true;
        if (!covered) return item.get();
    }
    return nullptr;
}

// A drawn point of the dragonfly; false when none shows.
bool DragonflyPoint(MinGameScript& s, ts::Point* at) {
    auto* fly = dynamic_cast<Actor*>(s.pieceSourceActor.Get());
    if (!fly || !fly->Item::IsVisible()) return false;
    const ts::Rect r = fly->GetScreenRect();
    for (int y = r.y; y < r.y + r.height; y += 4)
        for (int x = r.x; x < r.x + r.width; x += 4)
            if (fly->IsOpaqueAt(ts::Point(x, y))) {
                *at = ts::Point(x, y);
                return true;
            }
    return false;
}

TEST_F(FindDuringSequenceEndToEndTest, AListedObjectClickedWhileAnEarlierFindsSequencePlaysIsFound) {
    auto* game = new e2etest::GuardedGame(4000);
    struct Probe {
        const char* during;
        HOGItem* object = nullptr;
        bool locked = false;  // the sequence still held the scene when the click came
        bool found = false;
    };
    std::vector<Probe> probes = {{"the key's reveal in the inventory"},
                                 {"the frame's piece"},
                                 {"the dragonfly's flight"}};
    int frames = 0;
    auto click = [](Probe& probe, std::function<bool(MinGameScript&)> when) {
        return e2etest::Step{probe.during, std::move(when), [&probe](MinGameScript& s) {
                                 probe.object = AListedObject(s);
                                 probe.locked = s.sceneInputLocked;
                                 if (probe.object) ClickAt(Centre(*probe.object));
                             }};
    };
    auto later = [&frames](MinGameScript&) { return ++frames > kLaterFrames; };
    auto seen = [](Probe& probe) {
        return e2etest::Step{"its find seen",
                             [&probe](MinGameScript& s) {
                                 if (probe.object && probe.object->collected) probe.found = true;
                                 return probe.found || !s.sceneInputLocked;
                             },
                             [](MinGameScript&) {}};
    };
    HOGItem* key = nullptr;
    std::vector<e2etest::Step> steps = e2etest::NewPlayerAnnPlays();
    std::vector<e2etest::Step> rest = {
        {"the journal", [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kJournalBack); }},
        {"tips off",
         [](MinGameScript& s) {
             return InState(s, State::kMap) && s.tutorialTipBusy && FindButton(&s, ClickId::kToolTipCheckBox);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipCheckBox); }},
        {"the tip closed", [](MinGameScript& s) { return FindButton(&s, ClickId::kToolTipDone) != nullptr; },
         [](MinGameScript& s) { ClickButton(s, ClickId::kToolTipDone); }},
        {"the gardens", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             for (size_t i = 0; i < s.mapLocItems.size(); ++i)
                 if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens" && s.mapItems[i])
                     ClickAt(Centre(*s.mapItems[i]));
         }},
        {"the gold key",
         [&key](MinGameScript& s) {
             return InState(s, State::kSearchScene) && !s.sceneInputLocked &&
                    (key = e2etest::ListedObjectOnScreen(s, kGoldKey)) != nullptr;
         },
         [&](MinGameScript&) {
             frames = 0;
             ClickAt(Centre(*key));
         }},
        // The reveal (a few frames while the key's picture comes up in the
        // inventory) is clicked in at its first frame, below.
        seen(probes[0]),
        {"the key picked up",
         [](MinGameScript& s) {
             return InState(s, State::kSearchScene) && !s.sceneInputLocked &&
                    (FindButton(&s, ClickId::kInventoryTab2) || FindButton(&s, ClickId::kInventorySlot1));
         },
         [](MinGameScript& s) {
             if (FindButton(&s, ClickId::kInventorySlot1))
                 ClickButton(s, ClickId::kInventorySlot1);
             else
                 ClickButton(s, ClickId::kInventoryTab2);
         }},
        {"the key held", [](MinGameScript& s) { return s.holdingObject || FindButton(&s, ClickId::kInventorySlot1); },
         [](MinGameScript& s) {
             if (!s.holdingObject) ClickButton(s, ClickId::kInventorySlot1);
         }},
        {"the frame", [](MinGameScript& s) { return s.holdingObject; },
         [&](MinGameScript& s) {
             for (auto& item : s.sceneItems)
                 if (item && item->image == s.advTargetName) {
                     frames = 0;
                     const ts::Point c = Centre(*item);
                     e2etest::PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                     e2etest::PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
                     e2etest::PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
                     return;
                 }
             ADD_FAILURE() << "no frame in the gardens";
         }},
        click(probes[1], later),
        seen(probes[1]),
        {"the dragonfly",
         [](MinGameScript& s) {
             ts::Point at;
             return InState(s, State::kSearchScene) && !s.sceneInputLocked && s.pieceStep < 0 && DragonflyPoint(s, &at);
         },
         [&](MinGameScript& s) {
             ts::Point at;
             frames = 0;
             if (DragonflyPoint(s, &at)) ClickAt(at);
         }},
        click(probes[2], later),
        seen(probes[2]),
        {"the end", [](MinGameScript&) { return true; }, [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    };
    e2etest::StepRunner run(e2etest::Then(std::move(steps), std::move(rest)));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (!probes[0].object && script->advFoundStep > 0) {
            probes[0].object = AListedObject(*script);
            probes[0].locked = script->sceneInputLocked;
            if (probes[0].object) ClickAt(Centre(*probes[0].object));
        }
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.during);
        ASSERT_NE(probe.object, nullptr) << "a listed object to click";
        EXPECT_TRUE(probe.locked) << "the click came while the sequence played";
        EXPECT_TRUE(probe.found) << "the click found its object";
    }
}

}  // namespace

#endif
