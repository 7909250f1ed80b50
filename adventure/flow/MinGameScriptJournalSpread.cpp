// The journal opened between scenes (State::kJournal): the side controls and
// the clock, the spread of the current level (or the front spread on the first
// visit of a game, which turns on by itself) and the journal's buttons.
//
// Entry ids carry their level before the "_": "E1_1" is level 1's first
// entry, "E12_3" level 12's third.  An index past the list is an absent
// page: it has no text and no picture.
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"

namespace {

constexpr const wchar_t* kSpreadBlank = L"journalIllustrationBlank";
constexpr const wchar_t* kSpreadFrameLeft = L"journalIllustrationOverlay";
constexpr const wchar_t* kSpreadFrameRight = L"journalIllustrationOverlayRight";
constexpr int kSpreadButtonFadeMs = 100;
constexpr int kSpreadCelMs = 67;
// The first visit turns from the front spread on its own after this long.
constexpr int kSpreadFirstTurnMs = 3500;

void SpreadShow(Item* item, bool on) {
    if (!item) return;
    item->SetVisible(on);
    item->SetEnabled(on);
}

void SpreadPicture(Actor* actor, const std::wstring& name) {
    if (actor) actor->SetAnimByName(name, -1, -1);
}

void SpreadText(TextBlock* block, const std::wstring& text) {
    if (block) block->SetText(text);
}

void SpreadPlace(Item* item, const ts::Point& at) {
    if (item) item->SetPosition(at);
}

// The level digits of an id as the opening compares them: one digit at
// character 1 for levels below 10, two at characters 1 and 2 (character 2
// not "_") from 10.
bool SpreadIdOfLevel(const std::wstring& id, int level) {
    if (level < 0 || level > 99 || id.size() < 3) return false;
    if (level < 10) return id[1] == wchar_t(L'0' + level);
    return id[2] != L'_' && id[1] == wchar_t(L'0' + level / 10) && id[2] == wchar_t(L'0' + level % 10);
}

}  // namespace

int MinGameScript::JournalOpeningPage() const {
    const size_t n = journalEntries.size();
    for (size_t i = 0; i < n; ++i) {
        if (!journalEntries[i] || !SpreadIdOfLevel(journalEntries[i]->id, currentLevel)) continue;
        return i % 2 == 1 ? int(i) : int(i) + 1;
    }
    return 1;
}

int MinGameScript::FirstJournalEntryOfNextLevel() const {
    for (size_t i = 0; i < journalEntries.size(); ++i)
        if (JournalEntryLevel(int(i)) == currentLevel + 1) return int(i);
    return -1;
}

void MinGameScript::FillOpeningJournalSpread() {
    JournalScreen& j = journal;
    const int l = journalPage - 1;
    const int r = journalPage;
    auto entryAt = [this](int index) -> const JournalEntryRecord* {
        return index >= 0 && size_t(index) < journalEntries.size() ? journalEntries[size_t(index)].get() : nullptr;
    };
    const JournalEntryRecord* left = entryAt(l);
    const JournalEntryRecord* right = entryAt(r);
    auto text = [](const JournalEntryRecord* e) { return e ? e->text : std::wstring(L" "); };

    // The inner spreads' page, without the title page's or the turn's.
    HideJournalTitle();
    SpreadShow(j.background, true);
    SpreadShow(j.pageTurn, false);

    // 1. Buttons and texts.
    journalRightPageBlank = false;
    for (MyButton* button : {j.prevButton, j.nextButton, j.closeButton}) {
        SpreadShow(button, true);
        if (!button) continue;
        button->SetAlpha(0);
        button->AddModifier(new Fader(kSpreadButtonFadeMs, std::wstring(), 255, 1, 1),
                            static_cast<TimeShift*>(nullptr));
    }
    if (j.closeButton) j.closeButton->SetEnabled(false);
    for (TextBlock* block : j.upperTexts)
        if (block) block->SetAlpha(255);
    for (TextBlock* number : j.upperNumbers)
        if (number) number->SetVisible(false);

    // The picture: its cels once while it belongs to the current level,
    // else its last cel.
    auto finishPicture = [&](int decidingIndex) {
        Actor* picture = j.illustration;
        if (!picture) return;
        const int cels = picture->GetAnim() ? picture->GetAnim()->GetCels() : 0;
        if (JournalEntryLevel(decidingIndex) != currentLevel) {
            if (cels > 0) picture->SetCel(cels - 1);
        } else {
            picture->AddModifier(new Cycler(cels * kSpreadCelMs, std::wstring()), static_cast<TimeShift*>(nullptr));
        }
    };

    if (left && !left->illustration.empty()) {
        // 2. The left page's picture.
        SpreadPlace(j.illustration, j.illustrationLeft);
        SpreadPlace(j.overlay, j.overlayLeft);
        if (IsJournalEntryOfLevel(unsigned(l))) {
            sceneResources.push_back(left->illustration);
            SpreadPicture(j.illustration, left->illustration);
        } else if (!left->lastFrameImage.empty()) {
            SpreadPicture(j.illustration, left->lastFrameImage);
        }
        if (!left->lastFrameImage.empty()) SpreadPicture(j.overlay, kSpreadFrameLeft);
        finishPicture(r);
        SpreadPlace(j.upperTexts[0], left->position);
        SpreadText(j.upperTexts[0], left->text);
        SpreadText(j.upperTexts[1], text(right));
    } else if (right && !right->illustration.empty()) {
        // 3. The right page's picture.
        SpreadPlace(j.illustration, j.illustrationRight);
        SpreadPlace(j.overlay, j.overlayRight);
        if (IsJournalEntryOfLevel(unsigned(r))) {
            sceneResources.push_back(right->illustration);
            SpreadPicture(j.illustration, right->illustration);
        } else {
            SpreadPicture(j.illustration, right->lastFrameImage);
        }
        SpreadPicture(j.overlay, kSpreadFrameRight);
        finishPicture(r);
        if (left) SpreadPlace(j.upperTexts[0], left->position);
        SpreadPlace(j.upperTexts[1], right->position);
        SpreadText(j.upperTexts[0], text(left));
        SpreadText(j.upperTexts[1], right->text);
        // The next level's first page is not the player's yet.
        if (FirstJournalEntryOfNextLevel() == r) {
            SpreadPicture(j.illustration, kSpreadBlank);
            SpreadPicture(j.overlay, kSpreadBlank);
            journalRightPageBlank = true;
        }
    } else {
        // 4. No picture on this spread.
        SpreadPicture(j.illustration, kSpreadBlank);
        SpreadPicture(j.overlay, kSpreadBlank);
        if (left) SpreadPlace(j.upperTexts[0], left->position);
        if (right) SpreadPlace(j.upperTexts[1], right->position);
        SpreadText(j.upperTexts[0], text(left));
        SpreadText(j.upperTexts[1], text(right));
    }

    // 5. No turning on past the current level (or past the last page).
    const int after = JournalEntryLevel(r + 1);
    if (j.nextButton && (after > currentLevel || !entryAt(r + 1))) j.nextButton->SetEnabled(false);

    // 6. The texts, the page numbers and the turning page's items.
    SpreadText(j.upperTexts[0], text(left));
    SpreadText(j.upperTexts[1], journalRightPageBlank ? std::wstring(L" ") : text(right));
    SpreadText(j.upperNumbers[0], JournalPageNumber(l));
    SpreadText(j.upperNumbers[1], JournalPageNumber(r));
    for (const auto* group : {&j.lowerTexts, &j.lowerNumbers})
        for (TextBlock* block : *group) SpreadText(block, L" ");
    for (Actor* copy : {j.lowerIllustrations[0], j.lowerIllustrations[1], j.lowerOverlays[0], j.lowerOverlays[1]})
        SpreadPicture(copy, kSpreadBlank);
    for (TextBlock* number : j.upperNumbers) SpreadShow(number, true);
    if (left) SpreadPlace(j.upperTexts[0], left->position);
    if (right) SpreadPlace(j.upperTexts[1], right->position);
    SpreadShow(j.closeButton, true);
}

