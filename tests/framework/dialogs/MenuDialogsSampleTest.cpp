// The menu on the built sample folder, in process, played by input only:
// start-up, the menu, name entry opening by itself, a name and Return, a
// start button reaching the game's state, the options box (with its
// high-detail box) and the rules box opened and closed, and quit with code
// 0; nothing is written into the game folder.  The shipped boxes are
// written as PNGs beside the test for a look.
#if defined(KX_HAS_SAMPLE_SET)
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/EnterNameDialog.h"
#include "framework/dialogs/HighDetailDialog.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/dialogs/RulesDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/support/SurfacePng.h"
#include "framework/scene/CastMemberText.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The stock script with a game of one state: it notes the states it
// enters and stays in the game until the test leaves it.
class SampleScript : public AppScript {
 public:
  using AppScript::AppScript;
  void DoState(int state) override {
    states.push_back(state);
    AppScript::DoState(state);
  }
  std::vector<int> states;
  bool Reached(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
};

// Every file of the folder with its size and time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files[e.path().string()] = {e.file_size(), e.last_write_time()};
  }
  return files;
}

class SampleMenuDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(TTF_Init(), 0);
    format = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    saved = fs::current_path();
    before = Snapshot(KX_GAME_DIR);
    fs::current_path(KX_GAME_DIR);
    Framework::UseArguments({L"game"}, false);
    ConfigFile::LoadGlobals();
    fw = std::make_unique<fwtest::TestFramework>();
    // Straight to the engine's menu and offline, as a hosted start has it:
    // the sample's stand-alone game shows its splash pages (the splash tests
    // play them) and checks for an update on its own service.
    if (ConfigFileGame* game = fw->GetGameConfig()) {
      game->splashbypass = true;
      game->allowwebupdater = false;
      game->SetRunTimeValue(L"game", L"splashbypass", L"1");
      game->SetRunTimeValue(L"game", L"allowwebupdater", L"0");
    }
    // The user files go to a folder of the test's own, made empty.
    File::SetVendor(L"KxMenuDialogsSample");
    home = testsupport::AppDataPath(L"");
    fs::remove_all(home);
    fs::create_directories(home);
    main = new AnimationManager(fw.get(), casttest::Make32(800, 600), false, true);
    fw->SetMainAnimationManager(main);
    script = std::make_unique<SampleScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
    Application::quit = false;
    Application::quitCode = -1;
  }
  void TearDown() override {
    script.reset();
    fw.reset();  // deletes the manager
    // As the program's exit does: the channels the clicks asked for go.
    Sound::DeleteGlobals();
    Channel::DeleteGlobals();
    ConfigFile::DeleteGlobalConfigs();
    Framework::UseProcessCommandLine();
    fs::current_path(saved);
    Debug::SetClock(nullptr);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    TTF_Quit();
    SDL_Quit();
    Application::quit = false;
  }
  void Frame() {
    enginetest::Now() += 20;
    main->DoIt();
    main->Render();
    SDL_Delay(0);
  }
  // Frames until `done` holds (at most `limit` frames); false when it never did.
  bool Until(const std::function<bool()>& done, int limit = 1500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      // The menu loads beside on a thread of its own.
      if (!script->MenuLoaded()) SDL_Delay(1);
    }
    return done();
  }
  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  void ClickAt(int x, int y) {
    main->MouseMove(x, y);
    main->MouseDown(x, y, 1);
    Frame();
    main->MouseUp(x, y, 1);
    Frame();
  }
  // A menu member by name, where the screen shows it.
  CastMember* Member(const std::wstring& name) {
    for (CastMember* m : script->GetMenuCast()->GetCastMembers()) {
      if (m->GetName() == name && m->IsVisible()) return m;
    }
    return nullptr;
  }
  void ClickMember(const std::wstring& name) {
    CastMember* m = Member(name);
    ASSERT_NE(m, nullptr) << Debug::WS2S(name);
    ClickAt(m->GetX() + m->GetW() / 2, m->GetY() + m->GetH() / 2);
  }
  void ClickItem(CastMemberDialog* d, DialogItem* item) {
    ASSERT_NE(item, nullptr);
    ClickAt(d->GetX() + item->GetX() + item->GetFrameWidth() / 2, d->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  void Key(int key, unsigned short c = 0) {
    main->KeyDown(static_cast<SDLKey>(key), static_cast<SDLMod>(0), c);
    main->KeyUp(static_cast<SDLKey>(key), static_cast<SDLMod>(0), c);
    Frame();
  }
  CastMemberDialog* Front() { return script->GetMenuCast()->GetDialog(); }
  // The menu cast as the screen shows it, into a PNG beside the test.
  void Picture(const std::string& name) {
    Canvas shot(casttest::Make32(800, 600));
    shot.Clear(Color(0, 0, 0, 255));
    shot.AddDirtyRect(0, 0, 800, 600, true);
    Fr::Rectangle all(0, 0, 800, 600);
    script->GetMenuCast()->PaintBackground(&shot, &all);
    script->GetMenuCast()->Paint(&shot, true, -1000000, 1000000);
    ASSERT_TRUE(testsupport::WriteSurfacePng(shot.GetSurface(), std::string(KX_TEST_BINARY_DIR) + "/sample-" + name + ".png"));
  }

  SDL_Surface* format = nullptr;
  fs::path saved;
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> before;
  std::unique_ptr<fwtest::TestFramework> fw;
  AnimationManager* main = nullptr;  // the framework's
  std::unique_ptr<SampleScript> script;
  std::string home;
};

TEST_F(SampleMenuDialogs, FromStartUpThroughNameOptionsRulesAndAGameToQuit) {
  ASSERT_TRUE(Until([&] { return script->GetState() == AppScript::State::kMenu && script->MenuLoaded(); }))
      << "the menu is reached";
  Wait(40);
  Picture("menu");
  // A first start: a start button without a player opens the play-as box,
  // and name entry opens by itself over it.
  ClickMember(L"startButton 0");
  ASSERT_TRUE(Until([&] { return dynamic_cast<EnterNameDialog*>(script->GetEnterNameDialog()) != nullptr; }, 200))
      << "name entry opens by itself";
  Wait(25);
  Picture("name-entry");
  for (char c : std::string("Abc")) Key(c, static_cast<unsigned short>(c));
  Key(SDLK_RETURN);
  // The new player, with the start button waiting: into the game.
  ASSERT_TRUE(Until([&] { return script->Reached(AppScript::State::kGame); }, 500)) << "the game starts";
  EXPECT_EQ(script->GetPlayers()->GetCurrentName(), L"Abc");
  EXPECT_EQ(fw->GetPlayerNameOnly(), L"Abc");

  // The game of this test has no screens: it goes back to the menu.
  script->ChangeState(AppScript::State::kLeaveGame);
  ASSERT_TRUE(Until([&] { return script->GetState() == AppScript::State::kBackInMenu && Member(L"OptionsButton"); },
                    500));
  Wait(40);
  ASSERT_NE(script->GetPlayerNameText(), nullptr);
  EXPECT_NE(script->GetPlayerNameText()->GetText().find(L"Abc"), std::wstring::npos);

  // Options: its picture, the high-detail box in front, then OK.
  ClickMember(L"OptionsButton");
  Wait(25);
  auto* options = dynamic_cast<OptionsDialog*>(Front());
  ASSERT_NE(options, nullptr) << "the options box opens";
  Picture("options");
  ClickItem(options, options->GetItemByID(OptionsDialog::kMoreInfoId));
  Wait(25);
  auto* detail = dynamic_cast<HighDetailDialog*>(Front());
  ASSERT_NE(detail, nullptr) << "the high-detail box opens in front";
  Picture("highdetail");
  ClickItem(detail, detail->GetOKItem());
  Wait(25);
  ASSERT_EQ(Front(), options);
  ClickItem(options, options->GetItemByID(OptionsDialog::kOKId));
  Wait(25);
  EXPECT_EQ(Front(), nullptr) << "OK closes the options box";

  // Rules: opened and closed with Done.
  ClickMember(L"RulesButton");
  Wait(25);
  auto* rules = dynamic_cast<RulesDialog*>(Front());
  ASSERT_NE(rules, nullptr) << "the rules box opens";
  Picture("rules");
  ClickItem(rules, rules->GetDoneItem());
  Wait(25);
  EXPECT_EQ(Front(), nullptr);

  // An optional update as the version reply would announce it: No keeps
  // the menu's update button.
  script->ShowUpdaterDialog(L"ood*https://updates.example.org/kx*Version 2.0 brings three new boards.*");
  Wait(25);
  CastMemberDialog* offer = Front();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->GetID(), 60);
  Picture("update-offer");
  ClickItem(offer, offer->GetItemByID(2));
  Wait(25);
  EXPECT_EQ(Front(), nullptr);
  EXPECT_NE(Member(L"UpdateButton"), nullptr) << "the offer stays reachable from the menu";

  ClickMember(L"QuitButton");
  ASSERT_TRUE(Until([&] { return Application::IsQuitting(); }, 500)) << "quit";
  EXPECT_EQ(Application::GetQuitCode(), 0);

  EXPECT_EQ(Snapshot(KX_GAME_DIR), before) << "nothing written into the game folder";
  // The players file is kept as its scrambled copy, in the test's home.
  EXPECT_TRUE(fs::exists(fs::path(home) / "players.cfg") || fs::exists(fs::path(home) / "players.cfge"))
      << "the player went to the test's home " << home;
}

}  // namespace
#endif
