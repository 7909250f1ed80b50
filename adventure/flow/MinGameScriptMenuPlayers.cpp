// The players of the main menu: opening the player list, its highlight, a
// new player from the name entry (its OK button and the Return key share
// the creation), deleting a player with the saved game that belongs to the
// name, and the question that Play asks of a player who has just finished
// the game (a new game starts over: it says what carries over first).
#include <memory>
#include <string>
#include <vector>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/SaveFiles.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/NameEntryMessage.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystem.h"

namespace {

constexpr const wchar_t* kPlayersLatestUserPath = L"Saved Games\\LatestUser.xml";
// The highlight stands this far right of and above its line's position.
constexpr int kPlayersHighlightDx = 253;
constexpr int kPlayersHighlightDy = -2;
constexpr int kPlayersListFadeMs = 300;
// A note over the player list stands above its panel (which starts at
// y 152), clear of the names and buttons.
const ts::Point kPlayersNoteCentre(400, 84);

// The new game's question: its words in guiScript.xml, these when they
// cannot be read.  It stands on the delete-player dialog's panel.
constexpr const wchar_t* kNewGameScript = L"xml/scripts/guiScript.xml";
constexpr const wchar_t* kNewGameElement = L"newGameQuestion";
constexpr const wchar_t* kNewGameFallback =
    L"Start a new game?{n}{n}Your finished game stays in the high scores. The new game starts at the first level, "
    L"with no jewels and no upgrades.";
constexpr const wchar_t* kMenuDisableButtonsScript = L"xml/scripts/mainmenuScript.xml:disableButtonsScript";
// The question's lines stand inside the panel (x 90, 620 wide).
constexpr int kNewGameTextLeft = 130;
constexpr int kNewGameTextWidth = 540;

void PlayersHide(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

void PlayersShowEnabled(Item* item, bool shown) {
    if (!item) return;
    item->SetVisible(shown);
    item->SetEnabled(shown);
}

// Stopped, transparent, fading in, shown and enabled.
void PlayersFadeInLine(Actor* actor) {
    if (!actor) return;
    actor->StopModifiers();
    actor->SetAlpha(0);
    actor->AddModifier(new Fader(kPlayersListFadeMs, L"", 255, 1, 1), static_cast<TimeShift*>(nullptr));
    actor->SetVisible(true);
    actor->SetEnabled(true);
}

TextBlock* PlayersText(const std::unique_ptr<Item>& item) { return dynamic_cast<TextBlock*>(item.get()); }

std::wstring PlayersTextOf(const std::unique_ptr<Item>& item) {
    TextBlock* block = PlayersText(item);
    return block ? block->GetText() : std::wstring();
}

void PlayersShowText(const std::unique_ptr<Item>& item, const std::wstring& text) {
    if (TextBlock* block = PlayersText(item)) block->SetText(text);
    if (item) item->SetVisible(true);
}

// The display mode now: the open display's, else the one the latest user
// asked for (no display yet).
bool PlayersFullScreenNow(bool fallback) {
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    return app && app->GetWindowHandle() ? app->IsFullScreen() : fallback;
}

std::wstring NewGameQuestionText() {
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kNewGameScript) : nullptr;
    if (!document || !document->IsValid()) return kNewGameFallback;
    std::unique_ptr<XmlData> entry(document->CreateFromFirstChild(L""));
    while (entry) {
        if (entry->GetElementName() == kNewGameElement) {
            std::wstring text;
            entry->GetString(L"text", text, L"");
            return text.empty() ? std::wstring(kNewGameFallback) : text;
        }
        entry.reset(document->CreateFromNextChild());
    }
    return kNewGameFallback;
}

}  // namespace

void MinGameScript::AskForNewGame() {
    newGameQuestionOpen = true;
    SendGameSound("Pop-up_dialog");
    mainMenuScriptItem.RunScript(kMenuDisableButtonsScript, L"");
    if (exitDialogBack) {
        // The delete question's line keeps its own place and width.
        newGameTextWas = {exitDialogBack->GetPosition(), exitDialogBack->GetWidth()};
        exitDialogBack->SetWidth(kNewGameTextWidth);
        exitDialogBack->SetPosition(ts::Point(kNewGameTextLeft, exitDialogBack->GetPosition().y));
        exitDialogBack->SetText(NewGameQuestionText());
    }
    for (Item* item : DeleteDialogItems()) PlayersShowEnabled(item, true);
}

void MinGameScript::AnswerNewGame(bool start) {
    newGameQuestionOpen = false;
    for (Item* item : DeleteDialogItems()) PlayersHide(item);
    if (exitDialogBack) {
        exitDialogBack->SetWidth(newGameTextWas.second);
        exitDialogBack->SetPosition(newGameTextWas.first);
    }
    if (!start) {
        mainMenuScriptItem.RunScript(kEnableButtonsScript, L"");
        return;
    }
    // Asked once: the new game starts as Play starts any game.
    finishedGamePlayer.clear();
    PlayCurrentOrFirstPlayer();
}

void MinGameScript::HidePlayerListParts() {
    PlayersHide(playerListHighlight.get());
    for (const auto& line : playerSlots) PlayersHide(line.get());
    PlayersHide(playerListArrowUp.get());
    PlayersHide(playerListArrowDown.get());
}

