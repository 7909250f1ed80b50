// Keys outside the search scenes: typing a player's name (the character
// filter, the length limit, Backspace and Return with their messages), the
// wheel in the player list and the cheat keys.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>

#include "adventure/SaveFiles.h"
#include "adventure/flow/GameFlowNames.h"
#include "tests/adventure/support/MenuFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::MenuTest;
using adventuretest::SoundRecorder;

class NameEntryKeys : public MenuTest {
protected:
    void Type(wchar_t c) {
        InputEvent event;
        event.SetType(kEventChar);
        event.w6 = int(c);
        Send(State::kNameEntry, event);
    }
    void Key(int state, int key, int character = 0) {
        InputEvent event;
        event.SetType(kEventKeyDown);
        event.w4 = key;
        event.w6 = character;
        Send(state, event);
    }
    void Wheel(int direction) {
        InputEvent event;
        event.SetType(kEventWheel);
        event.w1 = direction;
        Send(State::kPlayerList, event);
    }
    std::wstring EditLine() const { return TextOf(script->playerDialogItem2); }
};

TEST_F(NameEntryKeys, OnlyLettersAndDigitsAreTypedAndThirteenAtMost) {
    SetTextOf(script->playerDialogItem2, L"|");
    for (wchar_t c : std::wstring(L"a B-9 _.\u00e9!Z")) Type(c);
    EXPECT_EQ(EditLine(), L"aB9Z|");
    // A character beyond 16 bits is taken as its low 16 bits ('A' + 0x10000).
    Type(wchar_t(0x10041));
    EXPECT_EQ(EditLine(), L"aB9ZA|");
    for (wchar_t c : std::wstring(L"cdefghijklmn")) Type(c);
    EXPECT_EQ(EditLine(), L"aB9ZAcdefghij|");  // the fourteenth is ignored
    EXPECT_EQ(EditLine().size(), 14u);
    // Typing in another state changes nothing.
    SetTextOf(script->playerDialogItem2, L"|");
    InputEvent event;
    event.SetType(kEventChar);
    event.w6 = 'x';
    Send(State::kPlayerList, event);
    EXPECT_EQ(EditLine(), L"|");
}

TEST_F(NameEntryKeys, BackspaceRemovesTheLastTypedCharacter) {
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {{L"|", L"|"}, {L"a|", L"|"}, {L"abc|", L"ab|"}};
    for (const Case& c : cases) {
        SetTextOf(script->playerDialogItem2, c.before);
        Key(State::kNameEntry, 8);
        EXPECT_EQ(EditLine(), c.after) << c.before;
    }
}

TEST_F(NameEntryKeys, ReturnNamesANewPlayerWithItsOwnMessagesAndVolumes) {
    SoundRecorder sounds;
    script->guiString9 = L"exists";
    script->guiString10 = L"empty";
    SetProfiles({L"Ann"});
    script->musicVolume = 0.2;
    script->environmentsVolume = 0.25;
    script->sfxVolume = 1.0;

    SetTextOf(script->playerDialogItem2, L"|");
    Key(State::kNameEntry, 13);
    EXPECT_EQ(TextOf(script->playerDialogItem3), L"empty");
    EXPECT_TRUE(script->playerDialogItem3->IsVisible());
    EXPECT_EQ(script->profiles.size(), 1u);
    EXPECT_EQ(Requested(), -1);

    SetTextOf(script->playerDialogItem2, L"Ann|");
    Key(State::kNameEntry, 13);
    EXPECT_EQ(TextOf(script->playerDialogItem3), L"exists");
    EXPECT_EQ(EditLine(), L"|");
    EXPECT_EQ(script->profiles.size(), 1u);

    // Differing only in case is the same player: Ann keeps her save, and
    // the line says whose name it is.
    SetTextOf(script->playerDialogItem2, L"ANN|");
    Key(State::kNameEntry, 13);
    EXPECT_EQ(TextOf(script->playerDialogItem3), L"Ann is a player already (capitals do not count).");
    EXPECT_EQ(EditLine(), L"|");
    EXPECT_EQ(script->profiles.size(), 1u);

    // Return gives a new player the volumes set now, as the OK button does.
    SetTextOf(script->playerDialogItem2, L"Bo|");
    Key(State::kNameEntry, 13);
    ASSERT_EQ(ProfileNames(), (std::vector<std::wstring>{L"Ann", L"Bo"}));
    EXPECT_EQ(script->profiles[1]->musicVolume, 20);
    EXPECT_EQ(script->profiles[1]->environmentVolume, 25);
    EXPECT_EQ(script->profiles[1]->sfxVolume, 100);
    EXPECT_EQ(script->playerName, L"Bo");
    EXPECT_EQ(TextOf(script->playerDialogItem1), L"Bo");
    EXPECT_FALSE(script->playerDialogItem2->IsVisible());
    EXPECT_EQ(Requested(), State::kNameAccepted);
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "Profiles.xml"));
    EXPECT_FALSE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));
    ASSERT_EQ(sounds.events().size(), 4u);
    for (const auto& event : sounds.events()) EXPECT_EQ(event.name, "Click_1");

    // The first player: the latest user is saved and the game starts.
    script->nameEntryMakesCurrent = true;
    SetTextOf(script->playerDialogItem2, L"Cy|");
    Key(State::kNameEntry, 13);
    EXPECT_EQ(Requested(), State::kFirstNameAccepted);
    EXPECT_TRUE(std::filesystem::exists(SavedGames() / "LatestUser.xml"));
}

