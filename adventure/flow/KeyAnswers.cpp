#include "adventure/flow/KeyAnswers.h"

#include "adventure/flow/GameFlowNames.h"
#include "scene/Button.h"
#include "scene/Item.h"
#include "scene/KeyFocus.h"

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
    {ClickId::kTakePlayer, KeyRole::kAccept},
    {ClickId::kCreditsBack, KeyRole::kCancel},
};

// The questions, tips and notices that keep the focus while they show, in
// the order they are tried; each lists its buttons.
const std::vector<std::vector<int>> kQuestions = {
    {ClickId::kDeleteYes, ClickId::kDeleteNo},
    {ClickId::kLeaveBoardYes, ClickId::kLeaveBoardNo},
    {ClickId::kExitYes, ClickId::kExitNo},
    {ClickId::kToolTipDone, ClickId::kToolTipCheckBox},
    {ClickId::kPromotionOk},
    {ClickId::kNameAccept, ClickId::kNameCancel},
};

bool NamesKey(const Item* item, int keyCode) {
    const auto* button = dynamic_cast<const Button*>(item);
    if (!button) return false;
    for (int i = 0; i < 3; ++i)
        if (button->GetKeyEquivalent(i) == keyCode) return true;
    return false;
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

std::vector<int> QuestionClicks(Item* root) {
    for (const std::vector<int>& question : kQuestions)
        for (int id : question)
            if (ShownButton(root, id)) return question;
    return {};
}

KeyFocus& TheKeyFocus() {
    static KeyFocus focus;
    return focus;
}

}  // namespace keyanswers