void MinGameScript::PlaceListHighlight(int line) {
    if (!playerListHighlight || line < 1 || line > kPlayerRowCount) return;
    const TextBlock* text = playerSlots[size_t(line - 1)].get();
    if (!text) return;
    const ts::Point at = text->GetPosition();
    playerListHighlight->SetPosition(ts::Point(at.x + kPlayersHighlightDx, at.y + kPlayersHighlightDy));
}

void MinGameScript::OpenPlayerList() {
    SendGameSound("Pop-up_dialog");
    mainMenuScriptItem.RunScript(L"xml/scripts/mainmenuScript.xml:disableButtonsScript", L"");
    playerListTop = 0;
    const int n = int(profiles.size());
    PlayersShowEnabled(playerListArrowDown.get(), n > kPlayerRowCount);
    PlayersShowEnabled(playerListArrowUp.get(), false);
    PlayersFadeInLine(playerListHighlight.get());
    for (const auto& line : playerSlots) PlayersFadeInLine(line.get());

    // The current player's line: the last profile of that name.
    playerListSelection = -1;
    if (!playerName.empty()) {
        for (int i = n - 1; i >= 0; --i) {
            if (profiles[size_t(i)] && profiles[size_t(i)]->name == playerName) {
                playerListSelection = 1 + i;
                break;
            }
        }
    }
    PlayersShowEnabled(playerListHighlight.get(), playerListSelection >= 0);
    // Scroll until the current player stands on line 4 or above, or the
    // list's end is in view.
    if (n != kPlayerRowCount) {
        while (playerListSelection >= 4) {
            ++playerListTop;
            --playerListSelection;
            if (n > kPlayerRowCount && playerListTop >= n - kPlayerRowCount) break;
        }
    }
    PlaceListHighlight(playerListSelection);
    RefreshPlayerList();
    SetState(State::kPlayerList, 0);
}

void MinGameScript::AcceptNameEntry() {
    // The edit line ends with the caret.
    const std::wstring line = PlayersTextOf(playerDialogItem2);
    if (line.size() <= 1) {
        ShowNameEntryMessage(*this, guiString15);
        return;
    }
    const std::wstring name = line.substr(0, line.size() - 1);
    // A name of the game's own files is refused, with the reason.
    if (RefuseEnteredPlayerName(name)) return;
    for (const auto& profile : profiles) {
        // One save file per name as the folder finds it: a name that differs
        // only in case is taken too.
        if (profile && SaveFiles::SamePlayerName(profile->name, name)) {
            if (TextBlock* edit = PlayersText(playerDialogItem2)) edit->SetText(L"|");
            ShowNameEntryMessage(*this, guiString14);
            return;
        }
    }
    AddEnteredPlayer(name, int(musicVolume * 100), int(environmentsVolume * 100), int(sfxVolume * 100));
}

void MinGameScript::AddEnteredPlayer(const std::wstring& name, int music, int environments, int sfx) {
    PlayersShowText(playerDialogItem1, name);
    // A first name starts the game: its box stays whole, the name in it,
    // until the loading screen takes over.
    if (playerDialogItem2 && !nameEntryMakesCurrent) playerDialogItem2->SetVisible(false);
    if (playerDialogItem3) playerDialogItem3->SetVisible(false);
    playerName = name;
    auto profile = std::make_unique<PlayerProfile>();
    profile->name = name;
    profile->fullScreen = PlayersFullScreenNow(latestUserFullScreen);
    profile->toolTipsOn = true;
    profile->musicVolume = music;
    profile->environmentVolume = environments;
    profile->sfxVolume = sfx;
    profiles.push_back(std::move(profile));
    if (!SaveProfiles()) {
        // Told now, before she could leave the game believing she is kept;
        // the held list is written by itself once there is room.  A first
        // player's note waits for the game's first screen.
        NoteNewPlayerNotSaved(name);
        if (!nameEntryMakesCurrent) ShowNoticeNow(kPlayersNoteCentre);
    }
    if (nameEntryMakesCurrent) {
        SaveLatestUser();
        SetState(State::kFirstNameAccepted, 0);
    } else {
        SetState(State::kNameAccepted, 0);
    }
}

void MinGameScript::DeleteSelectedPlayer() {
    std::wstring name;
    if (playerListSelection >= 1 && playerListSelection <= kPlayerRowCount) {
        if (const TextBlock* line = playerSlots[size_t(playerListSelection - 1)].get()) name = line->GetText();
    }
    name = StripNameMarkup(name);
    std::erase_if(profiles, [&name](const std::unique_ptr<PlayerProfile>& p) { return p && p->name == name; });
    // The name comes from "Profiles.xml": only a name that can name a file
    // of "Saved Games" deletes one (a refused name is logged).
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (fs && !name.empty()) SaveFiles::RemovePlayerSave(*fs, name);
    // Her board settings and board saves go with her.
    if (!name.empty()) BoardPlayerFiles::Remove(name);
    if (name == playerName) {
        playerName.clear();
        if (TextBlock* menuName = PlayersText(playerDialogItem1)) menuName->SetText(L"");
        if (fs) SaveFiles::RemoveWithBackup(*fs, kPlayersLatestUserPath);
    }
    const int n = int(profiles.size());
    if (n >= kPlayerRowCount && playerListTop > n - kPlayerRowCount) {
        --playerListTop;
        if (playerListTop < 0) playerListTop = 0;
    }
    RefreshPlayerList();
    if (TextBlock* menuName = PlayersText(playerDialogItem1); menuName && menuName->GetText() == name)
        menuName->SetText(L"");
}
