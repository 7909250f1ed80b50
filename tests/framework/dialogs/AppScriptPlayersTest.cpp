// The script's side of the menu's dialogs: the welcome line's joining rule
// and the framework's player names in both placements, the play-as box's
// answer, the player a saved game names, the fields of version replies and
// the offer they show, the answers of dialogs 60 to 63, the screen mode
// when hosted, and the enter-name box's key click.
#include <gtest/gtest.h>

#include "framework/core/Application.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/EnterNameDialog.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberText.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "platform/urlopen/UrlOpener.h"
#include "tests/framework/dialogs/StockDialogSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;
using stocktest::NarrowStrings;

// The list lives in a function-local static, so FakeSpawn, a plain function with no access to the
// fixture, can fill it. It outlasts the single test, which is why SetUp and the cases that count
// its entries clear it first.
std::vector<std::vector<std::string>>& Spawned() {
  static std::vector<std::vector<std::string>> spawned;
  return spawned;
}
// Stands in for the launcher: it keeps the arguments and answers 0 without starting a process. The
// tests read the opened address from the last argument of the recorded call.
int FakeSpawn(const std::vector<std::string>& argv) {
  Spawned().push_back(argv);
  return 0;
}

// Opens up parts of AppScript the tests set directly, and turns two of its outgoing calls into
// text that can be compared with a table.
class PlayersScript : public stocktest::RecordingScript {
 public:
  using RecordingScript::RecordingScript;
  // The base is not called, so a requested change is noted but does not happen: ChangeState(21, 1)
  // leaves "21@1" and the script stays in its state. This lets one script answer many dialogs in a
  // row.
  void ChangeState(int state, int delay) override {
    states.push_back(std::to_string(state) + "@" + std::to_string(delay));
  }
  // Notes the three arguments as one string, "1 " or "0 " for required first, then message and
  // address. The return value decides what follows: true means the offer has been dealt with and
  // ShowUpdaterDialog puts up no dialog of its own.
  bool HandleUpdate(bool required, std::wstring message, std::wstring address) override {
    handled.push_back((required ? "1 " : "0 ") + stocktest::Narrow(message) + " " + stocktest::Narrow(address));
    return takeOver;
  }
  using AppScript::_appendLocation;
  using AppScript::_menuConfig;
  using AppScript::_ratingTitle;
  using AppScript::_showRatingText;
  using AppScript::_updateButton;
  using AppScript::_welcomeText;
  NarrowStrings states;
  NarrowStrings handled;
  bool takeOver = false;
};

// The menu settings for the update offer. Both dialog sections get the same body, so the optional
// and the required offer share their buttons and differ here in the fallback sentence taken from
// [update]. The yes button ends with code 1, the no button with code 2.
std::string MenuWithOffer() {
  const std::string section = "controls=offercontrols\ntext=0\nminsize=400,180\n";
  return "[update]\nnewerversion=A newer version is out.\nnewerversionrequired=You need the newest version.\n" +
         FontKeys() + "textcolor=43,42,51,255\ntextshadow=0,0\n[updatedialog]\n" + section +
         "[updaterequireddialog]\n" + section +
         "[offercontrols]\n1=bg\n2=yes\n3=no\n"
         "[bg]\ntype=background\nimg=img/frame.bmp\ntilecols=3\ntilerows=3\n"
         "[yes]\ntype=button\nid=1\nexitcode=1\nimg=img/button.bmp\npos=60,120\n"
         "[no]\ntype=button\nid=2\nexitcode=2\nimg=img/button.bmp\npos=260,120\n";
}

