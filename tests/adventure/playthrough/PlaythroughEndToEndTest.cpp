// A person plays the sample game through, with the mouse and the keyboard
// only: from a fresh user folder on the built game folder and the real loop,
// every step pushes SDL input events (pointer moves, presses, releases,
// typed characters, keys) at places read from the item tree, where the
// thing the person clicks is drawn.  Nothing here sets a field or a state.
//
// Each step waits for its screen within a bound of frames; a step that does
// not come fails the test by its name and leaves the last picture as a PNG
// in the test's output folder.  With KX_PLAYTHROUGH_SHOTS=<folder> every
// step's screen is written there as a PNG as well; with KX_PLAYTHROUGH_FRAMES
// set the frames each step took are written out after the run.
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
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/app/MinGame.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/MyFlashPlayer.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "scene/FrameworkGameItem.h"
#include "scene/ItemLeakDetector.h"
#include "scene/ResAnim.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/adventure/playthrough/OpponentBoardLook.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"
#include "tests/adventure/playthrough/VersusBoardLook.h"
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
using e2etest::ScenePlays;
using e2etest::DragonflyPoint;
using e2etest::ListedObjectOnScreen;
using e2etest::PushKey;
using e2etest::PushMouse;
using e2etest::PushText;
using playthrough::Play;
using playthrough::RideObjectOnScreen;
using playthrough::Runner;

// A run ends after this many frames at the latest;
// each step has its own, smaller bound.  The game runs at the slowest
// machine's pace: its timings are in game time, so the whole game plays in
// fewer frames (the score tally alone counts by frames).
class PlaythroughGame : public e2etest::GuardedGame {
public:
    // The promotion's pop-up is put away by a step of the run's own.
    PlaythroughGame() : GuardedGame(200000, Time::kStepped, kSlowFramePeriodUs) { putAwayPromotion = false; }
};

// A shown text of the tree under `item` reads `text`.
bool ShownText(Item* item, const std::wstring& text) {
    if (!item || !item->Item::IsVisible()) return false;
    if (auto* block = dynamic_cast<TextBlock*>(item); block && block->GetText() == text) return true;
    for (Item* child : item->GetChildren())
        if (ShownText(child, text)) return true;
    return false;
}

// The shown texts of the tree under `item` that hold `part`.
void ShownTextsHolding(Item* item, const std::wstring& part, std::vector<std::wstring>& out) {
    if (!item || !item->Item::IsVisible()) return;
    if (auto* block = dynamic_cast<TextBlock*>(item); block && block->GetText().find(part) != std::wstring::npos)
        out.push_back(block->GetText());
    for (Item* child : item->GetChildren()) ShownTextsHolding(child, part, out);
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
// An open tip is closed with its OK button.
void CloseTip(MinGameScript& s) {
    if (Item* ok = FindButton(&s, ClickId::kToolTipDone)) ClickAt(Centre(*ok));
}

// A place on the map is clicked where it shows; one outside the map's
// window is first brought in by its arrow at the window's edge.
void Travel(Runner& run, const char* name, const wchar_t* location) {
    // The map is ready for the place once it shows it, or its arrow: a new
    // level's map brings its places in as it opens.
    auto shown = [location](MinGameScript& s) {
        const int index = MapIndex(s, location);
        if (!InState(s, State::kMap) || !s.mapReady || index < 0 || size_t(index) >= s.mapItems.size()) return false;
        const ts::Point c = Centre(*s.mapItems[size_t(index)]);
        if (c.x >= 175 && c.x <= 773 && c.y >= 157 && c.y <= 529) return true;
        return size_t(index) < s.mapArrows.size() && s.mapArrows[size_t(index)] &&
               s.mapArrows[size_t(index)]->Item::IsVisible();
    };
    run.Add({name, 6000, shown,
             [location](MinGameScript& s) {
                 const int index = MapIndex(s, location);
                 ASSERT_GE(index, 0) << "no " << location << " on the map";
                 const ts::Point c = Centre(*s.mapItems[size_t(index)]);
                 if (c.x >= 175 && c.x <= 773 && c.y >= 157 && c.y <= 529) {
                     ClickAt(c);
                 } else if (size_t(index) < s.mapArrows.size() && s.mapArrows[size_t(index)] &&
                            s.mapArrows[size_t(index)]->Item::IsVisible()) {
                     ClickAt(Centre(*s.mapArrows[size_t(index)]));
                 } else {
                     ADD_FAILURE() << "the place is neither in the map's window nor has an arrow";
                 }
             },
             // A place chosen: the map fades to its scene or its ride.
             [](MinGameScript& s) {
                 return s.GetState() == State::kMapToSearchScene || s.GetState() == State::kMapToScrolling;
             }});
}

// A scene played to its end: each listed object and the dragonfly are
// clicked as they show (an open tip is closed first).
// (the dragonfly may take a while to cross the scene)
void PlaySceneFinds(Runner& run) {
    run.Add({"its finds", 12000,
             [](MinGameScript& s) {
                 ts::Point at;
                 return ScenePlays(s) && (ListedObjectOnScreen(s) || DragonflyPoint(s, at));
             },
             [](MinGameScript& s) {
                 CloseTip(s);
                 ts::Point at;
                 if (HOGItem* item = ListedObjectOnScreen(s)) ClickAt(Centre(*item));
                 else if (DragonflyPoint(s, at)) ClickAt(at);
             },
             [](MinGameScript& s) { return s.GetState() == State::kSearchScene && s.levelCompleteShown; }});
}

// A ride: its start dialog is read for what counts and its OK starts it;
// every object that the dialog says counts is clicked as it passes until
// the ride is over; the result is recorded and answered (Retry when it was
// not passed, else OK).
struct RideResult {
    playthrough::RidePanel panel;
    std::wstring body;
    int found = -1;
    bool retryShown = false;
};
void PlayRide(Runner& run, const char* name, RideResult& result) {
    run.Add({name, 3000, [](MinGameScript& s) {
                             return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart);
                         },
             [&result](MinGameScript& s) {
                 result.panel = playthrough::ReadRidePanel(s);
                 e2etest::ClickButton(s, ClickId::kScrollingStart);
             }});
    auto curio = std::make_shared<SSSItem*>(nullptr);
    run.Add({"its objects", 3000,
             [curio, &result](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen &&
                        (*curio = RideObjectOnScreen(s, result.panel.onlyPicture)) != nullptr;
             },
             [curio](MinGameScript&) { ClickAt(Centre(**curio)); },
             [](MinGameScript& s) { return s.GetState() == State::kScrollingResult || s.IsChangePending(); }});
    run.Add({"its result", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingResult) && FindButton(&s, ClickId::kScrollingOk);
             },
             [&result](MinGameScript& s) {
                 result.found = s.scrollingFound;
                 result.retryShown = FindButton(&s, ClickId::kScrollingRetry) != nullptr;
                 if (auto* body = dynamic_cast<TextBlock*>(s.dialogItem2.Get())) result.body = body->GetText();
                 e2etest::ClickButton(s, result.retryShown && result.found < 20 ? ClickId::kScrollingRetry
                                                                                : ClickId::kScrollingOk);
             }});
}

