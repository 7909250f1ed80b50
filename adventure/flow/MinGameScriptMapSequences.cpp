// The map's two timed sequences and the level change.  Each state only sets
// up animations and requests its successor after a fixed delay:
//   the sunstone sequence State::kSunstoneFlies .. State::kSunstoneSequenceEnd
//   after a won board: the sunstone flies to its glow in the row at the top,
//   the slot bar lights slot by slot, the lights come on, the map scrolls on
//   and the active locations appear;
//   the first-visit intro State::kIntroPause .. State::kIntroEnd: the map
//   zooms in from an overview, the locations appear and the promotion pop-up
//   may follow;
//   the level change State::kLevelChange (the shop goes, the loading thread
//   starts) and State::kLevelReady (the level's counters and clock, the
//   sunstone due on the next map).
// Every index of the slot bar and the glow row is checked against its list:
// a level past the bar's slots (a long level list, or a saved game) lights
// what exists and skips the rest.
#include <algorithm>
#include <cwchar>

#include "adventure/app/MinGame.h"
#include "adventure/content/BezierMoveModifier.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MapScreenHelpers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/ProgressBar.h"
#include "scene/ResAnim.h"
#include "scene/Scaler.h"

namespace {

constexpr const wchar_t* kSeqRefreshButtonsScript = L"xml/scripts/guiScript.xml:refreshJournalMapButtonsMap";
constexpr const wchar_t* kSeqDisableButtonsScript = L"xml/scripts/guiScript.xml:disableButtons";

// The sunstone's flight to its glow and the glow's light.
constexpr int kSeqFlightMs = 1400;
constexpr int kSeqFlightNextMs = 1300;
constexpr double kSeqSunstoneEndScale = 0.22;
constexpr double kSeqFxEndScale = 0.33;
const ts::Point kSeqSunstoneToGlow(-107, -141);
const ts::Point kSeqFxToGlow(-217, -215);
constexpr int kSeqGlowFadeMs = 300;
constexpr int kSeqGlowAlpha = 128;
constexpr int kSeqGlowNextMs = 600;
constexpr int kSeqFrameNextMs = 600;
constexpr int kSeqSlotFadeMs = 400;
// Slots light (32 - level) x 20 ms apart.
constexpr int kSeqSlotBase = 32;
constexpr int kSeqSlotStepMs = 20;
constexpr int kSeqDimFadeMs = 900;
constexpr int kSeqLightsFadeMs = 750;
constexpr int kSeqScrollNextMs = 1500;
// The scroll's wait: d x timeTakenMultiplier x 1.5 + 1400 ms.
constexpr double kSeqScrollWaitFactor = 1.5;
constexpr int kSeqScrollWaitMs = 1400;
constexpr int kSeqMarkerFadeMs = 800;
constexpr int kSeqSpokeFadeMs = 200;
constexpr int kSeqRevealNextMs = 1900;
constexpr int kSeqIntroWaitMs = 1200;
constexpr int kSeqIntroZoomMs = 5000;
constexpr int kSeqIntroRevealNextMs = 1800;
// The promotion pop-up's fades: logo, dialog, text, button.
constexpr int kSeqPopupLogoFadeMs = 500;
constexpr int kSeqPopupDialogFadeMs = 200;
constexpr int kSeqPopupTextFadeMs = 500;
constexpr int kSeqPopupButtonFadeMs = 500;
// The level change.
constexpr int kSeqLoadingFadeMs = 400;
constexpr int kSeqNextLevelDelayMs = 50;
constexpr int kSeqFreezeMsPerLevel = 60000;

void SeqShowFrom0(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(true);
    actor->SetAlpha(0);
}

void SeqPlayOnce(Actor* actor) {
    if (actor) actor->AddModifier(new Cycler(PlayOnceDuration(actor), L""), static_cast<TimeShift*>(nullptr));
}

void SeqFlyTo(Actor* actor, const ts::Point& to, double scale) {
    if (!actor) return;
    actor->AddModifier(new MoveTo(kSeqFlightMs, L"", to), static_cast<TimeShift*>(nullptr));
    actor->AddModifier(new Scaler(kSeqFlightMs, L"", 1, scale, scale, 1), static_cast<TimeShift*>(nullptr));
}

}  // namespace