class ScriptPlayersTest : public stocktest::StockFixture {
 protected:
  // Swaps the fixture's script for the recording one and gives it a welcome line. The order
  // matters: the manager is set on the framework before the new script is built, and the strings
  // file is written before LoadGlobals reads it.
  void SetUp() override {
    StockFixture::SetUp();
    // The stock script is destroyed before its replacement is built, so the two do not exist side
    // by side on the same framework.
    script.reset();
    fw->SetMainAnimationManager(manager.get());
    players = new PlayersScript(fw.get());
    // The unique_ptr owns the object from here on; players is the same object under its derived
    // type and must not be used once script is reset.
    script.reset(players);
    Frames(now_ + 10);
    line = std::make_unique<CastMemberText>();
    players->_playerNameText = line.get();
    players->_welcomeText = L"Welcome!";
    // This is the word that joins a name to its place, as in "Abc of Paris". Without it the
    // expected texts with a location would not match.
    WriteFile("cfg/strings.cfg", "[text]\nFrom=of\n");
    ConfigFile::LoadGlobals();
    urlopen::SetSpawner(&FakeSpawn);
    Spawned().clear();
  }
  // The script holds plain pointers to the line, which the test owns, and to the button, which
  // belongs to the menu cast. They are cleared before the base tears down. The spawner and the
  // hosted flag are global and would otherwise carry over into the next test.
  void TearDown() override {
    urlopen::SetSpawner(nullptr);
    players->_playerNameText = nullptr;
    players->_updateButton = nullptr;
    SDL_VideoWrapper::SetHosted(false);
    StockFixture::TearDown();
  }
  // Gives the script a new play-as layout with the wanted placement, 1 for the name after the
  // welcome text and 0 for the name before it. The script holds the layout by plain pointer, so
  // the old one is deleted here.
  void Placement(int placement) {
    WriteFile("cfg/dplayas.cfg", "[text]\nplacement=" + std::to_string(placement) + "\n");
    delete players->_playAsLayout;
    players->_playAsLayout = new ConfigFile(L"cfg/dplayas.cfg", nullptr, false, false, false, false, false);
  }
  // A fresh players list of these names (the script owns it).
  void FreshPlayers(const std::vector<std::wstring>& names) {
    delete players->_players;
    players->_players = nullptr;
    // The stored list goes as well, so that a location or rating saved by an earlier case cannot
    // be read back into the new one.
    std::filesystem::remove(testsupport::AppDataPath(L"players.cfg"));
    Players(names);
  }
  // Call it once in a test, while no menu settings are set: the pointer is overwritten without
  // freeing what it held. The file must be written first, as the constructor is given its path.
  void MenuConfig() {
    WriteFile("cfg/menu.cfg", MenuWithOffer());
    players->_menuConfig = new ConfigFileMenu(L"cfg/menu.cfg", nullptr, false);
  }
  // The texts of the offer's message lines.
  std::vector<std::wstring> OfferText() {
    // Stays empty when no offer is up. Otherwise the texts keep the dialog's item order, and the
    // tests take the first as the offer's message.
    std::vector<std::wstring> texts;
    if (CastMemberDialog* d = players->GetUpdateDialog()) {
      for (DialogItem* item : d->GetItems()) {
        if (item->GetType() == DialogItem::kText) texts.push_back(item->GetText());
      }
    }
    return texts;
  }
  PlayersScript* players = nullptr;
  std::unique_ptr<CastMemberText> line;
};

