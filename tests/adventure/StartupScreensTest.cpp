// The persistent screens of the start-up build: every table's items in
// place, the loading step's rise, the main menu's link buttons from the two
// settings files, the player list, the pause menu's fades and the options
// and help screens' variables and scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <mutex>

#include "adventure/app/MinGame.h"
#include "adventure/content/GameFactories.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/FrameworkGameItem.h"
#include "scene/ResourceManager.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/support/AdventureFixture.h"
#include "tests/adventure/support/SoundRecorder.h"
#include "tests/scene/ResTestSupport.h"

namespace {

// Keeps every loading step it is given.
class StartupStepRecorder : public MinGame {
public:
    // Notes the step and then passes it on, so the base class still does its own work. The lock is
    // held for the push alone and is released before the base call. The tests read the list
    // without the lock, after the loading call has returned.
    void SetLoadingStep(int step) override {
        {
            std::lock_guard<std::mutex> hold(mutex);
            steps.push_back(step);
        }
        MinGame::SetLoadingStep(step);
    }
    std::mutex mutex;
    std::vector<int> steps;
};

// The main menu's script as the sample set writes it: the two link buttons.
constexpr const char* kStartupMenuScript =
    "<mainmenuScript><bootMainMenuScript><init>"
    "<NewItem itemType='MyButton' name='mainmenu_hostbutton' anim='link_a' position='5,5' clickID='2000'/>"
    "<NewItem itemType='MyButton' name='mainmenu_distbutton' anim='link_a' position='7,7'/>"
    "<Done/></init></bootMainMenuScript></mainmenuScript>";

class StartupScreensTest : public adventuretest::AdventureTest {
protected:
    // The base fixture comes first because the images, the script file and the script object are
    // all set up through it. The recorder is attached after the images are defined, and the tests
    // start their loading calls later, so every step of a build reaches it.
    void SetUp() override {
        AdventureTest::SetUp();
        // Sizes that show the centring: width 40, height 20 for the buttons.
        for (const char* id : {"btn_skip", "exit_yes", "exit_no", "options_sliderIndicator", "arrow_up",
                               "arrow_down", "tab_jb_btn", "tab_items_btn", "tab_adv_btn", "BtnOK",
                               "pause_btn_main_menu", "pause_btn_options", "pause_btn_rules", "pause_btn_resume"})
            DefineImage(id, 4, 40, 20);
        // The dialog panel as wide as the sample's, so that the leave
        // question's text box centres on it.
        DefineImage("SSSDialog", 1, 400, 266);
        for (const char* id : {"djb_sfx", "sunstone_reveal", "paper_bg", "blackImage",
                               "mainmenu_background", "mainmenu_lightrays", "djb_dragonfly", "djb_shard", "Tovo_logo",
                               "map_reveal", "delete_players", "paper_line", "pause_menu", "mm_highlight"})
            DefineImage(id);
        for (const char* id : {"mainmenu_mist_anim", "mainmenu_leaves_l_anim", "mainmenu_leaves_r_anim"})
            DefineImage(id, 6);
        // The two images differ on purpose. The menu script gives both buttons link_a, so a button
        // that shows link_b must have got it from the vendor settings. The loops value of 2 also
        // differs from the loop count the link test expects afterwards.
        Define("<image id='link_a' file='img/pause_menu.png'/>"
               "<image id='link_b' file='img/mm_highlight.png' cels='4' loops='2'/>");
        WriteScript("xml/scripts/mainmenuScript.xml", kStartupMenuScript);
        script->game = &game;
        // The item factory is a global shared with other tests, so the earlier one is kept and put
        // back in TearDown.
        previousFactory_ = gItemFactory;
        gItemFactory = &factory_;
    }
    void TearDown() override {
        // Detached first, so that nothing the base teardown does through the script can reach the
        // recorder. The factory is put back only after that teardown, when the script's items have
        // been dealt with.
        script->game = nullptr;
        AdventureTest::TearDown();
        gItemFactory = previousFactory_;
    }
    // Moves the fake clock in steps of 50 ms with one root update after each, so that fades pass
    // through values in between. A time that is no multiple of 50 is rounded up: Run(120) makes
    // three updates and moves the clock by 150.
    void Run(int ms) {
        for (int step = 0; step < ms; step += 50) {
            gFakeNow += 50;
            root->Update();
        }
    }
    Item* MenuItem(const wchar_t* name) { return script->mainMenuScriptItem.FindItem(name); }

