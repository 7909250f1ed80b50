#include "adventure/flow/KeyAnswers.h"

#include <algorithm>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "scene/Actor.h"
#include "scene/Button.h"
#include "scene/Item.h"

namespace keyanswers {

namespace {

struct KeyAnswer {
    int clickId;
    KeyRole role;
};

// In the order they are tried: a question over a panel answers first.
constexpr KeyAnswer kAnswers[] = {
    {ClickId::kDeleteYes, KeyRole::kAccept},
    {ClickId::kDeleteNo, KeyRole::kCancel},
    {ClickId::kLeaveBoardYes, KeyRole::kAccept},
    {ClickId::kLeaveBoardNo, KeyRole::kCancel},
    {ClickId::kExitYes, KeyRole::kAccept},
    {ClickId::kExitNo, KeyRole::kCancel},
    {ClickId::kToolTipDone, KeyRole::kAccept},
    {ClickId::kToolTipDone, KeyRole::kCancel},
    {ClickId::kPromotionOk, KeyRole::kAccept},
    {ClickId::kPromotionOk, KeyRole::kCancel},
    {ClickId::kNameCancel, KeyRole::kCancel},
    {ClickId::kHelpClose, KeyRole::kCancel},
    {ClickId::kHelpPageBack, KeyRole::kPageBack},
    {ClickId::kHelpPageForward, KeyRole::kPageForward},
    {ClickId::kHighScoresClose, KeyRole::kCancel},
    {ClickId::kOptionsClose, KeyRole::kCancel},
    {ClickId::kPlayerListClose, KeyRole::kCancel},
    {ClickId::kCreditsBack, KeyRole::kCancel},
};

// The main menu's buttons that take the focus.
constexpr int kMenuButtons[] = {
    ClickId::kPlay,         ClickId::kMenuPlayers, ClickId::kMenuOptions, ClickId::kMenuHelp,
    ClickId::kMenuHighScores, ClickId::kMenuCredits, ClickId::kMenuExit,
};

// The first item of that click id under `root`, shown or not.
Item* AnyItemOf(Item* root, int clickId) {
    if (!root) return nullptr;
    if (root->GetClickID() == clickId) return root;
    for (Item* child : root->GetChildren())
        if (Item* found = AnyItemOf(child, clickId)) return found;
    return nullptr;
}

bool NamesKey(const Item* item, int keyCode) {
    const auto* button = dynamic_cast<const Button*>(item);
    if (!button) return false;
    for (int i = 0; i < 3; ++i)
        if (button->GetKeyEquivalent(i) == keyCode) return true;
    return false;
}

// The focused button is lit by a warm glow added to its colours (its
// rolled-over look follows the pointer, which may be elsewhere).
const ts::Color kFocusGlow(70, 56, 20, 0);
const ts::Color kNoGlow(0, 0, 0, 0);

void ShowFocus(Item* item, bool on) {
    if (auto* actor = dynamic_cast<Actor*>(item)) actor->SetShadowColor(on ? kFocusGlow : kNoGlow);
}

}  // namespace

KeyRole RoleOf(int keyCode) {
    switch (keyCode) {
        case kKeyReturn:
        case kKeyPadEnter: return KeyRole::kAccept;
        case kKeyEscape: return KeyRole::kCancel;
        case kKeyLeft:
        case kKeyUp: return KeyRole::kPageBack;
        case kKeyRight:
        case kKeyDown: return KeyRole::kPageForward;
        default: return KeyRole::kNone;
    }
}

Item* ShownButton(Item* root, int clickId) {
    if (!root || !root->Item::IsVisible()) return nullptr;
    // The button itself must be drawn: a panel faded out keeps its flags.
    if (root->GetClickID() == clickId && root->IsEnabled() && root->IsVisible()) return root;
    for (Item* child : root->GetChildren())
        if (Item* found = ShownButton(child, clickId)) return found;
    return nullptr;
}

int AnsweringClick(Item* root, int keyCode) {
    const KeyRole role = RoleOf(keyCode);
    if (role == KeyRole::kNone) return 0;
    for (const KeyAnswer& answer : kAnswers) {
        if (answer.role != role) continue;
        Item* button = ShownButton(root, answer.clickId);
        if (!button) continue;
        // Its own key: the button clicks itself.
        if (NamesKey(button, keyCode)) return 0;
        return answer.clickId;
    }
    return 0;
}

bool PressItem(Item* item) {
    if (!item) return false;
    item->OnClick(1);
    return true;
}

bool MenuFocus::HandleKey(Item* root, int keyCode, int modifiers) {
    switch (keyCode) {
        case kKeyTab:
            MoveFocus(root, (modifiers & kModShift) ? -1 : 1);
            return true;
        case kKeyDown:
        case kKeyRight:
            MoveFocus(root, 1);
            return true;
        case kKeyUp:
        case kKeyLeft:
            MoveFocus(root, -1);
            return true;
        case kKeyReturn:
        case kKeyPadEnter:
        case kKeySpace: {
            Item* button = focused_ ? ShownButton(root, focused_) : nullptr;
            if (!button) return false;
            ShowFocus(button, false);
            focused_ = 0;
            return PressItem(button);
        }
        default:
            return false;
    }
}

void MenuFocus::Clear(Item* root) {
    // The menu's buttons live on hidden: the glow is taken off wherever the
    // button is.
    for (int id : kMenuButtons)
        if (Item* button = AnyItemOf(root, id)) ShowFocus(button, false);
    focused_ = 0;
}

bool MenuFocus::IsShownOn(const Item* item) {
    const auto* actor = dynamic_cast<const Actor*>(item);
    if (!actor) return false;
    const ts::Color glow = actor->GetShadowColor();
    return glow.r == kFocusGlow.r && glow.g == kFocusGlow.g && glow.b == kFocusGlow.b;
}

void MenuFocus::MoveFocus(Item* root, int step) {
    // The shown buttons in reading order: top to bottom, then left to right.
    std::vector<Item*> shown;
    for (int id : kMenuButtons)
        if (Item* button = ShownButton(root, id)) shown.push_back(button);
    std::stable_sort(shown.begin(), shown.end(), [](Item* a, Item* b) {
        const ts::Rect ra = a->GetScreenRect(), rb = b->GetScreenRect();
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    if (shown.empty()) {
        focused_ = 0;
        return;
    }
    int at = -1;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->GetClickID() == focused_) at = int(i);
    const int count = int(shown.size());
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    if (at >= 0) ShowFocus(shown[size_t(at)], false);
    ShowFocus(shown[size_t(next)], true);
    focused_ = shown[size_t(next)]->GetClickID();
}

MenuFocus& TheMenuFocus() {
    static MenuFocus focus;
    return focus;
}

}  // namespace keyanswers
