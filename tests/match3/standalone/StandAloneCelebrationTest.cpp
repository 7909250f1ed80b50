// The win celebration of the stand-alone game, met by a player on the
// engine's own main loop (Application::Execute, as the program runs it):
// the sample's game folder holds the museum's win banner
// ("images/outside/banner.gife"), so the outside museum shows it to everyone; the player clicks the splash and the title
// away, clicks the banner, and the celebration plays (its scene,
// the minimum time a click cannot cut short, the black screen with the
// newspaper, its close button); the title comes back with the thanks, a
// click on it leads to the outside museum with its banner again, clickable,
// and the window is closed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/Image.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "service/LocalService.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/match3/SampleJewelSession.h"
#include "tests/match3/standalone/StandAlonePlay.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;
using standalonetest::Hand;
using standalonetest::PlayedJewel;
using standalonetest::Step;

constexpr int kGlance = 20;                  // frames a player looks before a click
constexpr unsigned kReplayMinimumMs = 17000;  // a replay's shortest run before it may end
constexpr int kCelebrationFrames = 1500;     // the scene's minimum time, in frames, and some

// The game, with the state it is in after each frame of its loop noted
// (each change once).
class WatchedJewel : public PlayedJewel {
 public:
  void DoIt() override {
    PlayedJewel::DoIt();
    JewelScript* script = GetJewelScript();
    const int state = script ? script->GetState() : -1;
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  std::vector<int> states;
};

class StandAloneCelebration : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(KX_TEST_BINARY_DIR) / "stand-alone-celebration";
    session.Begin(root, L"KestrelCross3Game");
    enginetest::Now() = 1000;
    LocalService::Options o;
    o.dataFolder = (root / "service").string();
    std::string error;
    ASSERT_TRUE(service.Start(o, error)) << error;
    ASSERT_EQ(match3test::SampleJewelSession::UseServicePort(root, service.Port()), 2);
    // The banner's mark comes with the sample's game folder, copied here
    // as it ships.
    ASSERT_TRUE(fs::is_regular_file(fs::path(KX_SAMPLE_GAME_DIR) / "images" / "outside" / "banner.gife"))
        << "the sample ships the outside museum's win banner";
  }
  void TearDown() override {
    service.Stop();
    session.End(false);
  }

  standalonetest::PlayResult Start(const std::vector<Step>& steps) {
    standalonetest::PlayResult result;
    {
      WatchedJewel made;
      game = &made;
      hand.Focus();
      char program[] = "KestrelCross3Game";
      char* argv[] = {program, nullptr};
      result = standalonetest::Play(made, hand, steps, 1, argv);
      states = made.states;
      game = nullptr;
    }
    Framework::ExitChecks();
    ConfigFile::DeleteGlobalConfigs();
    return result;
  }

  JewelScript* Script() const { return game ? game->GetJewelScript() : nullptr; }
  bool FadedIn() const {
    AnimationManager* main = game ? game->GetMainAnimationManager() : nullptr;
    return main && main->GetMasterAlpha() == 255 && !main->GetTransition();
  }
  bool InRoom(int kind) const { return Script() && Script()->GetScreenKind() == kind && FadedIn(); }
  static bool Shown(const CastMember* m) { return m && m->IsVisible() && m->GetCast(); }
  void ClickMember(const CastMember* m) { hand.Click(m->GetX() + m->GetW() / 2, m->GetY() + m->GetH() / 2); }
  // The banner outside the museum, whole on the screen and answering a
  // click (its listener is the script while the celebration is not due).
  bool BannerClickable() const {
    CastMemberImage* banner = Script()->GetWinBanner();
    CEntrywayDoor* door = Script()->GetEntrywayDoor();
    return InRoom(JewelScript::kScreenOutsideMuseum) && Shown(banner) && banner->GetAlpha() == 255 && banner->AllowClicks() && !Script()->IsCelebrationDue() &&
           door && door->GetEnabled();
  }
  // The members outside the museum that take a click where the banner's
  // own picture takes one too (looked for every 2 px), by name: a click
  // meant for one of them must not start the celebration.
  std::vector<std::string> UnderTheBanner() const {
    std::vector<std::string> under;
    CastMemberImage* banner = Script()->GetWinBanner();
    for (CastMember* m : Script()->GetMenuCast()->GetCastMembers()) {
      if (m == banner || !Shown(m) || !m->AllowInput() || !m->AllowClicks()) continue;
      bool hit = false;
      for (int y = m->GetY(); y < m->GetY() + m->GetH() && !hit; y += 2)
        for (int x = m->GetX(); x < m->GetX() + m->GetW() && !hit; x += 2) hit = m->OnPixel(x, y) && banner->OnPixel(x, y);
      if (hit) {
        const std::wstring name = m->GetName();
        under.emplace_back(name.begin(), name.end());
      }
    }
    return under;
  }
  // The ropes' pixels that lie over the banner's words: inside the painted
  // banner, more than its rim of 8 px from the edge (where a rope is tied).
  int RopeOverTheWords() const {
    CastMemberImage* banner = Script()->GetWinBanner();
    int left = 800, top = 600, right = -1, bottom = -1;
    for (int y = banner->GetY(); y < banner->GetY() + banner->GetH(); ++y)
      for (int x = banner->GetX(); x < banner->GetX() + banner->GetW(); ++x)
        if (banner->OnPixel(x, y)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    int over = 0;
    for (CastMember* m : Script()->GetMenuCast()->GetCastMembers()) {
      auto* rope = dynamic_cast<CastMemberImage*>(m);
      const ImageResource* picture = rope && rope->GetImage() ? rope->GetImage()->GetImageResource() : nullptr;
      if (!Shown(rope) || !picture ||
          (picture != ImageResources::Get(L"img_win_ropeLeft") && picture != ImageResources::Get(L"img_win_ropeRight")))
        continue;
      for (int y = top + 8; y <= bottom - 8; ++y)
        for (int x = left + 8; x <= right - 8; ++x) over += rope->OnPixel(x, y) ? 1 : 0;
    }
    return right < 0 ? -1 : over;
  }
  // What of the celebration's scene is still on the screen, by name.
  std::vector<std::string> SceneLeft() const {
    std::vector<std::string> left;
    const std::pair<const char*, const CastMember*> scene[] = {
        {"characters", Script()->GetCelebrationCharacters()},
        {"newspaper", Script()->GetNewspaper()},
        {"newspaper's close button", Script()->GetNewspaperCloseButton()}};
    for (const auto& [name, member] : scene)
      if (Shown(member)) left.push_back(name);
    return left;
  }

  // The engine's menu buttons and turning pictures the player sees (a
  // button that takes no click still shows).
  std::vector<std::string> MenuLeft() const {
    std::vector<std::string> left;
    for (CastMember* m : Script()->GetMenuCast()->GetCastMembers()) {
      if (!Shown(m) || m->GetAlpha() == 0) continue;
      const std::wstring name = m->GetName();
      for (const wchar_t* engine : {L"PlayerButton", L"OptionsButton", L"RulesButton", L"QuitButton", L"dist button",
                                    L"anAnimation 0", L"anAnimation 1"})
        if (name == engine) left.emplace_back(name.begin(), name.end());
    }
    std::sort(left.begin(), left.end());
    return left;
  }

  bool MenuOpen() const {
    MenuDialog* menu = Script() ? Script()->GetRoomMenu() : nullptr;
    return menu && menu->IsVisible() && menu->GetAlpha() == 255 && game->GetMainAnimationManager()->MasterInput();
  }
  void ClickEntry(int id) {
    MenuDialog* menu = Script()->GetRoomMenu();
    DialogItem* item = menu->GetItemByID(id);
    ASSERT_NE(item, nullptr) << "menu entry " << id;
    hand.Wait(kGlance);
    hand.Click(menu->GetX() + item->GetX() + item->GetFrameWidth() / 2,
               menu->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  bool MapRoomReady() const {
    CastMemberButton* menu = Script() ? Script()->GetMenuButton() : nullptr;
    return InRoom(JewelScript::kScreenMapRoom) && Script()->GetState() == JewelState::kMapRoom && menu &&
           menu->IsVisible() && menu->GetEnabled() && !Script()->GetRoomMenu();
  }

  // Through the museum's door and guest book, a new player signed in, the
  // map room, and back to the outside museum by the rooms' menus.
  std::vector<Step> SignInAndBackSteps() {
    std::vector<Step> steps = {
        {"the outside museum's door",
         [&] {
           CEntrywayDoor* door = Script() ? Script()->GetEntrywayDoor() : nullptr;
           return InRoom(JewelScript::kScreenOutsideMuseum) && door && door->IsVisible() && door->GetEnabled() &&
                  door->AllowClicks();
         },
         // The middle of the door's hot rectangle, which lies inside the
         // banner picture's clear margin: the click opens the door.
         [&] {
           CEntrywayDoor* door = Script()->GetEntrywayDoor();
           doorAt = {door->GetX(), door->GetY(), door->GetW(), door->GetH()};
           hand.MouseTo(door->GetX() + 98, door->GetY() + 94);
           hand.Wait(2);
           hand.Click(door->GetX() + 98, door->GetY() + 94);
         },
         1500},
    };
    for (Step& step : GuestBookSignInSteps(
             hand, [this] { return Script(); }, [this](int kind) { return InRoom(kind); }, L"Ada"))
      steps.push_back(std::move(step));
    const std::vector<Step> back = {
        {"the map room", [&] { return MapRoomReady(); },
         [&] {
           CastMemberButton* b = Script()->GetMenuButton();
           hand.Click(b->GetX() + b->GetW() / 2, b->GetY() + (b->GetH() - 12) / 2);
         },
         900},
        {"the map room's menu", [&] { return MenuOpen(); }, [&] { ClickEntry(JewelEvents::Choice::kEntryway); }},
        {"the entryway",
         [&] {
           CastMemberButton* menu = Script()->GetMuseumMenuButton();
           return InRoom(JewelScript::kScreenEntryway) && Script()->GetState() == JewelState::kEntrywaySettled &&
                  menu && menu->IsVisible() && menu->GetEnabled();
         },
         [&] { ClickMember(Script()->GetMuseumMenuButton()); }, 900},
        {"the entryway's menu", [&] { return MenuOpen(); }, [&] { ClickEntry(JewelEvents::Choice::kOutside); }},
    };
    steps.insert(steps.end(), back.begin(), back.end());
    return steps;
  }

  std::vector<Step> StartSteps() {
    return {
        {"the splash", [&] { return Script() && Script()->GetScreenKind() == 0 && FadedIn(); },
         [&] {
           hand.Wait(kGlance);
           hand.Click(400, 300);
         },
         900},
        {"the title",
         [&] {
           return (InRoom(JewelScript::kScreenTitle) && Script()->GetState() == JewelState::kMuseumMenu) ||
                  InRoom(JewelScript::kScreenOutsideMuseum);
         },
         [&] {
           if (Script()->GetScreenKind() != JewelScript::kScreenTitle) return;
           hand.Wait(kGlance);
           hand.Click(400, 300);
         },
         900},
    };
  }

  fs::path root;
  match3test::SampleJewelSession session;
  LocalService service;
  Hand hand;
  WatchedJewel* game = nullptr;
  std::array<int, 4> doorAt{};
  std::vector<int> states;
};

// True when `wanted` comes in `seen` in its order (other states between).
bool InOrder(const std::vector<int>& seen, const std::vector<int>& wanted) {
  size_t at = 0;
  for (int s : seen)
    if (at < wanted.size() && s == wanted[at]) ++at;
  return at == wanted.size();
}

TEST_F(StandAloneCelebration, TheBannerOutsideTheMuseumReplaysTheCelebrationAndTheMuseumComesBack) {
  unsigned startedAt = 0, clickedAt = 0, closeShownAt = 0;
  bool newspaperOnBlack = false, thanksShown = false;
  std::vector<std::string> sceneAtStart, sceneAfter, menuOverScene, menuOnNews, menuAfter, underBanner{"not looked"};
  int ropeOverWords = -1;
  int musicOnNewspaper = -1;
  std::vector<Step> steps = StartSteps();
  const std::vector<Step> rest = {
      {"the outside museum with its banner", [&] { return BannerClickable(); },
       [&] {
         underBanner = UnderTheBanner();
         ropeOverWords = RopeOverTheWords();
         hand.Wait(kGlance);
         ClickMember(Script()->GetWinBanner());
       },
       1500},
      // The scene: a click at once only marks it; the scene plays on.
      {"the celebration",
       [&] {
         return Script()->GetState() == JewelState::kCelebrationWait && Script()->GetScreenKind() == 4 &&
                Shown(Script()->GetCelebrationCharacters());
       },
       [&] {
         startedAt = enginetest::Now();
         sceneAtStart = SceneLeft();
         hand.Wait(kGlance);
         hand.Click(400, 300);
         clickedAt = enginetest::Now() + (kGlance + 3) * standalonetest::kFrameMs;
       },
       300},
      {"the celebration in full",
       [&] {
         return Script()->GetState() == JewelState::kCelebrationWait &&
                Script()->GetCelebrationCharacters()->GetAlpha() == 255;
       },
       [&] { menuOverScene = MenuLeft(); }, 300},
      {"the newspaper",
       [&] {
         return Script()->GetState() == JewelState::kShowNewspaperClose && Shown(Script()->GetNewspaperCloseButton()) &&
                FadedIn();
       },
       [&] {
         closeShownAt = enginetest::Now();
         menuOnNews = MenuLeft();
         Cast* menu = Script()->GetMenuCast();
         newspaperOnBlack = Shown(Script()->GetNewspaper()) && !Shown(Script()->GetWinBanner()) && menu &&
                            menu->GetBackground() &&
                            menu->GetBackground()->GetImageResource() == ImageResources::Get(L"img_win_black_background");
         musicOnNewspaper = Script()->GetMusicState();
         hand.Wait(kGlance);
         ClickMember(Script()->GetNewspaperCloseButton());
       },
       kCelebrationFrames},
      {"the title with the thanks",
       [&] { return InRoom(JewelScript::kScreenTitle) && Script()->GetState() == JewelState::kMuseumMenu; },
       [&] {
         CastMemberImage* logo = Script()->GetTitleLogo();
         thanksShown = logo && logo->GetImage() &&
                       logo->GetImage()->GetImageResource() == ImageResources::Get(L"img_bigtext_thanks");
         hand.Wait(kGlance);
         hand.Click(400, 300);
       },
       900},
      {"the outside museum with its banner again", [&] { return BannerClickable(); },
       [&] {
         sceneAfter = SceneLeft();
         menuAfter = MenuLeft();
         hand.Wait(kGlance);
         hand.CloseWindow();
       },
       1500},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  const standalonetest::PlayResult run = Start(steps);
  EXPECT_EQ(run.failed, "") << "after " << run.steps << " steps, " << run.frames << " frames";
  EXPECT_EQ(run.quitCode, 0);
  EXPECT_TRUE(InOrder(states, {JewelState::kCelebrate, JewelState::kCelebrationWait, JewelState::kCelebrationFade,
                               JewelState::kCelebrationNews, JewelState::kShowNewspaperClose,
                               JewelState::kCelebrationLeave, JewelState::kCelebrationDone, JewelState::kEngineMenu}))
      << "the celebration's states, each in its turn";
  EXPECT_EQ(underBanner, std::vector<std::string>{})
      << "the door, the menu's buttons and the contest sprite stand clear of the banner";
  EXPECT_EQ(ropeOverWords, 0) << "pixels of the ropes over the banner's words (-1: no banner drawn)";
  EXPECT_EQ(sceneAtStart, (std::vector<std::string>{"characters"})) << "the scene shows its characters, not yet the paper";
  EXPECT_GE(closeShownAt - startedAt, kReplayMinimumMs) << "the early click did not cut the scene short";
  EXPECT_LT(clickedAt - startedAt, kReplayMinimumMs) << "the click came before the minimum time";
  EXPECT_TRUE(newspaperOnBlack) << "the newspaper on the black closing screen, the banner gone";
  EXPECT_EQ(musicOnNewspaper, 8) << "the closing screen's own music";
  EXPECT_TRUE(thanksShown) << "the first title after the celebration thanks the player";
  EXPECT_EQ(sceneAfter, std::vector<std::string>{}) << "nothing of the celebration is left outside the museum";
  // The scene takes the museum over: the engine's menu is not drawn over it
  // nor left on the closing screen, and comes back with the museum.
  EXPECT_EQ(menuOverScene, std::vector<std::string>{}) << "the menu over the celebration's scene";
  EXPECT_EQ(menuOnNews, std::vector<std::string>{}) << "the menu on the closing screen";
  EXPECT_EQ(menuAfter, (std::vector<std::string>{"OptionsButton", "PlayerButton", "QuitButton", "RulesButton",
                                                  "anAnimation 0", "anAnimation 1", "dist button"}))
      << "the museum's menu back after the celebration";
}

// A signed-in player who walks back out of the museum and replays the
// celebration from the banner: the player's file keeps that it was shown.
TEST_F(StandAloneCelebration, ASignedInPlayersFileKeepsTheCelebrationShown) {
  std::vector<Step> steps = StartSteps();
  for (const std::vector<Step>& more : {SignInAndBackSteps(),
                                        std::vector<Step>{
                                            {"the outside museum with its banner", [&] { return BannerClickable(); },
                                             [&] {
                                               hand.Wait(kGlance);
                                               ClickMember(Script()->GetWinBanner());
                                             },
                                             1500},
                                            {"the celebration",
                                             [&] { return Script()->GetState() == JewelState::kCelebrationWait; },
                                             [&] { hand.Click(400, 300); }, 300},
                                            {"the newspaper",
                                             [&] {
                                               return Script()->GetState() == JewelState::kShowNewspaperClose &&
                                                      Shown(Script()->GetNewspaperCloseButton());
                                             },
                                             [&] { hand.CloseWindow(); }, kCelebrationFrames},
                                        }})
    steps.insert(steps.end(), more.begin(), more.end());
  const standalonetest::PlayResult run = Start(steps);
  EXPECT_EQ(run.failed, "") << "after " << run.steps << " steps, " << run.frames << " frames; the door at "
                            << doorAt[0] << "," << doorAt[1] << " " << doorAt[2] << "x" << doorAt[3];
  ConfigFile profile(L"Ada.plr", false, false, false, true);
  EXPECT_EQ(static_cast<int>(static_cast<double>(profile.Value(L"state", L"wincelebrationshowed", 0.0))), 1)
      << "the player's file records the celebration shown";
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