// A name of the game's own files, typed with Return or taken by OK, is
// refused in the name box with the reason; no player is made.
TEST_F(NameEntryKeys, TheGamesOwnFileNamesAreRefusedWithTheReason) {
    SetProfiles({L"Ann"});
    for (const wchar_t* name : {L"profiles", L"LatestUser", L"HIGHSCORES"}) {
        for (bool byKey : {true, false}) {
            SCOPED_TRACE(testing::Message() << std::string(name, name + std::wcslen(name)) << (byKey ? " key" : " ok"));
            SetTextOf(script->playerDialogItem3, L"");
            SetTextOf(script->playerDialogItem2, std::wstring(name) + L"|");
            if (byKey)
                Key(State::kNameEntry, 13);
            else
                script->AcceptNameEntry();
            EXPECT_EQ(TextOf(script->playerDialogItem3), SaveFiles::PlayerNameRefusal(name));
            EXPECT_FALSE(TextOf(script->playerDialogItem3).empty());
            EXPECT_TRUE(script->playerDialogItem3->IsVisible());
            EXPECT_EQ(EditLine(), L"|");
            EXPECT_EQ(ProfileNames(), (std::vector<std::wstring>{L"Ann"}));
        }
    }
}

TEST_F(NameEntryKeys, TheWheelScrollsThePlayerListWhileItsArrowShows) {
    SetProfiles({L"A", L"B", L"C", L"D", L"E", L"F", L"G"});
    script->playerListTop = 0;
    script->RefreshPlayerList();
    Wheel(-1);  // no up arrow at the top
    EXPECT_EQ(script->playerListTop, 0);
    Wheel(1);
    Wheel(1);
    Wheel(1);  // the down arrow went at 2
    EXPECT_EQ(script->playerListTop, 2);
    EXPECT_EQ(script->playerSlots[0]->GetText(), L"{click=2072}C{/click}");
    Wheel(-1);
    EXPECT_EQ(script->playerListTop, 1);
    // Another state ignores the wheel.
    InputEvent event;
    event.SetType(kEventWheel);
    event.w1 = 1;
    Send(State::kMainMenu, event);
    EXPECT_EQ(script->playerListTop, 1);
}

TEST_F(NameEntryKeys, CheatKeysActOnlyWhenEnabledInTheirState) {
    auto record = std::make_unique<LevelItemsRecord>();
    record->hasDragonFly = true;
    script->levelItems.push_back(std::move(record));
    script->itemsLeft = 4;
    script->jewels = 5;

    // Switched off: nothing.
    script->cheatsEnabled = false;
    Key(State::kSearchScene, 'f', 'f');
    Key(State::kUpgradeShop, 'j', 'j');
    EXPECT_EQ(script->itemsLeft, 4);
    EXPECT_EQ(script->jewels, 5);
    EXPECT_EQ(Requested(), -1);

    script->cheatsEnabled = true;
    // Shift+F types "F": no cheat; a cheat key in the wrong state: none.
    Key(State::kSearchScene, 'f', 'F');
    Key(State::kScrollingScreen, 'f', 'f');
    Key(State::kSearchScene, 'l', 'l');
    EXPECT_EQ(script->itemsLeft, 4);
    EXPECT_EQ(Requested(), -1);
    // While the logo pulses the keys wait.
    script->logoAnimating = true;
    Key(State::kSearchScene, 'f', 'f');
    EXPECT_EQ(script->itemsLeft, 4);
    script->logoAnimating = false;

    Key(State::kSearchScene, 'f', 'f');
    EXPECT_EQ(script->itemsLeft, 0);
    EXPECT_TRUE(script->advItemFound);
    EXPECT_TRUE(script->advItemFinished);
    EXPECT_TRUE(script->levelItems[0]->dragonFlyFound);
    EXPECT_EQ(Requested(), State::kSceneJudgement);
    Key(State::kScrollingScreen, 'l', 'l');
    EXPECT_EQ(Requested(), State::kScrollingDone);
    Key(State::kUpgradeShop, 'j', 'j');
    EXPECT_EQ(script->jewels, 105);
}

