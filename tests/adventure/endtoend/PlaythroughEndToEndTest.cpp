// A person plays the sample game through, with the mouse and the keyboard
// only: from a fresh user folder on the built game folder and the real loop,
// every step pushes SDL input events (pointer moves, presses, releases,
// typed characters, keys) at places read from the item tree, where the
// thing the person clicks is drawn.  Nothing here sets a field or a state.
//
// Each step waits for its screen within a bound of frames; a step that does
// not come fails the test by its name and leaves the last picture as a PNG
// in the test's output folder.  With KX_PLAYTHROUGH_SHOTS=<folder> every
// step's screen is written there as a PNG as well.
#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "scene/ItemLeakDetector.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/PlaythroughSteps.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

extern char** environ;

namespace {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushKey;
using e2etest::PushMouse;
using e2etest::PushText;
using playthrough::Play;
using playthrough::Runner;

// A run ends after this many frames or this much real time at the latest;
// each step has its own, smaller bound.
class PlaythroughGame : public e2etest::GuardedGame {
public:
    PlaythroughGame() : GuardedGame(30000, std::chrono::seconds(240)) {}
};

// A listed object of the search scene that a person sees and can click: its
// name is on an open line of the list, its middle lies in the picture and
// nothing is drawn over it there.
HOGItem* ListedObjectOnScreen(MinGameScript& s, const std::wstring& only = std::wstring()) {
    for (auto& item : s.sceneItems) {
        if (!item || !item->toFind || item->found || item->collected || item->isCoin || item->isJewel) continue;
        if (!only.empty() && item->image != only) continue;
        if (!item->Item::IsVisible() || item->GetParent() != s.sceneNode.get()) continue;
        const ts::Point c = Centre(*item);
        if (c.x < 160 || c.x > 790 || c.y < 10 || c.y > 590) continue;
        bool listed = false;
        for (auto& line : s.searchListLines)
            listed = listed || (line && line->Item::IsVisible() && line->GetText() == item->name);
        if (!listed || !item->IsOpaqueAt(c)) continue;
        bool covered = false;
        for (auto& other : s.sceneItems)
            if (other && other.get() != item.get() && other->GetParent() == s.sceneNode.get() &&
                other->Item::IsVisible() && other->GetPriority() >= item->GetPriority() && other->IsOpaqueAt(c))
                covered = true;
        if (!covered) return item.get();
    }
    return nullptr;
}

// The text of a shown line of the search list, for the step's message.
std::vector<std::wstring> ListTexts(MinGameScript& s) {
    std::vector<std::wstring> texts;
    for (auto& line : s.searchListLines)
        if (line && line->Item::IsVisible()) texts.push_back(line->GetText());
    return texts;
}

int MapIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

// The search scene takes the player's clicks.
bool ScenePlays(MinGameScript& s) { return InState(s, 156) && !s.sceneInputLocked; }

// An open tip is closed with its OK button.
void CloseTip(MinGameScript& s) {
    if (Item* ok = FindButton(&s, 2056)) ClickAt(Centre(*ok));
}

class PlaythroughEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(PlaythroughEndToEndTest, ANewPlayerPlaysTheFirstLevelWithMouseAndKeyboard) {
    const auto started = std::chrono::steady_clock::now();
    auto* game = new PlaythroughGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "playthrough", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    HOGItem* clicked = nullptr;
    // The opening: the start-up's loading screen hands over to the menu.
    run.Add({"the main menu", 3000, [](MinGameScript& s) { return InState(s, 105) && FindButton(&s, 2001); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2001); }});
    run.Add({"the name entry", 300, [](MinGameScript& s) { return InState(s, 113) && FindButton(&s, 2068); },
             [](MinGameScript&) {
                 for (const char* c : {"T", "e", "s", "s"}) PushText(c);
             }});
    run.Add({"the name typed", 120,
             [](MinGameScript& s) {
                 auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 return line && line->GetText() == L"Tess|";
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2068); }});
    run.Add({"level 1's journal", 1500, [](MinGameScript& s) { return InState(s, 164) && FindButton(&s, 2008); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2008); }});
    run.Add({"the map", 4000, [](MinGameScript& s) { return InState(s, 136) && s.mapReady; },
             [](MinGameScript& s) {
                 const int taj = MapIndex(s, L"tajMahalGardens");
                 ASSERT_GE(taj, 0);
                 ClickAt(Centre(*s.mapItems[size_t(taj)]));
             }});
    // The scene: every listed object is clicked where it is drawn (an open
    // tip is closed first, with its OK button, as a person does).
    const std::wstring goldKey = L"adv_taj_item";
    for (const char* name : {"the first listed object", "the second listed object", "the third listed object"})
        run.Add({name, 3000,
                 [&](MinGameScript& s) {
                     if (!ScenePlays(s)) return false;
                     clicked = nullptr;
                     for (auto& item : s.sceneItems)
                         if (item && item->image != goldKey && ListedObjectOnScreen(s, item->image) == item.get())
                             clicked = item.get();
                     return clicked != nullptr;
                 },
                 [&](MinGameScript& s) {
                     CloseTip(s);
                     ClickAt(Centre(*clicked));
                 }});
    // A hint: the ring of sparkles gathers round what is left to find.
    std::vector<std::wstring> listShown;
    run.Add({"a hint", 3000, [&](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, 2012); },
             [&](MinGameScript& s) {
                 listShown = ListTexts(s);
                 CloseTip(s);
                 e2etest::ClickButton(s, 2012);
             }});
    run.Add({"the adventure item", 3000,
             [&](MinGameScript& s) { return ScenePlays(s) && (clicked = ListedObjectOnScreen(s, goldKey)) != nullptr; },
             [&](MinGameScript& s) {
                 CloseTip(s);
                 ClickAt(Centre(*clicked));
             }});
    // Its tip ("You found an adventure item") shows once it has reached the
    // inventory; closing it shows the inventory.
    run.Add({"the adventure item's tip", 3000,
             [](MinGameScript& s) { return InState(s, 156) && s.advTipShowing && FindButton(&s, 2056); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2056); }});
    run.Add({"the inventory tab", 3000,
             [](MinGameScript& s) { return ScenePlays(s) && !s.advTipShowing && FindButton(&s, 2100); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2100); }});
    run.Add({"the item in the inventory", 600,
             [](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, 2103); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2103); }});
    run.Add({"the item on the target", 600,
             [](MinGameScript& s) { return InState(s, 156) && s.holdingObject; },
             [](MinGameScript& s) {
                 for (auto& item : s.sceneItems)
                     if (item && item->image == s.advTargetName) {
                         const ts::Point c = Centre(*item);
                         PushMouse(SDL_MOUSEMOTION, c.x - 20, c.y - 20);
                         PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                         PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
                         PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
                         return;
                     }
                 ADD_FAILURE() << "no target in the scene";
             }});
    // The target's shard flies to the shards; the scene is the player's
    // again.  The pause: Escape opens it, its resume button closes it; the
    // scene's menu button opens it, Escape closes it.
    run.Add({"the target's shard", 6000,
             [](MinGameScript& s) { return ScenePlays(s) && s.advItemFinished && s.pieceStep < 0 && FindButton(&s, 2010); },
             [](MinGameScript&) { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }});
    run.Add({"the pause by Escape", 1500, [](MinGameScript& s) { return InState(s, 212) && FindButton(&s, 2093); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2093); }});
    run.Add({"resumed", 1500, [&](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, 2010); },
             [](MinGameScript& s) { e2etest::ClickButton(s, 2010); }});
    run.Add({"the pause by its button", 1500, [](MinGameScript& s) { return InState(s, 212) && FindButton(&s, 2093); },
             [](MinGameScript&) { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }});
    // The dragonfly carries the location's jewel-board piece: a click on
    // it, wherever it flies, catches it.
    run.Add({"the dragonfly", 9000,
             [](MinGameScript& s) {
                 Item* fly = s.pieceSourceActor.Get();
                 return ScenePlays(s) && fly && fly->Item::IsVisible() && s.pieceStep < 0;
             },
             [](MinGameScript& s) {
                 auto* fly = dynamic_cast<Actor*>(s.pieceSourceActor.Get());
                 const ts::Rect r = fly->GetScreenRect();
                 for (int y = r.y; y < r.y + r.height; y += 4)
                     for (int x = r.x; x < r.x + r.width; x += 4)
                         if (fly->IsOpaqueAt(ts::Point(x, y))) {
                             ClickAt(ts::Point(x, y));
                             return;
                         }
                 ADD_FAILURE() << "the dragonfly shows no pixel";
             }});
    run.Add({"the scene won", 9000, [](MinGameScript& s) { return s.levelCompleteShown; },
             [](MinGameScript&) {}});
    run.Add({"the map after the scene", 6000, [](MinGameScript& s) { return InState(s, 136) && s.mapReady; },
             [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }});

    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    // The list names what a person looks for, in words.
    EXPECT_EQ(listShown, (std::vector<std::wstring>{L"Key", L"Cup", L"Clock", L"Gold key", L"Dragonfly"}));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("playthrough: %d frames in %.1f s\n", run.TotalFrames(), seconds);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
