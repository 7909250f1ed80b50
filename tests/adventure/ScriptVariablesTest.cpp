// The settings scripts' blocks read into the game-flow object: defaults of
// missing elements and attributes, repeated blocks, the cheats switch, the
// promotion window and the journal counters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// The readers take no path, so a case has to write its body to the file its reader opens. A body
// written under another of these paths would leave the reader without its block.
constexpr const char* kGui = "xml/scripts/guiScript.xml";
constexpr const char* kUpgrade = "xml/scripts/upgradeScript.xml";
constexpr const char* kScore = "xml/scripts/scoreScript.xml";
// Stored when an element is there but the attribute is missing or empty. An absent element gives a
// different result, a blank or a fixed default, and the cases below keep the two apart.
const std::wstring kMissingMisc = L"error finding miscText";
const std::wstring kMissingString = L"error finding guiScript stringVariables Text";

// One row of the table: the body is written to the file, the reader runs on the script, and the
// check looks at the fields it filled. A new reader needs only a new row.
struct ReaderCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores, as googletest requires.
    const char* name;
    const char* file;
    std::string body;  // the root element's children; no file when null
    // A pointer to member, so that one test body can call any reader that takes no arguments and
    // returns nothing.
    void (MinGameScript::*reader)();
    std::function<void(const MinGameScript&)> check;
};

// WithParamInterface adds the parameter to the existing fixture, so each row gets a freshly set up
// script and no row sees fields filled by another.
class ScriptVariables : public AdventureTest, public ::testing::WithParamInterface<ReaderCase> {};

// XML allows one top element, so the wrapper lets a body hold several blocks side by side, or
// none: an empty body gives a root without children.
std::string Doc(const std::string& body) { return "<?xml version='1.0'?><root>" + body + "</root>"; }

