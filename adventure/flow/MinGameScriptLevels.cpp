// The level list with its tips, the level load that prepares a game (the
// first load of a run also reads every game data file and creates the HUD
// actors of the run), the location rebuild between two locations, the hint
// buttons and the search scene's in-play test.
//
// Runs on the level loading threads while the game's loading flag keeps the
// main thread on the loading screen; the only value shared with the main
// thread is the game object's atomic loading step.
#include <memory>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/XmlWalk.h"
#include "adventure/flow/ClearScreenItem.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"

namespace {

constexpr const wchar_t* kLevelListPath = L"xml/scripts/levels.xml";
constexpr const wchar_t* kHideMainControlsScript = L"xml/scripts/guiScript.xml:hideAllMainControlsNowScript";
// The level clocks a refused time gives (the first sample level's), and
// the longest accepted (a day: its milliseconds stay well within an int).
constexpr int kRefusedLevelSeconds = 600, kRefusedScrollingSeconds = 120, kMaxLevelSeconds = 86400;
// The value start-up leaves in currentLevel: marks the run's first load.
constexpr int kBeforeFirstLoad = -13;

// The search-screen tip flags the save keeps, per set.
constexpr int kHogCoinsTipFlag = 0, kHogJewelTipFlag = 1;
// These number the flags within one tip set, so counting starts again at 0 for each set.
// LoadLevels clears the listed flags when it prepares a game.
constexpr int kGuiCoinsToSpecialFlag = 0, kGuiCoinsToScoreFlag = 1, kGuiCoinsToScoreKXFlag = 2;
constexpr int kAdvItemTipFlag = 0, kAdvTargetTipFlag = 1, kAdvSparkleTipFlag = 2;

// One row per search location. LoadLevels puts the folder in front of `file`, hands the result to
// LoadHogScreen with `locationId`, then reports `stepAfter`.
struct HogScreenFile {
    const wchar_t* file;
    int locationId;
    // The steps must not fall from one row to the next, or the loading progress would run
    // backwards: they go from 4 to 8, between the 4 set before the loop and the 9 set by the
    // scrolling screens.
    int stepAfter;
};
const HogScreenFile kHogScreenFiles[] = {
    {L"tajMahalGardens.xml", 5001, 4},
    {L"monkeyRuinsCity.xml", 5002, 4},
    {L"shangriLaValley.xml", 5003, 4},
    {L"angkorWatExt.xml", 5004, 5},
    {L"angkorWatInt.xml", 5005, 5},
    {L"phuket.xml", 5006, 5},
    {L"stoneAgeVillage.xml", 5007, 5},
    {L"ayersRockExt.xml", 5008, 5},
    {L"ayersRockInt.xml", 5009, 6},
    {L"chineseJunk.xml", 5010, 6},
    {L"shanghaiBackAlley.xml", 5011, 6},
    {L"greatWallOfChina.xml", 5012, 7},
    {L"vladivostok.xml", 5013, 7},
    {L"transSiberianExpress.xml", 5014, 7},
    {L"himejiCastle.xml", 5015, 7},
    {L"cavernOfTheTerracottaWarriors.xml", 5016, 7},
    {L"underwaterPyramidCityExt.xml", 5017, 8},
    {L"underwaterPyramidCityInt.xml", 5018, 8},
    {L"undergroundRuinsOfLemuria.xml", 5019, 8},
};

// Unlike a HogScreenFile row, this one holds the whole path, and the screen is known by a name
// instead of a number.
struct ScrollingScreenFile {
    const wchar_t* path;
    const wchar_t* name;
};
const ScrollingScreenFile kScrollingScreenFiles[] = {
    {L"xml/scripts/SS_Screens/boat_1.xml", L"boat"},
    {L"xml/scripts/SS_Screens/sky_1.xml", L"airship"},
    {L"xml/scripts/SS_Screens/train_1.xml", L"train"},
};

// `field` is a pointer to a member, so one loop in LoadLevels can create an actor for each row and
// store it in the right member of the script.
struct CoinActor {
    std::unique_ptr<Actor> MinGameScript::*field;
    const wchar_t* animation;
    int x, y, priority;
};
// There are three coins and three pulses but only two resting icons: ResumeSavedGame turns a third
// coin into a hint and empties the purse, so at most two coins stay on show.
const CoinActor kCoinActors[] = {
    {&MinGameScript::coinAnim1, L"gui_coin_anim", -21, 111, 23000},
    {&MinGameScript::coinAnim2, L"gui_coin_anim", 18, 111, 23000},
    {&MinGameScript::coinAnim3, L"gui_coin_anim", 60, 111, 23000},
    {&MinGameScript::coinPulse1, L"gui_coin_pulse_anim", 1, 137, 22500},
    {&MinGameScript::coinPulse2, L"gui_coin_pulse_anim", 42, 137, 22500},
    {&MinGameScript::coinPulse3, L"gui_coin_pulse_anim", 83, 137, 22500},
    {&MinGameScript::coinIcon1, L"gui_coin", 20, 154, 22000},
    {&MinGameScript::coinIcon2, L"gui_coin", 59, 154, 22000},
};

// The hint buttons: two rows of five, 24 px apart.
constexpr int kHintButtonCount = 10;
// CreateHintButtons uses this both to work out the column and to tell the first row from the
// second. It knows only two row heights, so a button count above twice this value would place
// buttons on top of the second row.
constexpr int kHintButtonsPerRow = 5;


// Builds the record only; ReadLevelList chooses the set from `spawnIn`. `delayLeft` is not set
// here but filled from `spawnDelay` by the callers that start or restart the countdown.
ToolTipRecord ReadToolTip(XmlData& element) {
    ToolTipRecord tip;
    tip.text = TextAttribute(element, L"text", L"");
    tip.arrowPos = TextAttribute(element, L"arrow_pos", L"");
    tip.position = PointAttribute(element, L"position", ts::Point(0, 0));
    tip.attached = TextAttribute(element, L"attached", L"");
    tip.spawnDelay = IntAttribute(element, L"spawn_delay", 0);
    tip.tooltipSet = IntAttribute(element, L"tooltip_set", -1);
    tip.spawnIn = TextAttribute(element, L"spawn_in", L"");
    tip.shown = false;
    // A delay of 0 or below counts as no delay: 1500 gives true, 0 gives false.
    tip.delayed = tip.spawnDelay > 0;
    return tip;
}

}  // namespace

