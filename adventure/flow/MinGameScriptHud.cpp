// The heads-up display's counters: jewels, score, coin icons, items left,
// the four small labels of each screen, and the upgrade levels' reset.
#include <cwchar>

#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"

namespace {

const ts::Color kHudGold(221, 208, 129, 255);

// "%d" of a number.
std::wstring DecimalText(int n) {
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"%d", n);
    return text;
}

// A HUD text block: font, centred lines, box, colour, priority, spacing.
std::unique_ptr<TextBlock> MakeHudText(const wchar_t* font, const ts::Point& size, const ts::Color& color,
                                       int priority) {
    auto text = std::make_unique<TextBlock>();
    text->SetFontByName(font);
    text->SetAlign(2);
    text->SetSize(size);
    text->SetColor(color);
    text->SetPriority(priority);
    return text;
}

void DeleteLabel(std::unique_ptr<TextBlock>& label) {
    if (!label) return;
    label->StopModifiers();
    label.reset();
}

struct LabelLook {
    ts::Point position;
    ts::Color color;
};

}  // namespace

void MinGameScript::ShowCoinIcons() {
    if (coins >= 1 && coinIcon1) coinIcon1->SetVisible(true);
    if (coins >= 2 && coinIcon2) coinIcon2->SetVisible(true);
}

void MinGameScript::UpdateItemsLeftText() {
    if (inventoryText2) inventoryText2->SetText(DecimalText(itemsLeft));
}

void MinGameScript::ResetUpgrades() {
    hintsLevel = 2;
    jewelBoardLevel = 0;
    jewelSenseLevel = 0;
    dragonflyLevel = 0;
    freezeTimeLevel = 0;
    hintCapacity = 2;
    hints = 1;
}

void MinGameScript::CreateJewelCounter() {
    jewelCounter = MakeHudText(L"WayfarerFontWShadow", ts::Point(50, 50), kHudGold, 6000);
    // The second colour: the outline the shadowed font draws, whole ink, so
    // the gold count reads on whatever the side column stands on (the
    // scene's art, the journal's parchment); a faint one left it at about
    // 2.4 against a light scene.
    jewelCounter->SetOutlineColor(ts::Color(43, 42, 51, 255));
    jewelCounter->SetSpacing(-1);
    UpdateJewelCounter();
    if (sceneNode) sceneNode->AddChild(jewelCounter.get());
}

void MinGameScript::UpdateJewelCounter() {
    if (!jewelCounter) return;
    jewelCounter->SetText(DecimalText(jewels));
    jewelCounter->SetPosition(jewels < 100 ? ts::Point(94, 428) : ts::Point(93, 428));
}

void MinGameScript::DetachUpgradeItems() {
    for (Upgrade& upgrade : upgrades)
        if (upgrade.shopItemA && upgrade.shopItemA->GetParent()) upgrade.shopItemA->GetParent()->RemoveChild(upgrade.shopItemA.get());
    for (Upgrade& upgrade : upgrades)
        if (upgrade.shopItemB && upgrade.shopItemB->GetParent()) upgrade.shopItemB->GetParent()->RemoveChild(upgrade.shopItemB.get());
}

void MinGameScript::CreateScoreDisplay() {
    scoreDisplay = MakeHudText(L"WayfarerFont", ts::Point(150, 40), kHudGold, 6000);
    scoreDisplay->SetText(DecimalText(totalScore));
    scoreDisplay->SetPosition(ts::Point(5, 476));
    if (sceneNode) sceneNode->AddChild(scoreDisplay.get());
}

// The separator comes from data: it is joined as text, never put into a
// format, so a "%" in it is shown as it is.
std::wstring MinGameScript::FormatNumber(int n) const {
    wchar_t group[16];
    if (n > 999999) {
        std::wstring text = DecimalText(n / 1000000);
        std::swprintf(group, std::size(group), L"%.3d", (n % 1000000) / 1000);
        text += guiString20;
        text += group;
        std::swprintf(group, std::size(group), L"%.3d", n % 1000);
        text += guiString20;
        text += group;
        return text;
    }
    if (n >= 1000) {
        std::wstring text = DecimalText(n / 1000);
        std::swprintf(group, std::size(group), L"%.3d", n % 1000);
        text += guiString20;
        text += group;
        return text;
    }
    return DecimalText(n);
}

void MinGameScript::UpdateScoreDisplay() {
    if (!scoreDisplay) return;
    scoreDisplay->SetAlign(2);
    scoreDisplay->SetText(FormatNumber(totalScore));
}

void MinGameScript::AddScore(int points) {
    levelScore += points;
    totalScore += points;
    UpdateScoreDisplay();
}

// The four labels of a screen: the old ones deleted, then 1, 2 and 4 shown
// with their looks and 3 hidden without settings.
static void RemakeLabels(MinGameScript& s, const LabelLook& one, const LabelLook& two, const LabelLook& four) {
    DeleteLabel(s.counterText1);
    DeleteLabel(s.counterText2);
    DeleteLabel(s.counterText3);
    DeleteLabel(s.counterText4);
    auto make = [&s](const LabelLook& look) {
        auto label = MakeHudText(L"SmallWayfarerFont", ts::Point(50, 50), look.color, 7500);
        label->SetSpacing(-1);
        label->SetPosition(look.position);
        label->SetText(L" ");
        label->SetVisible(true);
        if (s.sceneNode) s.sceneNode->AddChild(label.get());
        return label;
    };
    s.counterText1 = make(one);
    s.counterText2 = make(two);
    s.counterText3 = std::make_unique<TextBlock>();
    s.counterText3->SetVisible(false);
    if (s.sceneNode) s.sceneNode->AddChild(s.counterText3.get());
    s.counterText4 = make(four);
}

void MinGameScript::CreateScrollingLabels() {
    RemakeLabels(*this, {{45, 235}, {70, 70, 70, 255}}, {{51, 390}, {0, 0, 0, 255}}, {{51, 400}, {0, 0, 0, 255}});
}

void MinGameScript::UpdateScrollingFoundText() {
    if (!counterText4) return;
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%d/%d", scrollingFound, scrollingToFind);
    counterText4->SetText(text);
}

void MinGameScript::CreateSceneLabels() {
    RemakeLabels(*this, {{45, 235}, {70, 70, 70, 255}}, {{42, 233}, {0, 0, 255, 255}}, {{120, 400}, {70, 70, 70, 255}});
}

void MinGameScript::CreateBoardLabels() {
    RemakeLabels(*this, {{45, 235}, {70, 70, 70, 255}}, {{42, 233}, {0, 0, 255, 255}}, {{120, 400}, {70, 70, 70, 255}});
    // The game interface of the board.
    Item* shown[] = {scoreDisplay.get(), jewelCounter.get(), inventoryBack.get(), tabItemsButton.get(),
                     tabAdventureButton.get(), tabShardsButton.get(), freezeButton.get(), clockBack.get(),
                     clockFront.get(), clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get(),
                     inventoryText1.get(), inventoryText2.get()};
    for (Item* item : shown)
        if (item) item->SetVisible(true);
    Item* enabled[] = {inventoryBack.get(), freezeButton.get(), clockBack.get(), clockFront.get(),
                       clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get()};
    for (Item* item : enabled)
        if (item) item->SetEnabled(true);
}