const ReaderCase kReaderCases[] = {
    {"UpgradeBlockAbsent", kUpgrade, "<other/>", &MinGameScript::LoadUpgradeText,
     [](const MinGameScript& s) {
         // Without the miscText block the defaults are not uniform: the texts checked here are a
         // single space up to number 9, and empty for 10 and 11.
         EXPECT_EQ(s.upgradeText1, L" ");
         EXPECT_EQ(s.upgradeText9, L" ");
         EXPECT_EQ(s.upgradeText10, L"");
         EXPECT_EQ(s.upgradeText11, L"");
     }},
    {"UpgradeCostWithoutAttributes", kUpgrade,
     "<miscText><hints textBeforeNumber='Hold '/><cost/><freeze textAfterNumber=''/></miscText>",
     &MinGameScript::LoadUpgradeText,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.upgradeText1, L"Hold ");
         // The hints element carries the text before its number but not the one after, so the
         // first attribute is read and the second falls back to the message, each on its own.
         EXPECT_EQ(s.upgradeText2, kMissingMisc);
         EXPECT_EQ(s.upgradeText3, L" ");  // jewelBoard absent
         EXPECT_EQ(s.upgradeText7, kMissingMisc);
         EXPECT_EQ(s.upgradeText8, kMissingMisc);  // empty attribute
         EXPECT_EQ(s.upgradeText10, kMissingMisc);
         EXPECT_EQ(s.upgradeText11, kMissingMisc);
     }},
    {"MiscTextAndOptionsLabels", kGui,
     "<miscText><skipButton text='Skip' position='700 560'/>"
     "<optionsText fullScreen='Full' fullScreenPos='430 330'/></miscText>",
     &MinGameScript::LoadMiscText,
     [](const MinGameScript& s) {
         // Position attributes are two integers separated by a space, so '700 560' becomes the
         // point (700, 560).
         EXPECT_EQ(s.skipButtonText, L"Skip");
         EXPECT_EQ(s.skipButtonPos, ts::Point(700, 560));
         EXPECT_EQ(s.fullScreenText, L"Full");
         EXPECT_EQ(s.fullScreenTextPos, ts::Point(430, 330));
         // The optionsText element exists without its toolTips attributes: the text becomes the
         // message, while the position has no such marker and is (0, 0).
         EXPECT_EQ(s.toolTipsText, kMissingMisc);
         EXPECT_EQ(s.toolTipsTextPos, ts::Point(0, 0));
     }},
    {"MiscTextBlockAbsent", kGui, "", &MinGameScript::LoadMiscText,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.skipButtonText, L"");
         // Without the block the two option labels hold their own error text, not the message for
         // a missing attribute, and the skip button's text is simply empty.
         EXPECT_EQ(s.fullScreenText, L"Error didn't load");
         EXPECT_EQ(s.toolTipsText, L"Error didn't load");
     }},
    {"MapScrollAbsent", kGui, "<mapScrollAnimationVariables/>", &MinGameScript::LoadMapScrollVariables,
     [](const MinGameScript& s) {
         // The block is there but has no data element, which is enough for the four defaults to
         // apply.
         EXPECT_DOUBLE_EQ(s.mapScrollTimeTakenMultiplier, 1.8);
         EXPECT_DOUBLE_EQ(s.mapScrollAccelerateUntil, 0.3);
         EXPECT_DOUBLE_EQ(s.mapScrollDecelerateFrom, 0.7);
         EXPECT_DOUBLE_EQ(s.mapScrollTimeDistortion, 1.9);
     }},
    {"MapScrollRepeatedBlocks", kGui,
     "<mapScrollAnimationVariables><data timeTakenMultiplier='2.5' deccelerateFrom='0.6'/>"
     "</mapScrollAnimationVariables><mapScrollAnimationVariables><data timeTakenMultiplier='3'/>"
     "</mapScrollAnimationVariables>",
     &MinGameScript::LoadMapScrollVariables,
     [](const MinGameScript& s) {
         // Each data element sets the fields afresh, so the last one wins as a whole. The second
         // gives 3 and no deceleration value, and the 0.6 of the first block does not survive it.
         EXPECT_DOUBLE_EQ(s.mapScrollTimeTakenMultiplier, 3.0);
         EXPECT_DOUBLE_EQ(s.mapScrollDecelerateFrom, 0.7);  // the later element's default
     }},
    {"StringVariables", kGui,
     "<stringVariables><string1 text='One'/><string3 preVarText='Hints: ' postVarText='!'/>"
     "<string5 preVarText='Score: '/><string20 text=','/><string2/><stringX text='no'/></stringVariables>",
     &MinGameScript::LoadStringVariables,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.guiString1, L"One");
         // The string2 element is present without a text and gets the message, whereas string4 is
         // not in the block at all and stays empty.
         EXPECT_EQ(s.guiString2, kMissingString);
         EXPECT_EQ(s.guiString3Pre, L"Hints: ");
         EXPECT_EQ(s.guiString3Post, L"!");
         EXPECT_EQ(s.guiString5Pre, L"Score: ");
         // The strings around a variable have two halves that are read separately: string5 has its
         // leading half, and its missing trailing half gets the message.
         EXPECT_EQ(s.guiString5Post, kMissingString);
         EXPECT_EQ(s.guiString4, L"");  // absent element
         EXPECT_EQ(s.guiString20, L",");
     }},
    {"SSSoundVariables", kGui, "<SSSoundVariables><variables minVariance='250'/></SSSoundVariables>",
     &MinGameScript::LoadSSSoundVariables,
     [](const MinGameScript& s) {
         // A numeric attribute that is missing reads as -1, which keeps it apart from a real 0.
         EXPECT_EQ(s.minTimeToNextSound, -1);
         EXPECT_EQ(s.minVariance, 250);
         EXPECT_EQ(s.maxVariance, -1);
     }},
    {"AdventureItemVariables", kGui,
     "<adventureItemVariables><AIV numParticles='12' fadeTime='400' delayTime=''/></adventureItemVariables>",
     &MinGameScript::LoadAdventureItemVariables,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.advItemNumParticles, 12);
         // An empty attribute counts as a missing one: delayTime='' gives -1, just like the spawn
         // delay that is not written at all.
         EXPECT_EQ(s.advItemDelayTime, -1);
         EXPECT_EQ(s.advItemSpawnDelay, -1);
         EXPECT_EQ(s.advItemFadeTime, 400);
     }},
    {"AdventureItemVariablesAbsent", kGui, "<adventureItemVariables/>", &MinGameScript::LoadAdventureItemVariables,
     [](const MinGameScript& s) { EXPECT_EQ(s.advItemNumParticles, 0); }},
    {"MarketingVariables", kGui,
     "<marketingVariables><StartDate startDay='2' startMonth='3' startYear='2020'/>"
     "<Disabled disabled='true'/><DialogText text='Sale!'/></marketingVariables>",
     &MinGameScript::LoadMarketingVariables,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.marketingStart[0], 2);
         EXPECT_EQ(s.marketingStart[1], 3);
         EXPECT_EQ(s.marketingStart[2], 2020);
         // The array runs day, month, year, hour, minute, second. StartDate gives the first three,
         // so the hour at index 3 is the -1 of a missing attribute.
         EXPECT_EQ(s.marketingStart[3], -1);
         // An element that is absent leaves 0 here, not the -1 of an element lacking the
         // attribute.
         EXPECT_EQ(s.marketingEnd[2], 0);  // absent EndDate
         EXPECT_TRUE(s.marketingDisabled);
         EXPECT_EQ(s.marketingText, L"Sale!");
     }},
    {"ScoreSpeed", kScore, "<scoreSpeed><scoreSpeedVariable speed='20'/></scoreSpeed>",
     &MinGameScript::LoadScoreSpeed,
     [](const MinGameScript& s) {
         EXPECT_EQ(s.scoreSpeed, 20);
         // The element lacks its multiplier attribute and the value becomes 10, a default of its
         // own rather than the -1 seen in other blocks.
         EXPECT_EQ(s.scoreSpeedMultiplier, 10);
     }},
    {"ScoreSpeedFileMissing", nullptr, "", &MinGameScript::LoadScoreSpeed,
     [](const MinGameScript& s) {
         // With no file there is no element to read, so even the multiplier is 0: its default of
         // 10 applies to an element without the attribute.
         EXPECT_EQ(s.scoreSpeed, 0);
         EXPECT_EQ(s.scoreSpeedMultiplier, 0);
     }},
    {"CheatsOtherText", kGui, "<cheatsEnabled><cheats enabled='no'/></cheatsEnabled>", &MinGameScript::LoadCheats,
     [](const MinGameScript& s) { EXPECT_FALSE(s.cheatsEnabled); }},
};

