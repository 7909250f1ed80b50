// The search list of the hidden-object scene (one line per entry, found
// entries struck through with a "paper_line" stroke, a last line for the
// location's dragonfly), the scrolling scene's find counter, and hiding the
// heads-up display.
#include <cwchar>
#include <string>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/SearchListStyle.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"

namespace {

// The list's lines (SearchListStyle.h); lines past the ninth wait hidden
// below the picture.
constexpr int kSearchListX = searchlist::kX;
constexpr int kSearchListTop = searchlist::kTop;
constexpr int kSearchListLineStep = searchlist::kLineStep;
// Must not exceed kCrossOutStrokeCount: line i is struck with stroke i, so a tenth shown line
// would have no stroke.
constexpr int kSearchListShownLines = 9;
constexpr int kSearchListHiddenY = 620;
constexpr int kSearchListPriority = 8000;
// One stroke per shown line.
constexpr int kCrossOutStrokeCount = 9;
// Without a font to measure the line by, a stroke is this many characters
// wide at scale 1.
constexpr double kStrokeCharsPerScale = 4.5;
// A stroke runs through the middle of its line's small letters, whether the
// line is struck when the list is built or at a find.
constexpr int kStrokeDropOnBuild = searchlist::kStrokeDrop;
constexpr int kStrokeDropOnFind = searchlist::kStrokeDrop;

// The scrolling scene's find sparkle.
constexpr int kScrollingSparklePriority = 3800;
constexpr int kScrollingSparkleMs = 1200;

std::wstring SearchListNumber(int n) {
    wchar_t text[32];
    std::swprintf(text, sizeof text / sizeof text[0], L"%d", n);
    return text;
}

void SearchListHide(Item* item) {
    if (item) item->SetVisible(false);
}

}  // namespace

// Makes the strokes without adding them to the scene; PlaceCrossOutStroke does that when a line is
// struck. A stroke's place in the vector is the index of its line.
void MinGameScript::CreateCrossOutStrokes() {
    crossOutStrokes.clear();
    for (int i = 0; i < kCrossOutStrokeCount; ++i) {
        auto stroke = std::make_unique<Actor>();
        stroke->SetAnimByName(L"paper_line", -1, -1);
        crossOutStrokes.push_back(std::move(stroke));
    }
}

// Stretches and moves the line's own stroke over its text, then adds it to the scene. The line
// must already have its font, text and position, since all three are read here. An index without a
// line or a stroke changes nothing.
void MinGameScript::PlaceCrossOutStroke(size_t lineIndex, int drop) {
    if (lineIndex >= searchListLines.size() || !searchListLines[lineIndex]) return;
    // Only the nine shown lines have a stroke; a line past them stays
    // unmarked rather than borrowing another line's stroke.
    if (lineIndex >= crossOutStrokes.size() || !crossOutStrokes[lineIndex]) return;
    const MyTextBlock& line = *searchListLines[lineIndex];
    Actor& stroke = *crossOutStrokes[lineIndex];
    // The stroke spans the word as drawn, a little past each end.
    ts::Rect measured(0, 0, 0, 0);
    line.MeasureLines(&measured);
    const int strokeWidth = stroke.GetWidth();
    int left = 0;
    if (measured.width > 0 && strokeWidth > 0) {
        left = searchlist::kStrokeOverhang;
        // The overhang is added at both ends. Were it 3, a word 100 pixels wide and a stroke of 53
        // would give 106 / 53, a scale of 2.
        stroke.SetScale(double(measured.width + 2 * left) / strokeWidth, 1.0);
    } else {
        // No width to go by, so the length of the text decides: 9 characters / 4.5 give a scale of
        // 2. The overhang stays 0, and the stroke starts at the line's own x.
        stroke.SetScale(double(line.GetText().size()) / kStrokeCharsPerScale, 1.0);
    }
    stroke.SetRotationPoint(ts::Point(0, 0));
    const ts::Point at = line.GetPosition();
    // Moving left by one overhang shares the extra width between both ends of the word.
    stroke.SetPosition(ts::Point(at.x - left, at.y + drop));
    if (sceneNode) sceneNode->AddChild(&stroke);
}

// The returned pointer is borrowed: searchListLines owns the line, and the pointer holds until
// ClearSearchList, even when the vector grows. lineNumber counts from 0 and sets only the height
// on screen.
MyTextBlock* MinGameScript::AddSearchListLine(const std::wstring& text, int lineNumber) {
    auto line = std::make_unique<MyTextBlock>();
    line->SetFontByName(searchlist::kFont);
    line->SetText(text);
    line->SetPosition(ts::Point(kSearchListX, kSearchListTop + kSearchListLineStep * lineNumber));
    line->SetPriority(kSearchListPriority);
    line->SetColor(searchlist::kTextColor);
    line->SetProperty(L"spacing", L"-1");
    if (sceneNode) sceneNode->AddChild(line.get());
    searchListLines.push_back(std::move(line));
    return searchListLines.back().get();
}

