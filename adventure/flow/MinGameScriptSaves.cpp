// The player's saved game ("Saved Games\<player>.xml"): the writer, the
// reader with the inventory rebuild that follows it, the test for a saved
// game, the save on quitting, the saves on the way from a level's last
// scene to the next map, the retries of saves a full disk refused, and the
// high-score updates that every save and every finished game make.  Main
// thread (the reader also on the level loading thread, through LoadLevels).
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "adventure/SaveChecks.h"
#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "adventure/SaveKeyName.h"
#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"
#include "shell/TextUtils.h"

namespace {

// What a close whose save failed tells when the game's own text cannot be
// read.
constexpr const wchar_t* kSaveFailedFallback =
    L"Your game could not be saved: the disk is full or the game's folder cannot be written.";

// The first deal of a board resumed from a save.
constexpr const wchar_t* kBoardStartsOverText =
    L"Your board starts over: it was open when the game closed, and the points and coins it paid were taken "
    L"back.";

// The tip flags the save keeps, per set (their slots in ToolTipSet::flags).
constexpr int kSaveHogCoinsTip = 0, kSaveHogJewelTip = 1;
constexpr int kSaveAdvItemTip = 0, kSaveAdvTargetTip = 1, kSaveAdvSparkleTip = 2;
constexpr int kSaveGuiCoinsToSpecial = 0, kSaveGuiCoinsToScore = 1, kSaveGuiCoinsToScoreKX = 2;

// What a close of the window does besides saving, in the state it comes in.
enum class CloseStep {
    kNone,          // the game is saved as it stands
    kGiveBackDeal,  // a deal in play: the next start deals it again
    kBookRide,      // a ride's result: its finds booked, its place ridden
};

// Each state in which a close saves the game, the state the save resumes
// in, and what the close does before it saves.  Every other state saves
// nothing (the last save stands).
struct CloseRule {
    int state;
    int resumeState;
    CloseStep step;
};
constexpr CloseRule kCloseRules[] = {
    // The screens of play.
    {State::kSearchScene, State::kSearchScene, CloseStep::kNone},
    {State::kJournal, State::kJournal, CloseStep::kNone},
    {State::kUpgradeShop, State::kUpgradeShop, CloseStep::kNone},
    // Between a scene that was left or won and the next save (the map's, or
    // the board's on quitting) the scene's finds would be lost with the
    // window.  The save resumes on the map, which goes on to the board when
    // the level is complete.
    {State::kSceneJudgement, State::kSceneJudgement, CloseStep::kNone},
    {State::kCoinToolTip, State::kCoinToolTip, CloseStep::kNone},
    {State::kCoinFlights, State::kCoinFlights, CloseStep::kNone},
    {State::kSceneTeardown, State::kSceneTeardown, CloseStep::kNone},
    {State::kSearchSceneToBoard, State::kSearchSceneToBoard, CloseStep::kNone},
    // The board opens: no deal has begun, so nothing is given back (the
    // purse and the hints are the player's as they stand).
    {State::kEnterBoard, State::kEnterBoard, CloseStep::kNone},
    // A race cut off at any moment before its outcome (the deal, play, a
    // lost clock's restart, a pause over it) is dealt again at the next
    // start: what the deal paid goes back, and the board's band tells it as
    // the board opens again.
    {State::kBoardAttempt, State::kBoardPlay, CloseStep::kGiveBackDeal},
    {State::kBoardPlay, State::kBoardPlay, CloseStep::kGiveBackDeal},
    {State::kBoardTimeOutRestart, State::kBoardPlay, CloseStep::kGiveBackDeal},
    // The board's outcome is known (won, or skipped), its coins counted,
    // the sunstone shown: the save resumes on the tally with the board's
    // points and whether it was skipped, so the board is not played twice
    // and the tally's lines add up to the score.
    {State::kBoardCompleteWait, State::kScoreTally, CloseStep::kNone},
    {State::kRevealStart, State::kScoreTally, CloseStep::kNone},
    {State::kRevealSunstone, State::kScoreTally, CloseStep::kNone},
    {State::kRevealSmash, State::kScoreTally, CloseStep::kNone},
    {State::kRevealJewelShows, State::kScoreTally, CloseStep::kNone},
    {State::kRevealJewelEmerges, State::kScoreTally, CloseStep::kNone},
    {State::kRevealCover, State::kScoreTally, CloseStep::kNone},
    {State::kRevealEnd, State::kScoreTally, CloseStep::kNone},
    // The tally has booked its bonuses into the score: the save resumes
    // after it (the shop, or the game's end), so they are booked once.
    {State::kScoreTally, State::kAfterTally, CloseStep::kNone},
    {State::kLeaveTally, State::kAfterTally, CloseStep::kNone},
    // A ride's result shown, answered, or the ride let go: the ride is over
    // but the map that books it has not yet come.
    {State::kScrollingResult, State::kMap, CloseStep::kBookRide},
    {State::kScrollingDone, State::kMap, CloseStep::kBookRide},
    {State::kScrollingRelease, State::kMap, CloseStep::kBookRide},
};

// What a save that resumes on a won board's tally keeps of the board.
constexpr const char* kBoardScoreKey = "_boardScore";

// The pause menu and the screens opened from it.
constexpr int kPauseStates[] = {State::kPauseMenu, State::kOptionsFromPause, State::kOptionsClosedToPause,
                                State::kHelpFromPause, State::kHelpClosedToPause};

// The rule of a close in `state`; null when a close there saves nothing.
const CloseRule* CloseRuleOf(int state) {
    const auto rule = std::find_if(std::begin(kCloseRules), std::end(kCloseRules),
                                   [state](const CloseRule& r) { return r.state == state; });
    return rule == std::end(kCloseRules) ? nullptr : rule;
}


// Takes the modifier off its item and deletes it, as its own end would.
void DropFlight(Item& item, Modifier* flight) {
    item.RemoveModifier(flight);
    delete flight;
}

// Every item of the tree under `item`, the item first.
template <typename Fn>
void ForEachItem(Item* item, Fn&& fn) {
    if (!item) return;
    fn(*item);
    for (Item* child : item->GetChildren()) ForEachItem(child, fn);
}

// The steps of play that the game saves as they are entered, each resuming
// by its close rule: what the player would not want to play again is on
// the disk before the next screen is played.
struct StepSave {
    int state;
    // Saved after the state's entry actions; otherwise before them.
    bool afterEntry;
};
constexpr StepSave kStepSaves[] = {
    // The level's last scene won and its finds booked: the board comes
    // next.  Saved before the board sets its own clock.
    {State::kEnterBoard, false},
    // The board won or left: the tally comes next, and the board is not
    // played again.
    {State::kRevealStart, true},
    // The tally has booked its bonuses at its entry: they are paid once.
    {State::kScoreTally, true},
    // A level begun: its journal is its first screen.
    {State::kJournal, true},
};

// A flight that books points, a jewel or a ride's find when it lands: a
// save made while one is in the air would leave out what it carries.
bool BookingFlightInAir(Item* root) {
    bool inAir = false;
    ForEachItem(root, [&inAir](Item& item) {
        for (Modifier* modifier : item.GetModifiers()) {
            auto* jewel = dynamic_cast<MyJewelMoveTo*>(modifier);
            if (dynamic_cast<MyScoreMoveTo*>(modifier) || dynamic_cast<MySSMoveTo*>(modifier) ||
                (jewel && !jewel->IsCredited()))
                inAir = true;
        }
    });
    return inAir;
}

// The state a save by `rule` resumes in.  A board the player left pays
// nothing for the time it had left: its tally resumes from the reveal's
// own state, which tells that, and not from the tally's.
int ResumeStateOf(const CloseRule& rule, bool boardLeft) {
    return rule.resumeState == State::kScoreTally && boardLeft ? State::kRevealStart : rule.resumeState;
}

// One scalar key of the file: an int or a bool field.
struct SaveKey {
    const char* key;
    int* number;
    bool* flag;
};

// Keys 9 to 33 of the file, in order; a missing tip set reads and writes
// into the spare values.
struct SaveSpares {
    int numbers[5] = {};
    bool flags[9] = {};
};

std::vector<SaveKey> SaveMiddleKeys(MinGameScript& s, SaveSpares& spare) {
    auto tipIndex = [&](ToolTipSet* set, int slot) { return set ? &set->index : &spare.numbers[slot]; };
    auto tipFlag = [&](ToolTipSet* set, int flag, int slot) { return set ? &set->flags[flag] : &spare.flags[slot]; };
    return {
        {"_launchJournalFirstTime", nullptr, &s.launchJournalFirstTime},
        {"_marketingHasBeenFound", nullptr, &s.marketingHasBeenFound},
        {"_advItemFound", nullptr, &s.advItemFound},
        {"_advItemFinished", nullptr, &s.advItemFinished},
        {"_levelScore", &s.levelScore, nullptr},
        {"_totalScore", &s.totalScore, nullptr},
        {"_searchScreenScore", &s.searchScreenScore, nullptr},
        {"_jewelNum", &s.jewels, nullptr},
        {"_levelJewelNum", &s.levelJewels, nullptr},
        {"_coinNum", &s.coins, nullptr},
        {"_currentHints", &s.hints, nullptr},
        {"_numShards", &s.numShards, nullptr},
        {"_timerTip__done", nullptr, s.timerTip ? &s.timerTip->shown : &spare.flags[0]},
        {"_hogTips__tipIndex", tipIndex(s.hogTips.get(), 0), nullptr},
        {"_mapTips__tipIndex", tipIndex(s.mapTips.get(), 1), nullptr},
        {"_guiTips__tipIndex", tipIndex(s.guiTips.get(), 2), nullptr},
        {"_upgradeTips__tipIndex", tipIndex(s.upgradeTips.get(), 3), nullptr},
        {"_hogTips__isCoinsTipDone", nullptr, tipFlag(s.hogTips.get(), kSaveHogCoinsTip, 1)},
        {"_hogTips__isJewelTipDone", nullptr, tipFlag(s.hogTips.get(), kSaveHogJewelTip, 2)},
        {"_advTips__isAdvItemTipDone", nullptr, tipFlag(s.advTips.get(), kSaveAdvItemTip, 3)},
        {"_advTips__isAdvTargetTipDone", nullptr, tipFlag(s.advTips.get(), kSaveAdvTargetTip, 4)},
        {"_advTips__isAdvSparkleTipDone", nullptr, tipFlag(s.advTips.get(), kSaveAdvSparkleTip, 5)},
        {"_guiTips__isCoinsToSpecialDone", nullptr, tipFlag(s.guiTips.get(), kSaveGuiCoinsToSpecial, 6)},
        {"_guiTips__isCoinsToScoreDone", nullptr, tipFlag(s.guiTips.get(), kSaveGuiCoinsToScore, 7)},
        {"_guiTips__isCoinsToScoreKXDone", nullptr, tipFlag(s.guiTips.get(), kSaveGuiCoinsToScoreKX, 8)},
    };
}

void WriteSaveKey(SaveDocument& doc, const SaveKey& key) {
    if (key.number)
        WriteIntData(doc, key.key, *key.number);
    else
        WriteBoolData(doc, key.key, *key.flag);
}

void ReadSaveKey(const SaveKeys& keys, const SaveKey& key) {
    if (key.number)
        ReadIntData(keys, key.key, *key.number);
    else
        *key.flag = ReadBoolData(keys, key.key, *key.flag);
}

SaveKeyName GroupKey(int group, const char* field) { return SaveKeyName("_levelItems", group, field); }
SaveKeyName GroupListKey(int group, const char* field, int index) {
    return SaveKeyName("_levelItems", group, field, index);
}

// The flags of a location group, in file order.
struct GroupFlag {
    const char* field;
    bool LevelItemsRecord::*flag;
};
constexpr GroupFlag kGroupFlags[] = {
    {"obscuredVisited", &LevelItemsRecord::obscuredVisited}, {"scrollingVisited", &LevelItemsRecord::scrollingVisited},
    {"advItemFound", &LevelItemsRecord::advItemFound},       {"dragonFlyFound", &LevelItemsRecord::dragonFlyFound},
    {"hasDragonFly", &LevelItemsRecord::hasDragonFly},
};

// The awards' keys, made once: every save writes and reads all of them.
const std::string& AwardKey(int index) {
    static const std::array<std::string, MinGameScript::kAwardCount> keys = [] {
        std::array<std::string, MinGameScript::kAwardCount> made;
        for (int a = 0; a < MinGameScript::kAwardCount; ++a)
            made[size_t(a)] = "_award" + ts::ToNarrow(MinGameScript::kAwardNames[a]);
        return made;
    }();
    return keys[size_t(index)];
}

// A count from the file, bounded by the elements the file holds (every key
// is one child element, so no list in the file can be longer).
int BoundedCount(const SaveKeys& keys, const SaveKeyName& key, int elements) {
    return std::clamp(ReadIntDataOrDefault(keys, key.c_str(), 0), 0, elements);
}

void AddToInventory(std::vector<AdvItemRecord*>& inventory, AdvItemRecord* record) {
    if (std::find(inventory.begin(), inventory.end(), record) == inventory.end()) inventory.push_back(record);
}

}  // namespace

