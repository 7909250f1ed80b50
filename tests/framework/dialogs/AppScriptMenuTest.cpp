// The main menu: its description "cfg/menu.cfg", the menu builder on a
// small fixture of its own (buttons, links, the welcome and rating lines,
// the player check, animations, extras, news lines), the menu's buttons
// with a recording script, and the opening of outside addresses through a
// fake spawner.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"
#include "platform/urlopen/UrlOpener.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/TestFonts.h"

namespace appscriptmenutest {
namespace {

using Strings = std::vector<std::wstring>;

// What the fake spawner was asked to start.
std::vector<std::vector<std::string>>& Spawned() {
  // The list is one static object for the whole test program, so it outlives a single test. SetUp
  // clears it, and a test that counts its entries counts its own requests alone.
  static std::vector<std::vector<std::string>> spawned;
  return spawned;
}
// The opener receives 0 for each request and nothing is started. The argument list is copied, so a
// test can compare it word by word after the call has returned.
int FakeSpawn(const std::vector<std::string>& argv) {
  Spawned().push_back(argv);
  return 0;
}

// Reads a member's per-pixel switch, which only members see.
struct PerPixel : CastMember {
  static bool Of(CastMember* m) {
    // C++ lets a derived class name a protected member only through itself, hence `&PerPixel::`.
    // The resulting pointer still has the type `bool CastMember::*`, so it can be applied to a
    // plain CastMember without a cast.
    bool CastMember::*field = &PerPixel::_perPixelAccuracy;
    return m->*field;
  }
};

// Records the operations the menu's buttons call.
class MenuScript : public AppScript {
 public:
  MenuScript(Framework* fw, GameTime* time) : AppScript(fw, time) { SetLogLevel(10); }
  // The note is taken before the base class runs, so a click that causes another click is listed
  // first. Start button 2 without a player gives "ButtonClicked 2", then "ButtonClicked 15", then
  // the dialog.
  void ButtonClicked(int id, int arg) override {
    calls.push_back(L"ButtonClicked " + std::to_wstring(id));
    AppScript::ButtonClicked(id, arg);
  }
  // Recorded and then passed on, so the script really changes state. The using declaration below
  // keeps the base class's other overloads visible, which this override would otherwise hide.
  void ChangeState(int state, int delay) override {
    calls.push_back(L"ChangeState " + std::to_wstring(state));
    AppScript::ChangeState(state, delay);
  }
  using AppScript::ChangeState;
  // The options, the rules, the play-as dialog and the updater dialog are noted without calling
  // the base class, so a click in a test opens no dialog.
  void ShowOptions() override { calls.push_back(L"ShowOptions"); }
  void ShowRules() override { calls.push_back(L"ShowRules"); }
  void ShowPlayAsDialog(int variant) override { calls.push_back(L"ShowPlayAsDialog " + std::to_wstring(variant)); }
  void ShowUpdaterDialog(std::wstring reply) override { calls.push_back(L"ShowUpdaterDialog " + reply); }
  // Unlike the dialogs, this goes on to the real ShowURL, because the address check and the call
  // to the spawner are what the tests look at.
  void ShowURL(std::wstring url) override {
    calls.push_back(L"ShowURL " + url);
    AppScript::ShowURL(url);
  }
  // Kept in a list of its own, not in `calls`. Opening an address also switches the screen mode,
  // and the lists expected for the buttons would otherwise need that extra entry.
  void SetFullScreen(bool on) override {
    fullScreenCalls.push_back(on);
    AppScript::SetFullScreen(on);
  }
  std::vector<bool> fullScreenCalls;
  // The answer comes from the test's flag, whatever the argument. A test that wants the script's
  // own answer has to call `AppScript::PlayerIsSelected` by its qualified name.
  bool PlayerIsSelected(int) override { return playerSelected; }
  void SetPlayAsNames() override { calls.push_back(L"SetPlayAsNames"); }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }
  // Searches for a part of a line in everything logged since the script was made, loading
  // included, since the log is not cleared between steps.
  bool Logged(const std::wstring& part) const {
    for (const auto& line : log) {
      if (line.find(part) != std::wstring::npos) return true;
    }
    return false;
  }

  using AppScript::_appendLocation;
  using AppScript::_distributorLink;
  using AppScript::_extraButtons;
  using AppScript::_extraControls;
  using AppScript::_hostLink;
  using AppScript::_menuAnimations;
  using AppScript::_menuConfig;
  using AppScript::_playAsLayout;
  using AppScript::_playerNameText;
  using AppScript::_players;
  using AppScript::_ratingText;
  using AppScript::_showLocation;
  using AppScript::_showRating;
  using AppScript::_welcomeText;
  using AppScript::CreateNewsLines;
  using AppScript::kMaxNewsLines;

  bool playerSelected = false;
  Strings calls;
  Strings log;
};

// A 4-cel button sheet (each cel w by h).
void SaveSheet(const std::filesystem::path& path, int w, int h, int cels = 4) {
  // The cels stand side by side in one row: the default four of 40 by 20 make a picture of 160 by
  // 20, and two of 10 by 10 make one of 20 by 10.
  SDL_Surface* s = casttest::Make32(w * cels, h);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 31, 111, 120));
  SDL_SaveBMP(s, path.string().c_str());
  SDL_FreeSurface(s);
}

std::string Font(int size) {
  // The text holds keys without a section header, so it belongs to whatever section the caller has
  // opened. It ends with a line break, so further keys can follow directly.
  return std::string("font=") + kxtest::kDejaVuSans + "\nfontsize=" + std::to_string(size) + "\n";
}

std::string Button(const std::string& section, const std::string& pos, int pri, const std::string& extra = "") {
  // `pos` is passed as the text "x,y". `extra` is appended last, inside the same section, and must
  // end with a line break or the next section's header would join its last line.
  return "[" + section + "]\nimg=btn.bmp\npos=" + pos + "\nshadow=3,4\npri=" + std::to_string(pri) +
         "\nalpha=200\n" + extra;
}