// A scene with an adventure item played to its end: the listed objects,
// the item's tip closed, the item taken from the inventory to its target,
// and the dragonfly, each as it shows.
void PlaySceneWithItem(Runner& run) {
    auto what = [](MinGameScript& s, ts::Point& at) {
        if (!ScenePlays(s) && !(InState(s, State::kSearchScene) && (s.advTipShowing || s.holdingObject))) return 0;
        // A closed tip's OK fades out where it stood: only an open tip's counts.
        if (Item* ok = FindButton(&s, ClickId::kToolTipDone); ok && s.tutorialTipBusy) return at = Centre(*ok), 1;
        if (HOGItem* item = ListedObjectOnScreen(s)) return at = Centre(*item), 1;
        if (s.holdingObject) {
            for (auto& item : s.sceneItems)
                if (item && item->image == s.advTargetName) return at = Centre(*item), 2;
            return 0;
        }
        if (s.advItemFound && !s.advItemFinished) {
            if (Item* slot = FindButton(&s, ClickId::kInventorySlot1)) return at = Centre(*slot), 1;
            if (Item* tab = FindButton(&s, ClickId::kInventoryTab2)) return at = Centre(*tab), 1;
        }
        return DragonflyPoint(s, at) ? 1 : 0;
    };
    run.Add({"its finds and its item", 12000,
             [what](MinGameScript& s) {
                 ts::Point at;
                 return what(s, at) != 0;
             },
             [what](MinGameScript& s) {
                 ts::Point at;
                 if (what(s, at) == 2) PushMouse(SDL_MOUSEMOTION, at.x - 20, at.y - 20);
                 ClickAt(at);
             },
             [](MinGameScript& s) { return s.GetState() == State::kSearchScene && s.levelCompleteShown; }});
}

class PlaythroughEndToEndTest : public e2etest::GameFolderTest {};

