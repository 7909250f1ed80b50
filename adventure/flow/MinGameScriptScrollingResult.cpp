// The scrolling search screen's result dialog (State::kScrollingResult) and
// the ways the screen is released: in full, every item back at its start, for
// the journal, the map and a retry (State::kScrollingToJournalTeardown,
// State::kScrollingToMapTeardown, State::kScrollingRetry), or in short after
// the result, items left where they stopped (State::kScrollingRelease).
#include <memory>
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/RideClock.h"
#include "scene/Fader.h"

namespace {

// A screen is passed with this many finds, whatever the number to find.
constexpr int kScrollResultPassCount = 20;
// The panel needs 200 ms and the parts on it 500, so the box is whole before its texts, picture
// and buttons are.
constexpr int kScrollResultPanelFadeMs = 200;
constexpr int kScrollResultPartFadeMs = 500;

// The fader only raises the alpha towards 255, so the caller must set the alpha to 0 first. A
// missing item is passed over, which lets the callers hand in failed casts unchecked.
void ScrollResultFadeIn(Item* item, int ms) {
    if (item) item->AddModifier(new Fader(ms, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Only the tie to the parent is cut. The item stays with whichever unique_ptr owns it, and an item
// without a parent is left as it is.
void ScrollResultDetach(Item* item) {
    if (!item) return;
    if (Item* parent = item->GetParent()) parent->RemoveChild(item);
}

// The j-th spawn list of the layer, or none.
std::vector<std::unique_ptr<SSSItem>>* SpawnListOf(ScrollingLayerState& layer, size_t j) {
    // The start adds spawn lists for timed layers only and a release clears them, so an index
    // valid for itemPairs can lie past the end here.
    return j < layer.spawnedCopies.size() ? &layer.spawnedCopies[j] : nullptr;
}

}  // namespace

// Run by both ways of release and by the start before it builds a new dialog. A second call finds
// empty slots and does nothing more. The vector keeps its emptied slots until the next start
// assigns it anew.
void MinGameScript::DeleteScrollingDialog() {
    for (std::unique_ptr<Item>& part : scrollingDialogParts) {
        if (!part) continue;
        ScrollResultDetach(part.get());
        part->StopModifiers();
        part.reset();
    }
    // The links do not own the parts; scrollingDialogParts does. They are cleared with it so that
    // a later Get() finds no dialog, dialogItem5 included, the picture in the side panel.
    for (ItemLink* link : {&dialogItem3, &dialogItem2, &dialogItem1, &dialogItem4, &dialogItem5, &dialogItem6,
                           &dialogRetryButton, &dialogDim})
        link->Set(nullptr);
}

// Builds no dialog of its own: it takes the parts StartScrollingScreen made, gives them new texts
// and places, and fades them in. A part that is gone is skipped, and the rest still shows.
void MinGameScript::ShowScrollingResult() {
    // 1. The panel, the buttons off, the map's music.
    ShowInventory();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:disableButtons", L"");
    SendGameSound("Map_Music");

    // 2. The strip stops where it is.
    for (ScrollingLayerState* layer : scrollingLayers) {
        if (!layer) continue;
        // A layer with spawn times moves spawned copies, any other layer moves each item's twin.
        // The start puts the twin on screen only in the second case, so only one of the two needs
        // stopping.
        const bool timed = !layer->spawnTimes.empty();
        for (size_t j = 0; j < layer->itemPairs.size(); ++j) {
            ScrollingLayerState::ItemPair& pair = layer->itemPairs[j];
            if (pair.first) pair.first->StopModifiers();
            if (timed) {
                if (auto* copies = SpawnListOf(*layer, j))
                    for (std::unique_ptr<SSSItem>& copy : *copies)
                        if (copy) copy->StopModifiers();
            } else if (pair.second) {
                pair.second->StopModifiers();
            }
        }
    }

    // 3., 4. The dialog comes back as the result.
    auto* title = dynamic_cast<TextBlock*>(dialogItem3.Get());
    // The numbers follow the start's assignment, not the order on screen: 3 is the title, 2 the
    // body, 1 the panel, 4 the picture, 6 the OK button.
    auto* body = dynamic_cast<TextBlock*>(dialogItem2.Get());
    auto* panel = dynamic_cast<Actor*>(dialogItem1.Get());
    auto* picture = dynamic_cast<Actor*>(dialogItem4.Get());
    auto* ok = dynamic_cast<Actor*>(dialogItem6.Get());
    auto* retry = dynamic_cast<Actor*>(dialogRetryButton.Get());
    for (Actor* part : {static_cast<Actor*>(title), static_cast<Actor*>(body), panel, picture, ok, retry})
        if (part) part->SetAlpha(0);
    // Retry is left out here, since whether it shows depends on the number found: the branches
    // below hide it on a pass and show it otherwise.
    for (Actor* part : {static_cast<Actor*>(title), static_cast<Actor*>(body), panel, picture, ok})
        if (part) part->SetVisible(true);
    if (panel) {
        panel->SetAnimByName(L"SSSDialog2", -1, -1);
        panel->SetPosition(ts::Point(219, 147));
    }
    // The dim comes back under the result, as under the start.
    if (Item* dim = dialogDim.Get()) dim->SetVisible(true);
    ScrollResultFadeIn(panel, kScrollResultPanelFadeMs);
    for (Actor* part : {static_cast<Actor*>(title), static_cast<Actor*>(body), picture, ok})
        ScrollResultFadeIn(part, kScrollResultPartFadeMs);

    // 5. Passed or not; the number goes into the texts by hand, never as a
    // format of the settings' text.
    const int found = scrollingFound;
    std::wstring titleText;
    std::wstring bodyText;
    // The bound is the fixed pass count, not scrollingToFind, and it is inclusive: 20 finds pass,
    // 19 do not.
    if (found >= kScrollResultPassCount) {
        if (ok) {
            ok->SetEnabled(true);
            ok->SetPosition(ts::Point(475 - ok->GetWidth() / 2, 417));
        }
        if (retry) retry->SetVisible(false);
        titleText = guiString5Pre + std::to_wstring(found) + L" " + scrollingFindWord + guiString5Post;
        bodyText = guiString7Pre + scrollingFindWordSingular + guiString7Post;
    } else {
        if (ok) ok->SetEnabled(true);
        if (retry) retry->SetEnabled(true);
        // With two buttons, OK is centred on x 395 and retry keeps the start's centre of 555, each
        // 80 pixels from the 475 on which a lone OK stands.
        if (ok) ok->SetPosition(ts::Point(395 - ok->GetWidth() / 2, 417));
        if (retry) {
            retry->SetVisible(true);
            ScrollResultFadeIn(retry, kScrollResultPartFadeMs);
        }
        // Only exactly one find takes the singular word; 0 takes the plural, as 2 does.
        titleText = guiString5Pre + std::to_wstring(found) + L" " +
                    (found == 1 ? scrollingFindWordSingular : scrollingFindWord) + guiString5Post;
        bodyText = FormatFirstNumber(guiString6Pre + scrollingFindWordSingular + guiString6Post,
                                     kScrollResultPassCount);
    }
    if (title) title->SetText(titleText);
    if (body) body->SetText(bodyText);

    // 6. The player answers the dialog.
    if (title) {
        title->SetAlign(2);
        title->SetPosition(ts::Point(75, 190));
    }
    // The same button carried ClickId::kScrollingStart in the start dialog; without the new id a
    // press here would count as another start. Retry has had its own id since the start.
    if (ok) ok->SetClickID(ClickId::kScrollingOk);
    scrollDialogOpen = false;
}

// Clears the two flags that ReleaseScrollingScreen sets, so the map is not told of an arrival from
// a ride.
void MinGameScript::TearDownScrollingScreen(bool hideGuiButtons) {
    ResetScrollingScreen(hideGuiButtons);
    mapRevealPending = false;
    arrivedFromScrolling = false;
}

void MinGameScript::ResetScrollingScreen(bool hideGuiButtons) {
    StopAmbientSounds();
    RideClock::Restore(*this);
    if (hideGuiButtons) HideGuiButtons();
    DeleteScrollingDialog();
    if (blackOverlay2) blackOverlay2->SetVisible(false);

    // Every copy goes; every item and twin back at its start, unmarked.
    auto reset = [this](SSSItem* item) {
        if (!item) return;
        item->StopModifiers();
        if (item->GetParent() == &scrollingScreenScriptItem) scrollingScreenScriptItem.RemoveChild(item);
        // The start adds the strip's length to a twin's current x, so a twin must be home before a
        // retry. With a strip of 1600, a twin at 100 goes to 1700; started again from there it
        // would land at 3300.
        item->SetPosition(item->homePoint);
        item->flags[SSSItem::kFoundFlag] = false;
        item->flags[SSSItem::kCollectedFlag] = false;
    };
    for (ScrollingLayerState* layer : scrollingLayers) {
        if (!layer) continue;
        const bool timed = !layer->spawnTimes.empty();
        if (timed) {
            layer->nextSpawnIndex = 0;
            for (std::vector<std::unique_ptr<SSSItem>>& copies : layer->spawnedCopies) {
                for (std::unique_ptr<SSSItem>& copy : copies) {
                    if (!copy) continue;
                    copy->StopModifiers();
                    ScrollResultDetach(copy.get());
                }
            }
        }
        // The start appends one list per item, so old lists left here would put the new ones out
        // of step with the pair index.
        layer->spawnedCopies.clear();
        for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
            reset(pair.first.get());
            if (!timed) reset(pair.second.get());
        }
    }
    // Drops pointers only; the layers stay with their level records. The start appends to this
    // list, so a layer left in it would be there twice after a retry.
    scrollingLayers.clear();
    RemoveScreen(scrollingScreenScriptItem);
}

// Unlike the teardown above, this also chooses the next state itself, the map, and sets both
// arrival flags for it.
void MinGameScript::ReleaseScrollingScreen() {
    StopAmbientSounds();
    RideClock::Restore(*this);
    HideGuiButtons();
    DeleteScrollingDialog();
    if (blackOverlay2) blackOverlay2->SetVisible(false);

    // Items and twins stay where they stopped, with their marks.
    for (ScrollingLayerState* layer : scrollingLayers) {
        if (!layer) continue;
        const bool timed = !layer->spawnTimes.empty();
        for (size_t j = 0; j < layer->itemPairs.size(); ++j) {
            ScrollingLayerState::ItemPair& pair = layer->itemPairs[j];
            ScrollResultDetach(pair.first.get());
            if (timed) {
                if (auto* copies = SpawnListOf(*layer, j)) {
                    for (std::unique_ptr<SSSItem>& copy : *copies) {
                        if (!copy) continue;
                        ScrollResultDetach(copy.get());
                        copy->StopModifiers();
                    }
                }
            } else if (pair.second) {
                pair.second->StopModifiers();
                ScrollResultDetach(pair.second.get());
            }
        }
        layer->spawnedCopies.clear();
    }
    scrollingLayers.clear();
    RemoveScreen(scrollingScreenScriptItem);

    FadeCoverOut();
    mapRevealPending = true;
    arrivedFromScrolling = true;
    SetState(State::kMap, 50);
}
