// Notes to the player about damaged player files and failed saves: the
// readers note what they restored from a backup, rebuilt or lost, a save
// that did not reach the disk is noted once (and again once the saves that
// failed are written after all), and the tooltip tells the player, in plain
// words, on the next screen that can show it.  On the jewel board the note
// stands on a card in the side panel instead, clear of the board's cells.
#include <algorithm>
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/GuiScriptText.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/DamagedGameFiles.h"
#include "shell/FileSystem.h"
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

// What the saved-again note says when the game's own text cannot be read.
constexpr const wchar_t* kSaveWrittenFallback = L"Your game is saved again.";

// The board's screens, where the note stands on the side panel's card.
constexpr int kBoardNoticeStates[] = {
    State::kEnterBoard,      State::kBoardAttempt,        State::kBoardPlay,   State::kBoardCompleteWait,
    State::kRevealStart,     State::kRevealSunstone,      State::kRevealSmash, State::kRevealJewelShows,
    State::kRevealJewelEmerges, State::kRevealCover,      State::kRevealEnd,   State::kBoardTimeOutRestart,
};
bool IsBoardNoticeState(int state) {
    return std::find(std::begin(kBoardNoticeStates), std::end(kBoardNoticeStates), state) !=
           std::end(kBoardNoticeStates);
}

// The card: over the inventory paper of the side panel (x 0 to 150), as
// wide as the paper's inside, from its top down as far as the text needs.
constexpr int kCardLeft = 8;
constexpr int kCardTop = 222;
constexpr int kCardWidth = 134;
constexpr int kCardPadding = 7;
constexpr int kCardMaxHeight = 194;
// Over the side panel's paper and shards, under the tooltips.
constexpr int kCardPriority = 9000;
constexpr int kCardFadeMs = 400;
// As the display's notices: parchment framed in sand, the text in ink.
const ts::Color kCardFill(0xE8, 0xD8, 0xB0, 0xFF);
const ts::Color kCardBorder(0xCD, 0xB2, 0x85, 0xFF);
const ts::Color kCardInk(0x2B, 0x2A, 0x33, 0xFF);
constexpr const wchar_t* kCardFont = L"HideTipsFont";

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
                if (entry->GetElementName() == L"saveFailed") {
                    entry->GetString(L"text", saveFailedText, L"");
                    entry->GetString(L"retry", saveRetryText, L"");
                }
                if (entry->GetElementName() == L"saveWritten") entry->GetString(L"text", saveWrittenText, L"");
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
        if (!saveFailureTold) return;
        // Once nothing that failed is left unwritten, a failure the player
        // was shown (and may have made room for) is told as mended; one
        // still waiting to be shown needs no second note.
        ts::FileSystem* fs = ts::ActiveFileSystem();
        if (fs && SaveFiles::HasHeldSaves(*fs)) return;
        saveFailureTold = false;
        if (!saveFailedText.empty() && pendingNotice.find(saveFailedText) != std::wstring::npos) return;
        const std::wstring text = saveWrittenText.empty() ? std::wstring(kSaveWrittenFallback) : saveWrittenText;
        ts::WriteLog(L"The player's game is saved again; the player is told: " + text + L"\n");
        if (!pendingNotice.empty()) pendingNotice += L" ";
        pendingNotice += text;
        return;
    }
    if (saveFailureTold && saveFailureToldAt == stateEntries) return;
    saveFailureTold = true;
    saveFailureToldAt = stateEntries;
    if (saveFailedText.empty()) LoadDamageNotices();
    // While the game runs, what to do about it: the game tries again.
    const std::wstring note = saveFailedText.empty() || saveRetryText.empty()
                                  ? saveFailedText
                                  : saveFailedText + L" " + saveRetryText;
    ts::WriteLog(L"The player's game could not be saved; the player is told: " + note + L"\n");
    // A note not yet shown already tells it.
    if (note.empty() || pendingNotice.find(saveFailedText) != std::wstring::npos) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += note;
}

void MinGameScript::ShowPendingNotice() {
    // Damage the shell found in the game's own files (its fonts) is told
    // like the board's: once, in general words.
    std::wstring damaged;
    if (ts::TakeDamagedGameFiles(damaged)) NoteDamagedGameFiles(damaged);
    if (pendingNotice.empty()) return;
    if (IsBoardNoticeState(GetState())) {
        // A board that could not run (its files damaged) is skipped: its
        // note waits for the tally, where it is read and answered; a board
        // in play takes its notes on the side panel's card.
        if (boardUnavailable) return;
        ShowBoardNotice(pendingNotice);
        pendingNotice.clear();
        return;
    }
    if (tutorialTipBusy) return;
    bool shown = false;
    for (int state : kNoticeStates) shown = shown || GetState() == state;
    if (!shown) return;
    ShowNoticeNow(kNoticeAt);
}