// Without a game object the step is dropped, so the loading code can call this at any point
// without a check of its own.
void MinGameScript::SetLoadingProgress(int step) {
    if (game) game->SetLoadingStep(step);
}

// Appends to `levels` and `adventureItems` without emptying them, so a second call would list
// every level twice; LoadLevels calls it on the first load only. A document that is absent or
// invalid ends the call before the check for an empty list.
void MinGameScript::ReadLevelList() {
    if (!gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(kLevelListPath);
    if (!document || !document->IsValid()) return;
    ForEachChildElement(*document, [&](const std::wstring& name, XmlData& child) {
        if (name == L"levels") {
            ForEachChildElement(child, [&](const std::wstring& levelName, XmlData& levelElement) {
                if (levelName != L"level") return;
                // The entry joins the list before it is filled, so an element with poor attributes
                // still counts as a level. Each entry sits behind its own pointer, which keeps the
                // `level` reference valid for the nested location walk.
                levels.push_back(std::make_unique<LevelEntry>());
                LevelEntry& level = *levels.back();
                level.number = IntAttribute(levelElement, L"number", -1);
                // A clock is a positive number of seconds: another value
                // would end the level's first scene at once.
                level.time = RangedIntAttribute(levelElement, kLevelListPath, L"time", -1, 1, kMaxLevelSeconds,
                                                kRefusedLevelSeconds);
                // Same limits as the level clock, but with its own replacement: a time of 0
                // becomes 120 seconds here and 600 for `time`. The upper limit of 86400 seconds
                // makes 86,400,000 ms, which fits a 32-bit int.
                level.scrollingTime = RangedIntAttribute(levelElement, kLevelListPath, L"scrollingTime", -1, 1,
                                                         kMaxLevelSeconds, kRefusedScrollingSeconds);
                level.boardUnlockAnimPos = PointAttribute(levelElement, L"boardUnlockAnimPos", ts::Point(200, 150));
                ForEachChildElement(levelElement, [&](const std::wstring& locationName, XmlData& location) {
                    if (locationName != L"location") return;
                    const std::wstring locName = TextAttribute(location, L"name", L"no_location");
                    const int set = IntAttribute(location, L"set", -1);
                    const std::wstring scrollingLocked = TextAttribute(location, L"isScrollingLocked", L"");
                    const int scrollingSet = IntAttribute(location, L"isScrollingSet", 0);
                    const std::wstring obscured = TextAttribute(location, L"isObscured", L"");
                    const std::wstring advItem = TextAttribute(location, L"adv_item", L"");
                    const std::wstring advItemGui = TextAttribute(location, L"adv_item_gui", L"");
                    const std::wstring advItemCursor = TextAttribute(location, L"adv_item_cursor", L"");
                    const std::wstring advTarget = TextAttribute(location, L"adv_target", L"");
                    const ts::Point advTargetPos = PointAttribute(location, L"adv_target_pos", ts::Point(50, 50));
                    const ts::Point shardPos = PointAttribute(location, L"adv_shard_pos", ts::Point(0, 0));
                    const int advItemId = IntAttribute(location, L"adv_item_id", -666);
                    const int advTargetId = IntAttribute(location, L"adv_target_id", -666);
                    const std::wstring advTargetSound = TextAttribute(location, L"adv_target_sound", L"");
                    // Only a location that names an item gets an item record. The item's id is
                    // kept in that record alone, since the location entry below receives the
                    // item's name but not its id. Two locations naming the same item give two
                    // records.
                    if (!advItem.empty()) {
                        auto record = std::make_unique<AdvItemRecord>();
                        record->id = advItemId;
                        record->cursorImage = advItemCursor;
                        record->guiImage = advItemGui;
                        record->item = advItem;
                        record->targetSound = advTargetSound;
                        adventureItems.push_back(std::move(record));
                    }
                    // The arguments go by position and several neighbours are strings, so two
                    // swapped ones would still compile and quietly mix up the item's images and
                    // names.
                    level.locations.emplace_back(locName, set, scrollingLocked, scrollingSet, obscured, advItem,
                                                 advItemGui, advItemCursor, advTarget, advTargetPos, shardPos,
                                                 advTargetId, advTargetSound);
                });
            });
        } else if (name == L"tooltips") {
            // A later element replaces the sets read so far (the old ones go).
            hogTips = std::make_unique<ToolTipSet>();
            mapTips = std::make_unique<ToolTipSet>();
            upgradeTips = std::make_unique<ToolTipSet>();
            guiTips = std::make_unique<ToolTipSet>();
            advTips = std::make_unique<ToolTipSet>();
            // The five sets must exist before this walk, because the cases below push into them
            // without a null check.
            ForEachChildElement(child, [&](const std::wstring& tipName, XmlData& tipElement) {
                if (tipName != L"tooltip") return;
                ToolTipRecord tip = ReadToolTip(tipElement);
                switch (ToolTipScreenOf(tip.spawnIn)) {
                case ToolTipScreen::Search: hogTips->tips.push_back(std::move(tip)); break;
                case ToolTipScreen::Map: mapTips->tips.push_back(std::move(tip)); break;
                case ToolTipScreen::Upgrade: upgradeTips->tips.push_back(std::move(tip)); break;
                case ToolTipScreen::Gui: guiTips->tips.push_back(std::move(tip)); break;
                case ToolTipScreen::Adv: advTips->tips.push_back(std::move(tip)); break;
                // A single record instead of a list, so the last timer tip read wins. It is not
                // reset with the sets above: a later `tooltips` element without a timer tip leaves
                // the earlier one in place.
                case ToolTipScreen::Timer: timerTip = std::make_unique<ToolTipRecord>(std::move(tip)); break;
                case ToolTipScreen::Spotlight:
                    spotlightTip = std::make_unique<ToolTipRecord>(std::move(tip));
                    // The spotlight tip belongs to none of the five sets, so the loop after the
                    // walk does not reach it and its countdown is filled here.
                    spotlightTip->delayLeft = spotlightTip->spawnDelay;
                    break;
                case ToolTipScreen::None: break;
                }
            });
        }
    });
    // The sets are null when the document has no `tooltips` element, hence the check.
    for (ToolTipSet* set : {hogTips.get(), guiTips.get(), advTips.get(), upgradeTips.get(), mapTips.get()}) {
        if (!set) continue;
        for (ToolTipRecord& tip : set->tips) tip.delayLeft = tip.spawnDelay;
    }
    // Without a level there is no game to play: the list is damaged.
    if (levels.empty()) gResourceManager->NoteDamagedData(kLevelListPath, L"it lists no levels");
}

// Serves the first load and each later one. The blocks under `firstLoad` read files and create
// actors that last for the run; the code between them resets the values of a game. Then a save is
// resumed or a new game begun, and last the displays are refreshed from the result.
void MinGameScript::LoadLevels() {
    if (Item* parent = mainMenuScriptItem.GetParent()) parent->RemoveChild(&mainMenuScriptItem);
    ClearScreenItem(mainMenuScriptItem);
    SetLoadingProgress(2);
    launchJournalFirstTime = true;

    // Worked out once, up front: `currentLevel` becomes 1 further down, so a later test of it
    // would skip the creation of the freeze clock and the hiding of the buttons.
    const bool firstLoad = currentLevel == kBeforeFirstLoad;
    if (firstLoad) {
        SetLoadingProgress(2);
        ReadLevelList();
        SetLoadingProgress(3);
        SetLoadingProgress(4);
        for (const HogScreenFile& file : kHogScreenFiles) {
            LoadHogScreen(std::wstring(L"xml/scripts/HOG_Screens/") + file.file, file.locationId);
            SetLoadingProgress(file.stepAfter);
        }
        for (const ScrollingScreenFile& file : kScrollingScreenFiles) {
            LoadScrollingScreen(file.path, file.name);
            SetLoadingProgress(9);
        }
        LoadJournalData();
        SetLoadingProgress(10);
        LoadAdventureItemVariables();
        SetLoadingProgress(10);
        logoAnimating = false;
        LoadMarketingVariables();
        SetLoadingProgress(10);
        LoadScoreSpeed();
        SetLoadingProgress(10);
        // The script's members own these actors; the scene node is given plain pointers. They
        // start hidden, and ResumeSavedGame shows the icons that match a loaded purse.
        for (const CoinActor& coin : kCoinActors) {
            std::unique_ptr<Actor>& actor = this->*coin.field;
            actor = std::make_unique<Actor>();
            actor->SetAnimByName(coin.animation, -1, -1);
            actor->SetPosition(ts::Point(coin.x, coin.y));
            actor->SetPriority(coin.priority);
            actor->SetVisible(false);
            if (sceneNode) sceneNode->AddChild(actor.get());
        }
        SetLoadingProgress(11);
        CreateHintButtons();
        SetLoadingProgress(11);
        CreateMapSlots();
    }

    SetLoadingProgress(11);
    // Cleared before the save is dealt with, because ResumeSavedGame can add a payout to
    // `searchScreenScore` that must survive.
    searchScreenScore = 0;
    boardScore = 0;
    scrollingScreenScore = 0;
    timeRemainingScore = 0;
    freezeTimeRemainingScore = 0;
    hintsRemainingScore = 0;
    totalScoreToCount = 0;

    if (firstLoad) {
        CreateScoreDisplay();
        SetLoadingProgress(11);
        CreateJewelCounter();
        SetLoadingProgress(11);
        CreateToolTip();
    }

    SetLoadingProgress(12);
    ResetUpgrades();
    SetLoadingProgress(12);

    mapDragging = false;
    mapPositionX = 0;
    mapPositionY = 0;
    mapDragLastX = 0;
    mapDragLastY = 0;
    // The limits for the map position; the start at 0, 0 lies within both ranges.
    mapMaxX = 180;
    mapMaxY = 160;
    mapMinX = -1562;
    mapMinY = -1452;

    if (firstLoad) {
        dragonfly = std::make_unique<Actor>();
        dragonfly->SetAnimByName(L"dragonfly_coin", -1, -1);
        dragonfly->SetPriority(25000);
        // Not hidden like the coin actors, but parked away at -300, -300.
        dragonfly->SetPosition(ts::Point(-300, -300));
        if (sceneNode) sceneNode->AddChild(dragonfly.get());
    }

    SetLoadingProgress(12);
    dragonflyTimer = 30000;
    pieceStep = -1;
    pieceTimer = -1;
    advFoundStep = -1;
    advFoundTimer = -1;
    arrivedFromScrolling = false;
    chosenScrollingLocation = 0;
    if (playerDialogItem1) playerDialogItem1->SetVisible(false);
    // These resets have to come before LoadGame. ResumeSavedGame reads `coins` afterwards, and a
    // reset placed later would wipe the loaded purse.
    levelJewels = 0;
    jewels = 0;
    coins = 0;
    totalScore = 0;
    levelScore = 0;
    levelJournalFound = 0;
    levelJournalTotal = 6;
    // Replaces the first-load marker, so the next call takes the path for later loads.
    currentLevel = 1;
    wrongClicks = 0;
    isNewGame = false;
    SetLoadingProgress(12);

    if (timerTip) timerTip->shown = false;
    if (spotlightTip) {
        spotlightTip->shown = false;
        spotlightTip->delayLeft = spotlightTip->spawnDelay;
    }
    // `savedFlags` does not own its numbers: they live as long as the local array below, so a
    // TipReset must not be kept beyond this function.
    struct TipReset {
        ToolTipSet* set;
        std::initializer_list<int> savedFlags;
    };
    // The upgrade and map sets have no flags to clear, but are listed so that their countdowns and
    // index start again too.
    const TipReset tipResets[] = {
        {hogTips.get(), {kHogCoinsTipFlag, kHogJewelTipFlag}},
        {guiTips.get(), {kGuiCoinsToSpecialFlag, kGuiCoinsToScoreFlag, kGuiCoinsToScoreKXFlag}},
        {advTips.get(), {kAdvItemTipFlag, kAdvTargetTipFlag, kAdvSparkleTipFlag}},
        {upgradeTips.get(), {}},
        {mapTips.get(), {}},
    };
    for (const TipReset& reset : tipResets) {
        if (!reset.set) continue;
        for (ToolTipRecord& tip : reset.set->tips) tip.delayLeft = tip.spawnDelay;
        reset.set->index = 0;
        for (int flag : reset.savedFlags) reset.set->flags[flag] = false;
    }

    inventory.clear();

    // A save that reads neither whole nor from its backup starts afresh.
    if (SavedGameExists() && LoadGame()) {
        // Reached only when a save exists and LoadGame accepts it; a failed load takes the
        // new-game path below, which clears awards and purchases of its own accord.
        ResumeSavedGame(loadedGameState);
    } else {
        ClearAwards();
        marketingHasBeenFound = false;
        upgradeShopVisited = false;
        BuildLocationScene(false);
        SetLoadingProgress(98);
        if (blackOverlay) {
            // The overlay starts at alpha 0 and the fader takes it to 255 over 600 ms, the same
            // figure passed to SetState below, so change the two together.
            blackOverlay->SetVisible(true);
            blackOverlay->SetAlpha(0);
            blackOverlay->AddModifier(new Fader(600, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
        }
        SetState(State::kOpeningMovie, 600);
        isNewGame = true;
        // The new game's first map may show the promotion pop-up again.
        marketingShown = false;
    }

    // Refreshed after both branches, since resuming can still change the score through the coin
    // payout.
    UpdateScoreDisplay();
    UpdateJewelCounter();
    SetLoadingProgress(98);
    loseShown = false;
    outOfTime = false;

    if (firstLoad) {
        CreateFreezeClock();
        SetLoadingProgress(99);
        // Made shown: hidden until the screen that comes next shows its own.
        HideGuiButtons();
    } else {
        ShowClockTime();
    }

    SetLoadingProgress(100);
    if (sceneNode) sceneNode->RunScript(kHideMainControlsScript, L"");
    mapRevealPending = false;
    sunstonePending = false;
    freezeActive = false;
    hudReady = 15;
}

// Settles the loaded purse first, then chooses the screen on which the game goes on. The state is
// not always the saved one: some screens are re-entered through an earlier step or replaced by the
// map.
void MinGameScript::ResumeSavedGame(int loadedGameState) {
    SetLoadingProgress(98);
    if (coins == 1) {
        if (coinIcon1) coinIcon1->SetVisible(true);
    } else if (coins == 2) {
        if (coinIcon1) coinIcon1->SetVisible(true);
        if (coinIcon2) coinIcon2->SetVisible(true);
    } else if (coins >= 3) {
        // Three coins in the purse become a hint; one past capacity pays out.
        if (awards[kAwardYoureSpecial] == 0) awards[kAwardYoureSpecial] = 1;
        // With 3 coins, 5 hints and a capacity of 5, the hints go to 6, which is over capacity, so
        // 500 points are paid and the hints return to 5. The purse is emptied whole, so a fourth
        // coin would not earn more.
        ++hints;
        coins = 0;
        if (hints > hintCapacity) {
            // The payout is booked twice on purpose of the two totals: once in the search screen's
            // own share and once through AddScore.
            searchScreenScore += 500;
            AddScore(500);
            hints = hintCapacity;
        }
    }
    switch (loadedGameState) {
    // A game saved inside a search scene reopens on the map, not in the scene.
    case State::kMap:
    case State::kSearchScene: SetState(State::kMap, 600); break;
    case State::kJournal: SetState(State::kJournal, 600); break;
    // Saved after the board: its tally.  Saved in the reveal of a board the
    // player left: the tally pays nothing for the time the board had left.
    case State::kScoreTally:
    case State::kRevealStart:
        // Assigned for both cases, so a save from the tally itself also clears a value left by an
        // earlier game of the same run.
        boardLeftByPlayer = loadedGameState == State::kRevealStart;
        boardUnavailable = false;
        SetState(State::kScoreTally, 600);
        break;
    case State::kBoardPlay:
        // Raised before the state change, so it already stands when the board is entered. The
        // resumed game goes through kEnterBoard instead of straight into kBoardPlay.
        resumedBoardStartsOver = true;
        SetState(State::kEnterBoard, 600);
        break;
    case State::kUpgradeShop:
        if (sceneNode) sceneNode->RunScript(kHideMainControlsScript, L"");
        SetState(State::kUpgradeShop, 600);
        break;
    // Saved once the tally had booked its bonuses: the game goes on after
    // it, to the shop or to the game's end.
    case State::kAfterTally:
        if (sceneNode) sceneNode->RunScript(kHideMainControlsScript, L"");
        SetState(State::kAfterTally, 600);
        break;
    // Covers each state not named above, so a save from any of them still leads to a playable
    // screen.
    default: SetState(State::kMap, 600); break;
    }
}

// Builds only the scene: scores, tips and the save are not touched here, unlike in LoadLevels. The
// progress goes from 0 to 100 around that one call.
void MinGameScript::RebuildLocation() {
    SetLoadingProgress(0);
    BuildLocationScene(false);
    SetLoadingProgress(100);
}

void MinGameScript::CreateHintButtons() {
    // The list owns its buttons, so buttons made earlier go with their
    // entries (and leave the scene node).
    hintButtons.clear();
    for (int i = 0; i < kHintButtonCount; ++i) {
        auto button = std::make_unique<MyButton>();
        button->SetAnimByName(L"gui_hint", -1, -1);
        // Button 4 ends the first row at x 18 + 24 * 4 = 114, y 85; button 7 is in column 2 of the
        // second row, at x 66, y 106.
        button->SetPosition(ts::Point(18 + 24 * (i % kHintButtonsPerRow), i < kHintButtonsPerRow ? 85 : 106));
        hintButtons.push_back(std::move(button));
    }
    for (std::unique_ptr<MyButton>& button : hintButtons) {
        button->SetVisible(false);
        button->SetEnabled(false);
        // All the buttons share one click id, so a click on any of them means the same request and
        // does not tell which was pressed.
        button->SetClickID(ClickId::kHint);
        button->SetPriority(25000);
        // The node gets a plain pointer while the list keeps ownership, so the list entry must
        // live as long as the button is in use.
        if (sceneNode) sceneNode->AddChild(button.get());
    }
}

// True while enough time is left and at least one thing remains to be found: a listed item, an
// open adventure target or this location's dragonfly. A `timeLeft` of 1999 already gives false,
// whatever remains.
bool MinGameScript::IsSceneInPlay() const {
    if (timeLeft < 2000) return false;
    // Coins and jewels are extras and do not keep the scene in play. An item stops counting once
    // it is either found or collected.
    for (const std::unique_ptr<HOGItem>& item : sceneItems) {
        if (item && item->toFind && !item->isCoin && !item->isJewel && !item->collected && !item->found) return true;
    }
    if (advTargetActive && !advItemFinished) return true;
    // The records cover other locations too, so the id is compared before the dragonfly counts.
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        if (record && record->locationId == locationId && record->hasDragonFly && !record->dragonFlyFound) return true;
    }
    return false;
}
