// The journal screen's build from its script, the title spread and the
// match of journal entries to the current level.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Checks what the journal loader builds from an inline script, how the title spread shows the
// result, and which journal entries belong to a level. Build writes the script file, runs the
// loader and leaves the items in the script's journal record, which the tests read through j().
// The entry matching and shard tests skip Build and set the script's fields by hand. This constant
// names every element the tests need except journalSpacing, whose absence is a case of its own.
constexpr const char* kFullScreen =
    "<journalFont font='journalFont'/>"
    "<journalLeftPageNumPos pos='210,520'/><journalRightPageNumPos pos='690,520'/>"
    "<journalFrontLeftPagePos pos='100,60'/><journalFrontRightPagePos pos='420,60'/>"
    "<background image='journal_bg' priority='1000' position='0,0'/>"
    "<backgroundTitle image='journal_title' priority='1001' position='0,0'/>"
    "<pageTurn image='journal_turn' priority='2000' position='0,0'/>"
    "<nextButton image='journal_next' priority='2100' clickID='3001' position='700,540'/>"
    "<prevButton image='journal_prev' priority='2100' clickID='3002' position='40,540'/>"
    "<closeButton image='journal_close' priority='2100' clickID='3003' position='740,20'/>"
    "<journalImage leftPos='120,140' rightPos='520,140'/>"
    "<journalOverlayImage leftPos='130,150' rightPos='530,150'/>";

class JournalTest : public AdventureTest {
protected:
    // The images are defined and the file written before the load, which reads that file. The
    // children go inside journalScreen next to an unrelated sibling, so the loader has to find its
    // own element and pass over the other one. The last two images are not named in kFullScreen;
    // the title spread test uses the last of them.
    void Build(const std::string& children) {
        for (const char* id : {"journal_bg", "journal_title", "journal_turn", "journal_next", "journal_prev",
                               "journal_close", "journalIllustrationBlank", "journal_entry_lastframe_bg"})
            DefineImage(id);
        WriteScript("xml/scripts/journalScript.xml",
                    "<root><other/><journalScreen>" + children + "</journalScreen></root>");
        script->LoadJournalScreen();
    }
    MinGameScript::JournalScreen& j() { return script->journal; }
};

TEST_F(JournalTest, TheLowerCopiesSitJustBelowThePageTurn) {
    Build(kFullScreen);
    ASSERT_NE(j().pageTurn, nullptr);
    // The script gives the page turn priority 2000, so the lower texts and numbers lie 10 beneath
    // it, the overlays 11 and the illustrations 12. The upper illustration and overlay, at 2075
    // and 2076, lie above the page turn but still below the buttons at 2100.
    for (TextBlock* text : j().lowerTexts) EXPECT_EQ(text->GetPriority(), 1990);
    for (TextBlock* text : j().lowerNumbers) EXPECT_EQ(text->GetPriority(), 1990);
    for (Actor* overlay : j().lowerOverlays) EXPECT_EQ(overlay->GetPriority(), 1989);
    for (Actor* copy : j().lowerIllustrations) {
        EXPECT_EQ(copy->GetPriority(), 1988);
        // Each lower illustration starts at the left position of journalImage, 120,140; the right
        // one, 520,140, is not used at build time.
        EXPECT_EQ(copy->GetPosition(), ts::Point(120, 140));
    }
    EXPECT_EQ(j().illustration->GetPriority(), 2075);
    EXPECT_EQ(j().overlay->GetPriority(), 2076);
    EXPECT_EQ(j().overlay->GetPosition(), ts::Point(130, 150));
    EXPECT_EQ(j().upperNumbers[1]->GetPosition(), ts::Point(690, 520));
    EXPECT_EQ(j().upperTexts[0]->GetPosition(), ts::Point(203, 380));
    EXPECT_EQ(j().upperTexts[0]->GetPriority(), 45000);
    EXPECT_EQ(j().nextButton->GetClickID(), 3001);
    EXPECT_EQ(j().closeButton->GetParent(), script->sceneNode.get());
    // The positions are kept by slot number: 4 and 5 hold the left and right front page positions,
    // and 3 the right position of the overlay. Reordering the slots breaks whatever reads them by
    // index.
    EXPECT_EQ(script->journalPositions[4], ts::Point(100, 60));
    EXPECT_EQ(script->journalPositions[5], ts::Point(420, 60));
    EXPECT_EQ(script->journalPositions[3], ts::Point(530, 150));
}

TEST_F(JournalTest, EveryItemStartsHiddenAndDisabledWhileTheTextLayerShowsAt5000) {
    Build(kFullScreen);
    std::vector<Item*> items = {j().background, j().titleBackground, j().pageTurn, j().nextButton, j().prevButton,
                                j().closeButton, j().illustration, j().overlay};
    for (auto* group : {&j().upperTexts, &j().lowerTexts, &j().upperNumbers, &j().lowerNumbers})
        items.insert(items.end(), group->begin(), group->end());
    items.insert(items.end(), j().lowerIllustrations.begin(), j().lowerIllustrations.end());
    items.insert(items.end(), j().lowerOverlays.begin(), j().lowerOverlays.end());
    // Eight single items and twelve from the six groups make 20. The count is checked first so
    // that a group that came out empty cannot let the loop pass unnoticed.
    ASSERT_EQ(items.size(), 20u);
    for (Item* item : items) {
        ASSERT_NE(item, nullptr);
        // The qualified call runs Item's own IsVisible without virtual dispatch, so an override in
        // a derived class cannot change the answer.
        EXPECT_FALSE(item->Item::IsVisible());
        EXPECT_FALSE(item->IsEnabled());
    }
    // The layer itself stays visible, so whether a text shows is left to the text's own flag.
    EXPECT_TRUE(script->journalTextLayer.IsVisible());
    EXPECT_EQ(script->journalTextLayer.GetPriority(), 5000);
    EXPECT_EQ(script->journalTextLayer.GetParent(), script->sceneNode.get());
    EXPECT_EQ(j().upperTexts[1]->GetParent(), &script->journalTextLayer);
}

