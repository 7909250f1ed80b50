// The stand-alone game on the sample game folder, played by input only on
// the engine's own loop: past the splash and the title, from the outside
// museum through the entry door into the entryway, a kiosk's brochure
// opened and sent away, the guest book's sign-in with a new player, the
// lobby rope's opening and on into play, with the players list written and
// the new player's profile open; the lobby's menu sent away with Back; in
// the map room its menu and the location card of the player's next
// location, put away with OK.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/FrPoint.h"
#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/meta/CKX3BrochureDialog.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3MapLocationDialogScript.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/meta/CLobbyRope.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/support/SurfacePng.h"
#include "tests/match3/SampleJewelSession.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;

class JewelScriptMuseumWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(KX_TEST_BINARY_DIR) / "museum-walk";
    session.Begin(root);
  }
  void TearDown() override {
    game.reset();
    session.End();
  }
  JewelScript* Script() const { return game ? game->GetJewelScript() : nullptr; }
  // One pass of the engine's loop (the input queue drained, then the
  // frame), 20 ms on; the states it leaves are noted.
  void Frame() {
    enginetest::Now() += 20;
    Application::HostedPass();
    if (Script()) seen.insert(Script()->GetState());
  }
  // Frames until `done`, at most `limit`.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Push(SDL_Event e) { SDL_VideoWrapper::SDL_PushEvent(&e); }
  void MouseTo(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    Push(e);
    Frame();
  }
  void MouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    Push(e);
    Frame();
  }
  // A click where the member takes it, as a player's pointer gives one.
  void Click(int x, int y) {
    MouseTo(x, y);
    MouseButton(x, y, true);
    MouseButton(x, y, false);
  }
  void Key(SDLKey key, wchar_t ch) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = static_cast<Uint16>(ch);
    Push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
    Frame();
  }
  // With KX_MUSEUM_SHOTS=<folder>, the screen as a player sees it now.
  void Shot(const char* name) {
    const char* folder = std::getenv("KX_MUSEUM_SHOTS");
    if (!folder || !*folder) return;
    fs::create_directories(folder);
    ASSERT_TRUE(testsupport::WriteSurfacePng(SDL_GetVideoSurface(), fs::path(folder) / (std::string(name) + ".png")))
        << name;
  }
  // The room has faded in: the screen is drawn at full strength.
  bool FadedIn() const {
    AnimationManager* main = game ? game->GetMainAnimationManager() : nullptr;
    return main && main->GetMasterAlpha() == 255 && !main->GetTransition();
  }
  // What a player reads or presses in a room: its visible buttons, props
  // and texts. Each lies wholly on the 800 x 600 screen and none lies over
  // another.
  static void ExpectLaidOut(Cast* cast, const char* room) {
    SCOPED_TRACE(room);
    struct Item {
      const CastMember* member;
      SDL_Rect r;
    };
    std::vector<Item> items;
    for (CastMember* m : cast->GetCastMembers()) {
      if (!m || !m->IsVisible() || m->GetAlpha() == 0 || m->GetW() <= 0 || m->GetH() <= 0) continue;
      const bool readable = dynamic_cast<CastMemberButton*>(m) || dynamic_cast<CGuestbook*>(m) ||
                            dynamic_cast<CLobbyRope*>(m) || dynamic_cast<CEntrywayDoor*>(m) ||
                            dynamic_cast<CastMemberTextImage*>(m);
      if (!readable) continue;
      // A member drawn scaled covers its scaled rectangle.
      const bool full = m->ScaleIsFullSize();
      items.push_back({m, SDL_Rect{static_cast<Sint16>(full ? m->GetX() : m->GetScaledX()),
                                   static_cast<Sint16>(full ? m->GetY() : m->GetScaledY()),
                                   static_cast<Uint16>(full ? m->GetW() : m->GetScaledWidth()),
                                   static_cast<Uint16>(full ? m->GetH() : m->GetScaledHeight())}});
    }
    EXPECT_FALSE(items.empty());
    auto describe = [](const Item& i) {
      return testing::Message() << typeid(*i.member).name() << " at " << i.r.x << "," << i.r.y << " size " << i.r.w
                                << "x" << i.r.h;
    };
    for (size_t a = 0; a < items.size(); ++a) {
      const SDL_Rect& r = items[a].r;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 800 && r.y + r.h <= 600) << describe(items[a]);
      for (size_t b = a + 1; b < items.size(); ++b) {
        const SDL_Rect& o = items[b].r;
        const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
        EXPECT_TRUE(apart) << describe(items[a]) << " lies over " << describe(items[b]);
      }
    }
  }
  // The room menu is up: faded in whole and the room dimmed behind it, so
  // that it takes the pointer.
  MenuDialog* OpenMenu() {
    MenuDialog* menu = nullptr;
    const bool open = RunUntil(
        [&] {
          menu = Script()->GetRoomMenu();
          return menu && menu->IsVisible() && menu->GetAlpha() == 255 &&
                 game->GetMainAnimationManager()->MasterInput();
        },
        100);
    // The cast takes no press in a dialog's first moments: a player's
    // glance at the menu outlasts them.
    for (int i = 0; i < 20; ++i) Frame();
    return open ? menu : nullptr;
  }
  // The menu lies wholly on the screen, its entries (in order) inside its
  // panel and apart.
  static void ExpectMenuEntries(MenuDialog* menu, const std::vector<int>& ids) {
    EXPECT_GE(menu->GetX(), 0);
    EXPECT_GE(menu->GetY(), 0);
    EXPECT_LE(menu->GetX() + menu->GetW(), 800);
    EXPECT_LE(menu->GetY() + menu->GetH(), 600);
    std::vector<int> shown;
    int below = 0;
    for (DialogItem* item : menu->GetItems()) {
      if (item->GetType() != DialogItem::kButton) continue;
      shown.push_back(item->GetID());
      EXPECT_GE(item->GetX(), 8) << item->GetID();
      EXPECT_GE(item->GetY(), below + 8) << item->GetID() << " lies clear of the one above, on the panel";
      EXPECT_LE(item->GetX() + item->GetFrameWidth(), menu->GetW() - 8) << item->GetID();
      EXPECT_LE(item->GetY() + item->GetFrameHeight(), menu->GetH() - 8) << item->GetID();
      below = item->GetY() + item->GetFrameHeight() - 8;
    }
    EXPECT_EQ(shown, ids);
  }
  // A press on the menu's entry, where the player sees it.
  void ClickEntry(MenuDialog* menu, int id) {
    DialogItem* item = menu->GetItemByID(id);
    ASSERT_NE(item, nullptr) << id;
    Click(menu->GetX() + item->GetX() + item->GetFrameWidth() / 2,
          menu->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  // A press on a button that stands in the card's own scene.
  void ClickOnCard(CKX3MapLocationDialog* card, CastMember* button) {
    Click(card->GetX() + button->GetX() + button->GetW() / 2, card->GetY() + button->GetY() + button->GetH() / 2);
  }
  static fs::path HomeFile(const std::string& name) {
    const std::wstring folder = File::GetWriteFolder();
    return fs::path(std::string(folder.begin(), folder.end())) / name;
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root;
  match3test::SampleJewelSession session;
  std::unique_ptr<Jewel> game;
  std::set<int> seen;
};

TEST_F(JewelScriptMuseumWalk, FromTheOutsideMuseumThroughTheDoorAndTheGuestBookToPlay) {
  game = std::make_unique<Jewel>();
  ASSERT_TRUE(game->OnInit(1, nullptr));
  ASSERT_NE(Script(), nullptr);
  // The splash pages and the title; a click on the title leads on.
  ASSERT_TRUE(RunUntil([&] { return Script()->GetScreenKind() == JewelScript::kScreenTitle && FadedIn(); }, 1000));
  Click(400, 500);
  // The outside museum, its door standing shut and taking clicks.
  ASSERT_TRUE(RunUntil(
      [&] {
        CEntrywayDoor* door = Script()->GetEntrywayDoor();
        return Script()->GetScreenKind() == JewelScript::kScreenOutsideMuseum && door && door->IsVisible() &&
               door->GetEnabled() && door->AllowClicks();
      },
      800));
  CEntrywayDoor* door = Script()->GetEntrywayDoor();
  // The door's upper middle, inside its hot rectangle.
  const int doorX = door->GetX() + 98, doorY = door->GetY() + 30;
  ASSERT_TRUE(RunUntil([&] { return FadedIn(); }, 200)) << "the outside museum fades in";
  Shot("01-outside-museum");
  ExpectLaidOut(Script()->GetMenuCast(), "outside museum");
  MouseTo(doorX, doorY);
  EXPECT_EQ(door->GetFrame(), 1) << "the door swings under the mouse";
  Click(doorX, doorY);
  ASSERT_TRUE(RunUntil([&] { return Script()->GetEntrywayDoor() == nullptr; }, 400)) << "the door leads in";

  // The entryway, its guest book ready.
  ASSERT_TRUE(RunUntil(
      [&] {
        CGuestbook* book = Script()->GetGuestbook();
        return Script()->GetScreenKind() == JewelScript::kScreenEntryway && book && book->IsVisible() &&
               book->GetEnabled() && book->AllowClicks() && Script()->GetLobbyRope();
      },
      400));
  ASSERT_TRUE(RunUntil([&] { return FadedIn(); }, 200)) << "the entryway fades in";
  Shot("02-entryway");
  ExpectLaidOut(Script()->GetMenuCast(), "entryway");
  // The information kiosk's brochure opens over the lobby and Escape sends
  // it away; its close animation's end deletes it.
  ASSERT_NE(Script()->GetLobbyButton(1), nullptr);
  CastMemberButton* kiosk = Script()->GetLobbyButton(1);
  Click(kiosk->GetX() + kiosk->GetW() / 2, kiosk->GetY() + kiosk->GetH() / 2);
  ASSERT_TRUE(RunUntil(
      [&] {
        CKX3BrochureDialog* b = Script()->GetBrochure(104);
        return b && b->IsVisible() && b->GetAlpha() == 255;
      },
      100));
  EXPECT_FALSE(Script()->GetGuestbook()->AllowClicks()) << "the brochure blocks the museum";
  Shot("03-brochure");
  {
    // The kiosk stands near the left edge; its page still lies on the screen.
    CKX3BrochureDialog* b = Script()->GetBrochure(104);
    EXPECT_GE(b->GetX(), 0);
    EXPECT_GE(b->GetY(), 0);
    EXPECT_LE(b->GetX() + b->GetW(), 800);
    EXPECT_LE(b->GetY() + b->GetH(), 600);
  }
  Key(SDLK_ESCAPE, 27);
  ASSERT_TRUE(RunUntil([&] { return Script()->GetBrochure(104) == nullptr; }, 100));
  Frame();

  ASSERT_TRUE(Script()->GetGuestbook()->AllowClicks()) << "the museum is back";
  // The lobby's menu: its MENU button opens it with the entryway's
  // choices, and Back closes it with the lobby taking clicks again.
  {
    CastMemberButton* menuButton = Script()->GetMuseumMenuButton();
    ASSERT_NE(menuButton, nullptr);
    ASSERT_TRUE(menuButton->IsVisible());
    Click(menuButton->GetX() + menuButton->GetW() / 2, menuButton->GetY() + (menuButton->GetH() - 12) / 2);
    MenuDialog* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "the lobby's menu opens";
    EXPECT_EQ(menu->GetName(), L"EntrywayMenuDialog");
    ExpectMenuEntries(menu, {1, 3, 7, 6, 9});
    EXPECT_EQ(menu->GetY() + menu->GetH(), 522) << "it opens upward from its point, above the MENU button";
    Shot("03a-entryway-menu");
    ClickEntry(menu, 9);
    ASSERT_TRUE(RunUntil([&] { return Script()->GetRoomMenu() == nullptr; }, 100)) << "Back closes the menu";
    ASSERT_TRUE(RunUntil([&] { return FadedIn(); }, 100)) << "the lobby comes back from the dim";
    EXPECT_EQ(Script()->GetScreenKind(), JewelScript::kScreenEntryway);
    EXPECT_TRUE(Script()->GetGuestbook()->AllowClicks());
  }
  CGuestbook* book = Script()->GetGuestbook();
  // The shut book's cover lies right of its spine.
  Click(book->GetX() + book->GetW() * 7 / 10, book->GetY() + book->GetH() / 2);
  // The book swings open, then the sign-in shows with its name input ready.
  ASSERT_TRUE(RunUntil(
      [&] {
        CKX3SignInDialog* signIn = Script()->GetSignInDialog();
        return signIn && signIn->IsVisible() && signIn->GetSecondaryAnim()->MasterInput();
      },
      200));
  for (wchar_t c : std::wstring(L"Ada")) Key(static_cast<SDLKey>(std::towlower(c)), c);
  CKX3SignInDialog* signIn = Script()->GetSignInDialog();
  ASSERT_TRUE(RunUntil([&] { return signIn->GetAlpha() == 255; }, 100)) << "the sign-in page fades in whole";
  Shot("04-sign-in");
  // The page stands in the middle of the screen, its own buttons on it.
  EXPECT_EQ(signIn->GetX() + signIn->GetW() / 2, 400);
  EXPECT_EQ(signIn->GetY() + signIn->GetH() / 2, 300);
  ExpectLaidOut(signIn->GetSecondaryAnim()->GetCurrentCast(), "sign-in page");
  for (CastMember* m : signIn->GetSecondaryAnim()->GetCurrentCast()->GetCastMembers()) {
    if (!dynamic_cast<CastMemberButton*>(m)) continue;
    EXPECT_LE(m->GetX() + m->GetW(), signIn->GetW());
    EXPECT_LE(m->GetY() + m->GetH(), signIn->GetH());
  }
  Key(SDLK_RETURN, L'\r');

  // The rope opens and the game starts: states 13 (the engine's start), 12,
  // 100 and 113.
  ASSERT_TRUE(RunUntil([&] { return Script()->GetState() == 113; }, 800)) << "state " << Script()->GetState();
  for (int state : {13, 12, 100, 113}) EXPECT_TRUE(seen.count(state)) << state;
  EXPECT_EQ(Script()->GetScreenKind(), JewelScript::kScreenMapRoom);
  // The room came up behind a faded-out screen: it shows its picture and
  // fades in.
  ASSERT_TRUE(RunUntil([&] { return FadedIn(); }, 200)) << "the map room fades in";
  EXPECT_NE(Script()->GetGameCast()->GetBackground(), nullptr) << "the map room's picture";
  Shot("05-map-room");
  // The new player heads the stored list with the starting rating, and
  // play runs on that player's profile.
  ConfigFilePlayers players(L"players.cfg");
  ASSERT_FALSE(players.GetSortedPlayers().empty());
  EXPECT_EQ(players.GetSortedPlayers().front(), L"Ada");
  EXPECT_EQ(static_cast<int>(static_cast<double>(players.Value(L"playerrating", L"Ada", -1.0))), 1500);
  EXPECT_EQ(game->GetPlayerFileName(), L"Ada.plr");
  EXPECT_NE(Script()->GetPlayerFile(), nullptr);

  // The map room's MENU button opens the room's menu.
  CastMemberButton* menuButton = Script()->GetMenuButton();
  ASSERT_NE(menuButton, nullptr) << "the map room offers its menu";
  ASSERT_TRUE(menuButton->IsVisible());
  ASSERT_TRUE(menuButton->GetEnabled());
  ExpectLaidOut(Script()->GetGameCast(), "map room");
  Click(menuButton->GetX() + menuButton->GetW() / 2, menuButton->GetY() + (menuButton->GetH() - 12) / 2);
  MenuDialog* menu = OpenMenu();
  ASSERT_NE(menu, nullptr) << "the map room's menu opens";
  EXPECT_EQ(menu->GetName(), L"MapRoomMenuDialog") << "the sample offers the tournament";
  ExpectMenuEntries(menu, {8, 4, 2, 7, 9});
  Shot("06-map-room-menu");

  // The location card of the player's next location (the first, for a
  // new player), in its information mode: only its OK button offered.
  ClickEntry(menu, 8);
  CKX3MapLocationDialog* card = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        card = Script()->GetMapLocationCard();
        return card && card->IsVisible() &&
               card->GetCardScript()->GetState() == CKX3MapLocationDialogScript::kOpen;
      },
      200))
      << "the card opens";
  EXPECT_FALSE(menuButton->GetEnabled()) << "the card holds the room's menu button off";
  ASSERT_NE(Script()->GetLogic(), nullptr);
  EXPECT_EQ(Script()->GetLogic()->GetLevelNumber(), 1);
  EXPECT_EQ(Script()->GetLogic()->GetRoundNumber(), 1);
  EXPECT_EQ(card->GetNameText()->GetText(), L"Rose Walk");
  // "Location:" and the name stand a blank apart, on one line.
  CastMemberTextImage* caption = card->GetCaptionText();
  ASSERT_NE(caption, nullptr);
  EXPECT_GE(card->GetNameText()->GetX() - (caption->GetX() + caption->GetW()), 3) << "a blank's gap";
  EXPECT_LE(card->GetNameText()->GetX() - (caption->GetX() + caption->GetW()), 12);
  ASSERT_TRUE(card->GetOkButton()->IsVisible());
  EXPECT_FALSE(card->GetEnterButton()->IsVisible());
  EXPECT_FALSE(card->GetCancelButton()->IsVisible());
  // Opened from the menu near the screen's bottom left corner, the card
  // still lies wholly on the screen.
  EXPECT_GE(card->GetX(), 0);
  EXPECT_GE(card->GetY(), 0);
  EXPECT_LE(card->GetX() + card->GetW(), 800);
  EXPECT_LE(card->GetY() + card->GetH(), 600);
  Shot("07-location-card");

  // OK puts the card away and gives the room back, its menu button on.
  ClickOnCard(card, card->GetOkButton());
  ASSERT_TRUE(RunUntil([&] { return card->GetCardScript()->GetState() == CKX3MapLocationDialogScript::kClosed; }, 200))
      << "OK closes the card";
  ASSERT_TRUE(RunUntil([&] { return FadedIn(); }, 100)) << "the map room comes back from the dim";
  EXPECT_EQ(Script()->GetState(), 113);
  EXPECT_EQ(Script()->GetScreenKind(), JewelScript::kScreenMapRoom);
  EXPECT_TRUE(menuButton->GetEnabled());
  Shot("08-map-room-again");
  // And the menu opens again: the closed one is gone, a new one takes its place.
  Click(menuButton->GetX() + menuButton->GetW() / 2, menuButton->GetY() + (menuButton->GetH() - 12) / 2);
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr) << "the map room's menu opens again";
  ClickEntry(menu, 9);
  ASSERT_TRUE(RunUntil([&] { return Script()->GetRoomMenu() == nullptr && FadedIn(); }, 100)) << "Back closes it";
  EXPECT_EQ(Script()->GetState(), 113);
}