void MinGameScript::RevealShownMapLocations(bool withSound) {
    for (auto& arrow : mapArrows)
        if (arrow) arrow->SetVisible(false);
    for (int i = 0; i < int(mapLocItems.size()); ++i) {
        if (!mapLocItems[size_t(i)] || !mapLocItems[size_t(i)]->shown) continue;
        if (MapItem* marker = mapscreen::EntryAt(mapItems, i)) {
            SeqShowFrom0(marker);
            mapscreen::Fade(marker, kSeqMarkerFadeMs, 255, false, true);
        }
        if (SpokeNode* spoke = mapscreen::EntryAt(mapSpokes, i)) {
            SeqShowFrom0(spoke);
            mapscreen::Fade(spoke, kSeqSpokeFadeMs, 255, false, false);
            if (withSound) SendGameSound("Map_Reveal");
            SeqPlayOnce(spoke);
        }
    }
}

void MinGameScript::SetClockFromTime(int timeMs) {
    int s = timeMs / 1000;
    const int m = s / 60;
    s -= 60 * m;
    const int digits[4] = {m / 10, m % 10, s / 10, s % 10};
    wchar_t text[32];
    std::swprintf(text, 32, L"%d%d%d%d", digits[0], digits[1], digits[2], digits[3]);
    clockText1 = text;
    clockText2 = clockText1;
    Actor* actors[4] = {clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get()};
    for (int i = 0; i < 4; ++i) {
        if (!actors[i]) continue;
        int cel = (10 - digits[i]) * 5;
        // The units wheels show a 0 on their first cel.
        if ((i == 1 || i == 3) && cel == 50) cel = 0;
        actors[i]->SetCel(cel);
    }
}

