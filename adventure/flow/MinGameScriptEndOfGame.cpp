// After the tally and after the shop: the next level follows (the shop,
// then the level change), or the game is complete: the high score, the
// player's save deleted, the last award and the closing movie.
#include <string>
#include <vector>

#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"

namespace {

constexpr int kEndOfLevelDelayMs = 50;
// The note on the next screen when the high scores could not take the
// finished game.
constexpr const wchar_t* kFinishNotRecordedText =
    L"Your finished game could not be recorded in the high scores: the disk is full or the game's folder "
    L"cannot be written. Your game is kept, to be finished again once there is room.";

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
    // First, in one step, the save leaves the name that Play resumes; then
    // the high scores take the finished game; then the parked save goes.  A
    // program ended midway settles the parked save at its next start, so a
    // finished game is recorded once and never played on.  Only a name that
    // can name a file of "Saved Games" has a save; a missing one is no error.
    ts::FileSystem* fs = ts::ActiveFileSystem();
    const bool parked = fs && !playerName.empty() && SaveFiles::ParkFinishedSave(*fs, playerName);
    const bool recorded = AddHighScore(playerName, totalScore);
    if (fs && !playerName.empty()) {
        if (recorded)
            SaveFiles::DropFinishedSave(*fs, playerName);
        else if (parked)
            SaveFiles::UnparkFinishedSave(*fs, playerName);
    }
    // A finished game that could not be recorded is told every time, even
    // after an earlier failed save was: her save stays for another try.
    if (!recorded) {
        ts::WriteLog(L"The finished game could not be recorded; the player is told\n");
        if (!pendingNotice.empty()) pendingNotice += L" ";
        pendingNotice += kFinishNotRecordedText;
    }
    if (awards[kAwardWrappingThingsUp] == 0) awards[kAwardWrappingThingsUp] = 1;
    SetState(State::kClosingMovie, kEndOfLevelDelayMs);
}

void MinGameScript::SettleFinishedGames() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    std::vector<std::wstring> files;
    if (!fs || !fs->ListUserFolder(SaveFiles::kFolder, files)) return;
    for (const std::wstring& file : files) {
        const std::wstring name = SaveFiles::FinishedSaveOwner(file);
        if (name.empty()) continue;
        ts::ByteVector bytes;
        TiXmlDocument doc;
        TiXmlNode* root = fs->ReadUserFile(bytes, SaveFiles::FinishedSavePath(name), true)
                              ? SaveDocument::Parse(bytes, doc)
                              : nullptr;
        if (!root) {
            ts::WriteLog(L"A finished game's parked save cannot be read; it is left as it is: " + file + L"\n");
            continue;
        }
        const int score = ReadIntDataOrDefault(root, "_totalScore", 0);
        // Recorded when the table holds her finished entry of that score.
        bool recorded = false;
        for (const HighScoreEntry& row : LoadHighScores())
            recorded = recorded || (row.name == name && row.level == highscores::kFinishedLevel && row.score == score);
        if (!recorded && !UpdateHighScore({name, score, highscores::kFinishedLevel})) continue;
        SaveFiles::DropFinishedSave(*fs, name);
        ts::WriteLog(L"The finished game of a run that ended before it was settled is recorded: " + name + L"\n");
    }
}