bool Overlap(const ts::Rect& a, const ts::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The board in play as a person reads it: its skip button has faded in.
bool BoardInPlay(MinGameScript& s) {
    return InState(s, State::kBoardPlay) && FindButton(&s, ClickId::kBoardSkip) && s.boardSkipButton &&
           s.boardSkipButton->GetAlpha() == 255;
}

// The board screen's buttons that lie over its skip button, by click id
// (the skip button itself missing: -1).
std::vector<int> ButtonsOverTheSkipButton(MinGameScript& s) {
    const Item* skip = FindButton(&s, ClickId::kBoardSkip);
    if (!skip) return {-1};
    std::vector<int> over;
    for (int id : {int(ClickId::kJournal), int(ClickId::kMap), int(ClickId::kMenu), int(ClickId::kHint)})
        if (const Item* button = FindButton(&s, id); button && Overlap(skip->GetScreenRect(), button->GetScreenRect()))
            over.push_back(id);
    return over;
}

// The board's cells that the side panel hides, as "column,row" (row 0 at
// the bottom).
std::vector<std::string> CellsUnderTheSidePanel(const MinGameScript& s, const boarde2e::BoardReader& board) {
    const Item* panel[] = {s.inventoryBack.get(),    s.clockBack.get(),      s.clockFront.get(),
                           s.tabShardsButton.get(),  s.tabItemsButton.get(), s.tabAdventureButton.get()};
    const int cellW = board.CentreX(1) - board.CentreX(0), cellH = board.CentreY(0) - board.CentreY(1);
    std::vector<std::string> hidden;
    for (int c = 0; c < boarde2e::kColumns; ++c)
        for (int r = 0; r < boarde2e::kRows; ++r) {
            if (!board.Exists(c, r)) continue;
            const ts::Rect cell(board.CentreX(c) - cellW / 2, board.CentreY(r) - cellH / 2, cellW, cellH);
            for (const Item* part : panel)
                if (part && screencheck::Shown(part) && Overlap(cell, part->GetScreenRect())) {
                    hidden.push_back(std::to_string(c) + "," + std::to_string(r));
                    break;
                }
        }
    return hidden;
}

TEST_F(PlaythroughEndToEndTest, ANewPlayerPlaysTheFirstLevelWithMouseAndKeyboard) {
    const auto started = std::chrono::steady_clock::now();
    auto* game = new PlaythroughGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "playthrough", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.onScreen = screencheck::CheckShownScreen;
    HOGItem* clicked = nullptr;
    // The opening: the start-up's loading screen hands over to the menu.
    run.Add({"the main menu", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    // The entry tells what it takes; what it does not take ("_", letters
    // beyond A-Z) is left out as the person types.
    bool acceptedShown = false;
    std::string caretInField = "not looked at";
    run.Add({"the name entry", 300,
             [](MinGameScript& s) { return InState(s, State::kNameEntry) && FindButton(&s, ClickId::kNameAccept); },
             [&](MinGameScript& s) {
                 acceptedShown = ShownText(&s, L"Letters A-Z and digits 0-9, up to 13 characters");
                 // Before a key is typed, the caret already stands in the
                 // entry's field.
                 Item* field = s.sceneNode ? s.sceneNode->FindItem(L"name_entry_field") : nullptr;
                 auto* caret = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 ts::Rect box;
                 if (!field || !screencheck::Shown(field)) caretInField = "no field is shown";
                 else if (!caret || !screencheck::Shown(caret) || !screencheck::TextBox(*caret, box))
                     caretInField = "no caret is shown";
                 else if (!screencheck::Inside(box, field->GetScreenRect(), 0))
                     caretInField = "the caret stands outside the field";
                 else caretInField.clear();
                 for (const char* c : {"T", "e", "_", "s", "\xc3\xa9", "s"}) PushText(c);
             }});
    run.Add({"the name typed", 120,
             [](MinGameScript& s) {
                 auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 return line && line->GetText() == L"Tess|";
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kNameAccept); }});
    // The first opening shows the title spread, then turns on by itself to
    // the level's first spread: that is the page a person reads.
    run.Add({"level 1's journal", 1500,
             [](MinGameScript& s) {
                 TextBlock* page = s.journal.upperTexts[0];
                 return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack) && s.journalPage >= 2 &&
                        s.journalTurnTimer < 0 && (!s.journal.pageTurn || s.journal.pageTurn->GetModifiers().empty()) &&
                        page && page->GetModifiers().empty();
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }});
    // The first map, once its opening pan has ended, tells the player what
    // to do; the tip is read and closed with its OK button.
    playthrough::PromotionPopUpPutAway(run);
    run.Add({"the map's tip", 4000,
             [](MinGameScript& s) {
                 return InState(s, State::kMap) && s.mapReady && s.tutorialTipBusy && !s.tipSuppressed &&
                        s.toolTipBack && s.toolTipBack->GetModifiers().empty();
             },
             [](MinGameScript& s) { CloseTip(s); }});
    run.Add({"the map", 4000,
             [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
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
    run.Add({"a hint", 3000, [&](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, ClickId::kHint); },
             [&](MinGameScript& s) {
                 listShown = ListTexts(s);
                 CloseTip(s);
                 e2etest::ClickButton(s, ClickId::kHint);
             }});
    // The ring closes round an object still to find: the middle of its
    // twenty sparkles lies on that object's middle.
    run.Add({"the hint's ring", 1500,
             [](MinGameScript& s) {
                 if (!s.sceneNode) return false;
                 long x = 0, y = 0;
                 for (int i = 1; i <= 20; ++i) {
                     Item* sparkle = s.sceneNode->FindItem(L"hintSparkle" + std::to_wstring(i));
                     if (!sparkle || !sparkle->Item::IsVisible()) return false;
                     const ts::Point c = Centre(*sparkle);
                     x += c.x;
                     y += c.y;
                 }
                 const ts::Point ring(int(x / 20), int(y / 20));
                 for (auto& item : s.sceneItems)
                     if (item && item->toFind && !item->found && !item->isCoin && !item->isJewel) {
                         const ts::Point c = Centre(*item);
                         if (std::abs(c.x - ring.x) <= 6 && std::abs(c.y - ring.y) <= 6) return true;
                     }
                 return false;
             },
             [](MinGameScript&) {}});
    run.Add({"the adventure item", 3000,
             [&](MinGameScript& s) { return ScenePlays(s) && (clicked = ListedObjectOnScreen(s, goldKey)) != nullptr; },
             [&](MinGameScript& s) {
                 CloseTip(s);
                 ClickAt(Centre(*clicked));
             }});
    // Its tip ("You found an adventure item") shows once it has reached the
    // inventory; closing it shows the inventory.
    run.Add(
        {"the adventure item's tip", 3000,
         [](MinGameScript& s) {
             return InState(s, State::kSearchScene) && s.advTipShowing && FindButton(&s, ClickId::kToolTipDone);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kToolTipDone); }});
    run.Add({"the inventory tab", 3000,
             [](MinGameScript& s) {
                 return ScenePlays(s) && !s.advTipShowing && FindButton(&s, ClickId::kInventoryTab2);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kInventoryTab2); }});
    run.Add({"the item in the inventory", 600,
             [](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, ClickId::kInventorySlot1); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kInventorySlot1); }});
    // The item taken shows under the pointer at once, before the pointer
    // moves on.
    ts::Rect targetRect;
    bool heldUnderPointer = false;
    run.Add({"the item on the target", 600,
             [](MinGameScript& s) { return InState(s, State::kSearchScene) && s.holdingObject; },
             [&](MinGameScript& s) {
                 Actor* held = s.heldObjectActor.get();
                 heldUnderPointer = held && screencheck::Shown(held) &&
                                    held->GetScreenRect().Contains(ts::GetMousePos()) &&
                                    held->IsOpaqueAt(Centre(*held));
                 for (auto& item : s.sceneItems)
                     if (item && item->image == s.advTargetName) {
                         targetRect = item->GetScreenRect();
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
    int targetCel = -1, targetCels = -1;
    run.Add({"the target's shard", 6000,
             [](MinGameScript& s) {
                 return ScenePlays(s) && s.advItemFinished && s.pieceStep < 0 && FindButton(&s, ClickId::kMenu);
             },
             [&](MinGameScript& s) {
                 for (auto& item : s.sceneItems)
                     if (item && item->image == s.advTargetName && item->GetAnim()) {
                         targetCel = item->GetCel();
                         targetCels = item->GetAnim()->GetCels();
                     }
                 PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
             }});
    run.Add({"the pause by Escape", 1500,
             [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseResume); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPauseResume); }});
    run.Add({"resumed", 1500, [&](MinGameScript& s) { return ScenePlays(s) && FindButton(&s, ClickId::kMenu); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenu); }});
    run.Add({"the pause by its button", 1500,
             [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseResume); },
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
    // Its shard glows in the middle of the picture on its way to the
    // panel, with the note that a shard scores nothing (read on screen by
    // the screen's checks).
    run.Add({"the dragonfly's shard", 600,
             [](MinGameScript& s) { return s.pieceStep >= 7 && s.pieceStep <= 9; }, [](MinGameScript&) {}});
    run.Add({"the scene won", 9000, [](MinGameScript& s) { return s.levelCompleteShown; },
             [](MinGameScript&) {}});
    // The ruins: their train ride comes first.  Its start dialog's OK
    // starts the ride; every curio that passes is clicked until the ride
    // is won; the result's OK turns the finds into jewels.
    Travel(run, "the map after the scene", L"monkeyRuinsCity");
    playthrough::RidePanel ridePanel;
    run.Add({"the ride's start", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && FindButton(&s, ClickId::kScrollingStart);
             },
             [&](MinGameScript& s) {
                 ridePanel = playthrough::ReadRidePanel(s);
                 e2etest::ClickButton(s, ClickId::kScrollingStart);
             }});
    SSSItem* curio = nullptr;
    run.Add({"the ride's curios", 3000,
             [&](MinGameScript& s) {
                 return InState(s, State::kScrollingScreen) && !s.scrollDialogOpen &&
                        (curio = RideObjectOnScreen(s, ridePanel.onlyPicture)) != nullptr;
             },
             [&](MinGameScript&) { ClickAt(Centre(*curio)); },
             [](MinGameScript& s) { return s.GetState() == State::kScrollingResult || s.IsChangePending(); }});
    std::wstring rideResult;
    int rideFound = -1, foundStillShown = 0;
    bool keyFound = false;
    run.Add({"the ride's result", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kScrollingResult) && FindButton(&s, ClickId::kScrollingOk);
             },
             [&](MinGameScript& s) {
                 rideFound = s.scrollingFound;
                 // What was found is gone from the ride, the key with the rest.
                 for (ScrollingLayerState* layer : s.scrollingLayers)
                     for (auto& [first, second] : layer->itemPairs)
                         for (SSSItem* item : {first.get(), second.get()}) {
                             if (!item || !item->flags[SSSItem::kFoundFlag]) continue;
                             foundStillShown += item->Item::IsVisible();
                             keyFound |= item->texts[SSSItem::kNameText] == L"key";
                         }
                 if (auto* body = dynamic_cast<TextBlock*>(s.dialogItem2.Get())) rideResult = body->GetText();
                 e2etest::ClickButton(s, ClickId::kScrollingOk);
             }});
    Travel(run, "the ruins on the map", L"monkeyRuinsCity");
    PlaySceneFinds(run);
    // The valley: its scene's menu button pauses; the pause's options and
    // back; the pause's resume button goes on with the scene, which is
    // played to its end, the level's last.
    Travel(run, "the valley on the map", L"shangriLaValley");
    run.Add({"the valley's scene", 3000, [](MinGameScript& s) {
                                             return ScenePlays(s) && FindButton(&s, ClickId::kMenu);
                                         },
             [](MinGameScript& s) {
                 CloseTip(s);
                 e2etest::ClickButton(s, ClickId::kMenu);
             }});
    run.Add({"the pause in the scene", 1500,
             [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseOptions); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPauseOptions); }});
    run.Add({"the options from the pause", 1500,
             [](MinGameScript& s) {
                 return InState(s, State::kOptionsFromPause) && FindButton(&s, ClickId::kOptionsClose);
             },
             [](MinGameScript& s) {
                 EXPECT_EQ(FindButton(&s, ClickId::kOptionsCredits), nullptr) << "no credits during a game";
                 e2etest::ClickButton(s, ClickId::kOptionsClose);
             }});
    run.Add({"back in the pause", 1500,
             [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseResume); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPauseResume); }});
    PlaySceneFinds(run);
    // The level's end: its jewel board, which she plays by input to its win
    // (its score joins the level's); then the sunstone breaks out of its
    // stone, and the tally's button shows once the count has ended.
    boarde2e::BoardReader boardReader;
    std::string boardError;
    const bool boardRead = boardReader.Load(KX_GAME_DIR, 1, 1, boardError);
    boarde2e::BoardPlayer boardPlayer(boardReader);
    bool boardPlaying = false, boardUnavailable = true;
    int boardScore = -1;
    std::vector<int> overSkip{-1};
    std::vector<std::string> cellsHidden;
    // The board's start: its picture has faded in over the level's room
    // while its jewels fall in.
    run.Add({"the jewel board's start", 6000,
             [](MinGameScript& s) {
                 return (InState(s, State::kBoardAttempt) || InState(s, State::kBoardPlay)) && s.boardHost &&
                        s.boardHost->IsVisible() && s.boardHost->GetAlpha() == 255;
             },
             [](MinGameScript&) {}});
    run.Add({"the jewel board in play", 6000, BoardInPlay,
             [&](MinGameScript& s) {
                 boardPlaying = boardRead;
                 overSkip = ButtonsOverTheSkipButton(s);
                 cellsHidden = CellsUnderTheSidePanel(s, boardReader);
             }});
    // The won board gives way to its sunstone, which shines for seconds.
    run.Add({"the sunstone of the won board", 9000,
             [](MinGameScript& s) { return s.GetState() == State::kRevealJewelEmerges; }, [](MinGameScript&) {}});
    std::vector<std::wstring> tallyTexts;
    run.Add({"the tally", 15000, [](MinGameScript& s) {
                                    return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally);
                                },
             [&](MinGameScript& s) {
                 boardUnavailable = s.boardUnavailable;
                 boardScore = s.jewelBoardTally;  // the board's points, counted over
                 for (Item* child : s.scoreScriptItem.GetChildren())
                     if (auto* text = dynamic_cast<TextBlock*>(child)) tallyTexts.push_back(text->GetText());
                 e2etest::ClickButton(s, ClickId::kFinishTally);
             }});
    // The shop: the first upgrade the jewels pay for is bought; then on.
    int jewelsBefore = -1, jewelsAfter = -1;
    bool bought = false;
    std::vector<std::wstring> shopErrors;
    run.Add({"the shop", 3000, [](MinGameScript& s) {
                                   return InState(s, State::kUpgradeShop) && FindButton(&s, ClickId::kShopContinue);
                               },
             [&](MinGameScript& s) {
                 jewelsBefore = s.jewels;
                 ShownTextsHolding(&s, L"error", shopErrors);
                 for (int buy : {ClickId::kBuyHints, ClickId::kBuyJewelBoard, ClickId::kBuyJewelSense,
                                 ClickId::kBuyDragonfly, ClickId::kBuyFreezeTime})
                     if (FindButton(&s, buy)) {
                         bought = true;
                         e2etest::ClickButton(s, buy);
                         return;
                     }
             }});
    // The jewel flies from the row to the counter, which then shows what
    // is left (the step fails when it never does).
    std::vector<std::wstring> freezeTexts;
    run.Add({"the shop after buying", 1500,
             [](MinGameScript& s) {
                 // The shop's own count of jewels to spend shows what is left.
                 auto* left = dynamic_cast<TextBlock*>(s.upgradeScriptItem.FindItem(L"upgrade_jewels"));
                 return InState(s, State::kUpgradeShop) && FindButton(&s, ClickId::kShopContinue) && left &&
                        left->IsVisible() && left->GetText() == std::to_wstring(s.jewels);
             },
             [&](MinGameScript& s) {
                 jewelsAfter = s.jewels;
                 ShownTextsHolding(&s, L"Freeze for", freezeTexts);
                 e2etest::ClickButton(s, ClickId::kShopContinue);
             }});
    run.Add(
        {"level 2's journal", 3000,
         [](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 2 && FindButton(&s, ClickId::kJournalBack);
         },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }});
    // Level 2's map: its menu button pauses (a first click may only end the
    // level's opening sequence, as a person sees); from the pause, the main
    // menu.
    run.Add({"level 2's map", 6000,
             [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && FindButton(&s, ClickId::kMenu); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenu); },
             [](MinGameScript& s) { return s.GetState() == State::kPauseMenu; }});
    run.Add({"the pause on the map", 1500,
             [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseMainMenu); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPauseMainMenu); }});
    int savedLevel = -1, savedScore = -1;
    run.Add({"the main menu from the pause", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuOptions); },
             [&](MinGameScript& s) {
                 savedLevel = s.currentLevel;
                 savedScore = s.totalScore;
                 e2etest::ClickButton(s, ClickId::kMenuOptions);
             }});
    run.Add({"the options from the main menu", 1500,
             [](MinGameScript& s) {
                 return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsCredits);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kOptionsCredits); }});
    run.Add({"the credits from the options", 3000,
             [](MinGameScript& s) { return InState(s, State::kCredits) && FindButton(&s, ClickId::kCreditsBack); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kCreditsBack); }});
    run.Add({"the options again", 1500,
             [](MinGameScript& s) {
                 return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kOptionsClose); }});
    run.Add({"the main menu again", 1500,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuHelp); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenuHelp); }});
    // The help: read page by page with ">" to its last page, which has no
    // ">"; opened again, it starts on its first page.
    auto helpText = [](MinGameScript& s) {
        auto* text = dynamic_cast<TextBlock*>(s.helpScriptItem.FindItem(L"help_text"));
        return text && text->Item::IsVisible() ? text->GetText() : std::wstring();
    };
    std::vector<std::wstring> helpPages;
    bool backOnFirstPage = true;
    run.Add({"the help from the main menu", 1500,
             [](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && FindButton(&s, ClickId::kHelpClose); },
             [&](MinGameScript& s) {
                 helpPages.push_back(helpText(s));
                 backOnFirstPage = FindButton(&s, ClickId::kHelpPageBack) != nullptr;
                 e2etest::ClickButton(s, ClickId::kHelpPageForward);
             }});
    run.Add({"the help's pages", 600,
             [&](MinGameScript& s) {
                 return InState(s, State::kHelpFromMenu) && !helpPages.empty() && helpText(s) != helpPages.back();
             },
             [&](MinGameScript& s) {
                 helpPages.push_back(helpText(s));
                 if (FindButton(&s, ClickId::kHelpPageForward) && helpPages.size() < 12)
                     e2etest::ClickButton(s, ClickId::kHelpPageForward);
             },
             [](MinGameScript& s) { return !FindButton(&s, ClickId::kHelpPageForward); }});
    run.Add({"the help's last page", 600,
             [](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && FindButton(&s, ClickId::kHelpClose); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kHelpClose); }});
    run.Add({"the main menu with the help read", 1500,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuHelp); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenuHelp); }});
    std::wstring helpReopened;
    run.Add({"the help opened again", 1500,
             [](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && FindButton(&s, ClickId::kHelpClose); },
             [&](MinGameScript& s) {
                 helpReopened = helpText(s);
                 e2etest::ClickButton(s, ClickId::kHelpClose);
             }});
    run.Add({"the main menu after the help", 1500,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuCredits); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenuCredits); }});
    run.Add({"the credits from the main menu", 3000,
             [](MinGameScript& s) { return InState(s, State::kCredits) && FindButton(&s, ClickId::kCreditsBack); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kCreditsBack); }});
    run.Add(
        {"the main menu after the credits", 3000,
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuExit) &&
                    FindButton(&s, ClickId::kPlay);
         },
         [](MinGameScript&) { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }});
    // Escape on the main menu asks the quit question, and on the question
    // answers No; the menu is the player's again.
    run.Add({"the exit question by Escape", 1500,
             [](MinGameScript& s) { return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitNo); },
             [](MinGameScript&) { PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }});
    run.Add({"the main menu after No", 1500,
             [](MinGameScript& s) {
                 return InState(s, State::kMainMenu) && !FindButton(&s, ClickId::kExitNo) && FindButton(&s, ClickId::kMenuExit);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kMenuExit); }});
    run.Add({"the exit question", 1500,
             [](MinGameScript& s) { return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitYes); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kExitYes); }});

    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        // The board takes her moves while it is in play.
        if (boardPlaying && script->GetState() == State::kBoardPlay) boardPlayer.Frame();
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where() << "\nboard drags " << boardPlayer.Drags() << ", reads "
                            << boardPlayer.Reads() << ", unread stills " << boardPlayer.UnreadStills()
                            << "; last grid:\n"
                            << boardPlayer.LastSeen().Text();
    screencheck::CheckKnownFaultsStillShow();
    EXPECT_TRUE(acceptedShown) << "the name entry says which characters it takes";
    EXPECT_EQ(caretInField, "") << "the name entry's field and caret";
    // The help tells of rides, the board's gold, the versus race with its
    // turns and catchers, and the adventure item, ends
    // on a page with no ">", and opens again on its first page.
    ASSERT_GE(helpPages.size(), 2u);
    EXPECT_FALSE(backOnFirstPage) << "the first help page offers a way back";
    std::wstring allHelp;
    for (const std::wstring& page : helpPages) allHelp += page + L"\n";
    for (const wchar_t* subject : {L"ride", L"gold", L"adventure item", L"rival", L"take turns", L"Catchers"})
        EXPECT_NE(allHelp.find(subject), std::wstring::npos) << "the help tells nothing of " << testing::PrintToString(std::wstring(subject));
    EXPECT_EQ(helpReopened, helpPages.front()) << "the help opened again starts where it was left";
    // The list names what a person looks for, in words.
    EXPECT_EQ(listShown, (std::vector<std::wstring>{L"Key", L"Cup", L"Clock", L"Gold key", L"Dragonfly"}));
    // The item taken shows under the pointer; used on its target, the
    // target plays to its last picture and stays there (the door opens).
    EXPECT_TRUE(heldUnderPointer) << "nothing shows what the player holds";
    EXPECT_GT(targetCels, 1) << "the target has no pictures to play";
    EXPECT_EQ(targetCel, targetCels - 1);
    // The target stands whole in the scene's part of the screen, right of
    // the side panel.
    EXPECT_TRUE(screencheck::Inside(targetRect, ts::Rect(160, 0, 640, 600), 0))
        << targetRect.x << "," << targetRect.y << " " << targetRect.width << "x" << targetRect.height;
    // The ride's panel says what counts, and a player who clicks what it
    // says passes the ride.
    EXPECT_EQ(ridePanel.title, L"Find any 20 Objects on this ride!");
    EXPECT_EQ(rideFound, 20);
    EXPECT_TRUE(keyFound) << "the ride's key is one of its finds";
    EXPECT_EQ(foundStillShown, 0) << "no found object of the ride is drawn";
    // The ride pays its finds in jewels, not in points: the tally has no
    // line for it that would read 0.
    EXPECT_EQ(std::count(tallyTexts.begin(), tallyTexts.end(), L"Ride"), 0);
    EXPECT_NE(std::count(tallyTexts.begin(), tallyTexts.end(), L"Search scene"), 0);
    // The level's board was played and won by her moves; a purchase costs
    // jewels.
    EXPECT_TRUE(boardRead) << boardError;
    EXPECT_FALSE(boardUnavailable) << "the shipped plug-in runs the board";
    EXPECT_GT(boardPlayer.Drags(), 0);
    EXPECT_GT(boardScore, 0) << "the won board's coins in the tally";
    // The board screen's skip button stands clear of its other buttons, and
    // every cell of the board shows right of the side panel.
    EXPECT_EQ(overSkip, std::vector<int>{});
    EXPECT_EQ(cellsHidden, std::vector<std::string>{});
    EXPECT_EQ(shopErrors, std::vector<std::wstring>{}) << "every text of the shop reads as the content means";
    // The ride's jewels buy an upgrade; the counter shows what is left.
    EXPECT_TRUE(bought) << "no upgrade could be bought with " << jewelsBefore << " jewels";
    EXPECT_LT(jewelsAfter, jewelsBefore);
    // The freeze time is bought in minutes, as the clock freezes it.
    EXPECT_EQ(freezeTexts, std::vector<std::wstring>{L"Freeze for 1 minute"});
    ASSERT_FALSE(run.statesSeen.empty());
    EXPECT_EQ(run.statesSeen.back(), State::kExitConfirmed) << "the exit message ends the loop";
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u) << "every item is gone";

    // A second start on the same user folder (its own process: the game
    // holds its single-instance lock for the process's life) plays on
    // where the game was saved.
    if (run.Done()) {
        ::setenv("KX_PLAYTHROUGH_HOME", (fs::path(home_.path()) / "data").c_str(), 1);
        ::setenv("KX_PLAYTHROUGH_LEVEL", std::to_string(savedLevel).c_str(), 1);
        ::setenv("KX_PLAYTHROUGH_SCORE", std::to_string(savedScore).c_str(), 1);
        const std::string filter = "--gtest_filter=PlaythroughEndToEndTest.ASecondStartPlaysOnWhereTheGameWasSaved";
        std::string self = fs::read_symlink("/proc/self/exe").string();
        char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
        pid_t child = -1;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start failed (its output is above)";
        ::unsetenv("KX_PLAYTHROUGH_HOME");
        ::unsetenv("KX_PLAYTHROUGH_LEVEL");
        ::unsetenv("KX_PLAYTHROUGH_SCORE");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("playthrough: %d frames in %.1f s\n", run.TotalFrames(), seconds);
    if (std::getenv("KX_PLAYTHROUGH_FRAMES")) std::printf("frames a step:\n%s", run.FrameTable().c_str());
}