bool MinGameScript::SaveGame() { return SaveGameResumingIn(GetState()); }

bool MinGameScript::SaveGameResumingIn(int resumeState) {
    const bool scores = UpdateHighScore({playerName, totalScore, currentLevel});
    const bool written = WriteSaveFile(resumeState, currentLevel) && scores;
    NoteSaveResult(written);
    return written;
}

void MinGameScript::RetryHeldSaves(int now) {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (!fs || !SaveFiles::HasHeldSaves(*fs)) {
        heldSaveRetryAt = 0;
        return;
    }
    // The first retry comes a while after the failure, then one every
    // kHeldSaveRetryMs: a full disk is not written at every frame.
    if (heldSaveRetryAt == 0) heldSaveRetryAt = now + kHeldSaveRetryMs;
    if (now - heldSaveRetryAt < 0) return;
    heldSaveRetryAt = now + kHeldSaveRetryMs;
    if (SaveFiles::WriteHeldSaves(*fs) > 0 && !SaveFiles::HasHeldSaves(*fs)) {
        ts::WriteLog(L"The saves that had failed are written now\n");
        NoteSaveResult(true);
    }
}

bool MinGameScript::WriteSaveFile(int resumeState, int level) {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (!fs) return false;
    SaveDocument doc;
    FillSaveDocument(doc, resumeState, level);
    // The previous save stays in place until this one is complete.
    return SaveFiles::WritePlayerSave(*fs, playerName, doc);
}