// The fixture's whole menu: two start buttons, the fixed buttons, the
// greeting, the rating line, news, two animations, two extras and the
// two links' positions.
std::string FullMenu() {
  // A link's position is looked up by the name that "cfg/distributor.cfg" gives the link:
  // name=HostName there makes HostName=5,560 here the host button's place. Animations count from 1
  // in these keys, but their cast members are named from 0. The values differ from button to
  // button, so that a mix-up shows in the builder test.
  return "[background]\nfadetime=100\nvolumesound=v.ogg\nnumstartbuttons=2\n"
         "[welcome]\n" + Font(16) + "pos=10,20\nwidth=300\njustify=0\ncol=250,243,224,255\nshadow=2,2\npri=40\n"
         "[rating]\npos=10,50\npri=41\n"
         "[news]\n" + Font(14) + "pos=20,400\nwidth=400\njustify=0\npri=42\nlinelength=120\n" +
         Button("startbutton1", "100,100", 11) + Button("startbutton2", "100,150", 12, "imgperpixelaccuracy=0\n") +
         Button("rulesbutton", "100,200", 13) + Button("optionsbutton", "100,250", 14) +
         Button("quitbutton", "100,300", 15) + Button("update", "500,20", 16) + Button("playerbutton", "100,350", 17) +
         "[animations]\nnum=2\nanim1config=spark.cfg\nanim1pos=70,80\nanim1pri=5\n"
         "anim2img=glow.bmp\nanim2frames=2\nanim2pos=30,40\nanim2shadow=1,1\nanim2pri=6\nanim2loops=0\n"
         "anim2speed=100\nanim2transparency=1\n"
         "[extras]\nb=extralabel\na=extrabutton\n"
         "[extrabutton]\ntype=button\nid=30\npos=600,500\nimg=btn.bmp\n"
         "[extralabel]\ntype=label\npos=10,10\ntext=Hello\n"
         "[hostlink]\nHostName=5,560\n"
         "[distlink]\nDistName=700,560\n";
}

class MenuTest : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // The script's log lines reach DebugFinal only with the log open.
    Debug::AllowDebugDotText(true);
    // The switch is thrown through a temporary Debug object, yet it has to hold for the script
    // that Start makes later, whose log lines the tests search.
    Debug on;
    on.DebugOn(true);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    format = casttest::Make32(1, 1);
    // The 1 by 1 surface serves only as the source of a pixel format. Canvas is given a pointer
    // into it, so the surface has to stay alive until TearDown has taken the default back.
    Canvas::SetDefaultPixelFormat(format->format);
    Debug::SetClock(&enginetest::FakeTicks);
    // Each test begins at the same moment and does not inherit the time at which an earlier one
    // stopped.
    enginetest::Now() = 1000;
    SaveSheet(root / "btn.bmp", 40, 20);
    SaveSheet(root / "glow.bmp", 10, 10, 2);
    WriteFile("spark.cfg", "[Init]\nName=Spark\nImage=nothing\nShow=1\n[State0]\nFrame=0\n");
    // The two links differ on purpose. The host's has an address and a shadow of 1,2. The
    // distributor's has no url, which must disable its button, and sets noshadow=1 beside
    // shadow=5,5, where the first must win and leave 0,0.
    WriteFile("cfg/distributor.cfg",
              "[distributor]\nfolder=Test\n"
              "[hostlink]\nname=HostName\nimg=btn.bmp\nurl=https://host.example.org/\nshadow=1,2\ntransparency=1\n"
              "imgperpixelaccuracy=0\n"
              "[distlink]\nname=DistName\nimg=btn.bmp\nnoshadow=1\nshadow=5,5\n");
    // These words are put into the menu's lines: "Rating:" before the number as in "Rating: 1720",
    // and "of" between name and place as in "Ann of Oslo".
    WriteFile("cfg/strings.cfg", "[text]\nPlayerRating=Rating:\nFrom=of\n");
    // This layout has no placement key, so the name comes before the welcome text. Tests that need
    // another layout overwrite the file, before Start if the welcome text is to be read from it.
    WriteFile("cfg/dplayas.cfg", "[text]\nwelcome=Welcome\nclickhere=Add a player\n");
    // Installed before a script exists, so that no test can start a real browser.
    urlopen::SetSpawner(&FakeSpawn);
    Spawned().clear();
  }
  void TearDown() override {
    urlopen::SetSpawner(nullptr);
    // The script was built with a plain pointer to the framework and with the game time of its
    // animation manager, so it has to go first.
    script.reset();
    fw.reset();
    TTF_Quit();
    // The default format is withdrawn before the surface it points into is freed, and both happen
    // before SDL is shut down.
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    Debug::SetClock(nullptr);
    SDL_Quit();
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    FrameworkFixture::TearDown();
  }
  // The engine and the script, the menu description loaded on this thread.
  void Start(const std::string& menu) {
    // The loading thread is switched off in the game's settings. The files must be written before
    // LoadGlobals and the framework read them.
    WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowloadingthread=0\n");
    WriteFile("cfg/menu.cfg", menu);
    ConfigFile::LoadGlobals();
    fw = std::make_unique<fwtest::TestFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(800, 600), false, true);
    fw->SetMainAnimationManager(main);
    script = std::make_unique<MenuScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
    main->DoIt();  // the menu cast is on screen
    // A fatal assertion in a helper leaves the helper, not the test. If the loading fails here,
    // the test that called Start still goes on with its next line.
    ASSERT_EQ(script->LoadMenuResources(false), 1);
    ASSERT_TRUE(script->MenuLoaded());
  }
  // The player list with Ann, the current player `current` and what is
  // stored of that player (empty or -1: nothing).
  void Players(const std::wstring& current, const std::wstring& location = L"", int rating = -1) {
    // Needs the script that Start makes, and has to come before CreateMenuObjects, which reads the
    // current player from this list.
    script->_players = new ConfigFilePlayers(L"players.cfg");
    script->_players->AddPlayer(L"Ann");
    // Ann alone is added to the list. Any other name becomes current without being listed, which
    // is how the test of the unlisted player gets its case.
    script->_players->SetCurrentPlayer(current);
    if (!location.empty()) script->_players->AddLocation(current, location);
    // A rating of -1 means that no rating key is written at all, which is different from storing a
    // rating of 0.
    if (rating != -1) script->_players->AddRating(current, rating);
  }
  // Returns the first member with exactly this name, or null. Callers can use that to check that
  // something was not built. The menu cast exists only after Start.
  CastMember* Named(const std::wstring& name) {
    for (CastMember* m : script->GetMenuCast()->GetCastMembers()) {
      if (m->GetName() == name) return m;
    }
    return nullptr;
  }
  int CountNamed(const std::wstring& prefix) {
    int n = 0;
    // `rfind(prefix, 0)` can match at position 0 only, so it tests for a beginning and does not
    // search the rest of the name. The comparison adds 1 for a match and 0 otherwise.
    for (CastMember* m : script->GetMenuCast()->GetCastMembers()) n += m->GetName().rfind(prefix, 0) == 0;
    return n;
  }

  // Members are destroyed in reverse order, so the script, declared further down, goes before the
  // framework even without the resets in TearDown.
  std::unique_ptr<fwtest::TestFramework> fw;
  // The fixture does not delete this pointer. It is handed to the framework in Start, which sets
  // it anew each time.
  AnimationManager* main = nullptr;
  std::unique_ptr<MenuScript> script;
  SDL_Surface* format = nullptr;
};