    StartupStepRecorder game;
    MinGameItemFactory factory_;
    ItemFactory* previousFactory_ = nullptr;
};

// An item without a click id.
constexpr int kNoClick = -1;

// One expected item of the build. `added` tells whether the scene node is the item's parent, and
// `clickId` is kNoClick for items that are not clickable. The name serves only to label a failure.
struct StartupRow {
    const char* name;
    Item* item;
    int x, y, priority;
    bool visible, enabled, added;
    int clickId;
};

TEST_F(StartupScreensTest, EveryTablesItemsStandInPlace) {
    // Set before the build, because the skip button's row below expects to find the button at this
    // very place.
    script->skipButtonPos = ts::Point(700, 560);
    script->BuildStartupScreens();
    MinGameScript& s = *script;
    Item* node = s.sceneNode.get();
    // Buttons are 40 x 20: the centred ones stand half of that to the left and up.
    const StartupRow rows[] = {
        {"sunstoneGlow", s.sunstoneGlow.get(), 0, 0, 4410, false, false, true, kNoClick},
        {"sunstoneSfx", s.sunstoneSfx.get(), 0, 0, 4405, false, false, true, kNoClick},
        {"sunstoneReveal", s.sunstoneReveal.get(), 170, 500, 400, false, false, true, kNoClick},
        {"boardSkipButton", s.boardSkipButton.get(), 700, 560, 1000, false, false, true, ClickId::kBoardSkip},
        {"exitDialog", s.exitDialog.get(), 277, 167, 2000, false, false, true, kNoClick},
        // Its 360 wide box centred on the 400 wide panel at 277.
        {"exitDialogText", s.exitDialogText.get(), 297, 300, 2100, false, false, true, kNoClick},
        {"exitYesButton", s.exitYesButton.get(), 380, 370, 2200, false, false, true, ClickId::kLeaveBoardYes},
        {"exitNoButton", s.exitNoButton.get(), 530, 370, 2200, false, false, true, ClickId::kLeaveBoardNo},
        {"playerDialogItem1", s.playerDialogItem1.get(), 493, 10, 5500, true, true, true, kNoClick},
        {"playerDialogItem2", s.playerDialogItem2.get(), 0, 253, 45000, false, true, true, kNoClick},
        {"playerDialogItem3", s.playerDialogItem3.get(), 200, 210, 45000, false, true, true, kNoClick},
        {"inventorySlot1", s.inventorySlot1.get(), 55, 275, 8005, false, true, true, ClickId::kInventorySlot1},
        {"inventorySlot2", s.inventorySlot2.get(), 55, 315, 8010, false, true, true, ClickId::kInventorySlot2},
        {"inventorySlot3", s.inventorySlot3.get(), 55, 355, 8000, false, true, true, ClickId::kInventorySlot3},
        {"itemNameLabel", s.itemNameLabel.get(), -400, -400, 15000, true, true, true, kNoClick},
        {"inventorySlotSpare", s.inventorySlotSpare.get(), 55, 385, 8000, false, true, true, ClickId::kInventorySlot3},
        {"inventoryArrowUp", s.inventoryArrowUp.get(), 55, 235, 8000, false, true, true, ClickId::kInventoryUp},
        {"inventoryArrowDown", s.inventoryArrowDown.get(), 55, 395, 8000, false, true, true, ClickId::kInventoryDown},
        {"inventoryBack", s.inventoryBack.get(), 0, 213, 7100, false, true, true, kNoClick},
        {"tabShardsButton", s.tabShardsButton.get(), 1, 182, 7110, false, true, true, ClickId::kInventoryTab0},
        {"tabItemsButton", s.tabItemsButton.get(), 48, 182, 7110, false, true, true, ClickId::kInventoryTab1},
        {"tabAdventureButton", s.tabAdventureButton.get(), 97, 183, 7110, false, true, true, ClickId::kInventoryTab2},
        {"heldObjectActor", s.heldObjectActor.get(), -400, -400, 25000, true, true, true, kNoClick},
        {"mapRevealShade", s.mapRevealShade.get(), 0, 0, 450, false, true, true, kNoClick},
        {"blackImage2", s.blackOverlay2.get(), 0, 0, 1950, false, true, true, kNoClick},
        {"blackOverlay", s.blackOverlay.get(), 0, 0, 34000, false, true, true, kNoClick},
        {"mainMenuBackground", s.mainMenuBackground.get(), 0, 0, 34100, false, true, true, kNoClick},
        {"mainMenuMist", s.mainMenuMist.get(), 49, 329, 34200, false, true, true, kNoClick},
        {"mainMenuLightRays", s.mainMenuLightRays.get(), 0, 0, 34202, false, true, true, kNoClick},
        {"mainMenuLeavesLeft", s.mainMenuLeavesLeft.get(), 0, 285, 34201, false, true, true, kNoClick},
        {"mainMenuLeavesRight", s.mainMenuLeavesRight.get(), 571, 278, 34201, false, true, true, kNoClick},
        {"pieceGlowActor", s.pieceGlowActor.Get(), 0, 0, 30000, false, true, false, kNoClick},
        {"pieceSourceActor", s.pieceSourceActor.Get(), 0, 0, 31000, false, true, false, kNoClick},
        {"pieceFlyActor", s.pieceFlyActor.Get(), 0, 0, 30500, false, true, false, kNoClick},
        {"logoItem", s.logoItem.get(), 0, 0, 14000, false, false, false, kNoClick},
        {"promoPopupLogo", s.promoPopupLogo.get(), 447, 277, 30100, false, false, true, kNoClick},
        {"promoPopupBack", s.promoPopupBack.get(), 277, 207, 30000, false, false, true, kNoClick},
        {"promoPopupText", s.promoPopupText.get(), 320, 245, 30100, false, false, true, kNoClick},
        {"promoPopupButton", s.promoPopupButton.get(), 460, 410, 30200, false, false, true, ClickId::kPromotionOk},
        {"mapReveal", s.mapReveal.get(), 0, 0, 10000, false, true, false, kNoClick},
        {"deletePlayersItem", s.deletePlayersItem.get(), 90, 80, 40000, false, true, true, kNoClick},
        {"exitYesButton2", s.exitYesButton2.get(), 170, 290, 40005, false, true, true, ClickId::kDeleteYes},
        {"exitNoButton2", s.exitNoButton2.get(), 470, 290, 40005, false, true, true, ClickId::kDeleteNo},
        {"exitDialogBack", s.exitDialogBack.get(), 0, 120, 41000, true, true, true, kNoClick},
        {"inventoryText1", s.inventoryText1.get(), 20, 385, 8000, false, true, true, kNoClick},
        {"inventoryText2", s.inventoryText2.get(), 65, 400, 8000, false, true, true, kNoClick},
        {"pauseMenu", s.pauseMenu.get(), 286, 136, 34500, false, false, true, kNoClick},
        {"pauseMainMenuButton", s.pauseMainMenuButton.get(), 336, 250, 35000, false, false, true,
         ClickId::kPauseMainMenu},
        {"pauseOptionsButton", s.pauseOptionsButton.get(), 334, 311, 35000, false, false, true, ClickId::kPauseOptions},
        {"pauseRulesButton", s.pauseRulesButton.get(), 334, 365, 35000, false, false, true, ClickId::kPauseHelp},
        {"pauseResumeButton", s.pauseResumeButton.get(), 334, 419, 35000, false, false, true, ClickId::kPauseResume},
        {"playerListArrowDown", s.playerListArrowDown.get(), 545, 330, 39000, false, false, true,
         ClickId::kPlayerListDown},
        {"playerListArrowUp", s.playerListArrowUp.get(), 545, 224, 39000, false, false, true, ClickId::kPlayerListUp},
        {"playerListHighlight", s.playerListHighlight.get(), 251, 224, 39400, false, false, true, kNoClick},
    };
    for (const StartupRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.item, nullptr);
        EXPECT_EQ(row.item->GetPosition(), ts::Point(row.x, row.y));
        EXPECT_EQ(row.item->GetPriority(), row.priority);
        EXPECT_EQ(row.item->IsVisible(), row.visible);
        EXPECT_EQ(row.item->IsEnabled(), row.enabled);
        // For a row with `added` false this proves only that the parent is not the scene node. No
        // parent at all and some other parent both pass.
        EXPECT_EQ(row.item->GetParent() == node, row.added);
        EXPECT_EQ(row.item->GetClickID(), row.clickId);
    }
    // The leave question's lines are centred in their box over the panel.
    EXPECT_EQ(s.exitDialogText->GetWidth(), 360);
    EXPECT_EQ(s.exitDialogText->GetAlign(), 2);
    for (int line = 0; line < MinGameScript::kPlayerRowCount; ++line) {
        TextBlock* text = s.playerSlots[line].get();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetPosition(), ts::Point(-2, 226 + 24 * line));
        EXPECT_EQ(text->GetPriority(), 39500);
        EXPECT_EQ(text->GetAlign(), 2);
        EXPECT_FALSE(text->IsVisible());
        EXPECT_FALSE(text->IsEnabled());
        EXPECT_EQ(text->GetParent(), node);
    }
    // The sounds of the clickable rows.
    for (MyButton* button : {s.boardSkipButton.get(), s.exitYesButton.get(), s.exitNoButton.get(),
                             s.promoPopupButton.get(), s.exitYesButton2.get(), s.pauseResumeButton.get()})
        EXPECT_EQ(button->GetClickSound(), L"Click_1");
    // The tabs have a sound of their own, and the list's arrow has an empty name, so Click_1 is
    // not a default that every button gets.
    EXPECT_EQ(s.tabItemsButton->GetClickSound(), L"Inventory_Switch");
    EXPECT_EQ(s.playerListArrowUp->GetClickSound(), L"");
    // The nine strokes wait off the scene, 15 pixels apart.
    ASSERT_EQ(s.crossOutStrokes.size(), 9u);
    // The strokes run from y 255 for the first to 375 for the ninth. They have their priority
    // already but no parent, so they are not part of the scene yet.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(s.crossOutStrokes[i]->GetPosition(), ts::Point(15, 255 + 15 * int(i)));
        EXPECT_EQ(s.crossOutStrokes[i]->GetPriority(), 8005);
        EXPECT_EQ(s.crossOutStrokes[i]->GetParent(), nullptr);
    }
    // The screens' script items and the starting values.
    EXPECT_EQ(s.mainMenuScriptItem.GetParent(), node);
    EXPECT_EQ(s.mainMenuScriptItem.GetPriority(), 5000);
    EXPECT_EQ(s.optionsScriptItem.GetPriority(), 35500);
    EXPECT_EQ(s.helpScriptItem.GetParent(), node);
    EXPECT_EQ(s.openingScriptItem.GetParent(), nullptr);
    EXPECT_EQ(s.currentLevel, -13);
    EXPECT_EQ(s.versionString, L"Ver 0.99f.17");
    EXPECT_EQ(s.hintsLevel, 2);
    EXPECT_EQ(s.hintCapacity, 2);
    EXPECT_EQ(s.hints, 1);
    EXPECT_EQ(s.inventoryScrollTimer, 120);
    EXPECT_EQ(s.inventoryText2->GetText(), L"0");
    EXPECT_EQ(s.counterText1, nullptr);
}

