// The clicks of the menu screens: the main menu (105), the player list
// (111), the name entry (113), the delete question (116), the two option
// screens (122 from the pause menu, 124 from the main menu), the two help
// screens (129, 131), the high scores (127), the exit question (133) and
// the credits (168).  The player list's, name entry's and delete question's
// own work is in MinGameScriptMenuPlayers.cpp.
#include <cwchar>
#include <string>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"

namespace {

constexpr const wchar_t* kMenusDisableButtons = L"xml/scripts/mainmenuScript.xml:disableButtonsScript";
constexpr const wchar_t* kMenusFadeOutButtons = L"xml/scripts/mainmenuScript.xml:fadeOutButtonsScript";
constexpr const wchar_t* kMenusBootChangePlayer = L"xml/scripts/changePlayerScript.xml:bootChangePlayerScript";
constexpr const wchar_t* kMenusBootChangePlayerName =
    L"xml/scripts/changePlayerNameScript.xml:bootChangePlayerNameScript";
constexpr const wchar_t* kMenusSetCheckbox = L"xml/scripts/optionsScript.xml:setCheckboxScript";
constexpr const wchar_t* kMenusSetToolTipCheckbox = L"xml/scripts/optionsScript.xml:setToolTipCheckboxScript";
constexpr const wchar_t* kMenusHelpPageFormat = L"xml/scripts/helpScript.xml:frame%dScript";

// The screens that lie over the main menu run above it.
constexpr int kMenusOverlayPriority = 15000;
// Play: the game starts after the buttons' fade; the loading screen fades in.
constexpr int kMenusPlayDelayMs = 800;
constexpr int kMenusNameFadeMs = 250;
constexpr int kMenusLoadingFadeMs = 300;
// The first page of the help.
constexpr int kMenusFirstHelpPage = 1;

void MenusFadeTo(Item* item, int duration, int alpha) {
    if (item) item->AddModifier(new Fader(duration, L"", alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

TextBlock* MenusText(const std::unique_ptr<Item>& item) { return dynamic_cast<TextBlock*>(item.get()); }

void MenusShowText(const std::unique_ptr<Item>& item, const std::wstring& text) {
    if (TextBlock* block = MenusText(item)) block->SetText(text);
    if (item) item->SetVisible(true);
}

// A loading-screen item at alpha 0 that fades in, slowing down at the end.
void MenusFadeInLoadingItem(Actor* actor) {
    if (!actor) return;
    actor->SetAlpha(0);
    actor->AddModifier(new Fader(kMenusLoadingFadeMs, L"", 255, 1, 1), std::wstring(L"decelerate"));
}

// Adds the script item to the scene node above the menu and runs its boot
// script; once more when the item did not end up under the node.
void MenusBootOverlay(Item* node, Item& scriptItem, const wchar_t* script) {
    if (!node) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        node->AddChild(&scriptItem);
        scriptItem.SetPriority(kMenusOverlayPriority);
        scriptItem.RunScript(script, L"");
        if (node->IsAncestorOf(&scriptItem)) break;
    }
}

// Whether the help has a page script of this number.
bool MenusHelpPageExists(int page) {
    if (page < kMenusFirstHelpPage) return false;
    wchar_t address[96];
    std::swprintf(address, sizeof address / sizeof address[0], kMenusHelpPageFormat, page);
    // A document without the element still loads (at its root): only the
    // element itself counts.
    XmlData probe;
    return probe.LoadPath(address);
}

}  // namespace

void MinGameScript::MakeStateCurrent(int state) {
    currentState_ = state;
    nextState_ = state;
    changePending_ = false;
}

void MinGameScript::ClickMenuBlock(int state, int clickId) {
    switch (state) {
        case 105:
            switch (clickId) {
                case 2000:
                    hostUrlButton.OnClick(1);
                    break;
                case 2001:
                    PlayCurrentOrFirstPlayer();
                    break;
                case 2002:
                    SetState(204, 0);
                    break;
                case 2003:
                case 2004:
                case 2005:
                case 2063:
                    mainMenuScriptItem.RunScript(kMenusDisableButtons, L"");
                    SetState(clickId == 2003 ? 124 : clickId == 2004 ? 129 : clickId == 2005 ? 133 : 127, 0);
                    break;
                case 2058:
                    OpenPlayerList();
                    break;
                default:
                    break;
            }
            break;
        case 111:
            switch (clickId) {
                case 2065:
                    HidePlayerListParts();
                    SetState(112, 0);
                    break;
                case 2066:
                case 2106:
                    HidePlayerListParts();
                    MenusShowText(playerDialogItem2, L"|");
                    if (playerDialogItem3) playerDialogItem3->SetVisible(false);
                    if (clickId == 2066) {
                        if (gRootItem) gRootItem->SetDoubleClickEnabled(false);
                    } else {
                        playerListSelection = 1;
                    }
                    SetState(113, 0);
                    break;
                case 2069:
                    if (playerListSelection > -1) {
                        if (gRootItem) gRootItem->SetDoubleClickEnabled(false);
                        SetState(116, 0);
                    }
                    break;
                case 2070:
                    if (int(profiles.size()) - playerListTop > kPlayerRowCount) ++playerListTop;
                    RefreshPlayerList();
                    break;
                case 2071:
                    if (playerListTop > 0) --playerListTop;
                    RefreshPlayerList();
                    break;
                case 2072:
                case 2073:
                case 2074:
                case 2075:
                case 2076:
                    playerListSelection = clickId - 2071;
                    PlaceListHighlight(playerListSelection);
                    if (playerListHighlight) playerListHighlight->SetVisible(true);
                    break;
                case 2077:
                    HidePlayerListParts();
                    if (playerListSelection >= 1 && playerListSelection <= kPlayerRowCount) {
                        TextBlock* line = playerSlots[size_t(playerListSelection - 1)].get();
                        if (line) playerName = line->GetText();
                    }
                    playerName = StripNameMarkup(playerName);
                    MenusShowText(playerDialogItem1, playerName);
                    SetState(112, 0);
                    break;
                default:
                    break;
            }
            break;
        case 113:
            if (clickId == 2067) {
                nameEntryMakesCurrent = false;
                if (playerDialogItem2) playerDialogItem2->SetVisible(false);
                if (playerDialogItem3) playerDialogItem3->SetVisible(false);
                playerListSelection = -1;
                if (playerListHighlight) {
                    playerListHighlight->SetVisible(false);
                    playerListHighlight->SetEnabled(false);
                }
                SetState(115, 0);
            } else if (clickId == 2068) {
                AcceptNameEntry();
            }
            break;
        case 116:
            if (clickId == 2078) {
                DeleteSelectedPlayer();
                SetState(117, 0);
            } else if (clickId == 2079) {
                SetState(117, 0);
            }
            break;
        case 122:
        case 124:
            if (clickId == 2059)
                SetState(state == 122 ? 123 : 125, 0);
            else if (clickId == 2087 && state == 124)
                SetState(126, 0);
            else if (clickId == 2085 || clickId == 2086)
                ToggleOptionBox(clickId);
            break;
        case 129:
        case 131:
            if (clickId == 2062)
                SetState(state == 129 ? 130 : 132, 0);
            else if (clickId == 2080)
                TurnHelpPage(-1);
            else if (clickId == 2081)
                TurnHelpPage(+1);
            break;
        case 127:
            if (clickId == 2064) SetState(128, 0);
            break;
        case 133:
            if (clickId == 2060) SetState(134, 0);
            if (clickId == 2061) SetState(135, 0);
            break;
        case 168:
            if (clickId == 2011) SetState(169, 0);
            break;
        default:
            break;
    }
}

void MinGameScript::PlayCurrentOrFirstPlayer() {
    TextBlock* menuName = MenusText(playerDialogItem1);
    if (menuName && !menuName->GetText().empty()) {
        mainMenuScriptItem.RunScript(kMenusDisableButtons, L"");
        playerName = menuName->GetText();
        SetState(110, kMenusPlayDelayMs);
        mainMenuScriptItem.RunScript(kMenusFadeOutButtons, L"");
        MenusFadeTo(menuName, kMenusNameFadeMs, 0);
        if (game) {
            MenusFadeInLoadingItem(game->GetLoadingBar());
            MenusFadeInLoadingItem(game->GetLoadingCoin());
            MenusFadeInLoadingItem(game->GetLoadingBack());
            MenusFadeInLoadingItem(game->GetLoadingFrame());
        }
        return;
    }
    // No player yet: the name entry is built here and made current without
    // its state's entry.
    MenusBootOverlay(sceneNode.get(), changePlayerScriptItem, kMenusBootChangePlayer);
    HidePlayerListParts();
    MenusShowText(playerDialogItem2, L"|");
    if (playerDialogItem3) playerDialogItem3->SetVisible(false);
    SendGameSound("Pop-up_dialog");
    if (Item* parent = changePlayerScriptItem.GetParent()) parent->RemoveChild(&changePlayerScriptItem);
    changePlayerScriptItem.Remove(true);
    if (sceneNode) {
        sceneNode->AddChild(&changePlayerNameScriptItem);
        changePlayerNameScriptItem.SetPriority(kMenusOverlayPriority);
        changePlayerNameScriptItem.RunScript(kMenusBootChangePlayerName, L"");
    }
    MakeStateCurrent(113);
    nameEntryMakesCurrent = true;
}

void MinGameScript::ToggleOptionBox(int clickId) {
    SendGameSound("Click_1");
    const bool fullScreenBox = clickId == 2085;
    bool& option = fullScreenBox ? optionFullScreen : toolTipsEnabled;
    option = !option;
    TextBlock* menuName = MenusText(playerDialogItem1);
    if (menuName && !menuName->GetText().empty()) {
        for (const auto& profile : profiles) {
            if (!profile || profile->name != playerName) continue;
            (fullScreenBox ? profile->fullScreen : profile->toolTipsOn) = option;
        }
    }
    if (gResourceManager) {
        gResourceManager->SetString(fullScreenBox ? L"_OPTIONS_CHECKEDBOX_ALPHA_" : L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_",
                                    option ? L"255" : L"0");
        gResourceManager->SetString(
            fullScreenBox ? L"_OPTIONS_UNCHECKEDBOX_ALPHA_" : L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_",
            option ? L"0" : L"255");
    }
    optionsScriptItem.RunScript(fullScreenBox ? kMenusSetCheckbox : kMenusSetToolTipCheckbox, L"");
}

void MinGameScript::TurnHelpPage(int step) {
    // A page without a script would show nothing and leave no way back.
    const int page = helpPage + step;
    if (!MenusHelpPageExists(page)) return;
    helpPage = page;
    wchar_t address[96];
    std::swprintf(address, sizeof address / sizeof address[0], kMenusHelpPageFormat, helpPage);
    helpScriptItem.RunScript(address, L"");
}