// ---- the description ----------------------------------------------------------------------

struct DescriptionCase {
  // Becomes the last part of the test's name, so it must be unique within the table and consist of
  // letters, digits and underscores.
  const char* name;
  std::string menu;
  std::string theme;  // "cfg/skin.cfg"; empty: none
  // Runs after the description is loaded. It also gets the framework, because the rating titles
  // are asked of the framework and not of the menu description.
  std::function<void(ConfigFileMenu&, Framework&)> check;
};

class Description : public MenuTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(Description, ReadsTheMenuDescription) {
  const DescriptionCase& c = GetParam();
  // The theme has to be on disk before Start, since the theme decides under which keys the
  // description is read.
  if (!c.theme.empty()) WriteFile("cfg/skin.cfg", c.theme);
  // The two pictures differ in width, 30 and 70, so a case can tell from the width alone which one
  // was loaded.
  SaveSheet(root / "one.bmp", 30, 10, 1);
  SaveSheet(root / "two.bmp", 70, 10, 1);
  Start(c.menu);
  ASSERT_NE(script->_menuConfig, nullptr);
  c.check(*script->_menuConfig, *fw);
}

// The text ends inside [background], so a case can append further keys of that section directly,
// as in "numstartbuttons=12". Anything else has to open its own section first.
const std::string kBase = "[background]\nfadetime=100\nvolumesound=v.ogg\n";