// Appends to searchListLines without clearing it, so ClearSearchList has to come before a second
// build. The lines are placed by the local count but hidden and struck by the vector's size, and
// the two agree only when the list starts out empty.
void MinGameScript::BuildSearchList() {
    if (crossOutStrokes.empty()) CreateCrossOutStrokes();
    int lines = 0;
    for (const std::unique_ptr<HOGItem>& entry : sceneItems) {
        if (!entry || entry->isCoin || entry->isJewel) continue;
        // An entry still to be found gets a plain line and a found one a struck line. One that is
        // neither found nor wanted gets no line and uses up no number.
        if (!entry->found && entry->toFind) {
            MyTextBlock* line = AddSearchListLine(entry->name, lines++);
            // Tested after the line has been added, so the ninth line gives 9 > 9 and stays, while
            // the tenth gives 10 > 9 and is hidden.
            if (searchListLines.size() > size_t(kSearchListShownLines)) {
                line->SetVisible(false);
                line->SetPosition(ts::Point(kSearchListX, kSearchListHiddenY));
            }
        } else if (entry->found) {
            // Found on an earlier visit: listed where it was, struck through.
            AddSearchListLine(entry->name, lines++);
            PlaceCrossOutStroke(searchListLines.size() - 1, kStrokeDropOnBuild);
        }
    }

    bool hasDragonfly = false;
    bool dragonflyOpen = false;
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        if (!record || record->locationId != locationId || !record->hasDragonFly) continue;
        hasDragonfly = true;
        // Several records may match the location. One dragonfly still to be found keeps the line
        // open, so with one found and one not, the line is left unstruck.
        dragonflyOpen = dragonflyOpen || !record->dragonFlyFound;
    }
    if (!hasDragonfly) return;
    // Has to stay the last line added, because CrossOffDragonflyLine strikes whatever line is
    // last.
    AddSearchListLine(guiString11, lines);
    if (!dragonflyOpen) PlaceCrossOutStroke(searchListLines.size() - 1, kStrokeDropOnBuild);
}

// The remaining count is refreshed first, so it is right even when the index names no item.
void MinGameScript::CrossOffSearchListLine(int itemIndex) {
    if (inventoryText2) inventoryText2->SetText(SearchListNumber(itemsLeft));
    if (itemIndex < 0 || size_t(itemIndex) >= sceneItems.size() || !sceneItems[size_t(itemIndex)]) return;
    const std::wstring& name = sceneItems[size_t(itemIndex)]->name;
    for (size_t i = 0; i < searchListLines.size(); ++i) {
        if (searchListLines[i] && searchListLines[i]->GetText() == name) {
            PlaceCrossOutStroke(i, kStrokeDropOnFind);
            return;
        }
    }
}

void MinGameScript::CrossOffDragonflyLine(const std::wstring& name) {
    // Any other name leaves both the counter and the list alone.
    if (name != L"djb") return;
    if (inventoryText2) inventoryText2->SetText(SearchListNumber(itemsLeft));
    if (!searchListLines.empty()) PlaceCrossOutStroke(searchListLines.size() - 1, kStrokeDropOnBuild);
}

// Destroys the lines but keeps the strokes, which are only taken off the scene for the next build
// to use again. It also hides the whole heads-up display, not just the list.
void MinGameScript::ClearSearchList() {
    HideGuiButtons();
    for (std::unique_ptr<MyTextBlock>& line : searchListLines) {
        if (!line) continue;
        if (Item* parent = line->GetParent()) parent->RemoveChild(line.get());
        line->StopModifiers();
    }
    searchListLines.clear();
    // A stroke whose line was never struck is not in the scene, hence the test before removing it.
    for (std::unique_ptr<Actor>& stroke : crossOutStrokes)
        if (stroke && sceneNode && sceneNode->IsAncestorOf(stroke.get())) sceneNode->RemoveChild(stroke.get());
}

