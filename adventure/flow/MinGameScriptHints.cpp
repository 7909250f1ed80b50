// Hints: a ring of sparkles gathers around one thing still to find, drawn
// by guiScript.xml's sparkle scripts at the points set here; and the row of
// hint buttons, showing the capacity, the hints held and whether a hint
// would help now.
#include <cmath>
#include <cwchar>

#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/ObjectShape.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"
#include "shell/Random.h"

namespace {

// Draws before the dragonfly (or the last drawn item) is taken instead.
constexpr int kHintDraws = 10000;
constexpr int kHintSparkles = 20;
constexpr float kHintRadius = 50.0f;
// The sparkle ring is centred on these offsets from what it points at.
constexpr int kHintItemOffset = 15;
const ts::Point kHintDragonflyOffset(45, 95);

bool IsHintCandidate(const HOGItem* item) {
    return item && item->toFind && !item->isCoin && !item->isJewel && !item->found && !item->collected;
}

// Where the ring of an item closes: on its centre when all of it shows,
// else on the middle of what it shows of itself past the pictures drawn
// over it (the props that half hide it).  Later entries are drawn over
// earlier ones.
ts::Point HintAim(const HOGItem& item, const std::vector<std::unique_ptr<HOGItem>>& items) {
    std::vector<const Actor*> above;
    bool past = false;
    for (const std::unique_ptr<HOGItem>& other : items) {
        if (past && other) above.push_back(other.get());
        if (other.get() == &item) past = true;
    }
    ts::Point middle = item.centre;
    bool whole = false;
    if (!VisibleMiddle(item, above, &middle, &whole) || whole) middle = item.centre;
    return ts::Point(item.position.x + middle.x - kHintItemOffset, item.position.y + middle.y - kHintItemOffset);
}

void SetSparkleLocation(int number, const ts::Point& point) {
    if (!gResourceManager) return;
    wchar_t name[48];
    wchar_t value[48];
    std::swprintf(name, sizeof name / sizeof name[0], L"_SPARKLE_LOCATION_%d_", number);
    std::swprintf(value, sizeof value / sizeof value[0], L"%d,%d", point.x, point.y);
    gResourceManager->SetString(name, value);
}

}  // namespace

ts::Point MinGameScript::HintSparklePoint(const ts::Point& target, int number) {
    // Computed in single precision, like the ring the scripts were made for.
    const float angle = float(number) * 9.0f / 90.0f * 3.14f;
    const float x = float(target.x) + kHintRadius * std::sin(angle);
    const float y = float(target.y) + kHintRadius * std::cos(angle);
    return ts::Point(int(x), int(y));
}

void MinGameScript::UseHint() {
    SendGameSound("Hint_Used");

    const int count = int(sceneItems.size());
    const HOGItem* drawn = nullptr;
    const HOGItem* target = nullptr;
    // An empty scene has nothing to draw from.
    for (int draw = 0; count > 0 && draw < kHintDraws && !target; ++draw) {
        drawn = sceneItems[size_t(ts::RandomRange(0, count - 1))].get();
        if (IsHintCandidate(drawn)) target = drawn;
    }

    bool aimed = false;
    ts::Point point(0, 0);
    if (target) {
        point = HintAim(*target, sceneItems);
        aimed = true;
    } else {
        bool dragonflyHere = false;
        for (const std::unique_ptr<LevelItemsRecord>& record : levelItems)
            if (record && record->locationId == locationId && record->hasDragonFly && !record->dragonFlyFound)
                dragonflyHere = true;
        Item* dragonfly = pieceSourceActor.Get();
        if (dragonflyHere && dragonfly) {
            point = dragonfly->GetPosition() + kHintDragonflyOffset;
            aimed = true;
        } else if (drawn) {
            // Nothing left to point at: the last drawn item all the same.
            point = HintAim(*drawn, sceneItems);
            aimed = true;
        }
    }
    if (!aimed) {
        ts::WriteLog(L"A hint was asked for in a scene with nothing to point at; no sparkles are shown.\n");
        return;
    }

    for (int j = 1; j <= kHintSparkles; ++j) SetSparkleLocation(j, point);
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:setHintSparklePosition", L"");
    for (int j = 1; j <= kHintSparkles; ++j) SetSparkleLocation(j, HintSparklePoint(point, j));
    if (sceneNode) {
        sceneNode->RunScript(L"xml/scripts/guiScript.xml:moveHintSparkle", L"");
        sceneNode->RunScript(L"xml/scripts/guiScript.xml:fadeHintSparkle", L"");
    }
    hintUsed = true;
}

void MinGameScript::RefreshHintButton(bool sceneCheck) {
    const int state = GetState();
    bool useful = sceneCheck;
    if (state == State::kSearchScene && sceneCheck) {
        useful = false;
        for (const std::unique_ptr<HOGItem>& item : sceneItems)
            if (IsHintCandidate(item.get())) useful = true;
    }
    const bool live = (state == State::kSearchScene && !levelCompleteShown) || state == State::kBoardPlay ||
                      state == State::kPauseMenu;
    const bool lit = live && useful;

    for (size_t i = 0; i < hintButtons.size(); ++i) {
        MyButton* button = hintButtons[i].get();
        if (!button) continue;
        const int place = int(i);
        if (place >= hintCapacity) {
            button->SetVisible(false);
            button->SetEnabled(false);
        } else if (place >= hints) {
            button->SetAnimByName(lit ? L"gui_hint" : L"gui_hint_empty_single_image", -1, -1);
            button->SetVisible(true);
            button->SetEnabled(false);
        } else {
            button->SetAnimByName(lit ? L"gui_hint" : L"gui_hint_single_image", -1, -1);
            button->SetVisible(true);
            button->SetEnabled(true);
        }
    }
}