INSTANTIATE_TEST_SUITE_P(
    Menu, Description,
    ::testing::Values(
        DescriptionCase{"TwelveStartButtonsMakeTen", kBase + "numstartbuttons=12\n", "",
                        [](ConfigFileMenu& m, Framework&) {
                          // The count of 12 is cut to 10 and ten entries are made. The menu has no
                          // [startbutton1] section or the like, so the values checked next are the
                          // defaults.
                          EXPECT_EQ(m.numStartButtons, 10);
                          ASSERT_EQ(m.startButtons.size(), 10u);
                          EXPECT_EQ(m.startButtons[0]->priority, 1) << "start buttons default pri to 1";
                          EXPECT_EQ(m.startButtons[0]->alpha, 255);
                          EXPECT_TRUE(m.startButtons[0]->perPixelAccuracy);
                        }},
        DescriptionCase{"NoStartButtons", kBase + "numstartbuttons=0\n", "",
                        [](ConfigFileMenu& m, Framework&) { EXPECT_TRUE(m.startButtons.empty()); }},
        DescriptionCase{"ANegativeCountMakesNone", kBase + "numstartbuttons=-1\n", "",
                        [](ConfigFileMenu& m, Framework&) { EXPECT_TRUE(m.startButtons.empty()); }},
        DescriptionCase{"NoAnimations", kBase + "[animations]\nnum=0\nanim1img=one.bmp\n", "",
                        [](ConfigFileMenu& m, Framework&) { EXPECT_TRUE(m.animations.empty()); }},
        DescriptionCase{"AnAnimationWithoutScript", kBase + "[animations]\nnum=1\nanim1img=two.bmp\nanim1frames=7\n"
                                                            "anim1loops=3\nanim1speed=50\nanim1pos=4,5\n",
                        "",
                        [](ConfigFileMenu& m, Framework&) {
                          // The strip is 70 wide and declared with seven frames, so the image's
                          // width is that of one cel: 70 / 7 = 10.
                          ASSERT_EQ(m.animations.size(), 1u);
                          EXPECT_EQ(m.animations[0]->config, L"") << "a missing script is none, not \"0\"";
                          EXPECT_EQ(m.animations[0]->frames, 7);
                          EXPECT_EQ(m.animations[0]->loops, 3);
                          EXPECT_EQ(m.animations[0]->pos, FrPoint(4, 5));
                          ASSERT_NE(m.animations[0]->image, nullptr);
                          EXPECT_EQ(m.animations[0]->image->GetW(), 10) << "one of seven frames of 70";
                        }},
        DescriptionCase{"AHugeAnimationCountIsBounded", kBase + "[animations]\nnum=2000000000\n", "",
                        [](ConfigFileMenu& m, Framework&) {
                          // The count is cut to the limit before the entries are made. The list
                          // then has that full length although the section describes no animation
                          // at all.
                          EXPECT_EQ(m.numAnimations, ConfigFileMenu::kMaxAnimations);
                          EXPECT_EQ(m.animations.size(), static_cast<size_t>(ConfigFileMenu::kMaxAnimations));
                        }},
        DescriptionCase{"TitlesWithoutTitleZeroMakeNone",
                        kBase + "[ratingTitles]\ntitle1=Second\ntitlerange1=0,100\n", "",
                        [](ConfigFileMenu&, Framework& fw) { EXPECT_EQ(fw.GetPlayerTitle(50, 0), L""); }},
        DescriptionCase{"TitleTwoWithoutRangeIsSkippedAndThreeKept",
                        kBase + "[ratingTitles]\ntitle0=Zero\ntitlerange0=0,10\ntitle1=One\ntitlerange1=10,20\n"
                                "title2=Two\ntitle3=Three\ntitlerange3=30,40\n",
                        "",
                        [](ConfigFileMenu&, Framework& fw) {
                          // The list holds Zero, One and Three at the indexes 0, 1 and 2, since
                          // title 2 has no range and is left out without ending the list. A rating
                          // of 35 lies in 30 to 40 and finds index 2. A rating of 25 lies in the
                          // gap between 20 and 30 and has no title.
                          EXPECT_EQ(fw.GetPlayerTitle(5, 0), L"Zero");
                          EXPECT_EQ(fw.GetPlayerTitle(35, 0), L"Three");
                          EXPECT_EQ(fw.GetTitleIndexWithRating(35, 0), 2) << "title 2 is not in the list";
                          EXPECT_EQ(fw.GetPlayerTitle(25, 0), L"");
                        }},
        DescriptionCase{"TheThemeNamesThePictureKey", kBase + "img=one.bmp\nimg2=two.bmp\n",
                        "[theme]\nbackground=img2\n",
                        [](ConfigFileMenu& m, Framework&) {
                          // The theme's value is the name of a key, not of a file: background=img2
                          // leads to img2=two.bmp, which is 70 wide. Without the detour the 30
                          // wide picture would be here.
                          ASSERT_NE(m.backgroundImage, nullptr);
                          EXPECT_EQ(m.backgroundImage->GetW(), 70);
                        }},
        DescriptionCase{"TheThemeNamesTheMusicKey", kBase + "music=a.ogg\ntune=b.ogg\n", "[theme]\nmusic=tune\n",
                        [](ConfigFileMenu& m, Framework&) { EXPECT_EQ(m.music, L"b.ogg"); }},
        DescriptionCase{"NoPromotionLinkReadsZero", kBase, "",
                        [](ConfigFileMenu& m, Framework&) {
                          // A missing promotion link reads as the text "0", not as an empty
                          // string, so code that tests for a link has to know that value. The two
                          // message texts have defaults of their own.
                          EXPECT_EQ(m.promoLink, L"0");
                          EXPECT_EQ(m.updateAvailable, L"Update Available!");
                          EXPECT_EQ(m.clickYes, L"Click Yes to check it out now!");
                          ASSERT_NE(m.quitButton, nullptr);
                          EXPECT_EQ(m.quitButton->priority, 0) << "required: a missing value reads 0";
                          EXPECT_EQ(m.updateButton->priority, 1);
                        }},
        DescriptionCase{"ASeparatorReplacesTheComma", kBase + "[unicode]\nnumseparator=.\n", "",
                        [](ConfigFileMenu&, Framework&) { EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), L"."); }},
        DescriptionCase{"NoSeparatorIsAComma", kBase, "",
                        [](ConfigFileMenu&, Framework&) { EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), L","); }},
        DescriptionCase{"NewsWithoutFontIsNotRead",
                        kBase + "[news]\npos=5,6\nlinelength=100\n[welcome]\n" + Font(12) + "pos=7,8\n", "",
                        [](ConfigFileMenu& m, Framework&) {
                          // The missing font alone switches the news off: position and line length
                          // stay 0 although the section gives both. The [welcome] section shows
                          // that the sections after it are still read.
                          EXPECT_EQ(m.newsFont, nullptr);
                          EXPECT_EQ(m.newsPos, FrPoint(0, 0));
                          EXPECT_EQ(m.newsLineLength, 0);
                          EXPECT_NE(m.welcomeFont, nullptr);
                          EXPECT_EQ(m.welcomePos, FrPoint(7, 8));
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the builder -----------------------------------------------------------------------------

TEST_F(MenuTest, BuildsEveryMemberOnceWithItsIdNameAndLook) {
  Start(FullMenu());
  // The current player is stored without a place and without a rating, so the greeting is made of
  // the name and the welcome text alone.
  Players(L"Ann");
  script->CreateMenuObjects();
  struct Want {
    const wchar_t* name;
    int id;
    int priority;
    FrPoint pos;
  };
  // Start buttons are named from 0 but have ids from 1, and the id is also the game variant that a
  // click selects. The links' sections give no pri, so both stand at priority 1.
  const Want wants[] = {
      {L"startButton 0", 1, 11, {100, 100}}, {L"startButton 1", 2, 12, {100, 150}},
      {L"QuitButton", 11, 15, {100, 300}},   {L"OptionsButton", 12, 14, {100, 250}},
      {L"RulesButton", 13, 13, {100, 200}},  {L"host button", 14, 1, {5, 560}},
      {L"PlayerButton", 15, 17, {100, 350}}, {L"UpdateButton", 16, 16, {500, 20}},
      {L"dist button", 17, 1, {700, 560}},
  };
  for (const Want& w : wants) {
    // The cast gives null both for a missing member and for one that is not a button, so the one
    // assertion below covers the two cases.
    auto* b = dynamic_cast<CastMemberButton*>(Named(w.name));
    ASSERT_NE(b, nullptr) << w.name;
    EXPECT_EQ(b->GetID(), w.id) << w.name;
    EXPECT_EQ(b->GetPriority(), w.priority) << w.name;
    EXPECT_EQ(FrPoint(b->GetX(), b->GetY()), w.pos) << w.name;
  }
  auto* start = Named(L"startButton 0");
  // These values come from the text that Button() writes: shadow=3,4 and alpha=200. The sheet is
  // 160 wide, hence the width of 40.
  EXPECT_EQ(start->GetShadowPos(), FrPoint(3, 4));
  EXPECT_EQ(start->GetAlpha(), 200);
  EXPECT_EQ(start->GetW(), 40) << "one of the four cels";
  EXPECT_TRUE(PerPixel::Of(start));
  // The second start button turns the switch off in its section, while the first leaves it at its
  // default. The loop above has already asserted that these names exist, so the results of Named
  // are used unchecked.
  EXPECT_FALSE(PerPixel::Of(Named(L"startButton 1")));
  EXPECT_FALSE(Named(L"UpdateButton")->IsVisible()) << "the update button waits hidden";
  EXPECT_TRUE(Named(L"QuitButton")->IsVisible());
  // The links: the host's reports, the distributor's has no address.
  auto* host = dynamic_cast<CastMemberButton*>(Named(L"host button"));
  auto* dist = dynamic_cast<CastMemberButton*>(Named(L"dist button"));
  EXPECT_TRUE(host->GetEnabled());
  EXPECT_EQ(host->GetShadowPos(), FrPoint(1, 2));
  EXPECT_FALSE(PerPixel::Of(host));
  EXPECT_FALSE(dist->GetEnabled()) << "a link without address is disabled";
  EXPECT_EQ(dist->GetShadowPos(), FrPoint(0, 0)) << "no-shadow link";
  EXPECT_EQ(script->_hostLink.pos, FrPoint(5, 560)) << "the position is kept in the link";
  // The greeting: the name, a blank and the welcome text.
  auto* welcome = dynamic_cast<CastMemberText*>(Named(L"PlayerNameCastMember"));
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->GetText(), L"Ann Welcome");
  EXPECT_EQ(welcome->GetPriority(), 40);
  EXPECT_EQ(FrPoint(welcome->GetX(), welcome->GetY()), FrPoint(10, 20));
  EXPECT_EQ(welcome->GetShadowPos(), FrPoint(2, 2));
  EXPECT_EQ(Named(L"PlayerRatingCastMember"), nullptr) << "no rating line while the rating is off";
  // Animations and extras.
  ASSERT_EQ(script->_menuAnimations.size(), 2u);
  EXPECT_EQ(script->_menuAnimations[0]->GetName(), L"anAnimation 0");
  // This animation's look comes from "spark.cfg", but its place comes from anim1pos in the menu
  // description.
  EXPECT_EQ(FrPoint(script->_menuAnimations[0]->GetX(), script->_menuAnimations[0]->GetY()), FrPoint(70, 80));
  EXPECT_EQ(script->_menuAnimations[1]->GetName(), L"anAnimation 1");
  EXPECT_EQ(script->_menuAnimations[1]->GetPriority(), 6);
  EXPECT_EQ(script->_menuAnimations[1]->GetShadowPos(), FrPoint(1, 1));
  EXPECT_TRUE(script->GetMenuCast()->Contains(script->_menuAnimations[0]));
  EXPECT_EQ(script->_extraControls.size(), 2u) << "both extras stay as controls";
  ASSERT_EQ(script->_extraButtons.size(), 1u) << "only the button shows";
  EXPECT_EQ(script->_extraButtons[0]->GetName(), L"menu extra button");
  EXPECT_EQ(script->_extraButtons[0]->GetID(), 30);
  // The extra button's section gives no pri, so it takes over the 13 of the rules button.
  EXPECT_EQ(script->_extraButtons[0]->GetPriority(), 13) << "the rules button's priority";

  // A second call builds nothing.
  const int members = script->GetMenuCast()->Size();
  script->CreateMenuObjects();
  EXPECT_EQ(script->GetMenuCast()->Size(), members);
  EXPECT_EQ(script->_menuAnimations.size(), 2u);
}

TEST_F(MenuTest, ALinkWithoutPositionMakesNoButton) {
  std::string menu = FullMenu();
  // Exactly the 16 characters of "DistName=700,560" are replaced. The section remains, but no key
  // in it matches the link's name any more.
  menu.replace(menu.find("DistName=700,560"), 16, "Other=700,560");
  Start(menu);
  script->CreateMenuObjects();
  EXPECT_EQ(Named(L"dist button"), nullptr);
  // With no position found, the link keeps -1,-1, which marks it as having no place on the menu.
  EXPECT_EQ(script->_distributorLink.pos, FrPoint(-1, -1));
  EXPECT_NE(Named(L"host button"), nullptr);
}

TEST_F(MenuTest, AnUnlistedCurrentPlayerIsRemovedAndTheFileWritten) {
  Start(FullMenu());
  Players(L"Gone", L"Oslo", 1500);
  // Makes sure that the rating was stored to begin with. Otherwise the check that it is gone
  // afterwards would prove nothing.
  ASSERT_TRUE(script->_players->ValueExists(L"info", L"curplayerrating"));
  script->CreateMenuObjects();
  EXPECT_EQ(script->_players->GetCurrentName(), L"");
  // A second object reads the file from disk, so the checks below see what was written and not
  // what the script holds in memory.
  ConfigFilePlayers written(L"players.cfg");
  EXPECT_EQ(written.GetCurrentName(), L"") << "the file was written";
  for (const wchar_t* key : {L"curplayer", L"curplayerid", L"curplayerloc", L"curplayerrating"}) {
    EXPECT_FALSE(written.ValueExists(L"info", key)) << key;
  }
  // Only the data of the current player goes. The list of players must survive.
  EXPECT_TRUE(written.ValueExists(L"players", L"Ann"));
  auto* welcome = dynamic_cast<CastMemberText*>(Named(L"PlayerNameCastMember"));
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->GetText(), L"Welcome") << "no player: the welcome text alone";
}

