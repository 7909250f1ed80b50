// The ways back to the main menu from a game in progress: the journal or the
// inventory (State::kMainMenuFromJournal), the jewel board
// (State::kQuitBoardToMenu), a hidden-object scene (State::kQuitSceneToMenu)
// and a scrolling search screen (State::kQuitScrollingToMenu).  The scene
// objects stay with the level data that owns them: they are reset and detached
// here, never deleted, so the level's records keep valid links for a continued
// game.
#include <vector>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/HogScreen.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"

namespace {

void ExitHide(Item* item) {
    if (item) item->SetVisible(false);
}

void ExitDisable(Item* item) {
    if (item) item->SetEnabled(false);
}

void ExitStopAmbience() {
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
}

}  // namespace

void MinGameScript::EnterMenuFromJournalOrInventory() {
    SaveGame();
    ExitStopAmbience();
    std::vector<Item*> disabled;
    const JournalScreen& j = journal;
    for (Item* item : {static_cast<Item*>(j.background), static_cast<Item*>(j.titleBackground),
                       static_cast<Item*>(j.pageTurn), static_cast<Item*>(j.nextButton),
                       static_cast<Item*>(j.prevButton), static_cast<Item*>(j.closeButton),
                       static_cast<Item*>(j.illustration), static_cast<Item*>(j.overlay)})
        disabled.push_back(item);
    for (Actor* actor : j.lowerIllustrations) disabled.push_back(actor);
    for (Actor* actor : j.lowerOverlays) disabled.push_back(actor);
    for (const auto* texts : {&j.upperTexts, &j.lowerTexts, &j.upperNumbers, &j.lowerNumbers})
        for (TextBlock* text : *texts) disabled.push_back(text);
    disabled.push_back(inventoryBack.get());
    // The clock: the freeze switch, back, face and four digits.
    for (Item* item : {static_cast<Item*>(freezeButton.get()), static_cast<Item*>(clockBack.get()),
                       static_cast<Item*>(clockFront.get()), static_cast<Item*>(clockDigit1.get()),
                       static_cast<Item*>(clockDigit2.get()), static_cast<Item*>(clockDigit3.get()),
                       static_cast<Item*>(clockDigit4.get())})
        disabled.push_back(item);
    disabled.push_back(coinIcon1.get());
    disabled.push_back(coinIcon2.get());
    for (Item* item : disabled) ExitDisable(item);
    ExitHide(scoreDisplay.get());
    ExitHide(jewelCounter.get());
    for (Item* item : {static_cast<Item*>(inventorySlot1.get()), static_cast<Item*>(inventorySlot2.get()),
                       static_cast<Item*>(inventorySlot3.get()), static_cast<Item*>(inventorySlotSpare.get()),
                       static_cast<Item*>(inventoryArrowUp.get()), static_cast<Item*>(inventoryArrowDown.get())}) {
        ExitHide(item);
        ExitDisable(item);
    }
    HideGuiButtons();
    for (Item* item : disabled) ExitHide(item);
    ExitHide(tabItemsButton.get());
    ExitHide(tabAdventureButton.get());
    ExitHide(tabShardsButton.get());
    BootMainMenu();
}

void MinGameScript::LeaveBoardForMenu() {
    if (KX3WrapperItem* board = GetBoardHost()) {
        board->SetVisible(false);
        board->SendAbort();
    }
    BootMainMenu();
    HideGuiButtons();
    HideInventoryTabs();
    ExitHide(tabItemsButton.get());
    ExitHide(tabAdventureButton.get());
    ExitHide(tabShardsButton.get());
    if (boardSkipButton) {
        boardSkipButton->SetEnabled(false);
        boardSkipButton->SetVisible(false);
    }
}

void MinGameScript::LeaveSearchSceneForMenu() {
    if (freezeActive) {
        freezeActive = false;
        for (Actor* part : {frozenClockAnim1.get(), frozenClockAnim2.get(), frozenClockAnim3.get(), freezeBars1.get(),
                            freezeBars2.get(), freezeButtonOverlay1.get(), freezeButtonOverlay2.get(),
                            freezeButtonOverlay3.get()}) {
            if (!part) continue;
            part->StopModifiers();
            part->SetVisible(false);
            part->SetCel(0);
        }
    }
    SaveGame();
    // Then what the scene's normal end releases: the dragonfly, the logo and
    // the page, the ambience, the mist or the flashlight, the banners, the
    // flights, the pending cues, and the objects back off the screen, those
    // not found unmarked for the next visit.
    TearDownSearchScene();
}

void MinGameScript::LeaveScrollingScreenForMenu() {
    // As every way out of the ride: the ambience stopped, the controls
    // hidden, the ride's dialog deleted, the copies gone, every item back at
    // its start and off the screen, the screen's layer list emptied (a later
    // ride of this level, or the level built again, starts from nothing).
    ResetScrollingScreen(true);
}
