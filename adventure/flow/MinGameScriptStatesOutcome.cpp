// Entering a hidden-object scene's outcomes and the ways out of it: the
// judgement, the coin tooltip and flights, the release of the scene, the
// time-out and the level restart, the road to the jewel board, and the
// screen changes between the map, the journal and the main menu.
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"

namespace {

constexpr int kSceneOutcomeFadeMs = 600;

void OutcomeStateHideDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

void OutcomeStateHide(Item* item) {
    if (item) item->SetVisible(false);
}

void OutcomeStateDisable(Item* item) {
    if (item) item->SetEnabled(false);
}

}  // namespace

void MinGameScript::EnterSceneOutcomeState(int state) {
    switch (state) {
    case 157:
        StopAmbientSounds();
        HideGuiButtons();
        selectedMapLocation = -1;
        SetState(176, kSceneOutcomeFadeMs);
        break;
    case 176:
        JudgeSearchScene();
        break;
    case 177:
        OfferCoinToolTip();
        break;
    case 187:
        FlySceneCoins();
        break;
    case 178:
        TearDownSearchScene();
        ClearSearchList();
        SetState(IsLevelComplete() ? 184 : 136, 0);
        break;
    case 179:
        FadeCoverIn();
        SetState(180, kSceneOutcomeFadeMs);
        break;
    case 180:
        TearDownSearchScene();
        ClearSearchList();
        selectedMapLocation = -1;
        SetState(164, 0);
        break;
    case 181:
        advFoundStep = -1;
        advFoundTimer = -1;
        for (Actor* coin : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
            if (!coin) continue;
            coin->StopModifiers();
            coin->SetVisible(false);
        }
        FadeCoverIn();
        SetState(182, kSceneOutcomeFadeMs);
        break;
    case 182:
        TearDownSearchScene();
        ClearSearchList();
        SetState(183, 50);
        break;
    case 183:
        RestartLevel();
        break;
    case 175:
        OutcomeStateDisable(freezeButton.get());
        if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsBothActive", L"");
        selectedMapLocation = -1;
        FadeCoverIn();
        TearDownSearchScene();
        ClearSearchList();
        // A second fader joins the first.
        if (blackOverlay)
            blackOverlay->AddModifier(new Fader(kSceneOutcomeFadeMs, std::wstring(), 255, 1, 1),
                                      static_cast<TimeShift*>(nullptr));
        SetState(184, kSceneOutcomeFadeMs);
        break;
    case 151:
        StopAmbientSounds();
        HideGuiButtons();
        HideMapSlots();
        HideInventoryTabs();
        // The map's items only: its reveal actor and screen stay.
        ReleaseMapItems();
        SetState(118, 100);
        break;
    case 199: {
        HideGuiButtons();
        StopAmbientSounds();
        Item* hudParts[] = {inventoryBack.get(), freezeButton.get(), clockBack.get(), clockFront.get(),
                            clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get(),
                            coinIcon1.get(), coinIcon2.get()};
        for (const std::unique_ptr<Item>& item : journalOwned) OutcomeStateDisable(item.get());
        for (Item* item : hudParts) OutcomeStateDisable(item);
        for (std::unique_ptr<MyButton>& button : hintButtons) OutcomeStateHideDisable(button.get());
        for (const std::unique_ptr<Item>& item : journalOwned) OutcomeStateHide(item.get());
        for (Item* item : hudParts) OutcomeStateHide(item);
        for (Item* tab : {static_cast<Item*>(tabShardsButton.get()), static_cast<Item*>(tabItemsButton.get()),
                          static_cast<Item*>(tabAdventureButton.get())})
            OutcomeStateHide(tab);
        SetState(136, kSceneOutcomeFadeMs);
        break;
    }
    case 201:
        FadeCoverIn();
        SetState(202, kSceneOutcomeFadeMs);
        break;
    case 202:
        StopAmbientSounds();
        HideGuiButtons();
        SetState(200, 0);
        break;
    case 200:
        // The map's teardown without the reveal actor and the ambient stop.
        TearDownMap(false);
        SetState(164, kSceneOutcomeFadeMs);
        break;
    case 203:
        RemoveScreen(mainMenuScriptItem);
        SetState(168, kSceneOutcomeFadeMs);
        break;
    case 204:
        SetState(203, kSceneOutcomeFadeMs);
        break;
    default:
        break;
    }
}