struct GreetingCase {
  const char* name;
  int placement;  // -1: no play-as layout
  bool showLocation;
  bool appendLocation;
  std::wstring text;
  std::wstring location;  // the Framework's afterwards
};

class Greeting : public MenuTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(Greeting, PlacesTheNameAndTheLocation) {
  const GreetingCase& c = GetParam();
  Start(FullMenu());
  Players(L"Ann", L"Oslo");
  // With -1 the layout loaded by Start stays in place. Its file has no placement key, and the name
  // then comes first, as with placement 0.
  if (c.placement >= 0) {
    WriteFile("cfg/dplayas.cfg", "[text]\nplacement=" + std::to_string(c.placement) + "\n");
    // The script holds the layout by a plain pointer, so the old one is deleted by hand before the
    // pointer is replaced.
    delete script->_playAsLayout;  // the one the menu resources made
    script->_playAsLayout = new ConfigFile(L"cfg/dplayas.cfg", nullptr, false, false, false, false, false);
  }
  // Start has already taken "Welcome" from the first layout, and the replacement has no welcome
  // key, so the text is set directly. These three settings have to be in place before
  // CreateMenuObjects builds the line.
  script->_welcomeText = L"Hello";
  script->_showLocation = c.showLocation;
  script->_appendLocation = c.appendLocation;
  script->CreateMenuObjects();
  ASSERT_NE(script->_playerNameText, nullptr);
  EXPECT_EQ(script->_playerNameText->GetText(), c.text);
  // The framework learns the place whenever showing it is allowed, even if it is not appended to
  // the line. For "LocationAppended" the line grows from "Hello Ann" by " of " and "Oslo".
  EXPECT_EQ(fw->GetPlayerLocation(), c.location);
}