void MinGameScript::OpenJournalAtLevel() {
    JournalScreen& j = journal;
    // 1. The clock's text (and, in 7, its digits).
    ShowClockTime();

    // 2. The side controls.
    inventoryTab = 0;
    ShowInventory();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:showAllMainControlsNowScript", L"");
    tipVisible = false;
    tutorialTipBusy = false;
    for (Actor* widget : ToolTipWidgets())
        if (widget) widget->SetVisible(false);
    ShowShardsTab();
    SendGameSound("Journal_Music");
    RefreshHintButton(true);
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:mapScreenGUI", L"");
    Item* clockParts[] = {clockBack.get(), clockFront.get(), clockDigit1.get(),
                          clockDigit2.get(), clockDigit3.get(), clockDigit4.get()};
    for (const std::unique_ptr<Item>& item : journalOwned)
        if (item) item->SetEnabled(true);
    for (Item* item : {static_cast<Item*>(scoreDisplay.get()), static_cast<Item*>(jewelCounter.get())})
        if (item) item->SetVisible(true);
    if (inventoryBack) inventoryBack->SetEnabled(true);
    if (freezeButton) freezeButton->SetEnabled(false);
    for (Item* part : clockParts)
        if (part) part->SetEnabled(true);
    RefreshHintButton(true);
    ShowCoinIcons();
    for (const std::unique_ptr<Item>& item : journalOwned)
        if (item) item->SetVisible(true);
    for (Item* item : {static_cast<Item*>(scoreDisplay.get()), static_cast<Item*>(jewelCounter.get()),
                       static_cast<Item*>(inventoryBack.get()), static_cast<Item*>(tabShardsButton.get()),
                       static_cast<Item*>(tabItemsButton.get()), static_cast<Item*>(tabAdventureButton.get()),
                       static_cast<Item*>(freezeButton.get())})
        if (item) item->SetVisible(true);
    for (Item* part : clockParts)
        if (part) part->SetVisible(true);
    UpdateJournalCounters();

    // 3. The page: the front spread on the game's first visit (it turns on
    // by itself), else the spread of the level's first entry.
    journalPage = 1;
    if (launchJournalFirstTime) {
        launchJournalFirstTime = false;
        journalTurnTimer = kSpreadFirstTurnMs;
        lastFrameTime = GetParent() ? GetParent()->GetTime() : GetTime();
    } else {
        journalTurnTimer = -1;
        journalPage = JournalOpeningPage();
    }

    if (journalPage >= 2) {
        // 4. The level's spread.
        FillOpeningJournalSpread();
    } else {
        // 5. The front spread: the level's first picture counts as shown,
        // then the title layout ends on the front page's own picture.
        if (IsJournalEntryOfLevel(2)) {
            const JournalEntryRecord& entry = *journalEntries[2];
            sceneResources.push_back(entry.illustration);
            SpreadPicture(j.illustration, entry.illustration);
        }
        ShowJournalTitleSpread();
        for (Actor* copy : {j.lowerIllustrations[0], j.lowerIllustrations[1], j.lowerOverlays[0], j.lowerOverlays[1]})
            SpreadPicture(copy, kSpreadBlank);
    }

    // 6. to 8.
    FadeCoverOut();
    ShowClockTime();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsJournal", L"");
}