TEST_F(StartupScreensTest, TheOpeningsItemLeavesClearedOfItsScreenAndItsEffects) {
    // What the opening showed: a picture with a fade still running.
    script->sceneNode->AddChild(&script->openingScriptItem);
    // The picture lives on the stack, so the build may only detach it from the script item.
    // Deleting it there would be undefined behaviour.
    Actor picture;
    script->openingScriptItem.AddChild(&picture);
    // The typed null names the AddModifier overload that takes a TimeShift. No update runs in this
    // test, so the 5000 ms fades are still unfinished when the build starts, and an empty modifier
    // list can only mean that the build removed them.
    picture.AddModifier(new Fader(5000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    script->openingScriptItem.AddModifier(new Fader(5000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
    script->BuildStartupScreens();
    EXPECT_EQ(script->openingScriptItem.GetParent(), nullptr);
    // Detaching the script item would not be enough: its child and the effects on both must go as
    // well, so each is checked by itself.
    EXPECT_TRUE(script->openingScriptItem.GetChildren().empty());
    EXPECT_EQ(picture.GetParent(), nullptr);
    EXPECT_TRUE(script->openingScriptItem.GetModifiers().empty());
    EXPECT_TRUE(picture.GetModifiers().empty());
}

// The images decoded ahead of the build: its tables' and those its scripts
// and the journal screen name, in the build's order, each once; an element
// the build does not run (the journal's pages) adds nothing.
TEST_F(StartupScreensTest, TheImagesDecodedAheadAreTheBuildsInItsOrder) {
    // link_a is named here a second time, after the main menu's script. The list must keep it at
    // its first place, before blackImage, and must not repeat it at the options script's place.
    WriteScript("xml/scripts/optionsScript.xml",
                "<o><bootOptionsScript><init><NewItem itemType='Actor' anim='opt_back'/>"
                "<NewItem itemType='Actor' anim='link_a'/></init></bootOptionsScript></o>");
    // Both elements name an image, but only the one under journalScreen belongs to the start.
    // page_bg must therefore be listed and not_at_start must not.
    WriteScript("xml/scripts/journalScript.xml",
                "<j><journalScreen><background image='page_bg'/></journalScreen>"
                "<journalData><entry image='not_at_start'/></journalData></j>");
    WriteScript("xml/scripts/guiScript.xml",
                "<g><bootguiScript><init><NewItem itemType='Actor' anim='gui_bar'/></init></bootguiScript></g>");
    const std::vector<std::wstring> ids = MinGameScript::StartupImageIds();
    // Gives the index of an id, or the size of the list when the id is missing. An index below the
    // size therefore means found, and one equal to the size means absent, which is how the last
    // check reads it.
    auto at = [&](const wchar_t* id) {
        return std::find(ids.begin(), ids.end(), id) - ids.begin();
    };
    const wchar_t* const inOrder[] = {L"djb_sfx", L"exit_no", L"link_a", L"blackImage", L"paper_line",
                                      L"opt_back", L"page_bg", L"gui_bar"};
    // Each id is compared with the one before it, so other images may stand between them. The
    // presence check comes first, because a missing id would have the list's size as its index and
    // would pass as later than any other.
    for (size_t i = 0; i < std::size(inOrder); ++i) {
        ASSERT_LT(at(inOrder[i]), static_cast<long>(ids.size())) << ts::ToNarrow(inOrder[i]);
        if (i > 0) EXPECT_LT(at(inOrder[i - 1]), at(inOrder[i])) << ts::ToNarrow(inOrder[i]);
    }
    EXPECT_EQ(std::count(ids.begin(), ids.end(), L"link_a"), 1);
    EXPECT_EQ(at(L"not_at_start"), static_cast<long>(ids.size()));
}

TEST_F(StartupScreensTest, TheStepRisesFrom30To100AndTheVolumesGoToTheAudio) {
    // Three different volumes, so that a value sent under the wrong event name shows up in the
    // comparison.
    script->musicVolume = 0.25;
    script->environmentsVolume = 0.5;
    script->sfxVolume = 1.0;
    adventuretest::SoundRecorder sounds;
    script->BuildStartupScreens();
    ASSERT_FALSE(game.steps.empty());
    // The build takes over where the main loading groups end: their last step is 29, and the first
    // one here is 30.
    EXPECT_EQ(game.steps.front(), 30);
    EXPECT_EQ(game.steps.back(), 100);
    // A step may be repeated but must not fall, or the loading display would run backwards.
    for (size_t i = 1; i < game.steps.size(); ++i) EXPECT_GE(game.steps[i], game.steps[i - 1]) << i;
    // The tables' own steps are passed on the way.
    for (int step : {31, 38, 39, 47, 48, 75, 77, 84, 89, 91, 95, 96, 97, 98, 99})
        EXPECT_NE(std::find(game.steps.begin(), game.steps.end(), step), game.steps.end()) << step;
    // Events without a value are skipped, so other sounds sent during the build do not matter. The
    // order of the three volume events does matter, since the vectors are compared element by
    // element.
    std::vector<std::pair<std::string, double>> volumes;
    for (const auto& e : sounds.events())
        if (e.hasValue) volumes.emplace_back(e.name, e.value);
    const std::vector<std::pair<std::string, double>> expected = {
        {"Music Volume", 0.25}, {"Environments Volume", 0.5}, {"Sfx Volume", 1.0}};
    EXPECT_EQ(volumes, expected);
}

TEST_F(StartupScreensTest, TheMainLoadingGroupsRiseFromNineZerosTo29) {
    script->LoadMainResourceGroups();
    const auto& groups = MinGameScript::MainLoadingGroups();
    ASSERT_EQ(groups.size(), 37u);
    EXPECT_EQ(std::wstring(groups[15].address), L"xml/scripts/HOG_Screens/tajMahalGardens.xml:hogResources");
    EXPECT_EQ(std::wstring(groups[36].address), L"xml/scripts/SS_Screens/sky_1.xml:hogResources");
    // Nine zeros followed by 1 to 29 make 38 steps, one more than the 37 groups. The whole list is
    // compared, so an extra, missing or swapped step fails.
    std::vector<int> expected(9, 0);
    for (int step = 1; step <= 29; ++step) expected.push_back(step);
    EXPECT_EQ(game.steps, expected);
}

// The texts of the two settings files and what the buttons should look like afterwards. The vendor
// file's relpos is not a position but a key, looked up in the section of the same name in the menu
// file: relpos=hp under hostlink finds hp=650,20 there. The url and the image come from the vendor
// file itself.
struct LinkCase {
    const char* name;
    const char* vendor;  // null: no file
    const char* menu;
    ts::Point host, dist;
    std::wstring url;
    bool hostImageChanged;
    bool distTouched;
};

TEST_F(StartupScreensTest, TheLinkButtonsFollowTheVendorAndMenuSettings) {
    // The two buttons behave differently when settings are missing. The host button is placed in
    // every case and falls to 0,0 without an entry, away from the script's 5,5. The other button
    // keeps the script's 7,7 unless the vendor file has a distlink section; with the section but
    // no matching menu entry, it goes to 0,0.
    const LinkCase cases[] = {
        {"placed", "[hostlink]\nrelpos=hp\nurl=https://example.org/a\nimg=link_b\n[distlink]\nrelpos=dp\nimg=link_b\n",
         "[hostlink]\nhp=650,20\n[distlink]\ndp=30,40\n", {650, 20}, {30, 40}, L"https://example.org/a", true, true},
        {"distlink without a menu entry", "[hostlink]\nrelpos=hp\n[distlink]\nrelpos=none\nimg=link_b\n",
         "[hostlink]\nhp=650,20\n", {650, 20}, {0, 0}, L"", false, true},
        {"no distlink section", "[hostlink]\nrelpos=hp\nurl=http://example.org/\n", "[hostlink]\nhp=1,2\n", {1, 2},
         {7, 7}, L"http://example.org/", false, false},
        {"no files", nullptr, nullptr, {0, 0}, {7, 7}, L"", false, false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Files from the case before must not leak into this one, above all into the case that
        // runs without files. The error code overload keeps a missing file from throwing.
        std::filesystem::remove(dataFolder() / "CFG/vendor.cfg", ec);
        std::filesystem::remove(dataFolder() / "CFG/menu.cfg", ec);
        if (c.vendor) Write("CFG/vendor.cfg", c.vendor);
        if (c.menu) Write("CFG/menu.cfg", c.menu);
        // Run again for each case, so that every case starts with fresh buttons at 5,5 and 7,7
        // that still show link_a.
        script->mainMenuScriptItem.RunScript(L"xml/scripts/mainmenuScript.xml:bootMainMenuScript", L"");
        auto* host = static_cast<Actor*>(MenuItem(L"mainmenu_hostbutton"));
        auto* dist = static_cast<Actor*>(MenuItem(L"mainmenu_distbutton"));
        ASSERT_NE(host, nullptr);
        ASSERT_NE(dist, nullptr);
        // An address left from earlier, to show that placing the buttons also clears the url when
        // the settings name none, as in the second and the last case.
        script->hostUrlButton.SetUrl(L"stale");
        script->PlaceMenuLinkButtons();
        EXPECT_EQ(host->GetPosition(), c.host);
        EXPECT_EQ(dist->GetPosition(), c.dist);
        EXPECT_EQ(script->hostUrlButton.GetUrl(), c.url);
        EXPECT_EQ(script->distributorUrlButton.GetUrl(), L"");
        ResAnim* linkB = manager->LoadAnim(L"link_b");
        ASSERT_NE(linkB, nullptr);
        // Compares pointers: loading link_b by its id has to give the very animation that the
        // button holds.
        EXPECT_EQ(host->GetAnim() == linkB, c.hostImageChanged);
        if (c.hostImageChanged) {
            // The image definition says loops='2', so the 1 expected here cannot come from the
            // image.
            EXPECT_EQ(host->GetLoop(), 1);
        }
        // A distlink section leaves its button disabled, whether or not a position was found for
        // it. The host button stays enabled in every case.
        EXPECT_EQ(dist->IsEnabled(), !c.distTouched);
        EXPECT_TRUE(host->IsEnabled());
        // The next case's script makes its own pair.
        for (Item* item : {static_cast<Item*>(host), static_cast<Item*>(dist)}) {
            // The button is taken out of the child list and the auxiliary list before it is
            // deleted. Otherwise the script item could keep a pointer to a dead button, or the
            // next case's lookup by name could find the old one.
            script->mainMenuScriptItem.RemoveChild(item);
            script->mainMenuScriptItem.TakeFromAuxList(item);
            delete item;
        }
    }
}

// Kept at file scope because the opener is a plain function pointer and cannot carry any state of
// its own.
std::wstring gStartupOpened;
void StartupRecordOpened(const wchar_t* url) { gStartupOpened = url ? url : L""; }

TEST_F(StartupScreensTest, TheHostLinkOpensThroughTheUrlOpener) {
    Write("CFG/vendor.cfg", "[hostlink]\nurl=https://example.org/host\n");
    script->mainMenuScriptItem.RunScript(L"xml/scripts/mainmenuScript.xml:bootMainMenuScript", L"");
    script->PlaceMenuLinkButtons();
    UrlButton::SetUrlOpener(&StartupRecordOpened);
    // Cleared after the opener is installed and just before the click, so the address found
    // afterwards can only come from this click.
    gStartupOpened.clear();
    script->hostUrlButton.OnClick(1);
    // The opener is a static setting that outlives the test, so it is reset before the result is
    // checked.
    UrlButton::SetUrlOpener(nullptr);
    EXPECT_EQ(gStartupOpened, L"https://example.org/host");
}

TEST_F(StartupScreensTest, ThePlayerListStartsHiddenWithItsHighlightBesideTheFirstLine) {
    script->CreatePlayerList();
    EXPECT_EQ(script->playerListHighlight->GetPosition(), ts::Point(251, 224));
    // The highlight and the arrows come from different pointers, and the braced list needs a
    // single element type, hence the casts to Item.
    for (Item* item : {static_cast<Item*>(script->playerListHighlight.get()),
                       static_cast<Item*>(script->playerListArrowUp.get()),
                       static_cast<Item*>(script->playerListArrowDown.get())}) {
        EXPECT_FALSE(item->IsVisible());
        EXPECT_FALSE(item->IsEnabled());
    }
    // A press at the arrows' places reaches nothing of the list.
    EXPECT_FALSE(script->playerListArrowDown->HitTest(ts::Point(545, 330)) &&
                 script->playerListArrowDown->IsVisible());
    EXPECT_EQ(script->playerSlots[0]->Actor::GetColor(), ts::Color(221, 208, 129, 255));
}

class PauseMenuTest : public StartupScreensTest {
protected:
    // Makes just the six backdrop items that the pause menu fades along with its own five, instead
    // of running the whole start-up build. They have to exist before the menu is used, and they
    // start hidden so that opening it has something to show.
    void SetUp() override {
        StartupScreensTest::SetUp();
        struct Backdrop {
            std::unique_ptr<Actor> MinGameScript::*field;
            const char* image;
        };
        for (const Backdrop& b : {Backdrop{&MinGameScript::mainMenuMist, "mainmenu_mist_anim"},
                                  Backdrop{&MinGameScript::mainMenuLightRays, "mainmenu_lightrays"},
                                  Backdrop{&MinGameScript::mainMenuLeavesLeft, "mainmenu_leaves_l_anim"},
                                  Backdrop{&MinGameScript::mainMenuLeavesRight, "mainmenu_leaves_r_anim"},
                                  Backdrop{&MinGameScript::mainMenuBackground, "mainmenu_background"},
                                  Backdrop{&MinGameScript::blackOverlay, "blackImage"}}) {
            // unique_ptr has no ->* operator, so the raw pointer is used to reach the member. The
            // assignment needs no parentheses, but the calls below do, because -> binds tighter
            // than ->*.
            script.get()->*b.field = std::make_unique<Actor>();
            (script.get()->*b.field)->SetAnimByName(ts::ToWide(b.image), -1, -1);
            (script.get()->*b.field)->SetVisible(false);
            script->sceneNode->AddChild((script.get()->*b.field).get());
        }
        script->CreatePauseMenu();
    }
};

TEST_F(PauseMenuTest, OpeningFadesTheElevenItemsInAndLoopsThreeOfThem) {
    adventuretest::SoundRecorder sounds;
    // Set by hand before opening, because ShowPauseMenu decides from this state whether the board
    // has to be muted.
    script->stateBeforePause = State::kSearchScene;
    script->ShowPauseMenu();
    const auto items = script->PauseFadedItems();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        Actor* item = items[i];
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->Item::IsVisible());
        EXPECT_EQ(item->GetAlpha(), 0);
        // Checked only for the last five items. The six before them are the backdrop, and no claim
        // is made about whether those are enabled.
        if (i >= 6) {
            EXPECT_TRUE(item->IsEnabled());
        }
        auto* fader = static_cast<Fader*>(item->FindModifier(kTypeFader));
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->GetEndAlpha(), 255);
        EXPECT_EQ(fader->GetDuration(), 300);
        // These three are the animated ones. Their images have six cels, and at 67 ms a cel one
        // round lasts 402 ms. The other items must have no cycler at all.
        const bool loops = i == 0 || i == 2 || i == 3;
        Modifier* cycler = item->FindModifier(kTypeCycler);
        EXPECT_EQ(cycler != nullptr, loops);
        if (cycler) {
            EXPECT_EQ(cycler->GetDuration(), 6 * 67);
        }
    }
    std::vector<std::string> names;
    for (const auto& e : sounds.events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Stop Music", "Stop Environments", "Stop Sfx"}));
    // Seven updates of 50 ms, which carry the clock past the end of the 300 ms fade.
    Run(350);
    for (Actor* item : items) EXPECT_EQ(item->GetAlpha(), 255);
}

// A board host that keeps the user events it is sent.
class PauseRecordingBoard : public FrameworkGameItem {
public:
    std::wstring GetLibraryName() override { return L"none.dll"; }
    // Records the event and passes nothing on, so the test sees exactly what the script sends to
    // the board.
    void SendUserEvent(int code, intptr_t data1, intptr_t data2) override { sent.push_back({code, data1, data2}); }
    std::vector<std::array<intptr_t, 3>> sent;
};

TEST_F(PauseMenuTest, OnlyAPauseFromTheBoardMutesTheBoard) {
    auto board = std::make_unique<PauseRecordingBoard>();
    // Taken before the move: the script owns the board from then on, and this plain pointer is
    // valid only as long as boardHost keeps it.
    PauseRecordingBoard* recording = board.get();
    script->boardHost = std::move(board);
    // One recorder serves all four states, so a single event sent for any of them would also show
    // in the later rounds. kBoardAttempt is among them: of the board states tried here, only
    // kBoardPlay mutes.
    for (int state : {State::kSearchScene, State::kJournal, State::kMap, State::kBoardAttempt}) {
        script->stateBeforePause = state;
        script->ShowPauseMenu();
        EXPECT_TRUE(recording->sent.empty()) << state;
    }
    script->stateBeforePause = State::kBoardPlay;
    script->ShowPauseMenu();
    ASSERT_EQ(recording->sent.size(), 1u);
    EXPECT_EQ(recording->sent[0], (std::array<intptr_t, 3>{5, 0, 0}));
}

TEST_F(PauseMenuTest, ClosingDuringTheFadeInFadesOutFromTheAlphaReached) {
    script->ShowPauseMenu();
    // Half of the 300 ms fade. The two asserts below make sure that the menu really is between the
    // ends, since closing a fully shown or still invisible menu would prove nothing.
    Run(150);
    Actor* menu = script->pauseMenu.get();
    const int reached = menu->GetAlpha();
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 255);
    script->HidePauseMenu();
    for (Actor* item : script->PauseFadedItems()) {
        // Closing must stop the loops and leave a fader that heads for 0. A fade-in still found
        // here would have 255 as its end.
        EXPECT_EQ(item->FindModifier(kTypeCycler), nullptr);
        auto* fader = static_cast<Fader*>(item->FindModifier(kTypeFader));
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->GetEndAlpha(), 0);
    }
    Run(50);
    EXPECT_LE(menu->GetAlpha(), reached);  // never back up to 255
    Run(300);
    for (Actor* item : script->PauseFadedItems()) {
        EXPECT_EQ(item->GetAlpha(), 0);
        // The items stay flagged as visible after the fade, and only their alpha of 0 hides them.
        // This is why the buttons and the menu must also be disabled, as checked next.
        EXPECT_TRUE(item->Item::IsVisible());
    }
    for (MyButton* button : {script->pauseMainMenuButton.get(), script->pauseOptionsButton.get(),
                             script->pauseRulesButton.get(), script->pauseResumeButton.get()})
        EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(script->pauseMenu->IsEnabled());
}

class OptionsScreenTest : public StartupScreensTest {
protected:
    void SetUp() override {
        StartupScreensTest::SetUp();
        WriteScript("xml/scripts/optionsScript.xml",
                    "<optionsScript><showOptionsScript><init><Define shown='yes'/><Done/></init></showOptionsScript>"
                    "<setInitScript><init><Define init='yes'/><Done/></init></setInitScript>"
                    "<hideOptionsScript><init><Define shown='no'/><Done/></init></hideOptionsScript>"
                    "</optionsScript>");
        WriteScript("xml/scripts/helpScript.xml",
                    "<helpScript><showHelpScript><init><Define help='shown'/><Done/></init></showHelpScript>"
                    "<hideHelpScript><init><Define help='hidden'/><Done/></init></hideHelpScript></helpScript>");
        wasFullScreen_ = ts::ApplicationWin32::GetInstance()->IsFullScreen();
    }
    void TearDown() override {
        ts::ApplicationWin32::GetInstance()->SetFullScreen(wasFullScreen_);
        // The locale holds for the whole process, so the comma locale set by the slider test must
        // not reach the tests after it.
        std::setlocale(LC_NUMERIC, "C");
        StartupScreensTest::TearDown();
    }
    // A variable that was never set reads as "(unset)", so a check fails with a clear text instead
    // of comparing against an empty string.
    std::wstring Var(const wchar_t* name) {
        std::wstring value;
        manager->GetString(value, name, L"(unset)");
        return value;
    }
    bool wasFullScreen_ = false;
};

// The expected texts for one volume. The indicator moves 100 pixels over the full range and the
// bar's position 50: volume 0.5 gives 367 + 50 = 417 and 331 + 25 = 356. The scale is the volume
// itself with six decimals and a point.
struct OptionsVolumeCase {
    double volume;
    const wchar_t* indicator;
    const wchar_t* scale;
    const wchar_t* bar;
};

TEST_F(OptionsScreenTest, TheSlidersVariablesFollowTheVolumes) {
    // A comma locale must not reach the "%f" texts.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const OptionsVolumeCase cases[] = {
        {0.0, L"367,174", L"0.000000,1", L"331,196"},
        {0.5, L"417,174", L"0.500000,1", L"356,196"},
        {1.0, L"467,174", L"1.000000,1", L"381,196"},
    };
    for (const OptionsVolumeCase& c : cases) {
        SCOPED_TRACE(c.volume);
        // With all three volumes equal, the three sliders share their x values and differ only in
        // y: 174, 224 and 274 for the indicators, 196, 246 and 296 for the bars.
        script->sfxVolume = script->musicVolume = script->environmentsVolume = c.volume;
        // Left over from an unfinished drag; opening the screen has to clear it.
        script->draggingMusicSlider = true;
        script->ShowOptions();
        EXPECT_EQ(Var(L"_OPTIONS_INDICATOR_POS_"), c.indicator);
        EXPECT_EQ(Var(L"_OPTIONS_BAR_SCALE_X_"), c.scale);
        EXPECT_EQ(Var(L"_OPTIONS_BAR_POS_"), c.bar);
        // Every x in the table has three digits, so the first three characters are the whole
        // number.
        const std::wstring x = std::wstring(c.indicator).substr(0, 3);
        EXPECT_EQ(Var(L"_OPTIONS_MUSIC_INDICATOR_POS_"), x + L",224");
        EXPECT_EQ(Var(L"_OPTIONS_ENVIRONMENT_INDICATOR_POS_"), x + L",274");
        EXPECT_EQ(Var(L"_OPTIONS_MUSIC_BAR_SCALE_X_"), c.scale);
        EXPECT_EQ(Var(L"_OPTIONS_ENVIRONMENT_BAR_SCALE_X_"), c.scale);
        const std::wstring barX = std::wstring(c.bar).substr(0, 3);
        EXPECT_EQ(Var(L"_OPTIONS_MUSIC_BAR_POS_"), barX + L",246");
        EXPECT_EQ(Var(L"_OPTIONS_ENVIRONMENT_BAR_POS_"), barX + L",296");
        EXPECT_FALSE(script->draggingMusicSlider);
        // The scripts ran after the variables were set.
        EXPECT_EQ(Var(L"shown"), L"yes");
        EXPECT_EQ(Var(L"init"), L"yes");
    }
    // The hundredth is kept: 0.29 shows as 0.29 of the bar.
    EXPECT_EQ(MinGameScript::PlaceOptionsSlider(0.29).indicatorX, 396);
    EXPECT_EQ(MinGameScript::PlaceOptionsSlider(0.29).barX, 345);
}