INSTANTIATE_TEST_SUITE_P(Menu, Greeting,
                         ::testing::Values(GreetingCase{"PlacementZero", 0, false, true, L"Ann Hello", L""},
                                           GreetingCase{"PlacementOne", 1, false, true, L"Hello Ann", L""},
                                           GreetingCase{"NoLayout", -1, false, true, L"Ann Hello", L""},
                                           GreetingCase{"LocationAppended", 1, true, true, L"Hello Ann of Oslo",
                                                        L"Oslo"},
                                           GreetingCase{"LocationKnownNotShown", 1, true, false, L"Hello Ann",
                                                        L"Oslo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The play-as layout's welcome text is the greeting while nobody is chosen,
// and what tells a chosen player's line from it.
TEST_F(MenuTest, TheGreetingTakesThePlayAsLayoutsWelcomeText) {
  // Replaces the layout from SetUp, and has to do so before Start, during which the welcome text
  // is read.
  WriteFile("cfg/dplayas.cfg", "[text]\nwelcome=Hello there\nplacement=1\nclickhere=Click\n");
  Start(FullMenu());
  EXPECT_EQ(script->_welcomeText, L"Hello there");
  // The list gets neither a player nor a current name, so the line shows the greeting alone.
  script->_players = new ConfigFilePlayers(L"players.cfg");
  script->CreateMenuObjects();
  ASSERT_NE(script->_playerNameText, nullptr);
  EXPECT_EQ(script->_playerNameText->GetText(), L"Hello there");
  // The qualified call goes past the override, which would return the test's flag and not look at
  // the line.
  EXPECT_FALSE(script->AppScript::PlayerIsSelected(0)) << "a greeting alone chooses nobody";
  // With placement=1 the name goes behind the greeting: "Hello there" becomes "Hello there Ann".
  // The line now differs from the plain greeting, and that counts as a chosen player.
  script->PlayAsDialogClosed(true, L"Ann");
  EXPECT_EQ(script->_playerNameText->GetText(), L"Hello there Ann");
  EXPECT_TRUE(script->AppScript::PlayerIsSelected(0));
}

TEST_F(MenuTest, TheRatingLineShowsTheStoredRatingOrThePlainText) {
  struct Case {
    int stored;
    std::wstring text;
  };
  const Case cases[] = {{1720, L"Rating: 1720"}, {-1, L"Rating:"}};
  for (const Case& c : cases) {
    Start(FullMenu());
    Players(L"Ann", L"", 1720);
    // The player is stored with a rating in both cases and the key is then removed, so the second
    // case has a known player whose rating alone is missing. The framework reports that as -1.
    if (c.stored == -1) script->_players->DeleteKey(L"info", L"curplayerrating");
    script->_showRating = true;
    script->CreateMenuObjects();
    auto* line = dynamic_cast<CastMemberText*>(Named(L"PlayerRatingCastMember"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), c.text);
    EXPECT_EQ(fw->GetPlayerRating(), c.stored);
    EXPECT_EQ(FrPoint(line->GetX(), line->GetY()), FrPoint(10, 50));
    EXPECT_EQ(line->GetPriority(), 41);
    // The next round calls Start again, which assigns a new framework first. If the old script
    // were still alive then, it would outlast the framework it points to.
    script.reset();
    fw.reset();
  }
}

TEST_F(MenuTest, ThreeNewsLinesStandOneUnderTheOther) {
  Start(FullMenu());
  script->CreateMenuObjects();
  // With a line length of 120 no two of these words share a line, so three words make three lines.
  script->_menuConfig->SetNews(L"Lighthouses Marketplace Fishermen");
  script->CreateNewsLines();
  std::vector<CastMember*> lines;
  // The numbering has to run from 0 without a gap, since the loop ends at the first number that is
  // missing.
  for (int i = 0; Named(L"newsCastMember " + std::to_wstring(i)); ++i) lines.push_back(Named(L"newsCastMember " + std::to_wstring(i)));
  ASSERT_EQ(lines.size(), 3u);
  int y = 400;
  for (CastMember* line : lines) {
    EXPECT_EQ(line->GetX(), 20);
    EXPECT_EQ(line->GetY(), y);
    EXPECT_GT(line->GetH(), 0);
    EXPECT_FALSE(dynamic_cast<CastMemberText*>(line)->GetText().empty());
    y += line->GetH();
  }
  // The next menu visit shows the news again in place of the old lines.
  script->CreateNewsLines();
  main->DoIt();
  // The count is taken after one more step of the manager. Six would mean that the old lines had
  // stayed beside the new ones.
  EXPECT_EQ(CountNamed(L"newsCastMember "), 3);
}

TEST_F(MenuTest, ALongNewsTextShowsItsFirstLinesOnly) {
  Start(FullMenu());
  std::wstring news;
  // Each word fills a line of its own, so the text wraps to 60 lines. The log must name that full
  // number, although only the first kMaxNewsLines of them become cast members.
  for (int i = 0; i < 60; ++i) news += L"Lighthouses ";
  script->_menuConfig->SetNews(news);
  script->CreateNewsLines();
  EXPECT_EQ(CountNamed(L"newsCastMember "), MenuScript::kMaxNewsLines);
  EXPECT_TRUE(script->Logged(L"The news has 60 lines"));
}

TEST_F(MenuTest, NoNewsWithoutNewsText) {
  Start(FullMenu());
  script->CreateNewsLines();
  EXPECT_EQ(CountNamed(L"newsCastMember "), 0);
}

// ---- the menu's buttons --------------------------------------------------------------------

TEST_F(MenuTest, AStartButtonWithoutPlayerKeepsTheVariantAndOpensThePlayAsDialog) {
  Start(FullMenu());
  script->CreateMenuObjects();
  // Drops what was recorded while the menu was loaded and built, so the lists below hold the
  // click's own calls.
  script->calls.clear();
  script->ButtonClicked(2, 0);
  // Without a player the start button clicks the player button, id 15, on the user's behalf. The
  // dialog gets variant 2, to carry on with the chosen game, whereas a direct click on 15 passes
  // -1.
  EXPECT_EQ(script->calls, (Strings{L"ButtonClicked 2", L"ButtonClicked 15", L"ShowPlayAsDialog 2"}));
  EXPECT_EQ(script->GetGameVariant(), 2);

  script->calls.clear();
  script->playerSelected = true;
  script->ButtonClicked(1, 0);
  // With a player chosen the detour through button 15 is gone: the names are set first and the
  // state changes after that.
  EXPECT_EQ(script->calls, (Strings{L"ButtonClicked 1", L"SetPlayAsNames", L"ChangeState 13"}));
  EXPECT_EQ(script->GetGameVariant(), 1);
}

TEST_F(MenuTest, TheFixedButtonsCallTheirOperations) {
  Start(FullMenu());
  script->CreateMenuObjects();
  // The updater dialog is handed this text, which the case for id 16 expects unchanged.
  script->_menuConfig->SetPromo(L"promo*x");
  struct Case {
    int id;
    Strings calls;
  };
  const Case cases[] = {
      {11, {L"ButtonClicked 11", L"ChangeState 21"}},
      {12, {L"ButtonClicked 12", L"ShowOptions"}},
      {13, {L"ButtonClicked 13", L"ShowRules"}},
      {14, {L"ButtonClicked 14", L"ShowURL https://host.example.org/"}},
      {15, {L"ButtonClicked 15", L"ShowPlayAsDialog -1"}},
      {16, {L"ButtonClicked 16", L"ShowUpdaterDialog promo*x"}},
      {17, {L"ButtonClicked 17", L"ShowURL "}},
      {30, {L"ButtonClicked 30"}},
  };
  for (const Case& c : cases) {
    // One script serves all the cases, so its calls are cleared before each click. The spawner's
    // list is not cleared and collects over the whole loop.
    script->calls.clear();
    script->ButtonClicked(c.id, 0);
    EXPECT_EQ(script->calls, c.calls) << c.id;
  }
  // Button 17 also reaches ShowURL, but with an empty address, which is refused. Id 30 belongs to
  // the extra button, for which the script itself does nothing more.
  ASSERT_EQ(Spawned().size(), 1u) << "only the host's address opens";
  EXPECT_EQ(Spawned()[0], (std::vector<std::string>{"xdg-open", "https://host.example.org/"}));
}

// ---- opening addresses -----------------------------------------------------------------------

struct UrlCase {
  const char* name;
  std::wstring url;
  const char* opened;  // null: refused
};

class ShowUrl : public MenuTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(ShowUrl, OpensOnlyWebAddressesWithAHostAsOneArgument) {
  const UrlCase& c = GetParam();
  // The bare description is enough, because ShowURL is called directly and no button is built.
  Start(kBase);
  script->ShowURL(c.url);
  if (c.opened) {
    ASSERT_EQ(Spawned().size(), 1u);
    // The address is one element of the argument list, with no shell in between, so "$(id);d"
    // arrives as plain characters. The list must equal these two words exactly.
    EXPECT_EQ(Spawned()[0], (std::vector<std::string>{"xdg-open", c.opened}));
    EXPECT_FALSE(script->Logged(L"ShowURL"));
    // Comparing the whole list also checks that the screen mode is set once and not several times.
    EXPECT_EQ(script->fullScreenCalls, std::vector<bool>{false}) << "the browser opens beside the window";
  } else {
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(script->Logged(L"not an http or https address")) << "refused with a log line";
    EXPECT_TRUE(script->fullScreenCalls.empty()) << "a refused address leaves the screen as it is";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, ShowUrl,
    ::testing::Values(UrlCase{"HttpsWithBlanksAround", L"  https://example.org/a?b=1&c=$(id);d \t",
                              "https://example.org/a?b=1&c=$(id);d"},
                      UrlCase{"PlainHttp", L"HTTP://Example.org", "HTTP://Example.org"},
                      UrlCase{"FileAddress", L"file:///etc/passwd", nullptr},
                      UrlCase{"RelativePath", L"../bin/sh", nullptr},
                      UrlCase{"Script", L"javascript:alert(1)", nullptr},
                      UrlCase{"SchemeAlone", L"http://", nullptr},
                      UrlCase{"NoHost", L"https:///etc/passwd", nullptr},
                      UrlCase{"BlankInside", L"https://a b", nullptr},
                      UrlCase{"LineBreakInside", L"https://a\nrm", nullptr},
                      UrlCase{"Empty", L"", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace appscriptmenutest

// ---- the sample set's menu, drawn --------------------------------------------------------------

#ifdef KX_HAS_SAMPLE_SET
#include <fstream>

#include "platform/imaging/ImagingPicture.h"
#include "tests/support/SurfacePng.h"

namespace appscriptmenutest {
namespace {

// The shipped "cfg/menu.cfg" built in the game folder and drawn into
// "sample-menu.png" beside the test, for a look: every button, both links
// and the animations stand on the menu's picture, and nothing is missing.
TEST(SampleMenu, DrawsTheShippedMenu) {
  // The drivers have to be chosen before SDL_Init opens one. This test has no fixture, so it sets
  // up and takes down everything itself.
  enginetest::UseSdl12DummyDrivers();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  ASSERT_EQ(TTF_Init(), 0);
  SDL_Surface* format = casttest::Make32(1, 1);
  Canvas::SetDefaultPixelFormat(format->format);
  Debug::SetClock(&enginetest::FakeTicks);
  enginetest::Now() = 1000;
  const auto saved = std::filesystem::current_path();
  // The configuration and picture paths are relative, so the game folder must be current before
  // the first file is read. The previous folder is put back at the end.
  std::filesystem::current_path(KX_GAME_DIR);
  Framework::UseArguments({L"game"}, false);
  ConfigFile::LoadGlobals();
  {
    // The inner block ends the framework's life before the global configurations are deleted and
    // SDL is shut down below.
    auto fw = std::make_unique<fwtest::TestFramework>();
    auto* main = new AnimationManager(fw.get(), casttest::Make32(800, 600), false, true);
    fw->SetMainAnimationManager(main);
    auto script = std::make_unique<MenuScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
    main->DoIt();
    ASSERT_EQ(script->LoadMenuResources(false), 1);
    ASSERT_NE(script->_menuConfig, nullptr);
    ASSERT_NE(script->_menuConfig->GetBackgroundImage(), nullptr);
    // Has to be set before CreateMenuObjects, which leaves the rating line out while this is off.
    script->_showRating = true;
    script->CreateMenuObjects();
    script->GetMenuCast()->SetBackground(script->_menuConfig->GetBackgroundImage());
    script->_menuConfig->SetNews(L"The autumn festival opens in the harbour town: three new boards await.");
    script->CreateNewsLines();
    for (const wchar_t* name : {L"startButton 0", L"startButton 1", L"PlayerButton", L"OptionsButton",
                                L"RulesButton", L"QuitButton", L"host button", L"dist button"}) {
      auto* b = dynamic_cast<CastMemberButton*>(
          [&]() -> CastMember* {
            for (CastMember* m : script->GetMenuCast()->GetCastMembers()) {
              if (m->GetName() == name) return m;
            }
            return nullptr;
          }());
      // The update button is not in the list of names, since it is built hidden and would fail the
      // visibility check below.
      ASSERT_NE(b, nullptr) << name;
      EXPECT_TRUE(b->IsVisible()) << name;
      EXPECT_GT(b->GetW(), 0) << name << ": its picture loaded";
      EXPECT_TRUE(b->GetEnabled()) << name;
    }
    EXPECT_TRUE(script->_extraButtons.empty()) << "the sample's menu has no extra button: the game answers none";
    EXPECT_EQ(script->_menuAnimations.size(), 2u);
    // The news lines stand clear of every button and of the menu's
    // animations (the turning coin stood under a news line once).
    std::vector<CastMember*> news, others;
    // Hidden buttons are left out, so a news line may cover the place of the update button while
    // that button waits.
    for (CastMember* m : script->GetMenuCast()->GetCastMembers()) {
      if (m->GetName().rfind(L"newsCastMember ", 0) == 0) news.push_back(m);
      else if (dynamic_cast<CastMemberButton*>(m) && m->IsVisible()) others.push_back(m);
    }
    // The animations are no buttons and the loop above passes them by, so they are added here.
    for (CastMemberImage* a : script->_menuAnimations) others.push_back(a);
    // Without a news line the loops below would run zero times and the test would pass without
    // having compared anything.
    ASSERT_FALSE(news.empty());
    for (CastMember* n : news) {
      for (CastMember* o : others) {
        // Two rectangles are apart if one ends before the other begins, across or down. Touching
        // edges count as apart: a line from x 20 with width 100 ends at 120 and clears a button at
        // 120, but not one at 119 on the same height.
        const bool apart = n->GetX() + n->GetW() <= o->GetX() || o->GetX() + o->GetW() <= n->GetX() ||
                           n->GetY() + n->GetH() <= o->GetY() || o->GetY() + o->GetH() <= n->GetY();
        // The names are narrowed character by character for the message, which is enough for the
        // plain ASCII names used here.
        const std::wstring a = n->GetName(), b = o->GetName();
        EXPECT_TRUE(apart) << std::string(a.begin(), a.end()) << " over " << std::string(b.begin(), b.end()) << " at "
                           << o->GetX() << "," << o->GetY();
      }
    }
    EXPECT_EQ(fw->GetPlayerTitle(1500, 0), L"Journeyman");
    main->FadeIn(500, nullptr, false);  // as the menu's state does
    // Thirty steps of 40 ms make 1200 ms, well beyond the fade of 500 ms, so the alpha must have
    // reached its full 255.
    for (int i = 0; i < 30; ++i) {
      enginetest::Now() += 40;
      main->DoIt();
      main->Render();
    }
    EXPECT_EQ(main->GetMasterAlpha(), 255);
    // The menu cast painted whole, as the screen shows it.
    Canvas shot(casttest::Make32(800, 600));
    shot.Clear(Color(0, 0, 0, 255));
    // The whole canvas is marked as changed, so that the painting below is not limited to a part
    // of it.
    shot.AddDirtyRect(0, 0, 800, 600, true);
    Fr::Rectangle all(0, 0, 800, 600);
    // The background goes first, since the members are painted over it.
    script->GetMenuCast()->PaintBackground(&shot, &all);
    script->GetMenuCast()->Paint(&shot, true, -1000000, 1000000);
    ASSERT_TRUE(testsupport::WriteSurfacePng(shot.GetSurface(), std::string(KX_TEST_BINARY_DIR) + "/sample-menu.png"));
    // The script goes while the framework still exists, and the framework follows at the closing
    // brace.
    script.reset();
  }
  ConfigFile::DeleteGlobalConfigs();
  // The arguments and the folder are settings of the whole process, so both are put back for the
  // tests that run afterwards.
  Framework::UseProcessCommandLine();
  std::filesystem::current_path(saved);
  Debug::SetClock(nullptr);
  Canvas::SetDefaultPixelFormat(nullptr);
  SDL_FreeSurface(format);
  TTF_Quit();
  SDL_Quit();
}

}  // namespace
}  // namespace appscriptmenutest
#endif
