// The journal screen: its items built once from
// "xml/scripts/journalScript.xml", the title spread, the match of a journal
// entry to the current level, and hiding the inventory's shard display.
// Every item is created invisible and disabled; the game flow shows them.
// A missing "pageTurn", button or image element is broken data: it is
// logged and what needs the item is left out.
#include "adventure/content/MyButton.h"
#include "adventure/content/XmlWalk.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"

namespace {

constexpr const wchar_t* kJournalScript = L"xml/scripts/journalScript.xml";
constexpr const wchar_t* kBlankIllustration = L"journalIllustrationBlank";
constexpr const wchar_t* kMissingName = L"missing_item_name";
constexpr int kPageTextPriority = 45000;
constexpr int kTextLayerPriority = 5000;
const ts::Color kJournalInk(0, 0, 0, 255);

// Only reports; loading goes on, and the null pointer left in journal is what later code tests.
void LogMissingJournalElement(const wchar_t* name) {
    ts::WriteLog(std::wstring(L"Journal screen: ") + kJournalScript + L" has no \"" + name +
                 L"\" element; the journal is shown without it\n");
}

void Hide(Item* item) {
    if (!item) return;
    item->SetEnabled(false);
    item->SetVisible(false);
}

void Show(Item* item, bool shown) {
    if (!item) return;
    item->SetVisible(shown);
    item->SetEnabled(shown);
}

}  // namespace