// Each room's and board's menu of the sample: its entries (the menu
// choices, in order) and where it opens, wholly on the screen and above the
// MENU button that opens it.
TEST_F(JewelScriptMuseumWalk, EveryMenuListsItsRoomsChoicesAboveItsButton) {
  game = std::make_unique<Jewel>();
  ASSERT_TRUE(game->OnInit(1, nullptr));
  ASSERT_TRUE(RunUntil([&] { return Script()->GetScreenKind() == JewelScript::kScreenTitle; }, 1000));
  struct Case {
    const wchar_t* section;
    std::vector<int> ids;
    int buttonTop;  // the top of the MENU button under it
  };
  // The museum's MENU button stands at y 528, the map and tournament
  // rooms' at 540, a board's at 530.
  const Case cases[] = {
      {L"outsidemuseummenudialog", {2, 7, 6, 9}, 528},
      {L"entrywaymenudialog", {1, 3, 7, 6, 9}, 528},
      {L"maproomdialog", {8, 4, 2, 7, 9}, 540},
      {L"maproomaltdialog", {8, 2, 7, 9}, 540},
      {L"tournamentroommenudialog", {3, 7, 9}, 540},
      {L"locationdialog", {3, 5, 7, 6, 9}, 530},
      {L"tournamentmenudialog", {4, 5, 7, 6, 9}, 530},
  };
  ConfigFile layout(L"cfg/menudialog.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.section, c.section + std::wcslen(c.section)));
    MenuDialog menu(&layout, nullptr, JewelScript::kRoomMenuDialogId, nullptr);
    menu.Init(&layout, c.section);
    const FrPoint pos = layout.ValueAsPoint(c.section, L"pos", FrPoint(-1000, -1000));
    menu.Move(static_cast<int>(pos.x), static_cast<int>(pos.y) - menu.GetH(), true);
    ExpectMenuEntries(&menu, c.ids);
    EXPECT_LE(menu.GetY() + menu.GetH(), c.buttonTop) << "the menu leaves its button in sight";
  }
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