TEST_F(NameEntryKeys, TheCoinFinderCirclesACoinStillToFind) {
    SoundRecorder sounds;
    script->cheatsEnabled = true;
    auto item = [](bool toFind, bool coin, bool jewel, bool found, int x, int y) {
        auto hog = std::make_unique<HOGItem>();
        hog->toFind = toFind;
        hog->isCoin = coin;
        hog->isJewel = jewel;
        hog->found = found;
        hog->position = ts::Point(x, y);
        hog->centre = ts::Point(10, 20);
        return hog;
    };
    // Only the last one is a coin still to find.
    script->sceneItems.push_back(item(true, false, false, false, 1, 1));
    script->sceneItems.push_back(item(true, true, false, true, 2, 2));
    script->sceneItems.push_back(item(true, true, true, false, 3, 3));
    script->sceneItems.push_back(item(false, true, false, false, 4, 4));
    script->sceneItems.push_back(item(true, true, false, false, 300, 200));
    Key(State::kSearchScene, 'c', 'c');
    ASSERT_FALSE(sounds.events().empty());
    EXPECT_EQ(sounds.events()[0].name, "Hint_Used");
    // The coin at (310, 220): the circle of radius 50 from just below it.
    std::wstring value;
    manager->GetString(value, L"_SPARKLE_LOCATION_20_", L"?");
    EXPECT_EQ(value, L"309,269");  // a = 6.28: back just left of straight below
    manager->GetString(value, L"_SPARKLE_LOCATION_5_", L"?");
    EXPECT_EQ(value, L"360,220");  // a = 1.57: right of the coin
    manager->GetString(value, L"_SPARKLE_LOCATION_1_", L"?");
    EXPECT_EQ(value, L"325,267");
    EXPECT_EQ(ScriptsOn(*script->sceneNode),
              (std::vector<std::wstring>{L"xml/scripts/guiScript.xml:setHintSparklePosition",
                                         L"xml/scripts/guiScript.xml:moveHintSparkle",
                                         L"xml/scripts/guiScript.xml:fadeHintSparkle"}));
}

TEST_F(NameEntryKeys, TheCoinFinderWithoutItemsOnlySendsItsSound) {
    SoundRecorder sounds;
    script->cheatsEnabled = true;
    Key(State::kSearchScene, 'c', 'c');
    ASSERT_EQ(sounds.events().size(), 1u);
    EXPECT_EQ(sounds.events()[0].name, "Hint_Used");
    EXPECT_TRUE(ScriptsOn(*script->sceneNode).empty());
    std::wstring value;
    manager->GetString(value, L"_SPARKLE_LOCATION_1_", L"unset");
    EXPECT_EQ(value, L"unset");
}

}  // namespace

namespace {

// Escape answers as the screen's menu button does: it opens the pause menu
// only where a menu button is shown and takes clicks, and from the pause
// menu it resumes the paused screen.
TEST_F(NameEntryKeys, EscapeOpensThePauseMenuWhereTheMenuButtonIsShownAndResumesFromIt) {
    MyButton menu;
    menu.SetClickID(ClickId::kMenu);
    menu.SetVisible(true);
    menu.SetEnabled(true);
    script->sceneNode->AddChild(&menu);
    constexpr int kEscape = 27;
    // A scene in play: time left, the target still waits for its item.
    script->timeLeft = 60000;
    script->advTargetActive = true;

    Key(State::kSearchScene, kEscape);
    EXPECT_EQ(Requested(), State::kPauseMenu);
    EXPECT_EQ(script->stateBeforePause, State::kSearchScene);

    script->stateBeforePause = 0;
    menu.SetEnabled(false);  // a sequence runs: the screen's buttons are off
    Key(State::kSearchScene, kEscape);
    EXPECT_EQ(Requested(), -1);
    menu.SetEnabled(true);
    menu.SetVisible(false);
    Key(State::kSearchScene, kEscape);
    EXPECT_EQ(Requested(), -1);
    Key(State::kMainMenu, kEscape);  // the main menu has no menu button
    EXPECT_EQ(Requested(), -1);

    MyButton resume;
    resume.SetClickID(ClickId::kPauseResume);
    resume.SetVisible(true);
    resume.SetEnabled(true);
    script->sceneNode->AddChild(&resume);
    script->stateBeforePause = State::kJournal;
    Key(State::kPauseMenu, kEscape);
    EXPECT_EQ(script->GetState(), State::kJournal) << "the paused screen runs on";
    script->sceneNode->RemoveChild(&resume);
    script->sceneNode->RemoveChild(&menu);
}

}  // namespace