// Works in two stages: the walk over the XML creates the pictures and buttons and collects font,
// spacing and positions, then the text blocks are built from those values. The elements may
// therefore stand in any order in the file.
void MinGameScript::LoadJournalScreen() {
    // Destroys the items of an earlier load. The pointers in journal dangle from here until the
    // next line resets them, so the two lines belong together.
    journalOwned.clear();
    journal = JournalScreen();
    journalTextLayer.SetPriority(kTextLayerPriority);
    Item* screen = sceneNode.get();

    // journalOwned holds the items; the pointer returned is borrowed and stays valid until the
    // list is cleared, even when the vector grows.
    auto keep = [this](std::unique_ptr<Item> item) {
        Item* raw = item.get();
        journalOwned.push_back(std::move(item));
        return raw;
    };
    // Without a scene node the items are still created and owned, just not attached to a screen.
    auto addToScreen = [screen](Item* item) {
        if (screen) screen->AddChild(item);
    };
    auto makeActor = [&](const std::wstring& image, int priority, const ts::Point& at) {
        auto actor = std::make_unique<Actor>();
        actor->SetAnimByName(image, -1, -1);
        actor->SetPriority(priority);
        actor->SetPosition(at);
        Actor* raw = static_cast<Actor*>(keep(std::move(actor)));
        addToScreen(raw);
        return raw;
    };

    bool sawImage = false, sawOverlay = false;
    ts::Point leftNumber(0, 0), rightNumber(0, 0);
    // A missing resource manager is treated like an unreadable script: it is logged, and the rest
    // runs with the default values.
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kJournalScript) : nullptr;
    if (document && document->IsValid()) {
        ForEachChildElement(*document, [&](const std::wstring& blockName, XmlData& block) {
            if (blockName != L"journalScreen") return;
            ForEachChildElement(block, [&](const std::wstring& name, XmlData& e) {
                if (name == L"journalFont") {
                    journal.fontId = TextAttribute(e, L"font", kMissingName);
                } else if (name == L"journalLeftPageNumPos") {
                    leftNumber = PointAttribute(e, L"pos", ts::Point(0, 0));
                } else if (name == L"journalRightPageNumPos") {
                    rightNumber = PointAttribute(e, L"pos", ts::Point(0, 0));
                } else if (name == L"journalFrontLeftPagePos") {
                    journal.frontLeft = PointAttribute(e, L"pos", ts::Point(0, 0));
                } else if (name == L"journalFrontRightPagePos") {
                    journal.frontRight = PointAttribute(e, L"pos", ts::Point(0, 0));
                } else if (name == L"journalSpacing") {
                    journal.lineSkip = IntAttribute(e, L"spacing", 100);
                } else if (name == L"background" || name == L"pageTurn" || name == L"backgroundTitle") {
                    Actor* actor = makeActor(TextAttribute(e, L"image", kMissingName), IntAttribute(e, L"priority", -1),
                                             PointAttribute(e, L"position", ts::Point(0, 0)));
                    (name == L"background" ? journal.background
                     : name == L"pageTurn" ? journal.pageTurn
                                           : journal.titleBackground) = actor;
                } else if (name == L"nextButton" || name == L"prevButton" || name == L"closeButton") {
                    // The click ID comes from the script, so a button without that attribute gets
                    // -1.
                    auto button = std::make_unique<MyButton>();
                    button->SetAnimByName(TextAttribute(e, L"image", kMissingName), -1, -1);
                    button->SetPriority(IntAttribute(e, L"priority", -1));
                    button->SetClickID(IntAttribute(e, L"clickID", -1));
                    button->SetPosition(PointAttribute(e, L"position", ts::Point(0, 0)));
                    button->SetMouseDownClickSound(L"Click_1");
                    MyButton* raw = static_cast<MyButton*>(keep(std::move(button)));
                    addToScreen(raw);
                    (name == L"nextButton" ? journal.nextButton
                     : name == L"prevButton" ? journal.prevButton
                                             : journal.closeButton) = raw;
                } else if (name == L"journalImage") {
                    sawImage = true;
                    journal.illustrationLeft = PointAttribute(e, L"leftPos", ts::Point(0, 0));
                    journal.illustrationRight = PointAttribute(e, L"rightPos", ts::Point(0, 0));
                    // Blank until a spread supplies a picture. The overlay below gets 2076, one
                    // higher, so that the frame lies over the picture.
                    journal.illustration = makeActor(kBlankIllustration, 2075, journal.illustrationLeft);
                } else if (name == L"journalOverlayImage") {
                    sawOverlay = true;
                    journal.overlayLeft = PointAttribute(e, L"leftPos", ts::Point(0, 0));
                    journal.overlayRight = PointAttribute(e, L"rightPos", ts::Point(0, 0));
                    journal.overlay = makeActor(kBlankIllustration, 2076, journal.overlayLeft);
                }
            });
        });
    } else {
        ts::WriteLog(std::wstring(L"Journal screen: ") + kJournalScript + L" could not be read\n");
    }
    // The stored points: illustration, overlay and front page, left then right.
    journalPositions = {journal.illustrationLeft, journal.illustrationRight, journal.overlayLeft,
                        journal.overlayRight, journal.frontLeft, journal.frontRight};
    if (!journal.pageTurn) LogMissingJournalElement(L"pageTurn");
    if (!journal.nextButton) LogMissingJournalElement(L"nextButton");
    if (!journal.prevButton) LogMissingJournalElement(L"prevButton");
    if (!journal.closeButton) LogMissingJournalElement(L"closeButton");
    if (!sawImage) LogMissingJournalElement(L"journalImage");
    if (!sawOverlay) LogMissingJournalElement(L"journalOverlayImage");

    // The block is owned but not yet attached, because the caller chooses between the text layer
    // and the screen. Only body text takes the line skip; page numbers do without it.
    auto makeText = [&](const wchar_t* text, const ts::Point& at, int priority, const ts::Point& size,
                        bool pageText) {
        auto block = std::make_unique<TextBlock>();
        if (pageText) block->SetLineSkip(journal.lineSkip);
        block->SetFontByName(journal.fontId);
        block->SetText(text);
        block->SetPosition(at);
        block->SetPriority(priority);
        block->SetColor(kJournalInk);
        block->SetSize(size);
        return static_cast<TextBlock*>(keep(std::move(block)));
    };
    const ts::Point leftSize(241, 107), rightSize(234, 364);
    // The positions and the test words are starting values; laying out a page replaces them with
    // the entry's own text and position.
    const ts::Point leftText(203, 380), rightText(493, 70);
    journal.upperTexts[0] = makeText(L"test1", leftText, kPageTextPriority, leftSize, true);
    journal.upperTexts[1] = makeText(L"test2", rightText, kPageTextPriority, rightSize, true);
    // The resting texts go into the text layer, while the turning copies go straight onto the
    // screen, where their priority can place them beneath the page turn.
    for (TextBlock* text : journal.upperTexts) journalTextLayer.AddChild(text);

    // The lower copies sit just below the page turn, so they need it.
    if (journal.pageTurn) {
        // Everything on a turning page is ranked from the animation's priority. If that were 3000,
        // the texts would get 2990, the frames 2989 and the pictures 2988, so each frame covers
        // its picture and the animation covers them all.
        const int turn = journal.pageTurn->GetPriority();
        journal.lowerTexts[0] = makeText(L"test1", leftText, turn - 10, leftSize, true);
        journal.lowerTexts[1] = makeText(L"test2", rightText, turn - 10, rightSize, true);
        for (TextBlock* text : journal.lowerTexts) addToScreen(text);
        if (sawImage) {
            for (Actor*& copy : journal.lowerIllustrations)
                copy = makeActor(kBlankIllustration, turn - 12, journal.illustrationLeft);
            // Frames are made only along with pictures, since a frame has no use without one.
            if (sawOverlay)
                for (Actor*& copy : journal.lowerOverlays)
                    copy = makeActor(kBlankIllustration, turn - 11, journal.illustrationLeft);
        }
    }

    // The numbers reuse the text boxes' sizes but stand at the positions read from the script.
    journal.upperNumbers[0] = makeText(L"1", leftNumber, kPageTextPriority, leftSize, false);
    journal.upperNumbers[1] = makeText(L"2", rightNumber, kPageTextPriority, rightSize, false);
    for (TextBlock* text : journal.upperNumbers) journalTextLayer.AddChild(text);
    if (journal.pageTurn) {
        const int turn = journal.pageTurn->GetPriority();
        journal.lowerNumbers[0] = makeText(L"1", leftNumber, turn - 10, leftSize, false);
        journal.lowerNumbers[1] = makeText(L"2", rightNumber, turn - 10, rightSize, false);
        for (TextBlock* text : journal.lowerNumbers) addToScreen(text);
    }

    // The layer is a member that outlives a reload, unlike the items in journalOwned, so it is
    // attached only if it is not on this screen already.
    if (screen && journalTextLayer.GetParent() != screen) addToScreen(&journalTextLayer);
    journalTextLayer.SetPriority(kTextLayerPriority);

    // The list names Item* because its members are of different types. Entries may be null where
    // an element was missing, which Hide accepts.
    for (Item* item : std::initializer_list<Item*>{journal.background, journal.titleBackground, journal.pageTurn,
                                                   journal.nextButton, journal.prevButton, journal.closeButton,
                                                   journal.illustration, journal.lowerIllustrations[0],
                                                   journal.lowerIllustrations[1], journal.overlay,
                                                   journal.lowerOverlays[0], journal.lowerOverlays[1]})
        Hide(item);
    // The lower groups hold null pointers when there is no page turn.
    for (const auto* group : {&journal.upperTexts, &journal.lowerTexts, &journal.upperNumbers, &journal.lowerNumbers})
        for (TextBlock* text : *group) Hide(text);
}