void MinGameScript::NoteDamagedBoardLibrary() {
    if (boardLibraryDamagedText.empty()) LoadDamageNotices();
    ts::WriteLog(L"The board library is damaged; the player is told: " + boardLibraryDamagedText + L"\n");
    if (boardLibraryDamagedText.empty() || pendingNotice.find(boardLibraryDamagedText) != std::wstring::npos) return;
    if (!pendingNotice.empty()) pendingNotice += L" ";
    pendingNotice += boardLibraryDamagedText;
}

void MinGameScript::ShowBoardNotice(const std::wstring& text) {
    if (!sceneNode) return;
    if (!boardNoticeBack) {
        boardNoticeBack = std::make_unique<ColorRect>();
        boardNoticeBack->SetColor(kCardFill);
        boardNoticeBack->SetBorderColor(kCardBorder);
        boardNoticeBack->SetPriority(kCardPriority);
        boardNoticeText = std::make_unique<TextBlock>();
        boardNoticeText->SetFontByName(kCardFont);
        boardNoticeText->SetColor(kCardInk);
        boardNoticeText->SetPriority(kCardPriority + 1);
        // It asks nothing: presses go on to what lies under it.
        boardNoticeBack->SetEnabled(false);
        boardNoticeText->SetEnabled(false);
    }
    boardNoticeText->SetWidth(kCardWidth - 2 * kCardPadding);
    boardNoticeText->SetText(text);
    ts::Rect lines;
    boardNoticeText->MeasureLines(&lines);
    const int height = std::min(kCardMaxHeight, lines.height + 2 * kCardPadding);
    boardNoticeText->SetHeight(height - 2 * kCardPadding);
    boardNoticeBack->SetPosition(ts::Point(kCardLeft, kCardTop));
    boardNoticeBack->SetWidth(kCardWidth);
    boardNoticeBack->SetHeight(height);
    boardNoticeText->SetPosition(ts::Point(kCardLeft + kCardPadding, kCardTop + kCardPadding));
    for (Actor* part : {static_cast<Actor*>(boardNoticeBack.get()), static_cast<Actor*>(boardNoticeText.get())}) {
        if (part->GetParent() != sceneNode.get()) {
            if (part->GetParent()) part->GetParent()->RemoveChild(part);
            sceneNode->AddChild(part);
        }
        part->StopModifiers();
        part->SetVisible(true);
        part->SetAlpha(0);
        part->AddModifier(new Fader(kCardFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
    }
    SendGameSound("Pop-up_dialog");
    ts::WriteLog(L"A note on the board's side panel: " + text + L"\n");
    boardNoticeUntil = DelayClock() + kBoardNoticeMs;
    boardNoticeShown = true;
}

void MinGameScript::UpdateBoardNotice(int now) {
    if (!boardNoticeShown) return;
    const bool onBoard = IsBoardNoticeState(GetState());
    if (onBoard && now - boardNoticeUntil < 0) return;
    boardNoticeShown = false;
    for (Actor* part : {static_cast<Actor*>(boardNoticeBack.get()), static_cast<Actor*>(boardNoticeText.get())}) {
        if (!part) continue;
        part->StopModifiers();
        if (onBoard) {
            // Its time is up: it fades, then stays hidden.
            part->AddModifier(new Fader(kCardFadeMs, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
        } else {
            // The board's screen is gone: so is its card.
            part->SetVisible(false);
        }
    }
}

namespace {

// The player-list notes' texts: the "playerList" and "newPlayer" entries of
// the notices' block, with these when the script cannot be read.
constexpr const wchar_t* kUnusablePreFallback = L"No game can be saved as ";
constexpr const wchar_t* kUnusablePostFallback = L": left out of the players.";
constexpr const wchar_t* kSamePreFallback = L"\"";
constexpr const wchar_t* kSameMidFallback = L"\" was left out of the players: it is the same as \"";
constexpr const wchar_t* kSamePostFallback = L"\".";
constexpr const wchar_t* kUnsavedPreFallback = L"";
constexpr const wchar_t* kUnsavedPostFallback = L" is not saved yet: the disk is full or cannot be written.";

// A name as a note shows it: a character that cannot be drawn as text (a
// control character) as "?", and a long name cut short, so that the note
// fits its panel however long the name in the file.
constexpr std::size_t kShownNameMax = 16;
constexpr std::size_t kShownNameKept = 12;
// The names a note lists at most; more end the list with "...".
constexpr std::size_t kShownNamesMax = 2;
std::wstring ShownPlayerName(const std::wstring& name) {
    std::wstring shown;
    for (wchar_t c : name) shown += c < 0x20 || (c >= 0x7f && c <= 0x9f) ? L'?' : c;
    if (shown.size() > kShownNameMax) shown = shown.substr(0, kShownNameKept) + L"...";
    return shown;
}

void AddNote(std::wstring& pending, const std::wstring& note) {
    if (note.empty() || pending.find(note) != std::wstring::npos) return;
    if (!pending.empty()) pending += L" ";
    pending += note;
}

}  // namespace

void MinGameScript::NoteUnusableListNames(const std::vector<std::wstring>& names) {
    if (names.empty()) return;
    std::wstring listed;
    for (std::size_t i = 0; i < names.size() && i <= kShownNamesMax; ++i) {
        if (i) listed += L", ";
        listed += i < kShownNamesMax ? L"\"" + ShownPlayerName(names[i]) + L"\"" : std::wstring(L"...");
    }
    const std::wstring note = GuiScriptText(kNoticeBlock, L"playerList", L"unusablePre", kUnusablePreFallback) +
                              listed +
                              GuiScriptText(kNoticeBlock, L"playerList", L"unusablePost", kUnusablePostFallback);
    ts::WriteLog(L"Names of the list of players that cannot name a saved game were left out; the player is told: " +
                 note + L"\n");
    AddNote(pendingNotice, note);
}

void MinGameScript::NoteSameFileListName(const std::wstring& name, const std::wstring& kept) {
    const std::wstring note = GuiScriptText(kNoticeBlock, L"playerList", L"samePre", kSamePreFallback) +
                              ShownPlayerName(name) +
                              GuiScriptText(kNoticeBlock, L"playerList", L"sameMid", kSameMidFallback) +
                              ShownPlayerName(kept) +
                              GuiScriptText(kNoticeBlock, L"playerList", L"samePost", kSamePostFallback);
    ts::WriteLog(L"A name of the list of players names the same saved game as one before it and was left out; the "
                 L"player is told: " +
                 note + L"\n");
    AddNote(pendingNotice, note);
}

void MinGameScript::NoteNewPlayerNotSaved(const std::wstring& name) {
    // The failed save's own note speaks of a game and its last save, which
    // a new player does not have yet: this one says what is true of her.
    if (saveFailedText.empty()) LoadDamageNotices();
    for (const std::wstring& general : {saveFailedText + L" " + saveRetryText, saveFailedText}) {
        const std::size_t at = general.empty() ? std::wstring::npos : pendingNotice.find(general);
        if (at == std::wstring::npos) continue;
        std::size_t length = general.size();
        if (at + length < pendingNotice.size() && pendingNotice[at + length] == L' ') ++length;
        pendingNotice.erase(at, length);
        while (!pendingNotice.empty() && pendingNotice.back() == L' ') pendingNotice.pop_back();
        break;
    }
    const std::wstring note = GuiScriptText(kNoticeBlock, L"newPlayer", L"unsavedPre", kUnsavedPreFallback) +
                              ShownPlayerName(name) +
                              GuiScriptText(kNoticeBlock, L"newPlayer", L"unsavedPost", kUnsavedPostFallback);
    ts::WriteLog(L"A new player could not be written; the player is told: " + note + L"\n");
    AddNote(pendingNotice, note);
}

void MinGameScript::ShowNoticeNow(const ts::Point& centre) {
    if (pendingNotice.empty() || tutorialTipBusy) return;
    // Before the first level the tip's widgets are not made yet: a note
    // found at start-up shows on the main menu all the same.
    if (!toolTipBack) CreateToolTip();
    ToolTipRecord tip;
    tip.text = pendingNotice;
    tip.position = centre;
    LayoutToolTip(tip);
    // The tip's layout hangs the panel off its point; the note's panel is
    // centred on it, its text and button moved along.
    const ts::Point at = toolTipBack->GetPosition();
    const ts::Point shift(centre.x - toolTipBack->GetWidth() / 2 - at.x,
                          centre.y - toolTipBack->GetHeight() / 2 - at.y);
    for (Actor* widget : ToolTipWidgets())
        if (widget) widget->MoveBy(shift);
    // A note has no target to point at and is not a tutorial tip to turn off.
    for (Actor* widget : {static_cast<Actor*>(toolTipPart2.get()), static_cast<Actor*>(toolTipPart4.get()),
                          static_cast<Actor*>(toolTipPart6.get())})
        if (widget) widget->SetVisible(false);
    ShowToolTip(true, false, true, false, true, false);
    pendingNotice.clear();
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
