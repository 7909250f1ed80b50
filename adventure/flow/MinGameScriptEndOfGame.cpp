// After the tally and after the shop: the next level follows (the shop,
// then the level change), or the game is complete: the high score, the
// player's save deleted, the last award and the closing movie, over which
// the finished game's score stands.
#include <string>
#include <vector>

#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/TextBlock.h"
#include "scene/XmlData.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"

namespace {

constexpr int kEndOfLevelDelayMs = 50;
// The note on the next screen when the high scores could not take the
// finished game.
constexpr const wchar_t* kFinishNotRecordedText =
    L"Your finished game could not be recorded in the high scores: the disk is full or the game's folder "
    L"cannot be written. Your game is kept, to be finished again once there is room.";

// The finished score's line over the closing movie: its words in
// guiScript.xml, these when they cannot be read.
constexpr const wchar_t* kFinalScoreScript = L"xml/scripts/guiScript.xml";
constexpr const wchar_t* kFinalScoreElement = L"finalScore";
constexpr const wchar_t* kFinalScoreFallback = L"Your final score: ";
constexpr const wchar_t* kFinalScoreFont = L"SubtitleFont";
// Across the picture below the movie's closing words, above the movie.
constexpr int kFinalScoreTop = 505;
constexpr int kFinalScorePriority = 10001;
constexpr int kFinalScoreCentred = 2;
const ts::Color kFinalScoreIvory(0xFA, 0xF3, 0xE0, 0xFF);
const ts::Color kFinalScoreInk(0x2B, 0x2A, 0x33, 0xFF);

void ReadFinalScoreWords(std::wstring& before, std::wstring& after) {
    before = kFinalScoreFallback;
    after.clear();
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kFinalScoreScript) : nullptr;
    if (!document || !document->IsValid()) return;
    std::unique_ptr<XmlData> entry(document->CreateFromFirstChild(L""));
    while (entry) {
        if (entry->GetElementName() == kFinalScoreElement) {
            entry->GetString(L"preVarText", before, kFinalScoreFallback);
            entry->GetString(L"postVarText", after, L"");
            return;
        }
        entry.reset(document->CreateFromNextChild());
    }
}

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
    // The end of the game in steps that a program ended at any of them
    // takes up again at its next start, so that the finished game is
    // recorded once, at its finished score, and never played on:
    // 1. the game as it ends (the finished score, resuming after the last
    //    tally) is parked under a name that no Play resumes; the next start
    //    records a parked game (SettleFinishedGames);
    // 2. the high scores take it, and her save and the parked game go
    //    (RecordFinishedGame).
    // When the table cannot take it, her save takes the game as it ends:
    // Play finishes it again, at the same score.  Only a name that can name a
    // file of "Saved Games" has a save.
    ts::FileSystem* fs = ts::ActiveFileSystem();
    const bool hasSave = fs && SaveFiles::IsSafePlayerName(playerName);
    bool parked = false;
    if (hasSave) {
        SaveDocument doc;
        FillSaveDocument(doc, State::kAfterTally, currentLevel - 1);
        parked = SaveFiles::WriteDocument(*fs, SaveFiles::FinishedSavePath(playerName), doc);
    }
    // Without room for the parked game the table is written first: a parked
    // game of an older score would be recorded at the next start.
    const bool recorded = RecordFinishedGame(playerName, totalScore);
    // Not recorded: her save takes the finished game (with its backup), and
    // the parked game goes once it has; where it cannot, the parked game
    // stays for the next start to record.
    if (parked && !recorded && WriteSaveFile(State::kAfterTally, currentLevel - 1))
        fs->RemoveFile(SaveFiles::FinishedSavePath(playerName));
    NoteSaveResult(recorded);
    // A finished game that could not be recorded is told every time, even
    // after an earlier failed save was: her save stays for another try.
    if (!recorded) {
        ts::WriteLog(L"The finished game could not be recorded; the player is told\n");
        if (!pendingNotice.empty()) pendingNotice += L" ";
        pendingNotice += kFinishNotRecordedText;
    }
    // Her next Play starts over: it asks first.
    finishedGamePlayer = playerName;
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
        // The parked save holds the game as it ended: its score is the
        // finished score.
        if (!RecordFinishedGame(name, ReadIntDataOrDefault(root, "_totalScore", 0))) continue;
        ts::WriteLog(L"The finished game of a run that ended before it was settled is recorded: " + name + L"\n");
    }
}

void MinGameScript::ShowFinalScore() {
    if (!finalScoreText) {
        finalScoreText = std::make_unique<TextBlock>();
        finalScoreText->SetFontByName(kFinalScoreFont);
        finalScoreText->SetColor(kFinalScoreIvory);
        finalScoreText->SetOutlineColor(kFinalScoreInk);
        finalScoreText->SetAlign(kFinalScoreCentred);
        finalScoreText->SetWidth(800);
        finalScoreText->SetPosition(ts::Point(0, kFinalScoreTop));
        finalScoreText->SetPriority(kFinalScorePriority);
    }
    std::wstring before, after;
    ReadFinalScoreWords(before, after);
    finalScoreText->SetText(before + FormatNumber(totalScore) + after);
    finalScoreText->SetVisible(true);
    if (sceneNode && finalScoreText->GetParent() != sceneNode.get()) {
        if (Item* parent = finalScoreText->GetParent()) parent->RemoveChild(finalScoreText.get());
        sceneNode->AddChild(finalScoreText.get());
    }
}

void MinGameScript::HideFinalScore() {
    if (!finalScoreText) return;
    finalScoreText->SetVisible(false);
    if (Item* parent = finalScoreText->GetParent()) parent->RemoveChild(finalScoreText.get());
}