TEST_P(ScriptVariables, ReaderFillsItsFields) {
    const ReaderCase& c = GetParam();
    // The file has to exist before the reader runs. A null file name skips the writing, which is
    // how the case of a missing script is made.
    if (c.file) WriteScript(c.file, Doc(c.body));
    (script.get()->*c.reader)();
    c.check(*script);
}

// Names the tests after their rows instead of their indices, for example
// Blocks/ScriptVariables.ReaderFillsItsFields/ScoreSpeed, so inserting a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Blocks, ScriptVariables, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// The expected word comes from the shell settings instead of being repeated here. It is narrowed
// because the script bodies are narrow strings.
std::string CheatsText() { return ts::ToNarrow(ts::ShellSettings::Get().CheatsText()); }
std::string LowerCheatsText() {
    std::string text = CheatsText();
    // Shifts each character by the distance between the cases, 'A' (65) to 'a' (97). This holds
    // for text made of capital letters; a digit or a space would turn into something else.
    for (char& c : text) c = char(c - 'A' + 'a');
    return text;
}

// The comparison is exact and the last cheats element decides, across repeated elements and
// repeated blocks alike. The right word followed by 'xx' is therefore off, and so are the word in
// lower case and an element without the attribute.
TEST_F(AdventureTest, CheatsFollowTheLastValueOnly) {
    struct {
        std::string body;
        bool enabled;
    } cases[] = {
        {"<cheatsEnabled><cheats enabled='" + CheatsText() + "'/></cheatsEnabled>", true},
        {"<cheatsEnabled><cheats enabled='no'/><cheats enabled='" + CheatsText() + "'/></cheatsEnabled>", true},
        {"<cheatsEnabled><cheats enabled='" + CheatsText() + "'/></cheatsEnabled>"
         "<cheatsEnabled><cheats enabled='xx'/></cheatsEnabled>", false},
        {"<cheatsEnabled><cheats enabled='" + LowerCheatsText() +
             "'/></cheatsEnabled>", false},
        {"<cheatsEnabled><cheats/></cheatsEnabled>", false},
    };
    for (const auto& c : cases) {
        // A new manager per case keeps whatever the old one had read from the same path out of the
        // next round.
        manager.reset(new ResourceManager(&loader, &display, &fileSystem));
        // The global is a plain pointer to the manager just destroyed, so it must be set again
        // before anything loads through it.
        gResourceManager = manager.get();
        WriteScript(kGui, Doc(c.body));
        // Starts from the opposite of the expected value. A reader that left the field alone would
        // otherwise pass the cases whose result equals the starting value.
        script->cheatsEnabled = !c.enabled;
        script->LoadCheats();
        EXPECT_EQ(script->cheatsEnabled, c.enabled) << c.body;
    }
}