// Each case joins the name twice: PlayAsDialogClosed writes the welcome line, then SetPlayAsNames
// hands the name to the framework. In placement 1 the framework's name keeps the space that parted
// it from the welcome text, " Abc". In placement 0 the place goes after the whole line, "Abc
// Welcome! of Paris", yet directly after the name in the framework, "Abc of Paris".
TEST_F(ScriptPlayersTest, TheWelcomeLineAndThePlayersNamesInBothPlacements) {
  const struct {
    int placement;
    bool location;
    const wchar_t* line;
    const wchar_t* playerName;
  } cases[] = {
      {1, false, L"Welcome! Abc", L" Abc"},
      {0, false, L"Abc Welcome!", L"Abc"},
      {1, true, L"Welcome! Abc of Paris", L" Abc of Paris"},
      {0, true, L"Abc Welcome! of Paris", L"Abc of Paris"},
  };
  for (const auto& c : cases) {
    Placement(c.placement);
    FreshPlayers({L"Zed", L"Abc"});
    players->_players->AddLocation(L"Abc", L"Paris");
    players->_showLocation = c.location;
    EXPECT_TRUE(players->PlayAsDialogClosed(true, L"Abc"));
    EXPECT_EQ(line->GetText(), c.line);
    EXPECT_EQ(players->GetPlayers()->GetCurrentName(), L"Abc");
    EXPECT_TRUE(players->PlayerIsSelected(0));
    players->SetPlayAsNames();
    EXPECT_EQ(fw->GetPlayerName(), c.playerName) << c.placement;
    // The file name and the bare name come from the name alone, so neither placement nor location
    // may show up in them.
    EXPECT_EQ(fw->GetPlayerFileName(), L"Abc.plr");
    EXPECT_EQ(fw->GetPlayerNameOnly(), L"Abc");
    if (c.location) {
      EXPECT_EQ(fw->GetPlayerLocation(), L"Paris");
    }
  }
}

// Whether a player is chosen is read off the line's text: an empty line and the bare welcome both
// mean no, anything longer means yes. With no line at all the answer is yes, so a menu without one
// is not held up.
TEST_F(ScriptPlayersTest, APlayerIsSelectedOnlyWhenTheLineShowsMoreThanTheWelcome) {
  const struct {
    const wchar_t* text;
    bool selected;
  } cases[] = {{L"Welcome!", false}, {L"", false}, {L"Welcome! Abc", true}};
  for (const auto& c : cases) {
    line->SetText(c.text);
    EXPECT_EQ(players->PlayerIsSelected(1), c.selected) << Debug::WS2S(c.text);
  }
  players->_playerNameText = nullptr;
  EXPECT_TRUE(players->PlayerIsSelected(1)) << "without a welcome line";
  // Without the line, or declined, the box's answer changes nothing.
  FreshPlayers({L"Abc"});
  EXPECT_TRUE(players->PlayAsDialogClosed(true, L"Abc"));
  players->_playerNameText = line.get();
  line->SetText(L"Welcome!");
  EXPECT_TRUE(players->PlayAsDialogClosed(false, L"Abc"));
  EXPECT_EQ(line->GetText(), L"Welcome!");
  // Covers both calls above: the accepted answer without a line and the declined one with a line
  // each return true, and neither makes Abc the current player.
  EXPECT_EQ(players->GetPlayers()->GetCurrentName(), L"");
}

// The rating line follows the player chosen in the play-as box. A stored 1500 gives "Rating:
// 1500", a player without one leaves the old text standing, and switching _showRatingText off
// blanks the line instead of leaving it.
TEST_F(ScriptPlayersTest, TheStoredRatingFillsTheRatingLine) {
  CastMemberText rating;
  rating.SetText(L"old");
  players->_ratingText = &rating;
  players->_showRating = true;
  players->_ratingTitle = L"Rating:";
  FreshPlayers({L"Abc", L"Zed"});
  players->_players->AddRating(L"Abc", 1500);
  players->_players->SetCurrentPlayer(L"Abc");
  players->PlayAsDialogClosed(true, L"Abc");
  EXPECT_EQ(rating.GetText(), L"Rating: 1500");
  EXPECT_EQ(fw->GetPlayerRating(), 1500);
  // A player without a rating leaves line and engine as they were.
  players->PlayAsDialogClosed(true, L"Zed");
  EXPECT_EQ(rating.GetText(), L"Rating: 1500");
  players->_showRatingText = false;
  players->PlayAsDialogClosed(true, L"Abc");
  EXPECT_EQ(rating.GetText(), L"");
  // The rating line is a local of this test and dies before the script does, so the script must
  // let go of it here.
  players->_ratingText = nullptr;
}