void MinGameScript::FillSaveDocument(SaveDocument& doc, int resumeState, int level) {
    WriteIntData(doc, "_currentLevel", level);
    WriteIntData(doc, "_hintsLevel", hintsLevel);
    WriteIntData(doc, "_jewelBoardLevel", jewelBoardLevel);
    WriteIntData(doc, "_jewelSenseLevel", jewelSenseLevel);
    WriteIntData(doc, "_dragonflyLevel", dragonflyLevel);
    WriteIntData(doc, "_freezeTimeLevel", freezeTimeLevel);
    WriteIntData(doc, "_freezeTimeRemaining", freezeTimeRemaining);
    WriteIntData(doc, "_timeLeft", timeLeft);
    SaveSpares spare;
    for (const SaveKey& key : SaveMiddleKeys(*this, spare)) WriteSaveKey(doc, key);

    WriteIntData(doc, "_levelItems", static_cast<int>(levelItems.size()));
    for (size_t i = 0; i < levelItems.size(); ++i) {
        const LevelItemsRecord& record = *levelItems[i];
        const int g = static_cast<int>(i);
        WriteIntData(doc, GroupKey(g, "locID").c_str(), record.locationId);
        for (const GroupFlag& f : kGroupFlags) WriteBoolData(doc, GroupKey(g, f.field).c_str(), record.*f.flag);
        const auto found = std::count_if(record.items.begin(), record.items.end(), [](HOGItem* h) { return h->found; });
        WriteIntData(doc, GroupKey(g, "foundItems").c_str(), static_cast<int>(found));
        int j = 0;
        for (HOGItem* item : record.items) {
            if (item->found) WriteStringData(doc, GroupListKey(g, "foundItem", j++).c_str(), item->image);
        }
        const auto notFound = std::count_if(record.items.begin(), record.items.end(),
                                            [](HOGItem* h) { return !h->found && h->toFind; });
        WriteIntData(doc, GroupKey(g, "notFoundItems").c_str(), static_cast<int>(notFound));
        j = 0;
        for (HOGItem* item : record.items) {
            if (!item->found && item->toFind)
                WriteStringData(doc, GroupListKey(g, "notFoundItem", j++).c_str(), item->image);
        }
    }
    WriteIntData(doc, "_loadedGameState", resumeState);
    for (int a = 0; a < kAwardCount; ++a) WriteIntData(doc, AwardKey(a).c_str(), awards[a]);
    // A save that resumes on the tally of a won board keeps the board's
    // points for the tally's line (after the other keys: a file without it
    // reads as before).
    if (resumeState == State::kScoreTally) WriteIntData(doc, kBoardScoreKey, boardScore);
}

