#include "adventure/flow/KeyAnswers.h"

#include "adventure/flow/GameFlowNames.h"
#include "scene/Button.h"
#include "scene/Item.h"
#include "scene/KeyFocus.h"
#include "scene/TypeIds.h"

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
    // The ride's start and result boxes: OK is the answer Return gives.
    {ClickId::kScrollingStart, KeyRole::kAccept},
    {ClickId::kScrollingOk, KeyRole::kAccept},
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

// The boxes that keep the input while they stand, in the order they are
// tried (a tip over a box answers first); each lists its buttons.  A box
// of a state stands for the whole of it (the tally's button shows only once
// its counting is over; a question's buttons may still show as it fades).
// The others stand while one of their buttons shows, a tip only while it is
// open (a closed tip fades out where it stood).
enum class Stands { kWhileShown, kWhileTipOpen, kInState };
struct AnswerBox {
    Stands stands;
    int state;
    std::vector<int> clicks;
};
const std::vector<AnswerBox> kBoxes = {
    {Stands::kInState, State::kDeletePlayerQuestion, {ClickId::kDeleteYes, ClickId::kDeleteNo}},
    // The same panel asks on the main menu whether a new game starts over.
    {Stands::kWhileShown, 0, {ClickId::kDeleteYes, ClickId::kDeleteNo}},
    {Stands::kWhileShown, 0, {ClickId::kLeaveBoardYes, ClickId::kLeaveBoardNo}},
    {Stands::kInState, State::kExitQuestion, {ClickId::kExitYes, ClickId::kExitNo}},
    {Stands::kWhileTipOpen, 0, {ClickId::kToolTipDone, ClickId::kToolTipCheckBox}},
    {Stands::kWhileShown, 0, {ClickId::kPromotionOk}},
    {Stands::kInState, State::kNameEntry, {ClickId::kNameAccept, ClickId::kNameCancel}},
    {Stands::kWhileShown, 0, {ClickId::kScrollingStart}},
    {Stands::kWhileShown, 0, {ClickId::kScrollingOk, ClickId::kScrollingRetry}},
    {Stands::kInState, State::kScoreTally, {ClickId::kFinishTally}},
    {Stands::kInState, State::kUpgradeShop,
     {ClickId::kShopContinue, ClickId::kBuyHints, ClickId::kBuyJewelBoard, ClickId::kBuyJewelSense,
      ClickId::kBuyDragonfly, ClickId::kBuyFreezeTime}},
};

bool Contains(const std::vector<int>& clicks, int clickId) {
    for (int id : clicks)
        if (id == clickId) return true;
    return false;
}

// The click ids of the shown, enabled buttons under `item`, once each.
void CollectShownClicks(Item* item, std::vector<int>& out) {
    if (!item->Item::IsVisible()) return;
    const int id = item->GetClickID();
    if (id > 0 && item->IsEnabled() && item->IsVisible() && !Contains(out, id)) out.push_back(id);
    for (Item* child : item->GetChildren()) CollectShownClicks(child, out);
}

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

const std::vector<int>& StandingBoxClicks(Item* root, int state, bool tipOpen) {
    static const std::vector<int> kNone;
    if (!root) return kNone;
    // Every event asks: the list of shown buttons keeps its room.
    static thread_local std::vector<int> shown;
    shown.clear();
    CollectShownClicks(root, shown);
    for (const AnswerBox& box : kBoxes) {
        if (box.stands == Stands::kInState) {
            if (box.state == state) return box.clicks;
            continue;
        }
        if (box.stands == Stands::kWhileTipOpen && !tipOpen) continue;
        for (int id : box.clicks)
            if (Contains(shown, id)) return box.clicks;
    }
    return kNone;
}

bool IsBehindBox(const std::vector<int>& boxClicks, int clickId) {
    return !boxClicks.empty() && !Contains(boxClicks, clickId);
}

BehindBoxGate::BehindBoxGate(Item* root, const std::vector<int>& boxClicks) {
    if (root && !boxClicks.empty()) Hold(root, boxClicks);
}

void BehindBoxGate::Hold(Item* item, const std::vector<int>& boxClicks) {
    // Only buttons: an item of another kind passes the event on to its
    // children, which may be the box's.
    const int id = item->GetClickID();
    if (id > 0 && !Contains(boxClicks, id) && item->FindHandler(kTypeButtonHandler) &&
        (item->GetAcceptMouse() || item->GetAcceptKeys())) {
        held_.push_back(Held{ItemLink(item), item->GetAcceptMouse(), item->GetAcceptKeys()});
        item->SetAcceptMouse(false);
        item->SetAcceptKeys(false);
        // The pointer that lay on it before the box came no longer lights it.
        if (item->IsRolledOver()) item->SetRolledOver(false);
    }
    for (Item* child : item->GetChildren()) Hold(child, boxClicks);
}

BehindBoxGate::~BehindBoxGate() {
    for (Held& held : held_) {
        Item* item = held.item.Get();
        if (!item) continue;
        item->SetAcceptMouse(held.mouse);
        item->SetAcceptKeys(held.keys);
    }
}

const std::vector<int>& IdleClicks(int state) {
    struct Idle {
        int state;
        std::vector<int> clicks;
    };
    // The hint coins show the hints left beside the map; a hint is used
    // only in a search scene or on a board.
    static const Idle kIdle[] = {{State::kMap, {ClickId::kHint}}};
    static const std::vector<int> kNone;
    for (const Idle& idle : kIdle)
        if (idle.state == state) return idle.clicks;
    return kNone;
}

KeyFocus& TheKeyFocus() {
    static KeyFocus focus;
    return focus;
}

PressedByKey& LastPressedByKey() {
    static PressedByKey pressed;
    return pressed;
}

}  // namespace keyanswers