// What follows the last slash or backslash decides, so the brackets and dots of folders do not
// count: "C:\Program Files (x86)\Saved.Games\Abc (gold).sav" comes down to "Abc (gold)", giving
// the name "Abc" and the mode "gold". Brackets with nothing before them are the name itself, as in
// "(1).sav".
TEST_F(ScriptPlayersTest, ASavedGameNamesItsPlayerByTheFileNameAlone) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* mode;
  } cases[] = {
      {L"C:\\saves\\Abc (2).sav", L"Abc", L"2"},
      {L"saves/Abc (2).sav", L"Abc", L"2"},
      {L"Abc.sav", L"Abc", L""},
      {L"/home/x/.local/share/Saved.Games/Abc.sav", L"Abc", L""},
      {L"C:\\Program Files (x86)\\Game\\Abc.sav", L"Abc", L""},
      {L"C:\\Program Files (x86)\\Saved.Games\\Abc (gold).sav", L"Abc", L"gold"},
      {L"(1).sav", L"(1)", L""},
  };
  for (const auto& c : cases) {
    std::wstring name, mode;
    AppScript::SplitSaveName(c.path, name, mode);
    EXPECT_EQ(name, c.name) << Debug::WS2S(c.path);
    EXPECT_EQ(mode, c.mode) << Debug::WS2S(c.path);
  }
  Placement(1);
  FreshPlayers({L"Abc", L"Zed"});
  // Zed is chosen first, so that Abc as the current player can only come from the saved game's
  // name.
  players->_players->SetCurrentPlayer(L"Zed");
  EXPECT_FALSE(players->SetPlayAsNamesFromSave(L""));
  // The lookup ignores case: "aBC" finds the listed Abc, and the list's spelling is what goes into
  // the line and the file name. The "(old)" in the folder must not be taken for the mode, which is
  // 3.
  EXPECT_TRUE(players->SetPlayAsNamesFromSave(L"D:\\My.Saves (old)\\aBC (3).sav"));
  EXPECT_EQ(players->GetPlayers()->GetCurrentName(), L"Abc") << "the listed spelling";
  EXPECT_EQ(players->GetSaveGameMode(), L"3");
  EXPECT_EQ(line->GetText(), L"Welcome! Abc");
  EXPECT_EQ(fw->GetPlayerFileName(), L"Abc.plr");
  // An unknown player leaves the choice alone and answers false.
  EXPECT_FALSE(players->SetPlayAsNamesFromSave(L"saves/Nobody (1).sav"));
  EXPECT_EQ(players->GetPlayers()->GetCurrentName(), L"Abc");
  EXPECT_EQ(line->GetText(), L"Welcome! Abc");
}

// With the location on, a saved game replaces the whole line by name and place, "Abc of Oslo". The
// welcome text is dropped, unlike after the play-as box, where it stays in front.
TEST_F(ScriptPlayersTest, ASavedGameWithTheLocationShowsTheNameAndLocation) {
  Placement(1);
  FreshPlayers({L"Abc"});
  players->_players->AddLocation(L"Abc", L"Oslo");
  players->_showLocation = true;
  EXPECT_TRUE(players->SetPlayAsNamesFromSave(L"Abc.sav"));
  EXPECT_EQ(line->GetText(), L"Abc of Oslo");
  EXPECT_EQ(fw->GetPlayerLocation(), L"Oslo");
}