bool MinGameScript::LoadGame() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    std::wstring path;
    if (!fs || !SaveFiles::PlayerSavePath(playerName, path)) return false;
    // A save is only played when it reads whole and in range for this
    // game's levels; otherwise its backup, otherwise nothing of it.
    const int levelCount = static_cast<int>(levels.size());
    TiXmlDocument doc;
    TiXmlNode* root = nullptr;
    SaveKeys keys;
    const SaveReadOutcome outcome = SaveFiles::ReadChecked(
        *fs, path,
        [levelCount](TiXmlNode* r, const SaveKeys& k) { return savecheck::SoundGameSave(r, k, levelCount); }, doc,
        root, keys);
    if (outcome == SaveReadOutcome::kRestored || outcome == SaveReadOutcome::kLost)
        NoteDamagedFile(DamagedFile::kSavedGame, outcome == SaveReadOutcome::kRestored, playerName);
    if (!root) return false;
    const int elements = keys.ElementCount();

    ReadIntData(keys, "_currentLevel", currentLevel);
    currentLevel = std::clamp(currentLevel, 1, std::max(1, levelCount));
    BuildLocationScene(true);

    // Every level, counter and index is held to its range where it is read.
    const std::array<int, kUpgradeCount> topLevels = UpgradeTopLevels();
    int* upgradeLevels[] = {&hintsLevel, &jewelBoardLevel, &jewelSenseLevel, &dragonflyLevel, &freezeTimeLevel};
    const char* upgradeKeys[] = {"_hintsLevel", "_jewelBoardLevel", "_jewelSenseLevel", "_dragonflyLevel",
                                 "_freezeTimeLevel"};
    for (int k = 0; k < kUpgradeCount; ++k) {
        ReadIntData(keys, upgradeKeys[k], *upgradeLevels[k]);
        *upgradeLevels[k] = std::clamp(*upgradeLevels[k], 0, topLevels[size_t(k)]);
    }
    ReadIntData(keys, "_freezeTimeRemaining", freezeTimeRemaining);
    freezeTimeRemaining = std::clamp(freezeTimeRemaining, 0, savecheck::kMaxClockMs);
    hintCapacity = hintsLevel;
    ReadIntData(keys, "_timeLeft", timeLeft);
    timeLeft = std::clamp(timeLeft, -savecheck::kMaxClockMs, savecheck::kMaxClockMs);
    SaveSpares spare;
    for (const SaveKey& key : SaveMiddleKeys(*this, spare)) ReadSaveKey(keys, key);
    // Counters and tip indexes never go below zero (scores may).
    for (int* counter : {&jewels, &levelJewels, &coins, &hints, &numShards}) *counter = std::max(*counter, 0);
    for (ToolTipSet* set : {hogTips.get(), mapTips.get(), guiTips.get(), upgradeTips.get()})
        if (set) set->index = std::max(set->index, 0);

    // The location groups, as far as this level has records.
    const int groups = ReadIntDataOrDefault(keys, "_levelItems", 0);
    for (int i = 0; i < groups && i < static_cast<int>(levelItems.size()); ++i) {
        LevelItemsRecord& record = *levelItems[i];
        ReadIntData(keys, GroupKey(i, "locID").c_str(), record.locationId);
        for (const GroupFlag& f : kGroupFlags)
            record.*f.flag = ReadBoolData(keys, GroupKey(i, f.field).c_str(), record.*f.flag);
        if (record.hasDragonFly && !record.dragonFlyFound) ++itemsLeft;

        const int foundCount = BoundedCount(keys, GroupKey(i, "foundItems"), elements);
        for (int j = 0; j < foundCount; ++j) {
            const std::wstring image = ReadStringData(keys, GroupListKey(i, "foundItem", j).c_str());
            for (HOGItem* item : record.items) {
                if (item->image != image) continue;
                item->toFind = true;
                item->found = true;
                item->SetVisible(false);
            }
        }
        const int notFoundCount = BoundedCount(keys, GroupKey(i, "notFoundItems"), elements);
        for (int j = 0; j < notFoundCount; ++j) {
            const std::wstring image = ReadStringData(keys, GroupListKey(i, "notFoundItem", j).c_str());
            for (HOGItem* item : record.items) {
                if (item->image != image) continue;
                // Only ordinary objects count; jewels and coins are extras.
                if (image.compare(0, 5, L"item_") == 0) ++itemsLeft;
                item->toFind = true;
                item->found = false;
                item->SetVisible(true);
            }
        }
    }

    // The adventure items found so far are in hand again.
    auto recordsNamed = [&](const std::wstring& name, auto&& fn) {
        for (const std::unique_ptr<AdvItemRecord>& record : adventureItems) {
            if (record && record->item == name) fn(record.get());
        }
    };
    for (size_t l = 0; l < levels.size(); ++l) {
        const int level = static_cast<int>(l);
        if (!levels[l]) continue;
        if (level < currentLevel - 1) {
            for (const LevelRecord& location : levels[l]->locations)
                recordsNamed(location.advItem, [&](AdvItemRecord* a) { AddToInventory(inventory, a); });
        } else if (level == currentLevel - 1) {
            for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
                if (!record->advItemFound) {
                    bool named = false;
                    for (const LevelRecord& location : levels[l]->locations) {
                        if (!IsLocationName(location.name, record->locationId)) continue;
                        recordsNamed(location.advItem, [&](AdvItemRecord*) { named = true; });
                    }
                    if (named) ++itemsLeft;
                } else {
                    for (const LevelRecord& location : levels[l]->locations) {
                        if (!IsLocationName(location.name, record->locationId)) continue;
                        recordsNamed(location.advItem, [&](AdvItemRecord* a) { AddToInventory(inventory, a); });
                    }
                }
            }
        }
    }

    // The items already used on their targets are gone.
    for (size_t l = 0; l < levels.size(); ++l) {
        const int level = static_cast<int>(l);
        if (!levels[l] || !(level < currentLevel - 1 || (level == currentLevel - 1 && advItemFinished))) continue;
        for (const LevelRecord& location : levels[l]->locations) {
            std::erase_if(inventory, [&](const AdvItemRecord* a) { return a && a->id == location.advTargetId; });
        }
    }

    ReadIntData(keys, "_loadedGameState", loadedGameState);
    loadedGameState = std::clamp(loadedGameState, -1, savecheck::kMaxState);
    if (loadedGameState == State::kScoreTally) {
        ReadIntData(keys, kBoardScoreKey, boardScore);
        boardScore = std::max(boardScore, 0);
    }
    for (int a = 0; a < kAwardCount; ++a) {
        ReadIntData(keys, AwardKey(a).c_str(), awards[a]);
        awards[a] = std::clamp(awards[a], 0, savecheck::kMaxAwardState);
    }

    // An adventure item still hidden in the search is not in hand.
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        for (HOGItem* item : record->items) {
            if (!item->toFind || item->found) continue;
            std::erase_if(inventory, [&](const AdvItemRecord* a) { return a && a->item == item->image; });
        }
    }
    return true;
}

