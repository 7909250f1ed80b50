// The main menu's player list: two arrows, five lines 24 pixels apart and
// the highlight behind the selected line, built once at start-up, hidden
// and disabled until the menu shows them.  Filling and scrolling belong to
// RefreshPlayerList and the menu's clicks.
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

namespace {

constexpr int kPlayerListArrowPriority = 39000;
constexpr int kPlayerListLinePriority = 39500;
constexpr int kPlayerListHighlightPriority = 39400;
constexpr int kPlayerListLineX = -2;
constexpr int kPlayerListFirstLineY = 226;
constexpr int kPlayerListLineSkip = 24;
// The highlight stands this far right of and above the first line.
constexpr int kPlayerListHighlightDx = 253;
constexpr int kPlayerListHighlightDy = -2;
constexpr int kPlayerListCentred = 2;
const ts::Color kPlayerListLineColor{221, 208, 129, 255};

void PlayerListArrow(MinGameScript& script, MyButton& arrow, const wchar_t* image, int y, int clickId) {
    arrow.SetAnimByName(image, -1, -1);
    arrow.SetPosition(ts::Point(545, y));
    arrow.SetPriority(kPlayerListArrowPriority);
    arrow.SetClickID(clickId);
    script.sceneNode->AddChild(&arrow);
}

}  // namespace

void MinGameScript::CreatePlayerList() {
    playerListArrowDown = std::make_unique<MyButton>();
    PlayerListArrow(*this, *playerListArrowDown, L"arrow_down", 330, ClickId::kPlayerListDown);
    playerListArrowUp = std::make_unique<MyButton>();
    PlayerListArrow(*this, *playerListArrowUp, L"arrow_up", 224, ClickId::kPlayerListUp);

    for (int line = 0; line < kPlayerRowCount; ++line) {
        auto text = std::make_unique<TextBlock>();
        text->SetFontByName(L"BigWayfarerFont");
        text->SetAlign(kPlayerListCentred);
        text->SetPosition(ts::Point(kPlayerListLineX, kPlayerListFirstLineY + line * kPlayerListLineSkip));
        text->SetPriority(kPlayerListLinePriority);
        text->SetColor(kPlayerListLineColor);
        sceneNode->AddChild(text.get());
        playerSlots[line] = std::move(text);
    }

    playerListHighlight = std::make_unique<Actor>();
    playerListHighlight->SetAnimByName(L"mm_highlight", -1, -1);
    const ts::Point first = playerSlots[0]->GetPosition();
    playerListHighlight->SetPosition(ts::Point(first.x + kPlayerListHighlightDx, first.y + kPlayerListHighlightDy));
    playerListHighlight->SetPriority(kPlayerListHighlightPriority);
    sceneNode->AddChild(playerListHighlight.get());

    std::vector<Item*> items = {playerListHighlight.get(), playerListArrowDown.get(), playerListArrowUp.get()};
    for (const auto& line : playerSlots) items.push_back(line.get());
    for (Item* item : items) item->SetVisible(false);
    for (Item* item : items) item->SetEnabled(false);
}