// Field n starts after the nth star and runs to the next star or the end; the kind word before the
// first star is not numbered here. A field that is not there is empty, so "news" has no field 1.
TEST(VersionReply, FieldsAreCountedByTheStarsFromTheStart) {
  const struct {
    const wchar_t* reply;
    int n;
    const wchar_t* field;
    bool closed;  // field n has its closing "*"
  } cases[] = {
      {L"oof*http://a.example/*Get it*", 1, L"http://a.example/", true},
      {L"oof*http://a.example/*Get it*", 2, L"Get it", true},
      {L"oof*http://a.example/", 1, L"http://a.example/", false},
      {L"oof*http://a.example/", 2, L"", false},
      {L"news", 1, L"", false},
      {L"promo*Sale*https://s.example/", 2, L"https://s.example/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppScript::ReplyField(c.reply, c.n), c.field) << Debug::WS2S(c.reply) << " " << c.n;
    EXPECT_EQ(AppScript::ReplyHasStars(c.reply, c.n + 1), c.closed) << Debug::WS2S(c.reply) << " " << c.n;
  }
}

// Version replies give dialog 60 with the address in field 1 and the message in field 2.
// Promotions and news give dialog 61 with the text first and the address, if any, second. A
// message as short as "ab" or "Hi" gives way to the menu's own sentence, while "Version 2 is here"
// is shown as sent.
TEST_F(ScriptPlayersTest, TheOfferOfEachReply) {
  MenuConfig();
  const struct {
    const wchar_t* reply;
    int dialog;
    bool required;
    const wchar_t* url;
    const wchar_t* text;
    bool picture = false;
  } cases[] = {
      // Fields count from the start: "oof" is the address, the rest the message.
      {L"ood*oof*http://u.example/*", 60, true, L"oof", L"http://u.example/"},
      {L"ood*oof*ab*", 60, true, L"oof", L"You need the newest version."},
      {L"oof*http://u.example/", 60, true, L"http://u.example/", L"You need the newest version."},
      {L"ood*http://u.example/*Hi*", 60, false, L"http://u.example/", L"A newer version is out."},
      {L"ood*http://u.example/*Version 2 is here*", 60, false, L"http://u.example/", L"Version 2 is here", true},
      {L"promo*Half price today*https://shop.example/", 61, false, L"https://shop.example/", L"Half price today"},
      {L"news*The fair opens", 61, false, L"", L"The fair opens"},
  };
  for (const auto& c : cases) {
    players->ShowUpdaterDialog(c.reply);
    CastMemberDialog* offer = players->GetUpdateDialog();
    // The checks below go through this pointer, so a missing offer must end the test here.
    ASSERT_NE(offer, nullptr) << Debug::WS2S(c.reply);
    EXPECT_EQ(offer->GetID(), c.dialog) << Debug::WS2S(c.reply);
    EXPECT_EQ(offer->GetName(), L"updateDialog");
    EXPECT_EQ(players->GetUpdateRequired(), c.required) << Debug::WS2S(c.reply);
    EXPECT_EQ(players->GetUpdateUrl(), c.url) << Debug::WS2S(c.reply);
    const auto texts = OfferText();
    ASSERT_FALSE(texts.empty()) << Debug::WS2S(c.reply);
    EXPECT_EQ(texts.front(), c.text) << Debug::WS2S(c.reply);
    if (c.picture) {
      Settle();
      SavePicture("update-offer");
    }
  }
  // A derived script may take the offer over: no dialog then.
  CastMemberDialog* before = players->GetUpdateDialog();
  players->takeOver = true;
  players->ShowUpdaterDialog(L"ood*http://u.example/*Take it*");
  EXPECT_EQ(players->handled.back(), "0 Take it http://u.example/");
  // The hook is asked before a dialog is made, so the offer of the last case is still the current
  // one.
  EXPECT_EQ(players->GetUpdateDialog(), before);
}

// Drives the answers straight through DialogButtonClicked. Accepting 60 or 61 opens the address,
// though a file: address is not opened. Declining an optional update brings back the update
// button, declining a required one asks for state 21. Both answers to 62 lead to state 21, and 63
// moves on to state 7 with button 1 alone, although 60 also takes button 5 as a yes.
TEST_F(ScriptPlayersTest, TheAnswersOfDialogs60To63) {
  MenuConfig();
  auto* update = new CastMemberButton(players->GetMenuCast(), Sheet(4, 60, 30), 16, 0, 0, 1);
  players->_updateButton = update;  // the menu cast's
  const struct {
    const wchar_t* reply;  // the offer shown first, or none
    int dialog, button;
    const char* states;
    const char* opened;
    bool updateShown;
  } cases[] = {
      {L"ood*https://u.example/get*Version 2*", 60, 1, "", "https://u.example/get", false},
      {L"ood*https://u.example/get*Version 2*", 60, 5, "", "https://u.example/get", false},
      {L"ood*https://u.example/get*Version 2*", 60, 2, "", "", true},
      {L"oof*https://u.example/get*Version 2*", 60, 2, "21@1", "", false},
      {L"oof*https://u.example/get*Version 2*", 60, 1, "", "https://u.example/get", false},
      {L"ood*file:///bin/sh*Version 2*", 60, 1, "", "", false},
      {L"promo*Sale*https://shop.example/", 61, 1, "", "https://shop.example/", false},
      {L"promo*Sale*https://shop.example/", 61, 2, "", "", false},
      {nullptr, 62, 1, "21@1", "", false},
      {nullptr, 62, 2, "21@1", "", false},
      {nullptr, 63, 1, "7@100", "", false},
      {nullptr, 63, 5, "21@1", "", false},
      {nullptr, 63, 2, "21@1", "", false},
  };
  for (const auto& c : cases) {
    if (c.reply) players->ShowUpdaterDialog(c.reply);
    players->states.clear();
    Spawned().clear();
    // Hidden again for each case, so that a visible button afterwards is the work of this one
    // answer.
    update->Hide();
    players->DialogButtonClicked(c.dialog, c.button, 0);
    const std::string what = std::to_string(c.dialog) + "/" + std::to_string(c.button);
    EXPECT_EQ(players->states, c.states[0] ? NarrowStrings{c.states} : NarrowStrings{}) << what;
    if (c.opened[0]) {
      ASSERT_EQ(Spawned().size(), 1u) << what;
      EXPECT_EQ(Spawned()[0].back(), c.opened) << what;
    } else {
      EXPECT_TRUE(Spawned().empty()) << what;
    }
    EXPECT_EQ(update->IsVisible(), c.updateShown) << what;
    // State 21 is merely recorded by the test script, so no case may have set the quit flag
    // directly.
    EXPECT_FALSE(Application::quit) << what << ": the game goes on";
  }
  EXPECT_NE(fw->GetWebUpdater(), nullptr) << "63 accepted asks again";
  players->_updateButton = nullptr;
}

// The same accepted offer is answered twice, first without and then with an updater in the game's
// folder. The parameters join the address, which ends in a slash, to "updater", the version digits
// and ".ini", so 1.11.2 gives updater1112.ini.
TEST_F(ScriptPlayersTest, AnAcceptedOfferGoesToTheGameFoldersUpdaterOrElseOpensItsAddress) {
  MenuConfig();
  // The product version is global; it is kept here and put back at the end for the tests that
  // follow.
  const std::wstring version = Debug::GetProductVersion();
  Debug::SetProductVersion(L"1.11.2");
  players->ShowUpdaterDialog(L"oof*https://u.example/get/*Version 2*");
  EXPECT_EQ(players->GetUpdaterParameters(), L"https://u.example/get/updater1112.ini")
      << "the address, then the update description named by the version without its dots";
  const struct {
    bool updater;  // "Pellow.exe" in the game's folder
    bool quits;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updater);
    std::filesystem::remove(root / "Pellow.exe");
    // An empty file is enough to be found but cannot be run, which takes the script down the path
    // of a failed start.
    if (c.updater) WriteFile("Pellow.exe", "");
    Application::quit = false;
    // Starts from a value the script would not set, so that 0 afterwards proves the code was
    // written.
    Application::quitCode = -1;
    Spawned().clear();
    players->DialogButtonClicked(60, 1, 0);
    EXPECT_EQ(Application::quit, c.quits);
    if (c.quits) EXPECT_EQ(Application::quitCode, 0) << "a clean end for the updater";
    // The updater cannot start here: the address opens all the same.
    ASSERT_EQ(Spawned().size(), 1u);
    EXPECT_EQ(Spawned()[0].back(), "https://u.example/get/");
  }
  std::filesystem::remove(root / "Pellow.exe");
  Application::quit = false;
  Application::quitCode = 0;
  Debug::SetProductVersion(version);
}