bool MinGameScript::IsPausedOverBoard() const {
    // A pause over a board is a moment of the board's race.
    return stateBeforePause == State::kBoardPlay &&
           std::find(std::begin(kPauseStates), std::end(kPauseStates), GetState()) != std::end(kPauseStates);
}

bool MinGameScript::SavedGameExists() {
    playerName = StripNameMarkup(playerName);
    if (playerName.empty()) return false;  // no player chosen: a new game
    ts::FileSystem* fs = ts::ActiveFileSystem();
    // A save that cannot be read is still the player's: LoadGame tells of it
    // and takes its backup, and it is never written over.
    std::wstring path;
    return fs && SaveFiles::PlayerSavePath(playerName, path) && SaveFiles::SaveExists(*fs, path);
}

bool MinGameScript::SaveIfPlaying() {
    if (playerName.empty()) return true;
    const CloseRule* rule = CloseRuleOf(IsPausedOverBoard() ? State::kBoardPlay : GetState());
    if (!rule) return true;
    // What is in the air is booked first: no flight lands after this.
    LandScoreFlightsNow();
    switch (rule->step) {
    case CloseStep::kNone: break;
    // What the deal gave goes back first, as a deal left by the menu gives
    // its points back.
    case CloseStep::kGiveBackDeal: GiveBackBoardDeal(); break;
    case CloseStep::kBookRide: KeepRideForSave(); break;
    }
    if (SaveGameResumingIn(ResumeStateOf(*rule, boardLeftByPlayer && !boardUnavailable))) return true;
    ts::WriteLog(L"The game could not be saved as the window closed: " + NotSavedOnCloseText() + L"\n");
    return false;
}