void MinGameScript::EnterMapSequenceState(int state) {
    Item* node = sceneNode.get();
    const int level = currentLevel;
    const int k = level - 2;  // the slot of the level just completed
    switch (state) {
    case State::kSunstoneFlies: {
        // The glow's place in the row; its own formula when the row lacks it.
        Actor* glow = mapscreen::EntryAt(mapRevealItems, k);
        const ts::Point g = glow ? glow->GetPosition() : ts::Point(31 * (k + 1) + 138, 23);
        SeqFlyTo(sunstoneGlow.get(), g + kSeqSunstoneToGlow, kSeqSunstoneEndScale);
        SeqFlyTo(sunstoneSfx.get(), g + kSeqFxToGlow, kSeqFxEndScale);
        SetState(State::kSunstoneGlowLights, kSeqFlightNextMs);
        break;
    }
    case State::kSunstoneGlowLights:
        mapscreen::Fade(sunstoneSfx.get(), kSeqGlowFadeMs, 0, false, false);
        mapscreen::Fade(sunstoneGlow.get(), kSeqGlowFadeMs, 0, false, false);
        if (Actor* glow = mapscreen::EntryAt(mapRevealItems, k)) {
            SeqShowFrom0(glow);
            mapscreen::Fade(glow, kSeqGlowFadeMs, kSeqGlowAlpha, false, false);
        }
        SetState(State::kSunstoneSlotFrame, kSeqGlowNextMs);
        break;
    case State::kSunstoneSlotFrame:
        SeqPlayOnce(mapscreen::EntryAt(mapSlotBrackets, k));
        mapRevealIndex = 0;
        SetState(State::kSunstoneSlotLights, kSeqFrameNextMs);
        break;
    case State::kSunstoneSlotLights: {
        const int i = mapRevealIndex;
        Actor* fill = mapscreen::EntryAt(mapSlotGlows, i);
        Actor* slotGlow = mapscreen::EntryAt(mapSlotGlitters, i);
        SeqShowFrom0(fill);
        SeqShowFrom0(slotGlow);
        SendGameSound("Hint_earned");
        mapscreen::Fade(mapscreen::EntryAt(mapRevealItems, i), kSeqSlotFadeMs, 255, false, false);
        mapscreen::Fade(fill, kSeqSlotFadeMs, 255, false, false);
        mapscreen::Fade(slotGlow, kSeqSlotFadeMs, 255, false, false);
        mapscreen::Loop(slotGlow);
        SetState(State::kSunstoneNextSlot, 0);
        break;
    }
    case State::kSunstoneNextSlot: {
        // The last slot that exists in any of the bar's lists.
        const int slots = int(std::max({mapRevealItems.size(), mapSlotGlows.size(), mapSlotGlitters.size()}));
        const int last = std::min(k, slots - 1);
        if (mapRevealIndex < last) {
            MakeStateCurrent(0);
            ++mapRevealIndex;
            SetState(State::kSunstoneSlotLights, std::max(0, (kSeqSlotBase - level) * kSeqSlotStepMs));
        } else {
            mapscreen::Fade(mapRevealShade.get(), kSeqDimFadeMs, 0, false, false);
            for (Actor* light : {mapItem5.get(), mapItem6.get(), mapItem7.get()}) {
                SeqShowFrom0(light);
                mapscreen::Fade(light, kSeqLightsFadeMs, 255, false, false);
            }
            SetState(State::kSunstoneMapScroll, kSeqScrollNextMs);
        }
        break;
    }
    case State::kSunstoneMapScroll: {
        SetMapPosition();
        PlaceMapLocations();
        for (auto& spoke : mapSpokes)
            if (spoke) spoke->SetVisible(false);
        for (auto& marker : mapItems)
            if (marker) marker->SetVisible(false);
        for (auto& arrow : mapArrows)
            if (arrow) arrow->SetVisible(false);
        for (auto& counter : mapCluesLeft)
            if (counter) counter->SetVisible(false);
        if (mapActor) mapActor->SetPosition(ts::Point(0, 0));
        const int d = ScrollMapTo(sunstoneTarget.x, sunstoneTarget.y);
        SetState(State::kSunstoneSitesAppear,
                 BezierMoveModifier::TimeMs(d * mapScrollTimeTakenMultiplier * kSeqScrollWaitFactor + kSeqScrollWaitMs));
        break;
    }
    case State::kSunstoneSitesAppear:
        RevealShownMapLocations(true);
        SetState(State::kSunstoneSequenceEnd, kSeqRevealNextMs);
        break;
    case State::kSunstoneSequenceEnd:
        SetMapPosition();
        PlaceMapLocations();
        for (size_t i = 0; i < mapSpokes.size(); ++i) {
            ReanchorMapSpoke(i);
            const MapLocItem* location = i < mapLocItems.size() ? mapLocItems[i].get() : nullptr;
            if (location && location->shown)
                if (MapCluesLeftText* counter = mapscreen::EntryAt(mapCluesLeft, int(i))) counter->SetVisible(true);
        }
        SetMapPosition();
        PlaceMapLocations();
        skipRunningSequence = false;
        MakeStateCurrent(State::kMap);
        if (node) node->RunScript(kSeqRefreshButtonsScript, L"");
        ShowInventory();
        break;
    case State::kIntroPause:
        SetState(State::kIntroZoom, kSeqIntroWaitMs);
        break;
    case State::kIntroZoom:
        if (mapActor) {
            mapActor->AddModifier(new Scaler(kSeqIntroZoomMs, L"", 1, 1.0, 1.0, 1), L"accelerate");
            mapActor->AddModifier(new MoveTo(kSeqIntroZoomMs, L"", ts::Point(mapPositionX, mapPositionY)),
                                  L"accelerate");
        }
        SetState(State::kIntroSitesAppear, kSeqIntroZoomMs);
        break;
    case State::kIntroSitesAppear:
        RevealShownMapLocations(false);
        SetState(State::kIntroEnd, kSeqIntroRevealNextMs);
        break;
    case State::kIntroEnd: {
        for (size_t i = 0; i < mapSpokes.size(); ++i) {
            if (mapSpokes[i]) mapSpokes[i]->StopModifiers();
            ReanchorMapSpoke(i);
        }
        SetMapPosition();
        PlaceMapLocations();
        for (size_t i = 0; i < mapLocItems.size() && i < mapCluesLeft.size(); ++i)
            if (mapLocItems[i] && mapLocItems[i]->shown && mapCluesLeft[i]) mapCluesLeft[i]->SetVisible(true);
        skipRunningSequence = false;
        MakeStateCurrent(State::kMap);
        if (node) node->RunScript(kSeqRefreshButtonsScript, L"");
        ShowInventory();
        // The promotion pop-up: once a game, after the page has loaded, in
        // the promotion period, and not for a promotion switched off (its
        // logo never shows: the pop-up would point at nothing).
        if (!marketingShown && !marketingDisabled && IsPageLoaded() && IsMarketingActive()) {
            if (node) node->RunScript(kSeqDisableButtonsScript, L"");
            marketingShown = true;
            promoPopupOpen = true;
            if (promoPopupText) promoPopupText->SetText(marketingText);
            const struct {
                Actor* part;
                int fadeMs;
            } parts[] = {{promoPopupLogo.get(), kSeqPopupLogoFadeMs},
                         {promoPopupBack.get(), kSeqPopupDialogFadeMs},
                         {promoPopupText.get(), kSeqPopupTextFadeMs},
                         {promoPopupButton.get(), kSeqPopupButtonFadeMs}};
            for (const auto& p : parts) {
                if (!p.part) continue;
                p.part->SetAlpha(0);
                p.part->SetVisible(true);
                p.part->SetEnabled(true);
                mapscreen::Fade(p.part, p.fadeMs, 255, false, false);
            }
        }
        break;
    }
    case State::kLevelChange: {
        UpdateJewelCounter();
        SendGameSound("Stop Environments");
        SendGameSound("Stop Sfx");
        for (auto& icon : upgradeIcons)
            if (icon && node && icon->GetParent() == node) node->RemoveChild(icon.get());
        RemoveScreen(upgradeScriptItem);
        for (auto& icon : upgradeIcons) {
            if (icon) icon->StopModifiers();
            icon.reset();
        }
        for (Upgrade& upgrade : upgrades) {
            for (std::unique_ptr<Item>* item : {&upgrade.shopItemA, &upgrade.shopItemB}) {
                if (*item) (*item)->StopModifiers();
                item->reset();
            }
            // The texts lived in the two items.
            upgrade.levelText = nullptr;
            upgrade.priceText = nullptr;
        }
        if (loadingLogo) {
            loadingLogo->SetAnimByName(L"mapScreenie", -1, -1);
            mapscreen::Fade(loadingLogo.get(), kSeqLoadingFadeMs, 255, true, false);
        }
        if (game) {
            mapscreen::Fade(game->GetLoadingBar(), kSeqLoadingFadeMs, 255, true, false);
            mapscreen::Fade(game->GetLoadingCoin(), kSeqLoadingFadeMs, 255, true, false);
            mapscreen::Fade(game->GetLoadingBack(), kSeqLoadingFadeMs, 255, true, false);
            mapscreen::Fade(game->GetLoadingFrame(), kSeqLoadingFadeMs, 255, true, false);
        }
        // Raises the loading flag, joins and frees the finished thread of
        // the last level change, then starts the new one.
        StartLevelToLevelLoadingThread();
        break;
    }
    case State::kLevelReady:
        // The last level's board ended its play (EndOfPlay sets loseShown):
        // the new level's scenes open with their clock and clicks live.
        loseShown = false;
        outOfTime = false;
        levelJewels = 0;
        levelScore = 0;
        hints = hintCapacity - 1;
        wrongClicks = 0;
        SetState(State::kJournal, kSeqNextLevelDelayMs);
        freezeTimeRemaining = freezeTimeLevel * kSeqFreezeMsPerLevel;
        SetClockFromTime(timeLeft);
        sunstonePending = true;
        break;
    default:
        break;
    }
}
