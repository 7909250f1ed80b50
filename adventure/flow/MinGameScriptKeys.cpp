// Keys, typed characters and the wheel outside the search scenes: every
// screen's keyboard focus (KeyFocus.h), the keys of the questions and
// panels (KeyAnswers.h), typing a new player's name (State::kNameEntry),
// the wheel in the player list (State::kPlayerList) and the cheat keys that
// the interface script can switch on.  Nothing here consumes the event; the caller offers it to the base
// handling afterwards.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "adventure/content/GameSound.h"
#include "adventure/content/MapItems.h"
#include "adventure/content/MyButton.h"
#include "adventure/SaveFiles.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/NameEntryMessage.h"
#include "adventure/flow/SceneKeyCursor.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/KeyFocus.h"
#include "scene/ResourceManager.h"
#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"
#include "shell/Random.h"

namespace {

// Event fields: the key's code, the typed character (the key code when the
// press typed none) and the wheel's direction.
constexpr int kKeysKeyCodeField = 3;
constexpr int kKeysCharacterField = 5;
constexpr int kKeysWheelField = 0;
constexpr int kKeysBackspace = 8;
constexpr int kKeysReturn = 13;
constexpr int kKeysEscape = 27;
constexpr int kKeysButtonClickKind = 24;
// A press made for a key: its pointer fields and the left button.
constexpr int kKeysPointerField = 8;
constexpr int kKeysScreenPointerField = 16;
constexpr int kKeysLeftButton = 1;
// The options' volume knobs: sound effects, music, surroundings.
constexpr const wchar_t* kKeysSliderKnobs[] = {L"options_sfx_indicator", L"options_music_indicator",
                                               L"options_environment_indicator"};

// The slider of a focused knob, -1 for another item.
int KeysSliderOf(Item* item) {
    for (int i = 0; i < int(std::size(kKeysSliderKnobs)); ++i)
        if (item && item->GetName() == kKeysSliderKnobs[i]) return i;
    return -1;
}
// The edit line holds at most 13 characters and the caret.
constexpr size_t kKeysMaxLineLength = 14;
// The coin finder gives up testing after this many rejected draws.
constexpr int kKeysMaxCoinDraws = 10000;
constexpr int kKeysSparkleCount = 20;

ts::Point KeysMiddle(const Item& item) {
    const ts::Rect r = item.GetScreenRect();
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

TextBlock* KeysText(const std::unique_ptr<Item>& item) { return dynamic_cast<TextBlock*>(item.get()); }

bool KeysIsNameCharacter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

void KeysSetSparkle(int index, int x, int y) {
    wchar_t name[48];
    wchar_t value[48];
    std::swprintf(name, sizeof name / sizeof name[0], L"_SPARKLE_LOCATION_%d_", index);
    std::swprintf(value, sizeof value / sizeof value[0], L"%d,%d", x, y);
    gResourceManager->SetString(name, value);
}

// A shown, enabled button of that click id in the item's tree.
bool KeysButtonShown(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return false;
    if (item->GetClickID() == clickId && item->IsEnabled()) return true;
    for (Item* child : item->GetChildren())
        if (KeysButtonShown(child, clickId)) return true;
    return false;
}

// Back on the screen whose button a key pressed last, the focus goes to
// that button again (once); false when the screen is another or the button
// is not there.
bool KeysRefocusPressedButton(int state, const KeyFocus::Scope& scope) {
    keyanswers::PressedByKey& pressed = keyanswers::LastPressedByKey();
    if (pressed.clickId == 0 || pressed.state != state) return false;
    const int clickId = pressed.clickId;
    pressed = {};
    for (Item* target : KeyFocus::Targets(scope)) {
        if (target->GetClickID() != clickId) continue;
        keyanswers::TheKeyFocus().FocusOn(target);
        return true;
    }
    return false;
}

}  // namespace

// Escape does what the screen's menu button does: it opens the pause menu
// where a menu button is shown and takes clicks, and in the pause menu it
// resumes, as its resume button does.  The journal closes, as its close
// button does.  On the main menu it asks the quit question, as the quit
// button does (on the question, the No button takes Escape as its key).  Elsewhere, or while the screen's buttons are off (a
// sequence runs), it does nothing.
void MinGameScript::HandleEscapeKey() {
    const int state = GetState();
    const int clickId = state == State::kPauseMenu  ? ClickId::kPauseResume
                        : state == State::kMainMenu ? ClickId::kMenuExit
                        : state == State::kJournal  ? ClickId::kJournalBack
                                                    : ClickId::kMenu;
    if (!KeysButtonShown(this, clickId)) return;
    InputEvent click;
    click.SetType(kKeysButtonClickKind);
    click.w1 = clickId;
    HandleClick(click);
}

// The places of the built map take the focus beside its buttons: their
// markers, pressed as a click on them is; a place off the map's window by
// its arrow, which then shows the ring for what Return does there (it
// brings the place in, as a click on the arrow does).  On the options the
// three volume knobs take it too: the left and right arrows move a focused
// knob.
std::vector<Item*> MinGameScript::KeyFocusPlaces() {
    std::vector<Item*> places;
    const int state = GetState();
    if (state == State::kOptionsFromPause || state == State::kOptionsFromMenu) {
        for (const wchar_t* name : kKeysSliderKnobs)
            if (Item* knob = FindItem(name); knob && knob->IsVisible()) places.push_back(knob);
        return places;
    }
    if (state != State::kMap || !mapReady || promoPopupOpen) return places;
    for (size_t i = 0; i < mapLocItems.size() && i < mapItems.size(); ++i) {
        const MapLocItem* location = mapLocItems[i].get();
        MapItem* marker = mapItems[i].get();
        if (!location || !location->shown || !marker || !marker->IsVisible() || !marker->IsEnabled()) continue;
        if (IsInMapWindow(KeysMiddle(*marker))) {
            places.push_back(marker);
        } else if (i < mapArrows.size() && mapArrows[i] && mapArrows[i]->IsVisible()) {
            places.push_back(mapArrows[i].get());
        }
    }
    return places;
}

// In the player list the up and down arrows move the chosen row, as a click
// on the row above or below does; past the rows shown the list scrolls on,
// as its arrows do, and the row at its edge takes the next player.
void MinGameScript::MovePlayerRowByKey(int step) {
    const int players = int(profiles.size());
    int line = playerListSelection < 1 ? 1 : playerListSelection + step;
    if (line < 1) {
        if (playerListTop > 0) --playerListTop;
        line = 1;
    } else if (line > kPlayerRowCount) {
        if (players - playerListTop > kPlayerRowCount) ++playerListTop;
        line = kPlayerRowCount;
    }
    RefreshPlayerList();
    line = std::min(line, players - playerListTop);
    if (line < 1) return;
    InputEvent click;
    click.SetType(kKeysButtonClickKind);
    click.w1 = ClickId::kPlayerLine1 + line - 1;
    HandleClick(click);
}

void MinGameScript::PressMapPlaceByKey(Item* item) {
    for (size_t i = 0; i < mapItems.size() && i < mapLocItems.size(); ++i) {
        MapItem* marker = mapItems[i].get();
        Item* arrow = i < mapArrows.size() ? mapArrows[i].get() : nullptr;
        if (!item || (item != marker && item != arrow) || !marker || !mapLocItems[i]) continue;
        const ts::Point middle = KeysMiddle(*marker);
        // A place outside the map's window is brought into it, as its
        // arrow does; the focus goes on with the place, so the next Return
        // chooses it once it shows.
        if (item == arrow || !IsInMapWindow(middle)) {
            SendGameSound("Click_1");
            const bool vehicle = !mapLocItems[i]->scrollingSceneName.empty();
            const ts::Point p = vehicle ? marker->scrollingSceneMapPoint : marker->hiddenObjectMapPoint;
            ScrollMapTo(p.x, p.y);
            keyanswers::TheKeyFocus().FocusOn(marker);
            return;
        }
        InputEvent press;
        press.SetType(kEventButtonDown);
        press.SetPoint(kKeysPointerField, middle);
        press.SetPoint(kKeysScreenPointerField, middle);
        press.w2 = kKeysLeftButton;
        HandleMapPress(press);
        HandleMapRelease();
        return;
    }
}

// The focus keys (KeyFocus.h) on every screen: Tab and the arrows move the
// focus over the screen's buttons (the arrows page the help first, the left
// and right arrows move a focused volume knob, the up and down arrows choose
// the player list's row), Return and Space press the focused one.  Return without a focus gives the question's or the tip's
// answer; with neither, Return or Space shows the focus first.  A key a
// shown button names among its own keys is left to it, and the name entry
// keeps Return for the name.  True when the key was used.
bool MinGameScript::HandleFocusKey(int keyCode, int modifiers) {
    // The search scene's and the ride's picture take the cursor first.
    if (SceneKeyCursor::HandleKey(*this, keyCode, modifiers)) return true;
    KeyFocus& focus = keyanswers::TheKeyFocus();
    KeyFocus::Scope scope;
    scope.root = this;
    scope.extra = KeyFocusPlaces();
    scope.onlyClicks = StandingBoxClicks();
    scope.skipClicks = keyanswers::IdleClicks(GetState());
    const std::vector<Item*>& places = scope.extra;
    if (GetState() == State::kPlayerList && scope.onlyClicks.empty() &&
        (keyCode == keyanswers::kKeyUp || keyCode == keyanswers::kKeyDown)) {
        MovePlayerRowByKey(keyCode == keyanswers::kKeyDown ? 1 : -1);
        return true;
    }
    switch (KeyFocus::ActionOf(keyCode, modifiers)) {
        case KeyFocus::KeyAction::kNext:
        case KeyFocus::KeyAction::kPrevious: {
            if (keyCode != keyanswers::kKeyTab && keyanswers::AnsweringClick(this, keyCode)) return false;
            if (keyCode == keyanswers::kKeyLeft || keyCode == keyanswers::kKeyRight) {
                const int slider = KeysSliderOf(focus.Current(scope));
                if (slider >= 0) {
                    StepSliderByKey(slider, keyCode == keyanswers::kKeyRight ? 1 : -1);
                    return true;
                }
            }
            if (!focus.Current(scope) && KeysRefocusPressedButton(GetState(), scope)) return true;
            const int step = KeyFocus::ActionOf(keyCode, modifiers) == KeyFocus::KeyAction::kNext ? 1 : -1;
            return focus.Step(scope, step);
        }
        case KeyFocus::KeyAction::kPress: {
            if (KeyFocus::KeyBelongsToAButton(this, keyCode)) return false;
            // The name entry's Return takes the name typed, as its OK does.
            if (GetState() == State::kNameEntry && keyCode != keyanswers::kKeySpace) return false;
            Item* focused = focus.Current(scope);
            // While a name is typed, Space is a typed character (which the
            // name refuses, with its rule shown) until a focus is shown.
            if (!focused && GetState() == State::kNameEntry) return false;
            if (!focused) {
                if (keyCode != keyanswers::kKeySpace && keyanswers::AnsweringClick(this, keyCode)) return false;
                if (KeysRefocusPressedButton(GetState(), scope)) return true;
                return focus.Step(scope, 1);
            }
            if (KeysSliderOf(focused) >= 0) return true;
            if (std::find(places.begin(), places.end(), focused) != places.end()) {
                PressMapPlaceByKey(focused);
            } else {
                keyanswers::LastPressedByKey() = {GetState(), focused->GetClickID()};
                keyanswers::PressItem(focused);
            }
            return true;
        }
        case KeyFocus::KeyAction::kNone: return false;
    }
    return false;
}

const std::vector<int>& MinGameScript::StandingBoxClicks() {
    return keyanswers::StandingBoxClicks(this, GetState(), tutorialTipBusy);
}

bool MinGameScript::DispatchEvent(InputEvent& event) {
    const std::vector<int>& box = StandingBoxClicks();
    if (box.empty()) return StateMachine::DispatchEvent(event);
    const keyanswers::BehindBoxGate gate(this, box);
    return StateMachine::DispatchEvent(event);
}

void MinGameScript::HandleKeyPress(InputEvent& event) {
    const int pressed = event.GetInt(kKeysKeyCodeField);
    // The focus, then the key's answer on the question or panel shown
    // (KeyAnswers.h); Escape not taken there goes to the menu button.
    bool answered = false;
    if (!IsChangePending()) answered = HandleFocusKey(pressed, event.w5);
    if (!answered) {
        if (const int click = keyanswers::AnsweringClick(this, pressed))
            answered = keyanswers::PressItem(keyanswers::ShownButton(this, click));
    }
    if (!answered && pressed == kKeysEscape) HandleEscapeKey();
    if (GetState() == State::kNameEntry) {
        TextBlock* edit = KeysText(playerDialogItem2);
        const std::wstring line = edit ? edit->GetText() : std::wstring();
        const int key = event.GetInt(kKeysKeyCodeField);
        if (key == kKeysBackspace) {
            if (edit && line.size() > 1) edit->SetText(line.substr(0, line.size() - 2) + L"|");
        } else if (key == kKeysReturn) {
            SendGameSound("Click_1");
            if (line.size() > 1) {
                const std::wstring name = line.substr(0, line.size() - 1);
                bool taken = false;
                for (const auto& profile : profiles)
                    taken = taken || (profile && SaveFiles::SamePlayerName(profile->name, name));
                if (RefuseEnteredPlayerName(name)) {
                    // The reason stands in the name box.
                } else if (taken) {
                    if (edit) edit->SetText(L"|");
                    ShowNameEntryMessage(*this, guiString9);
                } else {
                    // As the OK button: the player keeps the volumes set now.
                    AddEnteredPlayer(name, int(musicVolume * 100), int(environmentsVolume * 100), int(sfxVolume * 100));
                }
            } else {
                ShowNameEntryMessage(*this, guiString10);
            }
        }
    }
    HandleCheatKey(event.GetInt(kKeysCharacterField));
}

void MinGameScript::HandleTypedCharacter(InputEvent& event) {
    if (GetState() != State::kNameEntry) return;
    const wchar_t c = wchar_t(event.GetInt(kKeysCharacterField) & 0xffff);
    TextBlock* edit = KeysText(playerDialogItem2);
    if (!edit) return;
    // Backspace, Return and the other control keys come as characters too;
    // they are the keys' own business.
    if (c < 0x20 || c == 0x7f) return;
    std::wstring line = edit->GetText();
    if (!KeysIsNameCharacter(c) || line.size() >= kKeysMaxLineLength) {
        ShowNameEntryRuleNote(*this, DelayClock());
        return;
    }
    line.insert(line.empty() ? 0 : line.size() - 1, 1, c);
    edit->SetText(line);
}

void MinGameScript::HandlePlayerListWheel(InputEvent& event) {
    if (GetState() != State::kPlayerList) return;
    const int direction = event.GetInt(kKeysWheelField);
    if (direction == 1) {
        if (playerListArrowDown && playerListArrowDown->IsVisible()) ++playerListTop;
    } else if (direction == -1) {
        if (playerListArrowUp && playerListArrowUp->IsVisible()) --playerListTop;
    } else {
        return;
    }
    RefreshPlayerList();
}

void MinGameScript::HandleCheatKey(int character) {
    if (!cheatsEnabled || logoAnimating) return;
    const int state = GetState();
    switch (character) {
        case 'f':
            if (state != State::kSearchScene) return;
            itemsLeft = 0;
            advItemFound = true;
            advItemFinished = true;
            for (const auto& record : levelItems)
                if (record && record->hasDragonFly) record->dragonFlyFound = true;
            SetState(State::kSceneJudgement, 0);
            break;
        case 'l':
            if (state == State::kScrollingScreen) SetState(State::kScrollingDone, 0);
            break;
        case 'c':
            if (state == State::kSearchScene) ShowCoinLocation();
            break;
        case 'h':
            if (state == State::kSearchScene) UseHint();
            break;
        case 'j':
            if (state != State::kUpgradeShop) return;
            jewels += 100;
            UpdateJewelCounter();
            UpdatePurchaseButtons();
            break;
        default:
            break;
    }
}

void MinGameScript::ShowCoinLocation() {
    SendGameSound("Hint_Used");
    // With nothing in the scene there is no coin to point at.
    if (sceneItems.empty() || !gResourceManager) return;
    const int last = int(sceneItems.size()) - 1;
    // Draws until a coin still to find comes up; the draw after the last
    // rejected one is taken as it is.
    const HOGItem* coin = nullptr;
    for (int rejected = 0;; ++rejected) {
        const HOGItem* item = sceneItems[size_t(ts::RandomRange(0, last))].get();
        if (rejected >= kKeysMaxCoinDraws || (item && item->toFind && item->isCoin && !item->isJewel && !item->found)) {
            coin = item;
            break;
        }
    }
    if (!coin) return;
    const int tx = coin->position.x + coin->centre.x;
    const int ty = coin->position.y + coin->centre.y;
    for (int d = 1; d <= kKeysSparkleCount; ++d) KeysSetSparkle(d, tx, ty);
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:setHintSparklePosition", L"");
    // The same ring of 50 around the coin as a hint's.
    for (int d = 1; d <= kKeysSparkleCount; ++d) {
        const ts::Point point = HintSparklePoint(ts::Point(tx, ty), d);
        KeysSetSparkle(d, point.x, point.y);
    }
    if (sceneNode) {
        sceneNode->RunScript(L"xml/scripts/guiScript.xml:moveHintSparkle", L"");
        sceneNode->RunScript(L"xml/scripts/guiScript.xml:fadeHintSparkle", L"");
    }
}