// The same request is made twice, hosted and not hosted. The second half shows that the first
// stayed quiet because of the host and not because the request does nothing.
TEST_F(ScriptPlayersTest, AHostedGameLeavesTheScreenModeToItsHost) {
  // The stock script, not the recording one, asks the manager.
  ASSERT_FALSE(manager->IsFullScreen());
  SDL_VideoWrapper::SetHosted(true);
  // The qualified name bypasses virtual dispatch, so the override of the recording script is not
  // reached.
  players->AppScript::SetFullScreen(true);
  EXPECT_FALSE(manager->AboutToSetNewScreenMode());
  SDL_VideoWrapper::SetHosted(false);
  players->AppScript::SetFullScreen(true);
  EXPECT_TRUE(manager->AboutToSetNewScreenMode()) << "asked for when not hosted";
}

// Lists the names of the sounds in the order the box asks for them, and plays none.
class ClickingEnterName : public EnterNameDialog {
 public:
  using EnterNameDialog::EnterNameDialog;
  void PlayNamedSound(const std::wstring& name) override { sounds.push_back(stocktest::Narrow(name)); }
  NarrowStrings sounds;
};

// Two keys are pressed, a letter and the left arrow. With playclick=1 the letter gives
// AU_KEY_CLICK and AU_TYPECLICK and the arrow a further AU_KEY_CLICK. With 0 or no [sound] section
// just the letter's AU_TYPECLICK is left.
TEST_F(ScriptPlayersTest, TheNameBoxClicksForEveryKeyWhenItsLayoutSaysSo) {
  const struct {
    const char* sound;
    NarrowStrings heard;
  } cases[] = {
      {"[sound]\nplayclick=1\n", {"AU_KEY_CLICK", "AU_TYPECLICK", "AU_KEY_CLICK"}},
      {"[sound]\nplayclick=0\n", {"AU_TYPECLICK"}},
      {"", {"AU_TYPECLICK"}},
  };
  for (const auto& c : cases) {
    WriteFile("cfg/dentername.cfg",
              DialogSection(320, 160) + "[textinput]\npos=40,52\ndim=240,24\nlimit=12\n" + FontKeys() +
                  "[info]\npos=20,90\nwidth=280\n" + FontKeys() + c.sound);
    ConfigFileEnterNameDialog layout(L"cfg/dentername.cfg", nullptr, false);
    auto* box = new ClickingEnterName(&layout, players->GetCast(), 2, L"", {}, nullptr);
    box->Init(&layout, L"dialog");
    box->Show(0, 0, -1, -1, false, 200);
    Settle();
    ASSERT_TRUE(box->IsShown());
    // Keys reach the box through the current cast and its dialog; if either were another, the
    // sound list would be short for the wrong reason.
    ASSERT_EQ(manager->GetCurrentCast(), box->GetCast());
    ASSERT_EQ(box->GetCast()->GetDialog(), box);
    manager->SetMasterInput(true);  // the script's splash states turned it off
    Key('a', 'a');
    Key(SDLK_LEFT);
    Frames(now_ + 20);  // the manager hands its queued keys on
    EXPECT_EQ(box->sounds, c.heard) << c.sound;
    // The dialog is closed in its cast before it is deleted, and both happen before layout, a
    // local the box was built from, goes out of scope.
    box->GetCast()->ForceDialogsDispose(true);
    AppScript::DeleteBox(box);
  }
}

}  // namespace