// The second start of the playthrough above, run by it in a process of its
// own on its user folder: the main menu shows the player, and Play takes
// her on to the map of the level she had reached, with her score.  She
// plays that level and the last one, whose board is a race against a
// computer opponent, to the end of the game and its high scores.
TEST_F(PlaythroughEndToEndTest, ASecondStartPlaysOnWhereTheGameWasSaved) {
    const char* home = std::getenv("KX_PLAYTHROUGH_HOME");
    if (!home) GTEST_SKIP() << "run by the playthrough as its second start";
    ::setenv("XDG_DATA_HOME", home, 1);
    const int level = std::atoi(std::getenv("KX_PLAYTHROUGH_LEVEL"));
    const int score = std::atoi(std::getenv("KX_PLAYTHROUGH_SCORE"));
    auto* game = new PlaythroughGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "playthrough", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.onScreen = screencheck::CheckShownScreen;
    std::wstring shownName;
    int levelShown = -1, scoreShown = -1;
    std::vector<std::wstring> rideIcons;
    run.Add({"the main menu at the second start", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
             [&](MinGameScript& s) {
                 if (auto* text = dynamic_cast<TextBlock*>(s.playerDialogItem1.get())) shownName = text->GetText();
                 e2etest::ClickButton(s, ClickId::kMenuPlayers);
             }});
    // The player list: she adds a second player, so that the list shows a
    // chosen name and one that is not, then chooses herself again and plays.
    run.Add({"the player list", 1500,
             [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kNewPlayer); }});
    run.Add({"a further player's name entry", 300,
             [](MinGameScript& s) { return InState(s, State::kNameEntry) && FindButton(&s, ClickId::kNameAccept); },
             [](MinGameScript&) { PushText("Abc"); }});
    run.Add({"the further name typed", 120,
             [](MinGameScript& s) {
                 auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 return line && line->GetText() == L"Abc|";
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kNameAccept); }});
    // Her line, as a person sees it: where its name is drawn.
    auto tessLine = [](MinGameScript& s) -> TextBlock* {
        for (auto& line : s.playerSlots)
            if (line && screencheck::Shown(line.get()) && MinGameScript::StripNameMarkup(line->GetText()) == L"Tess")
                return line.get();
        return nullptr;
    };
    run.Add({"the player list with two players", 1500,
             [&](MinGameScript& s) {
                 return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kTakePlayer) && tessLine(s) &&
                        s.playerName == L"Abc";
             },
             [&](MinGameScript& s) {
                 ts::Rect box;
                 ASSERT_TRUE(screencheck::TextBox(*tessLine(s), box));
                 ClickAt(ts::Point(box.x + box.width / 2, box.y + box.height / 2));
             }});
    run.Add({"her name chosen", 600,
             [&](MinGameScript& s) {
                 TextBlock* line = tessLine(s);
                 return InState(s, State::kPlayerList) && line && s.playerListSelection >= 1 &&
                        s.playerSlots[size_t(s.playerListSelection - 1)].get() == line;
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kTakePlayer); }});
    run.Add({"the main menu with her again", 3000,
             [](MinGameScript& s) {
                 auto* text = dynamic_cast<TextBlock*>(s.playerDialogItem1.get());
                 return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay) && text && text->GetText() == L"Tess";
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    run.Add({"the saved game's map", 6000, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
             [&](MinGameScript& s) {
                 levelShown = s.currentLevel;
                 scoreShown = s.totalScore;
                 // A place behind a ride shows the ride's vehicle.
                 for (size_t i = 0; i < s.mapLocItems.size() && i < s.mapItems.size(); ++i)
                     if (s.mapLocItems[i] && s.mapItems[i] &&
                         (s.mapLocItems[i]->locationName == L"angkorWatExt" || s.mapLocItems[i]->locationName == L"phuket"))
                         rideIcons.push_back(s.mapLocItems[i]->scrollingSceneName + L":" + s.mapItems[i]->textB);
             }});
    // Level 2: the airship ride, passed; then its scene with the level's
    // adventure item; the boat ride, passed, and its dark scene.  (A ride
    // left to its clock costs the whole clock: the failed result is the
    // unit tests'.)
    Travel(run, "the airship on the map", L"angkorWatExt");
    RideResult passed, boat;
    PlayRide(run, "the airship's start", passed);
    Travel(run, "the temple on the map", L"angkorWatExt");
    PlaySceneWithItem(run);
    Travel(run, "the boat on the map", L"phuket");
    PlayRide(run, "the boat's start", boat);
    Travel(run, "the beach on the map", L"phuket");
    // The beach is lit only around the pointer: on arrival its own tip
    // says so, and its OK gives the scene back.
    std::wstring spotlightTipText;
    run.Add({"the beach's tip", 600,
             [](MinGameScript& s) {
                 return InState(s, State::kSearchScene) && s.flashlightActive && FindButton(&s, ClickId::kToolTipDone) &&
                        !s.tipSuppressed;
             },
             [&](MinGameScript& s) {
                 if (auto* text = dynamic_cast<TextBlock*>(s.toolTipPart3.get())) spotlightTipText = text->GetText();
                 e2etest::ClickButton(s, ClickId::kToolTipDone);
             }});
    PlaySceneWithItem(run);
    // The last level's board, played by input to its win as the first one:
    // a versus board, where she and a computer rival take turns (she waits
    // while her figure stands darkened), and whose two catchers show at the
    // foot of their columns.  Every cell of its board shows right of the
    // side panel: the adventure plays its level's round of the board's
    // level 1.
    boarde2e::BoardReader lastBoard;
    std::string lastBoardError;
    const bool lastBoardRead = lastBoard.Load(KX_GAME_DIR, 1, level, lastBoardError);
    boarde2e::BoardPlayer lastBoardPlayer(lastBoard);
    playthrough::VersusBoardLook versusLook;
    std::string versusError;
    const bool versusRead = versusLook.Load(KX_GAME_DIR, 1, level, versusError);
    bool lastBoardPlaying = false, lastLeaveAsked = false, lastTimeOut = false;
    playthrough::VersusBoardWatch versusWatch(versusLook);
    const fs::path lastBoardPicture = fs::path(KX_TEST_BINARY_DIR) / "playthrough" / "last-board-latest.png";
    // The board's outcome as the host heard it.
    bool lastWon = false, lastLost = false;
    std::vector<std::string> lastCellsHidden{"not seen"};
    std::vector<int> lastOverSkip{-1};
    run.Add({"the last level's board in play", 6000, BoardInPlay,
             [&](MinGameScript& s) {
                 lastCellsHidden = CellsUnderTheSidePanel(s, lastBoard);
                 lastOverSkip = ButtonsOverTheSkipButton(s);
                 lastBoardPlaying = lastBoardRead;
             }});
    // Its clock gives 8:00; the player wins it in well under 2 (the
    // rival's turns included).
    run.Add({"the sunstone of the versus board", 60000,
             [](MinGameScript& s) { return s.GetState() == State::kRevealJewelEmerges; }, [&](MinGameScript&) {
                 lastBoardPlaying = false;
             }});
    // Level 2's tally and its shop lead on to the last level: its journal
    // tells of the castle, the wall and Corwin; its two scenes are played
    // to their ends.
    run.Add({"level 2's tally", 9000,
             [](MinGameScript& s) { return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kFinishTally); }});
    run.Add({"the shop after level 2", 3000,
             [](MinGameScript& s) { return InState(s, State::kUpgradeShop) && FindButton(&s, ClickId::kShopContinue); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kShopContinue); }});
    std::wstring level3Journal;
    run.Add({"level 3's journal", 3000,
             [](MinGameScript& s) {
                 TextBlock* page = s.journal.upperTexts[0];
                 return InState(s, State::kJournal) && s.currentLevel == 3 && FindButton(&s, ClickId::kJournalBack) &&
                        s.journalTurnTimer < 0 && (!s.journal.pageTurn || s.journal.pageTurn->GetModifiers().empty()) &&
                        page && page->GetModifiers().empty();
             },
             [&](MinGameScript& s) {
                 for (TextBlock* page : s.journal.upperTexts)
                     if (page && page->Item::IsVisible()) level3Journal += page->GetText() + L"\n";
                 e2etest::ClickButton(s, ClickId::kJournalBack);
             }});
    Travel(run, "the castle on the map", L"himejiCastle");
    PlaySceneFinds(run);
    Travel(run, "the old wall on the map", L"greatWallOfChina");
    PlaySceneFinds(run);
    // The last level's board: a race against Corwin, a computer opponent
    // who plays the same round on a board of his own.  His panel (his
    // name, his rating and a mini board of his gold) has slid in between
    // the side panel and her board; she wins by turning her board first.
    boarde2e::BoardReader raceBoard;
    std::string raceBoardError;
    const bool raceBoardRead = raceBoard.Load(KX_GAME_DIR, 1, 3, raceBoardError);
    boarde2e::BoardPlayer racePlayer(raceBoard);
    bool racePlaying = false, raceWon = false, raceLost = false, offerAnswered = false;
    int raceTipWait = 0;
    std::vector<std::string> raceCellsHidden{"not seen"};
    std::vector<int> raceOverSkip{-1};
    playthrough::Run panelRun;
    int raceBoardLeft = -1;
    run.Add({"the race against Corwin in play", 6000, BoardInPlay,
             [&](MinGameScript& s) {
                 raceCellsHidden = CellsUnderTheSidePanel(s, raceBoard);
                 raceOverSkip = ButtonsOverTheSkipButton(s);
                 // His panel's plate, along a row below his mini board.
                 panelRun = playthrough::WidestPlumRun(playthrough::ShownPicture(), 540);
                 int top, right, bottom;
                 raceBoard.Bounds(raceBoardLeft, top, right, bottom);
                 racePlaying = raceBoardRead;
             }});
    run.Add({"the sunstone of the race", 60000,
             [](MinGameScript& s) { return s.GetState() == State::kRevealJewelEmerges; },
             [&](MinGameScript&) { racePlaying = false; }});
    // The last tally ends the game: the closing movie, then the main menu
    // with nothing of a scene left on it, and the high scores.
    int hintsLevelAtTheEnd = -1;
    run.Add({"the last tally", 9000,
             [](MinGameScript& s) { return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally); },
             [&](MinGameScript& s) {
                 hintsLevelAtTheEnd = s.hintsLevel;
                 e2etest::ClickButton(s, ClickId::kFinishTally);
             }});
    // The closing movie plays to its end untouched: its closing words, its
    // last picture telling what Play does now, then the main menu by itself.
    int shopSeen = 0;
    run.Add({"the closing movie", 3000,
             [&](MinGameScript& s) {
                 shopSeen += s.GetState() == State::kUpgradeShop;
                 return InState(s, State::kClosingMovie) && s.closingMovie && s.closingMovie->Item::IsVisible();
             },
             [](MinGameScript&) {}});
    auto closingFrame = [](MinGameScript& s) {
        return InState(s, State::kClosingMovie) && s.closingMovie ? s.closingMovie->GetPlayerValue() : -1;
    };
    // Each stands two seconds: its two pictures.  The finished game's
    // score stands over the movie, drawn above it.
    std::vector<std::wstring> scoreLinesOverMovie;
    std::wstring finishedScore;
    run.Add({"the closing words", 600,
             [closingFrame](MinGameScript& s) { return closingFrame(s) == 1 || closingFrame(s) == 2; },
             [&](MinGameScript& s) {
                 finishedScore = s.FormatNumber(s.totalScore);
                 Item* top = &s;
                 while (top->GetParent()) top = top->GetParent();
                 std::vector<Item*> all;
                 screencheck::Walk(top, all);
                 bool afterMovie = false;
                 for (Item* item : all) {
                     afterMovie = afterMovie || item == s.closingMovie.get();
                     auto* text = dynamic_cast<TextBlock*>(item);
                     ts::Rect box;
                     if (afterMovie && text && screencheck::Shown(text) && screencheck::TextBox(*text, box) &&
                         text->GetText().find(finishedScore) != std::wstring::npos)
                         scoreLinesOverMovie.push_back(text->GetText());
                 }
             }});
    int closingFrames = -1;
    run.Add({"the closing movie's last picture", 600,
             [closingFrame](MinGameScript& s) {
                 return closingFrame(s) >= 0 && closingFrame(s) >= s.closingMovie->GetPlayerCount() - 2;
             },
             [&](MinGameScript& s) { closingFrames = s.closingMovie->GetPlayerCount(); }});
    std::vector<int> sceneButtonsOnMenu;
    std::vector<std::wstring> leftOnMenu;
    run.Add({"the main menu after the game", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuHighScores); },
             [&](MinGameScript& s) {
                 for (int id : {int(ClickId::kJournal), int(ClickId::kMap), int(ClickId::kMenu), int(ClickId::kHint)})
                     if (FindButton(&s, id)) sceneButtonsOnMenu.push_back(id);
                 // Between the menu's top buttons nothing but the menu is drawn.
                 Item* top = &s;
                 while (top->GetParent()) top = top->GetParent();
                 std::vector<Item*> all;
                 screencheck::Walk(top, all);
                 for (Item* item : all) {
                     auto* actor = dynamic_cast<Actor*>(item);
                     if (!actor || !screencheck::Shown(actor) || !actor->GetSurface()) continue;
                     const ts::Rect r = actor->GetScreenRect();
                     if (r.width >= 700 || !r.Contains(ts::Point(289, 64))) continue;
                     bool menu = false;
                     for (Item* up = actor; up && !menu; up = up->GetParent()) menu = up == &s.mainMenuScriptItem;
                     if (!menu)
                         leftOnMenu.push_back(actor->GetName() + L" (" +
                                              (actor->GetAnim() ? actor->GetAnim()->GetName() : L"") + L")");
                 }
                 e2etest::ClickButton(s, ClickId::kMenuHighScores);
             }});
    std::vector<std::wstring> scoreRows, offThePanel;
    std::wstring completedText;
    run.Add({"the high scores", 3000,
             [](MinGameScript& s) {
                 return InState(s, State::kHighScores) && FindButton(&s, ClickId::kHighScoresClose);
             },
             [&](MinGameScript& s) {
                 // Every text of the table is drawn on its panel.
                 auto* panel = dynamic_cast<Actor*>(s.dialogScriptItem.FindItem(L"highscores_back"));
                 ASSERT_NE(panel, nullptr);
                 for (auto* column : {&s.highScorePlaceTexts, &s.highScoreNameTexts, &s.highScoreScoreTexts,
                                      &s.highScoreLevelTexts})
                     for (auto& text : *column) {
                         ts::Rect box;
                         if (text && (!screencheck::TextBox(*text, box) ||
                                      !screencheck::Inside(box, panel->GetScreenRect(), 0)))
                             offThePanel.push_back(text->GetText());
                     }
                 completedText = s.guiString4;
                 for (size_t i = 0; i < s.highScoreNameTexts.size(); ++i) {
                     auto shown = [&](const std::vector<std::unique_ptr<TextBlock>>& texts) {
                         return i < texts.size() && texts[i] && texts[i]->Item::IsVisible() ? texts[i]->GetText()
                                                                                             : std::wstring();
                     };
                     scoreRows.push_back(shown(s.highScoreNameTexts) + L"|" + shown(s.highScoreScoreTexts) + L"|" +
                                         shown(s.highScoreLevelTexts));
                 }
                 e2etest::ClickButton(s, ClickId::kHighScoresClose);
             }});
    // Play after the end asks first whether a new game starts over, and
    // says what carries over; Escape says no and leaves her on the menu,
    // Play again and Yes start it: its opening movie, and the upgrades as a
    // new game has them, not as the finished one left them.
    run.Add({"the main menu after the high scores", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    std::wstring newGameQuestion;
    run.Add({"the new game's question", 300,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kDeleteYes); },
             [&](MinGameScript& s) {
                 if (auto* text = dynamic_cast<TextBlock*>(s.exitDialogBack.get());
                     text && screencheck::Shown(text))
                     newGameQuestion = text->GetText();
                 e2etest::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
             }});
    run.Add({"the main menu after no new game", 600,
             [](MinGameScript& s) {
                 return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay) &&
                        !FindButton(&s, ClickId::kDeleteYes);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    run.Add({"the new game's question again", 300,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kDeleteYes); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kDeleteYes); }});
    int hintsLevelAfterEnd = -1, hintCapacityAfterEnd = -1, levelAfterEnd = -1;
    run.Add({"a new game after the end", 6000,
             [](MinGameScript& s) { return s.GetState() == State::kOpeningMovie; },
             [&](MinGameScript& s) {
                 hintsLevelAfterEnd = s.hintsLevel;
                 hintCapacityAfterEnd = s.hintCapacity;
                 levelAfterEnd = s.currentLevel;
             }});
    // The new game's journal opens on its story, as the first game's did:
    // the front spread turns by itself to the first level's pages.
    std::wstring newGameJournalPage;
    run.Add({"the new game's journal", 1500,
             [](MinGameScript& s) {
                 TextBlock* page = s.journal.upperTexts[0];
                 return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack) && s.journalPage >= 2 &&
                        s.journalTurnTimer < 0 && (!s.journal.pageTurn || s.journal.pageTurn->GetModifiers().empty()) &&
                        page && page->GetModifiers().empty();
             },
             [&](MinGameScript& s) {
                 if (TextBlock* page = s.journal.upperTexts[0]) newGameJournalPage = page->GetText();
                 ts::ApplicationWin32::GetInstance()->PostQuit();
             }});
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        if (racePlaying) {
            if (const KX3WrapperItem* host = script->GetBoardHost()) {
                raceWon = raceWon || host->firstOutcome;
                // A lost race is dealt anew: she plays the new board afresh,
                // without the kinds she missed on the old board's covers.
                if (host->secondOutcome && !raceLost) racePlayer.Reset();
                raceLost = raceLost || host->secondOutcome;
            }
            // A tip may open beside the board as it ends (her hints are
            // full: the coins become points): she closes it with its OK, as
            // a person does, before she plays on.  A board without moves offers its free gold: its button takes the offer
            // (the pointer then turns a cell gold at her next swap's first
            // press).
            Item* tipOk = script->tutorialTipBusy ? FindButton(script, ClickId::kToolTipDone) : nullptr;
            if (tipOk && !racePlayer.Busy()) {
                // Clicked once, then again only if it still stands a while on.
                if (raceTipWait++ % 60 == 0) ClickAt(Centre(*tipOk));
            } else if (script->GetState() == State::kBoardPlay && !racePlayer.Busy() &&
                playthrough::OfferBoxShown(playthrough::ShownPicture())) {
                const ts::Point button = playthrough::OfferButton(playthrough::ShownPicture());
                if (button.x >= 0) {
                    ClickAt(button);
                    offerAnswered = true;
                }
            } else if (script->GetState() == State::kBoardPlay) {
                racePlayer.Frame();
            }
        }
        if (lastBoardPlaying) {
            lastLeaveAsked = lastLeaveAsked || FindButton(script, ClickId::kLeaveBoardYes) != nullptr;
            lastTimeOut = lastTimeOut || script->GetState() == State::kBoardTimeOutRestart;
            if (const KX3WrapperItem* host = script->GetBoardHost()) {
                lastWon = lastWon || host->firstOutcome;
                lastLost = lastLost || host->secondOutcome;
            }
            if (script->GetState() == State::kBoardPlay && versusRead)
                versusWatch.Frame(lastBoardPlayer, lastTimeOut ? fs::path() : lastBoardPicture);
            if (script->GetState() == State::kBoardPlay) lastBoardPlayer.Frame();
        }
        run.Frame(*script);
    };
    const auto started = std::chrono::steady_clock::now();
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    std::printf("second start: %d frames in %.1f s\n", run.TotalFrames(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    std::printf("the race: %d drags, %d reads, %d retries, %d unread stills\n", racePlayer.Drags(), racePlayer.Reads(),
                racePlayer.Retries(), racePlayer.UnreadStills());
    if (std::getenv("KX_PLAYTHROUGH_FRAMES")) std::printf("frames a step:\n%s", run.FrameTable().c_str());
    EXPECT_TRUE(run.Done()) << run.Where() << "\nlast board drags " << lastBoardPlayer.Drags() << ", reads "
                            << lastBoardPlayer.Reads() << ", unread stills " << lastBoardPlayer.UnreadStills()
                            << "; last grid:\n"
                            << lastBoardPlayer.LastSeen().Text();
    // The last board was won by her swaps against the rival's turns: no
    // leave question, no lost clock.
    EXPECT_GT(lastBoardPlayer.Drags(), 0);
    EXPECT_TRUE(versusRead) << versusError;
    EXPECT_TRUE(lastWon && !lastLost) << "the versus board's outcome: won " << lastWon << ", lost " << lastLost;
    EXPECT_GE(versusWatch.HerTurns(), 2) << "her turns shown by her lit figure";
    EXPECT_GE(versusWatch.RivalTurns(), 1) << "the rival's turns shown by her darkened figure";
    EXPECT_EQ(versusLook.Catchers(), 2);
    EXPECT_EQ(versusWatch.LipsSeen(), versusLook.Catchers()) << "the catchers' lips at the foot of their columns";
    EXPECT_FALSE(lastLeaveAsked) << "the leave question on the last board";
    EXPECT_FALSE(lastTimeOut) << "the last board's clock ran out; her turns " << versusWatch.HerTurns()
                              << ", the rival's " << versusWatch.RivalTurns() << ", drags " << lastBoardPlayer.Drags()
                              << ", reads " << lastBoardPlayer.Reads() << ", unread stills "
                              << lastBoardPlayer.UnreadStills() << ", frames " << versusWatch.Frames()
                              << "; its last picture: " << lastBoardPicture.string();
    // The race against Corwin was won by her swaps; his panel stood whole
    // between the side panel and her board, and her board whole beside it.
    EXPECT_TRUE(raceBoardRead) << raceBoardError;
    EXPECT_GT(racePlayer.Drags(), 0);
    EXPECT_TRUE(raceWon && !raceLost) << "the race's outcome: won " << raceWon << ", lost " << raceLost
                                      << ", the free-gold offer taken " << offerAnswered << "; last grid:\n"
                                      << racePlayer.LastSeen().Text();
    EXPECT_EQ(raceCellsHidden, std::vector<std::string>{}) << "cells of the race's board under the side panel";
    // Her board's two goal locks stood closed and opened by her runs beside
    // them: their cells then held jewels like the others.
    EXPECT_EQ(racePlayer.LocksSeenClosed(), 2);
    EXPECT_EQ(racePlayer.LocksSeenOpened(), 2) << "last grid:\n" << racePlayer.LastSeen().Text();
    EXPECT_EQ(raceOverSkip, std::vector<int>{});
    EXPECT_GE(panelRun.Width(), 230) << "Corwin's panel shows from x " << panelRun.left << " to " << panelRun.right;
    EXPECT_GE(panelRun.left, 150) << "Corwin's panel stands under the side panel";
    EXPECT_LT(panelRun.right, raceBoardLeft) << "Corwin's panel stands over her board";
    for (const wchar_t* told : {L"castle", L"wall", L"Corwin"})
        EXPECT_NE(level3Journal.find(told), std::wstring::npos)
            << "level 3's journal tells nothing of " << ::testing::PrintToString(std::wstring(told)) << ": "
            << ::testing::PrintToString(level3Journal);
    EXPECT_EQ(shownName, L"Tess");
    EXPECT_EQ(levelShown, level);
    EXPECT_EQ(scoreShown, score);
    EXPECT_EQ(rideIcons, (std::vector<std::wstring>{L"airship:airship_map_icon", L"boat:boat_map_icon"}));
    // A ride asks for the 20 that pass it, says what counts, and is passed
    // by finding what it says.
    EXPECT_EQ(passed.panel.title, L"Find any 20 Objects on this ride!");
    EXPECT_EQ(passed.found, 20);
    EXPECT_FALSE(passed.retryShown);
    EXPECT_EQ(boat.found, 20);
    EXPECT_NE(spotlightTipText.find(L"pointer"), std::wstring::npos)
        << "the beach's tip tells of the light at the pointer: " << ::testing::PrintToString(spotlightTipText);
    // The last level's board shows whole beside the side panel.
    EXPECT_TRUE(lastBoardRead) << lastBoardError;
    EXPECT_EQ(lastCellsHidden, std::vector<std::string>{}) << "cells of the last level's board under the side panel";
    EXPECT_EQ(lastOverSkip, std::vector<int>{});
    // The last level has no shop after it; the closing movie has its words
    // after its first picture and more; the menu keeps nothing of a scene.
    EXPECT_EQ(shopSeen, 0);
    EXPECT_GE(closingFrames, 3);
    EXPECT_EQ(scoreLinesOverMovie.size(), 1u) << "the finished score " << ::testing::PrintToString(finishedScore)
                                               << " over the closing movie";
    EXPECT_EQ(sceneButtonsOnMenu, std::vector<int>{});
    EXPECT_EQ(leftOnMenu, std::vector<std::wstring>{}) << "pictures of the game left on the main menu";
    ::testing::Message rows;
    bool finishedRow = false;
    for (const std::wstring& row : scoreRows) {
        rows << ::testing::PrintToString(row) << "\n";
        // Its score, and the completed text in place of a level.
        const std::wstring tail = L"|" + completedText;
        finishedRow |= !completedText.empty() && row.rfind(L"Tess|", 0) == 0 && row.size() > 5 + tail.size() &&
                       row.compare(row.size() - tail.size(), tail.size(), tail) == 0;
    }
    EXPECT_TRUE(finishedRow) << "the finished game's row is in the table:\n" << rows;
    EXPECT_EQ(offThePanel, std::vector<std::wstring>{}) << "texts of the high scores drawn off their panel";
    EXPECT_GT(hintsLevelAtTheEnd, 2) << "the first level's shop bought the hint upgrade";
    EXPECT_EQ(newGameQuestion.rfind(L"Start a new game?", 0), 0u) << ::testing::PrintToString(newGameQuestion);
    EXPECT_NE(newGameQuestion.find(L"high scores"), std::wstring::npos) << "what carries over";
    EXPECT_NE(newGameQuestion.find(L"upgrades"), std::wstring::npos) << "what does not";
    EXPECT_EQ(levelAfterEnd, 1);
    EXPECT_NE(newGameJournalPage.find(L"garden"), std::wstring::npos)
        << "the new game's journal opens on the first level's story: " << ::testing::PrintToString(newGameJournalPage);
    EXPECT_EQ(hintsLevelAfterEnd, 2) << "the finished game's hint upgrade carried into the new game";
    EXPECT_EQ(hintCapacityAfterEnd, 2);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