void MinGameScript::SaveAtStep(int state, bool entered) {
    if (playerName.empty()) return;
    const auto step = std::find_if(std::begin(kStepSaves), std::end(kStepSaves),
                                   [state](const StepSave& s) { return s.state == state; });
    if (step == std::end(kStepSaves) || step->afterEntry != entered) return;
    // Only a step that a close saves as it stands: this save must not change
    // the game in play.
    const CloseRule* rule = CloseRuleOf(state);
    if (!rule || rule->step != CloseStep::kNone) return;
    if (BookingFlightInAir(sceneNode.get())) {
        ts::WriteLog(L"A step of play is not saved: what it books is still on its way; the last save stands\n");
        return;
    }
    SaveGameResumingIn(ResumeStateOf(*rule, boardLeftByPlayer && !boardUnavailable));
}

void MinGameScript::SaveAfterPurchase() {
    if (playerName.empty()) return;
    SaveGameResumingIn(State::kUpgradeShop);
}

std::wstring MinGameScript::NotSavedOnCloseText() {
    if (saveFailedText.empty()) LoadDamageNotices();
    return saveFailedText.empty() ? std::wstring(kSaveFailedFallback) : saveFailedText;
}

void MinGameScript::BeginBoardDeal() {
    dealStartCoins = coins;
    dealStartHints = hints;
    if (!resumedBoardStartsOver) return;
    resumedBoardStartsOver = false;
    // Told on the side panel's card, as the board's other notes are, once
    // the board's screen is built (the next frame): it asks nothing, and
    // the board runs on beside it.
    ts::WriteLog(L"A board resumed from a save starts over\n");
    // A note the card still shows (a save that failed as the board opened)
    // stays on it beside this one.
    std::wstring told = pendingNotice;
    if (told.empty() && boardNoticeShown && boardNoticeText) told = boardNoticeText->GetText();
    pendingNotice = told + (told.empty() ? L"" : L" ") + kBoardStartsOverText;
}