TEST_F(OptionsScreenTest, TheBoxesFollowTheDisplayAndTheModeChangesOnlyOnClosing) {
    struct ModeCase {
        bool fullScreen;
        bool tips;
        const wchar_t* checked;
        const wchar_t* unchecked;
        const wchar_t* tipChecked;
    };
    // The two settings are opposite in both cases, so mixing up the display's boxes with the tool
    // tips' would fail. In each pair of boxes one has alpha 255 and the other 0, and the checked
    // box shows when its setting is on.
    for (const ModeCase& c : {ModeCase{false, true, L"0", L"255", L"255"}, ModeCase{true, false, L"255", L"0", L"0"}}) {
        SCOPED_TRACE(c.fullScreen);
        ts::ApplicationWin32::GetInstance()->SetFullScreen(c.fullScreen);
        script->toolTipsEnabled = c.tips;
        // Starts with the wrong value, so that a correct one afterwards must have been read from
        // the display on opening.
        script->optionFullScreen = !c.fullScreen;
        adventuretest::SoundRecorder sounds;
        script->ShowOptions();
        EXPECT_EQ(Var(L"_OPTIONS_CHECKEDBOX_ALPHA_"), c.checked);
        EXPECT_EQ(Var(L"_OPTIONS_UNCHECKEDBOX_ALPHA_"), c.unchecked);
        EXPECT_EQ(Var(L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_"), c.tipChecked);
        EXPECT_EQ(Var(L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_"), std::wstring(c.tipChecked) == L"0" ? L"255" : L"0");
        EXPECT_EQ(script->optionFullScreen, c.fullScreen);
        EXPECT_EQ(script->optionFullScreenAtOpen, c.fullScreen);
        // Later sounds are allowed, but the first three and their order are fixed. The size is
        // asserted first because the lines below index into the list.
        ASSERT_GE(sounds.events().size(), 3u);
        EXPECT_EQ(sounds.events()[0].name, "Pop-up_dialog");
        EXPECT_EQ(sounds.events()[1].name, "Search_Screen1");
        EXPECT_EQ(sounds.events()[2].name, "Ambience_2");
        // The box changed while open; the display follows only on closing.
        script->optionFullScreen = !c.fullScreen;
        EXPECT_EQ(ts::ApplicationWin32::GetInstance()->IsFullScreen(), c.fullScreen);
        script->HideOptions();
        // Closing applies the changed box, so the display now has the opposite of the mode it had
        // on opening.
        EXPECT_EQ(ts::ApplicationWin32::GetInstance()->IsFullScreen(), !c.fullScreen);
        EXPECT_EQ(Var(L"shown"), L"no");
    }
}

TEST_F(OptionsScreenTest, ClosingWritesTheLatestUserOnlyWithAPlayer) {
    // The folder exists in both halves of the test, so the file missing in the first half is due
    // to the empty player name and not to a missing folder.
    std::filesystem::create_directories(dataFolder() / "user/Saved Games");
    const std::filesystem::path file = dataFolder() / "user/Saved Games/LatestUser.xml";
    script->playerName.clear();
    script->ShowOptions();
    script->HideOptions();
    EXPECT_FALSE(std::filesystem::exists(file));
    // Nothing but the name changes between the two halves. Only the file's existence is checked,
    // not what it contains.
    script->playerName = L"Ann";
    script->ShowOptions();
    script->HideOptions();
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(OptionsScreenTest, HelpOpensOnItsFirstPage) {
    adventuretest::SoundRecorder sounds;
    // Starts on another page, so the 1 expected below must have been set by ShowHelp.
    script->helpPage = 4;
    script->ShowHelp();
    EXPECT_EQ(script->helpPage, 1);
    EXPECT_EQ(Var(L"help"), L"shown");
    // Exactly one sound, unlike the options screen, which sends at least two more after the same
    // pop-up sound.
    ASSERT_EQ(sounds.events().size(), 1u);
    EXPECT_EQ(sounds.events()[0].name, "Pop-up_dialog");
    script->HideHelp();
    EXPECT_EQ(Var(L"help"), L"hidden");
}

}  // namespace