// Lays out the cover, spread (0, 1). FinishJournalPageTurn comes here instead of doing its usual
// layout when journalPage is 1 or less.
void MinGameScript::ShowJournalTitleSpread() {
    if (journal.pageTurn) journal.pageTurn->SetVisible(false);
    // The frame is given the blank picture rather than hidden, so the next spread only has to set
    // a new one.
    if (journal.overlay) journal.overlay->SetAnimByName(kBlankIllustration, -1, -1);
    Hide(journal.lowerOverlays[0]);
    Show(journal.background, false);
    Show(journal.titleBackground, true);
    if (journal.nextButton) {
        Show(journal.nextButton, true);
        // A page turn leaves the button at alpha 0, so making it visible is not enough and the
        // fade brings it back.
        journal.nextButton->AddModifier(new Fader(100, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
    }
    // A single space clears the blocks, so no text of the spread just left remains on the cover.
    for (const auto* group : {&journal.upperTexts, &journal.lowerTexts, &journal.upperNumbers, &journal.lowerNumbers})
        for (TextBlock* text : *group)
            if (text) text->SetText(L" ");
    Show(journal.prevButton, false);
    if (journal.illustration) {
        journal.illustration->SetPosition(ts::Point(500, 100));
        // Entry 1 is the second fixed entry LoadJournalData puts in before the script's own. The
        // checks cover the case where the entries have not been loaded.
        if (journalEntries.size() >= 2 && journalEntries[1])
            journal.illustration->SetAnimByName(journalEntries[1]->lastFrameImage, -1, -1);
    }
}

// Compares the characters of the id with currentLevel: "E3_1" belongs to level 3 and "E12_1" to
// level 12. An absent entry belongs to no level.
bool MinGameScript::IsJournalEntryOfLevel(unsigned index) const {
    if (index >= journalEntries.size() || !journalEntries[index]) return false;
    const std::wstring& id = journalEntries[index]->id;
    // "E", the level, "_", a number: anything shorter is no entry of a level.
    if (id.size() < 4) return false;
    const int level = currentLevel;
    // Only one or two digits are compared below, so levels outside 0 to 99 match nothing.
    if (level < 0 || level > 99) return false;
    // The underscore is tested as well, or level 1 would also match "E12_1".
    if (level < 10) return id[1] == wchar_t(L'0' + level) && id[2] == L'_';
    // Index 3 exists because ids shorter than four characters were turned away above. For level 12
    // the two digits compared are 12 / 10 = 1 and 12 % 10 = 2.
    return id[3] == L'_' && id[1] == wchar_t(L'0' + level / 10) && id[2] == wchar_t(L'0' + level % 10);
}

// Undoes what ShowShardsTab does. The outline is only made invisible because it is not enabled
// there, while the whole shard and the pieces are, so they are disabled too and cannot take clicks
// while hidden.
void MinGameScript::HideJewelBoardShards() {
    if (shardOutline) shardOutline->SetVisible(false);
    Hide(shard1);
    for (const std::vector<Actor*>& segments : shardSegments)
        for (Actor* segment : segments) Hide(segment);
}