void MinGameScript::GiveBackBoardDeal() {
    AddScore(-boardScore);
    boardScore = 0;
    coins = dealStartCoins;
    // The hints the deal's coins made go: no more than the deal began with
    // (a hint used on the deal stays used).
    hints = std::min(hints, dealStartHints);
}

void MinGameScript::LandScoreFlightsNow() {
    ForEachItem(sceneNode.get(), [this](Item& item) {
        const std::vector<Modifier*> modifiers = item.GetModifiers();
        for (Modifier* modifier : modifiers) {
            if (auto* score = dynamic_cast<MyScoreMoveTo*>(modifier)) {
                const int amount = score->GetAmount();
                const bool fromPurse = score->IsFromPurse();
                DropFlight(item, score);
                // As its landing books it, without the screen change a last
                // flight makes.
                BookScoreFlight(amount, fromPurse);
            } else if (dynamic_cast<MyJewelMoveTo*>(modifier)) {
                // A jewel cut short books itself.
                DropFlight(item, modifier);
            }
        }
    });
}

void MinGameScript::KeepRideForSave() {
    if (scrollingFound > 0 && !rideJewelsBooked) {
        // The finds on their way to the counter are booked here instead.
        ForEachItem(sceneNode.get(), [](Item& item) {
            const std::vector<Modifier*> modifiers = item.GetModifiers();
            for (Modifier* modifier : modifiers)
                if (dynamic_cast<MySSMoveTo*>(modifier)) DropFlight(item, modifier);
        });
        BookRideJewels();
    }
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems)
        if (record && record->locationId == locationId) record->scrollingVisited = true;
}

