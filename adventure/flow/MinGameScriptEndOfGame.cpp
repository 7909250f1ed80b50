// After the tally and after the shop: the next level follows (the shop,
// then the level change), or the game is complete: the high score, the
// player's save deleted, the last award and the closing movie.
#include "adventure/SaveFiles.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystem.h"

namespace {

constexpr int kEndOfLevelDelayMs = 50;

}  // namespace

void MinGameScript::GoOnAfterTally() {
    RemoveScreen(scoreScriptItem);
    if (size_t(currentLevel) + 1 <= levels.size()) {
        SetState(State::kUpgradeShop, kEndOfLevelDelayMs);
        return;
    }
    currentLevel += 1;
    FinishGame();
}

void MinGameScript::GoOnAfterShop() {
    DetachUpgradeItems();
    // The icons leave with the shop's texts; the level change deletes them.
    for (std::unique_ptr<Actor>& icon : upgradeIcons)
        if (icon && icon->GetParent()) icon->GetParent()->RemoveChild(icon.get());
    currentLevel += 1;
    if (currentLevel >= 0 && size_t(currentLevel) <= levels.size()) {
        SetState(State::kLevelChange, kEndOfLevelDelayMs);
        return;
    }
    FinishGame();
}

void MinGameScript::FinishGame() {
    // The finished entry replaces the saved game: the save is only deleted
    // once the table holding it is written.  Only a name that can name a
    // file of "Saved Games" deletes one; a missing save is no error.
    const bool recorded = AddHighScore(playerName, totalScore);
    if (ts::FileSystem* fs = ts::ActiveFileSystem(); fs && !playerName.empty() && recorded)
        SaveFiles::RemovePlayerSave(*fs, playerName);
    if (awards[kAwardWrappingThingsUp] == 0) awards[kAwardWrappingThingsUp] = 1;
    SetState(State::kClosingMovie, kEndOfLevelDelayMs);
}