// Hides without deleting anything, so the panel can be shown again later. Widgets not yet created
// are passed over.
void MinGameScript::HideGuiButtons() {
    for (Item* item : {static_cast<Item*>(inventoryTitle.get()), static_cast<Item*>(counterText1.get()),
                       static_cast<Item*>(counterText2.get()), static_cast<Item*>(counterText3.get()),
                       static_cast<Item*>(counterText4.get()), static_cast<Item*>(inventoryText1.get()),
                       static_cast<Item*>(inventoryText2.get())})
        SearchListHide(item);
    for (Item* item : {static_cast<Item*>(inventoryBack.get()), static_cast<Item*>(tabShardsButton.get()),
                       static_cast<Item*>(tabItemsButton.get()), static_cast<Item*>(tabAdventureButton.get())})
        SearchListHide(item);
    for (Item* item : {static_cast<Item*>(freezeButton.get()), static_cast<Item*>(scoreDisplay.get()),
                       static_cast<Item*>(jewelCounter.get()), static_cast<Item*>(clockBack.get()),
                       static_cast<Item*>(clockFront.get()), static_cast<Item*>(clockDigit1.get()),
                       static_cast<Item*>(clockDigit2.get()), static_cast<Item*>(clockDigit3.get()),
                       static_cast<Item*>(clockDigit4.get())})
        SearchListHide(item);
    for (std::unique_ptr<MyButton>& button : hintButtons) {
        if (!button) continue;
        button->SetVisible(false);
        // Hint buttons are switched off as well as hidden, so showing them again also means
        // enabling them.
        button->SetEnabled(false);
    }
    SearchListHide(coinIcon1.get());
    SearchListHide(coinIcon2.get());
    for (Item* item : {static_cast<Item*>(inventoryArrowUp.get()), static_cast<Item*>(inventoryArrowDown.get()),
                       static_cast<Item*>(inventorySlot1.get()), static_cast<Item*>(inventorySlot2.get()),
                       static_cast<Item*>(inventorySlot3.get()), static_cast<Item*>(inventorySlotSpare.get())})
        SearchListHide(item);
    // The panel's labels, made by the interface script, go with the panel.
    if (sceneNode)
        for (const wchar_t* label : {L"hudHintsLabel", L"hudJewelsLabel", L"hudScoreLabel"})
            SearchListHide(sceneNode->FindChild(label));
}

// Adds one on every call without looking at the item's marks, so the caller must pass each find
// only once.
void MinGameScript::CountScrollingFind(Item* item) {
    if (!item) return;
    item->StopModifiers();
    const ts::Point at = item->GetPosition();
    // Placed from the item's middle: an item of 60 by 40 at (300, 200) gives (300 + 30 - 90, 200 +
    // 20 - 108), which is (240, 112).
    Actor* sparkle = AddEffectActor(
        L"item_sparkle", kScrollingSparklePriority,
        ts::Point(at.x + item->GetWidth() / 2 - 90, at.y + item->GetHeight() / 2 - 108));
    sparkle->AddModifier(new myCycler(kScrollingSparkleMs, this, ts::Point(0, 0)), static_cast<TimeShift*>(nullptr));

    scrollingFound += 1;
    if (gResourceManager) {
        // Both strings are set after the count goes up and before the screen's script runs, so the
        // script finds the new number.
        gResourceManager->SetString(L"_COUNTER_TEXT_", SearchListNumber(scrollingFound));
        wchar_t ratio[64];
        std::swprintf(ratio, sizeof ratio / sizeof ratio[0], L"%d/%d", scrollingFound, scrollingToFind);
        gResourceManager->SetString(L"_SSS_TO_FIND_", ratio);
    }
    UpdateScrollingFoundText();

    const wchar_t* script = nullptr;
    // A screen with another id runs no script, but its find is counted all the same.
    switch (scrollingScreenId) {
        case 8002: script = L"xml/scripts/SS_Screens/train_1.xml:updateCounterTextScript"; break;
        case 8003: script = L"xml/scripts/SS_Screens/boat_1.xml:updateCounterTextScript"; break;
        case 8004: script = L"xml/scripts/SS_Screens/sky_1.xml:updateCounterTextScript"; break;
        default: break;
    }
    if (script) scrollingScreenScriptItem.RunScript(script, L"");

    SendGameSound("Item_Discovered");
    // Reaching the number to find ends the ride at once. Whether it was passed is judged
    // separately in ShowScrollingResult, against its own pass count.
    if (scrollingFound >= scrollingToFind) {
        SendGameSound("Stop Music");
        SendGameSound("Stop Environments");
        SendGameSound("Win_Sting_2");
        SetState(State::kScrollingResult, 0);
    }
}

// Rectangles that merely touch count as overlapping. One at x 0 with width 10 meets one at x 10,
// since 10 < 10 is false; at x 11 the two are apart.
bool MinGameScript::RectanglesOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
    if (x1 + w1 < x2 || x1 > x2 + w2 || y1 + h1 < y2) return false;
    return y1 <= y2 + h2;
}

void MinGameScript::HideJournalTitle() {
    if (Actor* title = journal.titleBackground) {
        title->SetVisible(false);
        title->SetEnabled(false);
    }
}