HighScoreTable MinGameScript::LoadHighScores() {
    SaveReadOutcome outcome = SaveReadOutcome::kMissing;
    HighScoreTable table = highscores::LoadHighScores(ts::ActiveFileSystem(), &outcome, GameLevelCount());
    if (outcome == SaveReadOutcome::kRestored || outcome == SaveReadOutcome::kLost)
        NoteDamagedFile(DamagedFile::kHighScores, outcome == SaveReadOutcome::kRestored);
    return table;
}

bool MinGameScript::UpdateHighScore(const HighScoreEntry& entry) {
    HighScoreTable table = LoadHighScores();
    highscores::PutHighScore(table, entry);
    return highscores::SaveHighScores(ts::ActiveFileSystem(), table);
}

bool MinGameScript::AddHighScore(const std::wstring& name, int score) {
    const bool written = UpdateHighScore({name, score, highscores::kFinishedLevel});
    NoteSaveResult(written);
    return written;
}

bool MinGameScript::RecordFinishedGame(const std::wstring& name, int score) {
    // Recorded already when the table holds her finished entry of that
    // score and no game of hers in progress (a finish puts the one in
    // place of the other).
    HighScoreTable table = LoadHighScores();
    bool finished = false, inProgress = false;
    for (const HighScoreEntry& row : table) {
        if (row.name != name) continue;
        finished = finished || (row.level == highscores::kFinishedLevel && row.score == std::max(score, 0));
        inProgress = inProgress || row.level < highscores::kFinishedLevel;
    }
    if (!finished || inProgress) {
        highscores::PutHighScore(table, {name, score, highscores::kFinishedLevel});
        if (!highscores::SaveHighScores(ts::ActiveFileSystem(), table)) return false;
    }
    // Her game is over: neither its parked record nor a save of it that
    // Play would resume is left.
    if (ts::FileSystem* fs = ts::ActiveFileSystem(); fs && SaveFiles::IsSafePlayerName(name)) {
        SaveFiles::RemovePlayerSave(*fs, name);
        SaveFiles::DropFinishedSave(*fs, name);
    }
    return true;
}