// Reading the texts also builds the two labels. The full screen label gets a text without a
// position, the tool tips label both.
TEST_F(AdventureTest, OptionsLabelsJoinTheSceneNodeHidden) {
    WriteScript(kGui, Doc("<miscText><optionsText fullScreen='Full' toolTips='Tips' toolTipsPos='430 380'/></miscText>"));
    script->LoadMiscText();
    for (TextBlock* label : {script->fullScreenLabel.get(), script->toolTipsLabel.get()}) {
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetParent(), script->sceneNode.get());
        EXPECT_FALSE(label->IsVisible());
        EXPECT_FALSE(label->IsEnabled());
        EXPECT_EQ(label->GetPriority(), 39500);
        EXPECT_EQ(label->GetAlign(), 2);
        EXPECT_EQ(label->GetSize(), ts::Point(150, 50));
        // The qualified call asks for the colour kept by the Actor base, whatever TextBlock itself
        // may offer under that name.
        EXPECT_EQ(label->Actor::GetColor(), ts::Color(221, 208, 129, 255));
    }
    EXPECT_EQ(script->fullScreenLabel->GetText(), L"Full");
    EXPECT_EQ(script->toolTipsLabel->GetText(), L"Tips");
    EXPECT_EQ(script->toolTipsLabel->GetPosition(), ts::Point(430, 380));
}

// The window is given as day, month, year, hour, minute, second; the time
// asked as year, month, day, hour, minute, second.
TEST_F(AdventureTest, PromotionIsActiveStrictlyInsideItsWindow) {
    struct {
        // The bounds are stored day first, in the order of the script's fields, while the time
        // asked is year first, so the two cannot be compared index by index.
        std::array<int, 6> start, end;
        int now[6];
        bool active;
    } cases[] = {
        {{1, 6, 2025, 12, 0, 0}, {1, 6, 2025, 12, 0, 0}, {2025, 6, 1, 12, 0, 0}, false},  // same second
        {{1, 6, 2025, 12, 0, 0}, {1, 7, 2025, 0, 0, 0}, {2025, 6, 1, 12, 0, 0}, false},   // at the start
        {{1, 6, 2025, 12, 0, 0}, {1, 7, 2025, 0, 0, 0}, {2025, 6, 1, 12, 0, 1}, true},
        {{1, 6, 2025, 12, 0, 0}, {1, 7, 2025, 0, 0, 0}, {2025, 7, 1, 0, 0, 0}, false},    // at the end
        {{1, 6, 2025, 12, 0, 0}, {1, 7, 2025, 0, 0, 0}, {2025, 6, 30, 23, 59, 59}, true},
        {{1, 6, 2025, 12, 0, 0}, {1, 7, 2025, 0, 0, 0}, {2024, 12, 31, 23, 59, 59}, false},
        {{31, 12, 2025, 0, 0, 0}, {1, 1, 2026, 0, 0, 0}, {2025, 12, 31, 0, 0, 1}, true},  // year decides first
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {2025, 6, 1, 12, 0, 0}, false},          // no end
        {{0, 0, 0, 0, 0, 0}, {1, 1, 3000, 0, 0, 0}, {2025, 6, 1, 12, 0, 0}, true},        // no start
    };
    for (const auto& c : cases) {
        script->marketingStart = c.start;
        script->marketingEnd = c.end;
        // Both ends are exclusive: with a start at 12:00:00, that second is outside and 12:00:01
        // is inside. All zeros lie before any real date, so a zero start leaves the window open at
        // its beginning, while a zero end means it is already over.
        EXPECT_EQ(script->IsMarketingActiveAt(c.now), c.active)
            << c.now[0] << "-" << c.now[1] << "-" << c.now[2] << " " << c.now[3] << ":" << c.now[4] << ":" << c.now[5];
    }
    // The call without a time has no fixed answer to compare with, so the window spans a thousand
    // years around any plausible run. Moving the end back to 2001 then puts the present outside.
    script->marketingStart = {1, 1, 2000, 0, 0, 0};
    script->marketingEnd = {1, 1, 3000, 0, 0, 0};
    EXPECT_TRUE(script->IsMarketingActive());
    script->marketingEnd = {1, 1, 2001, 0, 0, 0};
    EXPECT_FALSE(script->IsMarketingActive());
}

TEST_F(AdventureTest, JournalCountersBecomeScriptVariables) {
    script->cluesToFind = 4;
    script->shardsFound = 2;
    // Publishes the two counters as named strings, which the resource manager then returns like
    // any other text.
    script->UpdateJournalCounters();
    std::wstring clues, pieces;
    manager->GetString(clues, L"_JOURNAL_CLUES_TO_FIND_", L"");
    manager->GetString(pieces, L"_JOURNAL_JEWEL_BOARD_PIECES_", L"");
    EXPECT_EQ(clues, L"4");
    // The pieces are shown as found out of a total: 2 found gives "2/6". The clues are a bare
    // number.
    EXPECT_EQ(pieces, L"2/6");
}

}  // namespace
