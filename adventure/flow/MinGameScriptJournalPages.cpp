// The journal's pages: its entries read from "xml/scripts/journalScript.xml",
// the two page turns and the spread laid out when a turn's animation ends.
//
// The journal screen's items (built by LoadJournalScreen) and their roles:
//   journal.background / titleBackground   inner spreads / title spread
//   journal.pageTurn                       the turn's animation
//   journal.nextButton, journal.prevButton
//   journal.illustration, journal.overlay  the open spread's picture and frame
//   journal.lowerIllustrations[0/1]        the turning left/right picture
//   journal.lowerOverlays[0/1]             their frames
//   journal.upperTexts, upperNumbers       resting texts and page numbers
//   journal.lowerTexts, lowerNumbers       turning texts and page numbers
// A left picture and its frame stand at journal.illustrationLeft, a right
// one at journal.illustrationRight.
//
// Page k shows entry k; page 0 is the title page and the spreads are (0, 1),
// (2, 3), ...  Pages of levels above currentLevel are never shown.  An index
// past the list is an absent page: it shows nothing.
#include <cwchar>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/XmlWalk.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"

namespace {

constexpr const wchar_t* kJournalDataScript = L"xml/scripts/journalScript.xml";
constexpr const wchar_t* kPageBlank = L"journalIllustrationBlank";
constexpr const wchar_t* kFrameLeft = L"journalIllustrationOverlay";
constexpr const wchar_t* kFrameRight = L"journalIllustrationOverlayRight";
constexpr int kPageTurnMs = 600;
// The turn's animation runs its cels backwards.
constexpr int kPageTurnCycleType = 2;
constexpr int kPageFadeMs = 100;
constexpr int kPageCelMs = 67;
// A level number has at most this many digits (more is no level).
constexpr int kMaxLevelDigits = 6;

void ShowPageItem(Item* item, bool shown) {
    if (!item) return;
    item->SetVisible(shown);
    item->SetEnabled(shown);
}

void SetPageAlpha(Actor* actor, int alpha) {
    if (actor) actor->SetAlpha(alpha);
}

void FadePageItem(Item* item, int alpha) {
    if (item)
        item->AddModifier(new Fader(kPageFadeMs, std::wstring(), alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}

void SetPageText(TextBlock* block, const std::wstring& text) {
    if (block) block->SetText(text);
}

void SetPagePicture(Actor* actor, const std::wstring& name) {
    if (actor) actor->SetAnimByName(name, -1, -1);
}

// The character index of the first digit of the entry number: after the "_"
// of a one-digit level (index 2), else after a two-digit level's.  -1 when
// the id is too short to hold it.
int EntryNumberIndex(const std::wstring& id) {
    if (id.size() < 3) return -1;
    const int index = id[2] == L'_' ? 3 : 4;
    return int(id.size()) > index ? index : -1;
}

}  // namespace

void MinGameScript::LoadJournalData() {
    auto fixed = [this](const wchar_t* id, const wchar_t* lastFrame) {
        auto entry = std::make_unique<JournalEntryRecord>();
        entry->id = id;
        entry->lastFrameImage = lastFrame;
        journalEntries.push_back(std::move(entry));
    };
    fixed(L"E0_1", L"");
    fixed(L"E0_2", L"journal_entry_lastframe_bg");

    XmlData* document = gResourceManager ? gResourceManager->GetXml(kJournalDataScript) : nullptr;
    if (!document || !document->IsValid()) return;
    int illustrations = 0;
    std::wstring lastFrame;
    ForEachChildElement(*document, [&](const std::wstring& blockName, XmlData& block) {
        if (blockName != L"journalData") return;
        ForEachChildElement(block, [&](const std::wstring& name, XmlData& e) {
            if (name != L"entry") return;
            auto entry = std::make_unique<JournalEntryRecord>();
            entry->id = TextAttribute(e, L"id", L"");
            // The first entry of each number group starting with "1" (1, 10,
            // 11, ...) carries the next illustration, whether it becomes a
            // page or not.
            const int digit = EntryNumberIndex(entry->id);
            if (digit >= 0 && entry->id[size_t(digit)] == L'1') {
                ++illustrations;
                wchar_t name[64];
                std::swprintf(name, std::size(name), L"journalIllustration%d", illustrations);
                entry->illustration = name;
                std::swprintf(name, std::size(name), L"journal_entry_%d_lastframe", illustrations);
                lastFrame = name;
            }
            entry->lastFrameImage = lastFrame;
            std::vector<std::wstring> attributes;
            e.GetAttributeNames(attributes);
            bool hasText = false;
            for (const std::wstring& attribute : attributes) hasText = hasText || attribute == L"text";
            if (!hasText) return;
            e.GetString(L"text", entry->text, L"");
            entry->position = PointAttribute(e, L"position", ts::Point(0, 0));
            journalEntries.push_back(std::move(entry));
        });
    });
}

int MinGameScript::JournalEntryLevel(int index) const {
    if (index < 0 || size_t(index) >= journalEntries.size() || !journalEntries[size_t(index)]) return -1;
    const std::wstring& id = journalEntries[size_t(index)]->id;
    if (EntryNumberIndex(id) < 0) return -1;
    int level = 0;
    size_t i = 1;
    for (; i < id.size() && id[i] >= L'0' && id[i] <= L'9'; ++i) {
        if (int(i) > kMaxLevelDigits) return -1;
        level = level * 10 + int(id[i] - L'0');
    }
    if (i == 1 || i >= id.size() || id[i] != L'_') return -1;
    return level;
}

int MinGameScript::FirstUnreachedJournalEntry() const {
    for (size_t i = 0; i < journalEntries.size(); ++i)
        if (JournalEntryLevel(int(i)) > currentLevel) return int(i);
    // Every entry is reached: the end of the list is the first page that
    // does not exist, so the last spread cannot turn on past it.
    return int(journalEntries.size());
}

std::wstring MinGameScript::JournalPageNumber(int page) const {
    // The two sides of the cover (the first two entries) carry no number;
    // the book's first written page is page 1.
    if (page < kJournalCoverSides) return std::wstring(L" ");
    return guiString2 + std::to_wstring(page - kJournalCoverSides + 1);
}

namespace {

// The entry of a page, or null for an absent page.
const JournalEntryRecord* PageEntry(const MinGameScript& s, int page) {
    if (page < 0 || size_t(page) >= s.journalEntries.size()) return nullptr;
    return s.journalEntries[size_t(page)].get();
}

// The turning page of one side: its text, position and number, and its
// picture with the side's frame when it has one.
void FillTurningPage(MinGameScript& s, int page, int side) {
    MinGameScript::JournalScreen& j = s.journal;
    const JournalEntryRecord* entry = PageEntry(s, page);
    TextBlock* text = j.lowerTexts[size_t(side)];
    if (text) {
        text->SetText(entry ? entry->text : std::wstring(L" "));
        if (entry) text->SetPosition(entry->position);
    }
    if (TextBlock* number = j.lowerNumbers[size_t(side)]) {
        number->SetText(s.JournalPageNumber(page));
        number->SetAlpha(255);
        ShowPageItem(number, true);
    }
    if (!entry || entry->illustration.empty()) return;
    const ts::Point at = side == 0 ? j.illustrationLeft : j.illustrationRight;
    if (Actor* picture = j.lowerIllustrations[size_t(side)]) {
        SetPagePicture(picture, s.IsJournalEntryOfLevel(unsigned(page)) ? entry->illustration : entry->lastFrameImage);
        picture->SetPosition(at);
    }
    if (Actor* frame = j.lowerOverlays[size_t(side)]) {
        SetPagePicture(frame, side == 0 ? kFrameLeft : kFrameRight);
        frame->SetPosition(at);
    }
}

// The steps both turns begin with: the sound, the buttons away until the
// turn ends, the resting page cleared and every picture blank.
void BeginPageTurn(MinGameScript& s) {
    MinGameScript::JournalScreen& j = s.journal;
    SendGameSound("Paper_Shuffle");
    s.journalRightPageShown = true;
    for (MyButton* button : {j.prevButton, j.nextButton}) {
        ShowPageItem(button, false);
        SetPageAlpha(button, 0);
    }
    ShowPageItem(j.pageTurn, true);
    for (const auto* group : {&j.upperTexts, &j.upperNumbers})
        for (TextBlock* block : *group) {
            SetPageText(block, L" ");
            SetPageAlpha(block, 0);
        }
    for (const auto* group : {&j.lowerTexts, &j.lowerNumbers})
        for (TextBlock* block : *group) SetPageAlpha(block, 255);
    for (Actor* actor : {j.illustration, j.lowerIllustrations[0], j.lowerIllustrations[1], j.overlay,
                         j.lowerOverlays[0], j.lowerOverlays[1]}) {
        if (!actor) continue;
        actor->StopModifiers();
        actor->SetAnimByName(kPageBlank, -1, -1);
    }
}

// The turn's animation; its end lays the spread out.  Without the
// animation's item the spread is laid out at once, so the buttons come back.
void StartPageTurnAnimation(MinGameScript& s) {
    if (Actor* turn = s.journal.pageTurn)
        turn->AddModifier(new myJournalPageCycler(kPageTurnMs, kPageTurnCycleType, &s),
                          static_cast<TimeShift*>(nullptr));
    else
        s.FinishJournalPageTurn();
}

}  // namespace

void MinGameScript::TurnJournalPageBack() {
    JournalScreen& j = journal;
    BeginPageTurn(*this);

    journalPage -= 2;
    if (journalPage <= 1) {
        ShowPageItem(j.background, false);
        ShowPageItem(j.titleBackground, true);
    }
    // The old right page is drawn only when its level has been reached.
    const int right = journalPage + 2;
    if (JournalEntryLevel(right) > currentLevel || !PageEntry(*this, right)) journalRightPageShown = false;

    FillTurningPage(*this, journalPage - 1, 0);
    if (journalRightPageShown) {
        FillTurningPage(*this, right, 1);
    } else {
        // Not drawn: nothing of an earlier turn stays on it.
        SetPageText(j.lowerTexts[1], L" ");
        SetPageText(j.lowerNumbers[1], L" ");
    }

    StartPageTurnAnimation(*this);
}

void MinGameScript::TurnJournalPageForward() {
    JournalScreen& j = journal;
    journalTurnTimer = -100;
    BeginPageTurn(*this);

    journalPage += 2;
    // The new right page is not drawn during the turn when it is the last
    // page reached or lies beyond.
    const int unreached = FirstUnreachedJournalEntry();
    if (journalPage == unreached - 1 || journalPage == unreached) journalRightPageShown = false;

    SetPageText(j.lowerTexts[0], L" ");
    SetPageText(j.lowerTexts[1], L" ");
    SetPageText(j.lowerNumbers[1], JournalPageNumber(journalPage));
    if (journalPage > 3) SetPageText(j.lowerNumbers[0], JournalPageNumber(journalPage - 3));
    if (journalRightPageShown) FillTurningPage(*this, journalPage, 1);
    if (journalPage - 3 >= 0) FillTurningPage(*this, journalPage - 3, 0);

    StartPageTurnAnimation(*this);
}

void MinGameScript::FinishJournalPageTurn() {
    JournalScreen& j = journal;
    if (journalPage <= 1) {
        ShowJournalTitleSpread();
        return;
    }
    if (journalPage == 2 || journalPage == 3) {
        HideJournalTitle();
        ShowPageItem(j.background, true);
    }

    journalRightPageBlank = false;
    for (TextBlock* number : j.upperNumbers) ShowPageItem(number, true);
    for (Actor* actor : {j.lowerIllustrations[0], j.lowerIllustrations[1], j.lowerOverlays[0], j.lowerOverlays[1]})
        SetPagePicture(actor, kPageBlank);
    ShowPageItem(j.prevButton, true);
    ShowPageItem(j.nextButton, true);

    FadePageItem(j.prevButton, 255);
    FadePageItem(j.nextButton, 255);
    FadePageItem(j.upperTexts[0], 255);
    FadePageItem(j.upperNumbers[0], 255);
    SetPageAlpha(j.upperTexts[1], 255);
    SetPageAlpha(j.upperNumbers[1], 255);
    FadePageItem(j.lowerTexts[0], 0);
    FadePageItem(j.lowerTexts[1], 0);
    SetPageAlpha(j.lowerNumbers[0], 0);
    SetPageAlpha(j.lowerNumbers[1], 0);

    // The spread's picture: the left page's, else the right page's.
    const JournalEntryRecord* left = PageEntry(*this, journalPage - 1);
    const JournalEntryRecord* right = PageEntry(*this, journalPage);
    int chosen = -1;
    if (left && !left->illustration.empty())
        chosen = journalPage - 1;
    else if (right && !right->illustration.empty())
        chosen = journalPage;
    if (chosen <= 0) {
        SetPagePicture(j.illustration, kPageBlank);
        SetPagePicture(j.overlay, kPageBlank);
    } else {
        const JournalEntryRecord& entry = *journalEntries[size_t(chosen)];
        const bool onLeft = chosen == journalPage - 1;
        const ts::Point at = onLeft ? j.illustrationLeft : j.illustrationRight;
        if (j.illustration) j.illustration->SetPosition(at);
        if (j.overlay) {
            j.overlay->SetPosition(at);
            j.overlay->SetAnimByName(onLeft ? kFrameLeft : kFrameRight, -1, -1);
        }
        if (IsJournalEntryOfLevel(unsigned(chosen))) {
            sceneResources.push_back(entry.illustration);
            SetPagePicture(j.illustration, entry.illustration);
        } else {
            SetPagePicture(j.illustration, entry.lastFrameImage);
        }
        if (Actor* picture = j.illustration) {
            const int cels = picture->GetAnim() ? picture->GetAnim()->GetCels() : 0;
            if (JournalEntryLevel(chosen) == currentLevel)
                picture->AddModifier(new Cycler(cels * kPageCelMs, std::wstring(), 1, 1, std::wstring()),
                                     static_cast<TimeShift*>(nullptr));
            else if (cels > 0)
                picture->SetCel(cels - 1);
        }
    }

    for (int side = 0; side < 2; ++side) {
        const JournalEntryRecord* entry = side == 0 ? left : right;
        const int page = journalPage - 1 + side;
        if (TextBlock* text = j.upperTexts[size_t(side)]) {
            text->SetText(entry ? entry->text : std::wstring(L" "));
            if (entry) text->SetPosition(entry->position);
        }
        SetPageText(j.upperNumbers[size_t(side)], JournalPageNumber(page));
    }

    const int unreached = FirstUnreachedJournalEntry();
    if (journalPage == unreached - 1 && j.nextButton) j.nextButton->SetEnabled(false);
    if (journalPage >= unreached) {
        SetPagePicture(j.illustration, kPageBlank);
        SetPagePicture(j.overlay, kPageBlank);
        if (j.nextButton) j.nextButton->SetEnabled(false);
        journalRightPageBlank = true;
    }
    if (journalRightPageBlank) SetPageText(j.upperTexts[1], L" ");
}
