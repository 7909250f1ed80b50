// Notes to the player about damaged player files and failed saves: the
// readers note what they restored from a backup, rebuilt or lost, a save
// that did not reach the disk is noted once, and the tooltip tells the
// player, in plain words, on the next screen that can show it.
#include <string>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/Log.h"

namespace {

constexpr const wchar_t* kNoticeScriptPath = L"xml/scripts/guiScript.xml";
constexpr const wchar_t* kNoticeBlock = L"damageNotices";
// The element of each file, in DamagedFile order.
constexpr const wchar_t* kNoticeElements[] = {L"profiles", L"latestUser", L"highScores", L"savedGame"};
// The screens a note may open on.
constexpr int kNoticeStates[] = {State::kMainMenu, State::kMap, State::kSearchScene,
                                 State::kJournal, State::kScoreTally, State::kUpgradeShop};
// The note's panel stands centred on this point.
const ts::Point kNoticeAt(400, 250);

}  // namespace

void MinGameScript::LoadDamageNotices() {
    if (!gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(kNoticeScriptPath);
    if (!document || !document->IsValid()) return;
    std::unique_ptr<XmlData> block(document->CreateFromFirstChild(L""));
    while (block) {
        if (block->GetElementName() == kNoticeBlock) {
            std::unique_ptr<XmlData> entry(block->CreateFromFirstChild(L""));
            while (entry) {
                if (entry->GetElementName() == L"profiles") entry->GetString(L"rebuilt", profilesRebuiltText, L"");
                if (entry->GetElementName() == L"saveFailed") entry->GetString(L"text", saveFailedText, L"");
                if (entry->GetElementName() == L"boardLibrary")
                    entry->GetString(L"text", boardLibraryDamagedText, L"");
                for (int f = 0; f < 4; ++f) {
                    if (entry->GetElementName() != kNoticeElements[f]) continue;
                    auto& texts = damageNoticeTexts[f];
                    entry->GetString(L"restoredPre", texts[0][0], L"");
                    entry->GetString(L"restoredPost", texts[0][1], L"");
                    entry->GetString(L"lostPre", texts[1][0], L"");
                    entry->GetString(L"lostPost", texts[1][1], L"");
                }
                entry.reset(block->CreateFromNextChild());
            }
        }
        block.reset(document->CreateFromNextChild());
    }
}

void MinGameScript::NoteDamagedFile(DamagedFile file, bool restored, const std::wstring& player) {
    // The profiles are read at start-up before the settings scripts' texts.
    if (damageNoticeTexts[static_cast<int>(file)][restored ? 0 : 1][0].empty()) LoadDamageNotices();
    const auto& texts = damageNoticeTexts[static_cast<int>(file)][restored ? 0 : 1];
    const std::wstring note = texts[0] + (file == DamagedFile::kSavedGame ? player : std::wstring()) + texts[1];
    ts::WriteLog(L"A damaged player file was " + std::wstring(restored ? L"restored" : L"lost") + L": " + note +
                 L"\n");
    if (note.empty()) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += note;
}

void MinGameScript::NoteSaveResult(bool written) {
    if (written) {
        saveFailureTold = false;
        return;
    }
    if (saveFailureTold && saveFailureToldAt == stateEntries) return;
    saveFailureTold = true;
    saveFailureToldAt = stateEntries;
    if (saveFailedText.empty()) LoadDamageNotices();
    ts::WriteLog(L"The player's game could not be saved; the player is told: " + saveFailedText + L"\n");
    // A note not yet shown already tells it.
    if (saveFailedText.empty() || pendingNotice.find(saveFailedText) != std::wstring::npos) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += saveFailedText;
}

void MinGameScript::ShowPendingNotice() {
    if (pendingNotice.empty() || tutorialTipBusy) return;
    bool shown = false;
    for (int state : kNoticeStates) shown = shown || GetState() == state;
    if (!shown) return;
    // Before the first level the tip's widgets are not made yet: a note
    // found at start-up shows on the main menu all the same.
    if (!toolTipBack) CreateToolTip();
    ToolTipRecord tip;
    tip.text = pendingNotice;
    tip.position = kNoticeAt;
    LayoutToolTip(tip);
    // The tip's layout hangs the panel off its point; the note's panel is
    // centred on it, its text and button moved along.
    const ts::Point at = toolTipBack->GetPosition();
    const ts::Point shift(kNoticeAt.x - toolTipBack->GetWidth() / 2 - at.x,
                          kNoticeAt.y - toolTipBack->GetHeight() / 2 - at.y);
    for (Actor* widget : ToolTipWidgets())
        if (widget) widget->MoveBy(shift);
    // A note has no target to point at and is not a tutorial tip to turn off.
    for (Actor* widget : {static_cast<Actor*>(toolTipPart2.get()), static_cast<Actor*>(toolTipPart4.get()),
                          static_cast<Actor*>(toolTipPart6.get())})
        if (widget) widget->SetVisible(false);
    ShowToolTip(true, false, true, false, true, false);
    pendingNotice.clear();
}

void MinGameScript::NoteDamagedBoardLibrary() {
    if (boardLibraryDamagedText.empty()) LoadDamageNotices();
    ts::WriteLog(L"The board library is damaged; the player is told: " + boardLibraryDamagedText + L"\n");
    if (boardLibraryDamagedText.empty() || pendingNotice.find(boardLibraryDamagedText) != std::wstring::npos) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += boardLibraryDamagedText;
}

void MinGameScript::LoadBoardFileNotices() {
    if (!boardFilesDamagedText[0].empty() || !gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(kNoticeScriptPath);
    if (!document || !document->IsValid()) return;
    for (std::unique_ptr<XmlData> block(document->CreateFromFirstChild(L"")); block;
         block.reset(document->CreateFromNextChild())) {
        if (block->GetElementName() != kNoticeBlock) continue;
        for (std::unique_ptr<XmlData> entry(block->CreateFromFirstChild(L"")); entry;
             entry.reset(block->CreateFromNextChild())) {
            if (entry->GetElementName() == L"boardFiles") {
                entry->GetString(L"pre", boardFilesDamagedText[0], L"");
                entry->GetString(L"post", boardFilesDamagedText[1], L"");
            } else if (entry->GetElementName() == L"gameFiles") {
                entry->GetString(L"text", gameFilesDamagedText, L"");
            }
        }
    }
}

void MinGameScript::NoteBoardNotSetUp(const std::wstring& file) {
    LoadBoardFileNotices();
    // The board names its file as it reads it ("cfg/jewel.cfg").
    const std::wstring note = boardFilesDamagedText[0].empty()
                                  ? std::wstring()
                                  : boardFilesDamagedText[0] + file + boardFilesDamagedText[1];
    ts::WriteLog(L"The board could not be set up from " + (file.empty() ? std::wstring(L"its files") : file) +
                 L"; the player is told: " + note + L"\n");
    // This note tells of the damage: the general one goes, and is not told
    // again.
    gameFilesDamageTold = true;
    if (!gameFilesDamagedText.empty()) {
        size_t at = pendingNotice.find(gameFilesDamagedText);
        if (at != std::wstring::npos) {
            size_t length = gameFilesDamagedText.size();
            // With the blank that joined it to the notes around it.
            if (at + length < pendingNotice.size() && pendingNotice[at + length] == L' ') ++length;
            else if (at > 0 && pendingNotice[at - 1] == L' ') --at, ++length;
            pendingNotice.erase(at, length);
        }
    }
    if (note.empty() || pendingNotice.find(note) != std::wstring::npos) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += note;
}

void MinGameScript::NoteDamagedGameFiles(const std::wstring& first) {
    LoadBoardFileNotices();
    ts::WriteLog(L"Some of the game's files are damaged, the first found " + first + L"; the player is told: " +
                 (gameFilesDamageTold ? std::wstring(L"(told already)") : gameFilesDamagedText) + L"\n");
    if (gameFilesDamageTold || gameFilesDamagedText.empty()) return;
    gameFilesDamageTold = true;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += gameFilesDamagedText;
}