TEST_F(JournalTest, TheLineSkipIs150WithoutTheElement) {
    Build(kFullScreen);
    // An absent journalSpacing element and one without a value are different cases: the first
    // gives 150, the second, tested next, gives 100.
    EXPECT_EQ(j().upperTexts[0]->GetLineSkip(), 150);
    EXPECT_EQ(j().lowerTexts[1]->GetLineSkip(), 150);
}

TEST_F(JournalTest, TheLineSkipIs100WithoutTheSpacingValue) {
    // The conversion to std::string is needed because two character pointers cannot be added.
    Build(std::string(kFullScreen) + "<journalSpacing/>");
    EXPECT_EQ(j().upperTexts[0]->GetLineSkip(), 100);
    EXPECT_EQ(j().lowerTexts[1]->GetLineSkip(), 100);
}

// Only the background is given. The lower copies need the page turn and stay null without it,
// while the upper texts are made regardless.
TEST_F(JournalTest, MissingElementsLeaveOutWhatNeedsThemAndTheTitleSpreadStillWorks) {
    Build("<background image='journal_bg' priority='1000'/>");
    EXPECT_EQ(j().pageTurn, nullptr);
    EXPECT_EQ(j().nextButton, nullptr);
    EXPECT_EQ(j().lowerTexts[0], nullptr);
    EXPECT_EQ(j().lowerIllustrations[0], nullptr);
    ASSERT_NE(j().upperTexts[0], nullptr);
    // Runs while the page turn and next button are null, so the spread has to cope with absent
    // items and still blank the upper texts.
    script->ShowJournalTitleSpread();
    EXPECT_EQ(j().upperTexts[0]->GetText(), L" ");
}

TEST_F(JournalTest, TheTitleSpreadShowsTheTitleAndTheSecondEntrysLastFrame) {
    Build(kFullScreen);
    for (const wchar_t* id : {L"E0_1", L"E0_2"}) {
        script->journalEntries.push_back(std::make_unique<JournalEntryRecord>());
        script->journalEntries.back()->id = id;
    }
    // The image is set on index 1 alone, so the illustration checked at the end can only have come
    // from the second entry.
    script->journalEntries[1]->lastFrameImage = L"journal_entry_lastframe_bg";
    script->ShowJournalTitleSpread();
    EXPECT_TRUE(j().titleBackground->IsVisible());
    EXPECT_FALSE(j().background->Item::IsVisible());
    EXPECT_TRUE(j().nextButton->Item::IsVisible());
    EXPECT_TRUE(j().nextButton->IsEnabled());
    EXPECT_FALSE(j().prevButton->Item::IsVisible());
    EXPECT_FALSE(j().pageTurn->Item::IsVisible());
    for (auto* group : {&j().upperTexts, &j().lowerTexts, &j().upperNumbers, &j().lowerNumbers})
        for (TextBlock* text : *group) EXPECT_EQ(text->GetText(), L" ");
    EXPECT_EQ(j().illustration->GetPosition(), ts::Point(500, 100));
    // A separate actor looks up the same image by name, and the two animation pointers are
    // compared. The null check comes first because two failed lookups would also compare equal.
    Actor lastFrame;
    lastFrame.SetAnimByName(L"journal_entry_lastframe_bg", -1, -1);
    ASSERT_NE(lastFrame.GetAnim(), nullptr);
    EXPECT_EQ(j().illustration->GetAnim(), lastFrame.GetAnim());
}

// An entry matches when the whole number between E and the underscore equals the level. Level 1
// takes E1_12 but neither E10_1 nor E12_4, so a bare prefix test would not do, and level 12 is not
// misled by the 12 after the underscore in E1_12. E1 and E3 have no underscore and match no level.
TEST_F(JournalTest, EntriesMatchTheirOwnLevelOnly) {
    for (const wchar_t* id : {L"E0_1", L"E3_2", L"E10_1", L"E12_4", L"E1_12", L"E1", L"E3"}) {
        script->journalEntries.push_back(std::make_unique<JournalEntryRecord>());
        script->journalEntries.back()->id = id;
    }
    const struct {
        int level;
        bool matches[7];
    } cases[] = {
        {3, {false, true, false, false, false, false, false}},
        {12, {false, false, false, true, false, false, false}},
        {1, {false, false, false, false, true, false, false}},
        {10, {false, false, true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        script->currentLevel = c.level;
        for (unsigned i = 0; i < 7; ++i)
            EXPECT_EQ(script->IsJournalEntryOfLevel(i), c.matches[i]) << "level " << c.level << " entry " << i;
        // Index 7 is one past the last of the seven entries and has to give false, not read beyond
        // the list.
        EXPECT_FALSE(script->IsJournalEntryOfLevel(7));
    }
}

TEST_F(JournalTest, HidingTheShardDisplayHidesEverySegment) {
    Actor outline, first, segment;
    script->shardOutline = &outline;
    script->shard1 = &first;
    script->shardSegments[4].push_back(&segment);
    script->HideJewelBoardShards();
    EXPECT_FALSE(outline.Item::IsVisible());
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_FALSE(segment.Item::IsVisible());
    EXPECT_FALSE(segment.IsEnabled());
    // The three actors live on this test's stack and are destroyed when it returns, before the
    // fixture tears down the script, so the script must drop its pointers to them here.
    script->shardOutline = nullptr;
    script->shard1 = nullptr;
    script->shardSegments[4].clear();
}

}  // namespace
