// The stand-alone game on the sample game folder, played by input on the
// engine's own loop and the test's clock: the sample's content opens every
// room and page of the game (a table of rooms, each reached from the last).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/CKX3ContestQuestionDialog.h"
#include "match3/meta/CKX3BrochureDialog.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"
#include "match3/meta/TrophyDialog.h"
#include "match3/meta/ArtifactDialog.h"
#include "match3/meta/JewelDialog.h"
#include "match3/meta/CKX3MapLocationDialogScript.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/meta/ContestState.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/support/SurfacePng.h"
#include "tests/match3/SampleJewelSession.h"
#include "tests/match3/SampleLayout.h"
#include "match3/meta/CLobbyRope.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace samplerooms {

namespace fs = std::filesystem;

class JewelSampleRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(KX_TEST_BINARY_DIR) / "sample-rooms";
    session.Begin(root);
  }
  void TearDown() override {
    game.reset();
    session.End();
  }
  JewelScript* Script() const { return game ? game->GetJewelScript() : nullptr; }
  void Frame() {
    enginetest::Now() += 20;
    Application::HostedPass();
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
  void Click(int x, int y) {
    MouseTo(x, y);
    MouseButton(x, y, true);
    MouseButton(x, y, false);
  }
  // A press in the middle of a member of the screen.
  void ClickOn(const CastMember* m) { Click(m->GetX() + m->GetW() / 2, m->GetY() + m->GetH() / 2); }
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
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Frames for a player's glance: a dialog takes no press in its first moments.
  void Glance(int frames = 25) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool FadedIn() const {
    AnimationManager* main = game ? game->GetMainAnimationManager() : nullptr;
    return main && main->GetMasterAlpha() == 255 && !main->GetTransition();
  }
  // A stock dialog put away: gone, hidden or faded out whole.
  static bool Closed(CastMember* dialog) {
    return !dialog || !dialog->IsVisible() || dialog->GetAlpha() == 0 || !dialog->GetCast();
  }
  // The member of the cast that the engine named so, shown on the screen.
  static CastMember* Named(Cast* cast, const std::wstring& name) {
    if (!cast) return nullptr;
    for (CastMember* m : cast->GetCastMembers()) {
      if (m && m->GetName() == name && m->IsVisible()) return m;
    }
    return nullptr;
  }
  void Shot(const std::string& name) {
    const char* where = std::getenv("KX_SAMPLE_ROOMS_SHOTS");
    if (!where || !*where) return;
    fs::create_directories(where);
    ASSERT_TRUE(testsupport::WriteSurfacePng(SDL_GetVideoSurface(), fs::path(where) / (name + ".png"))) << name;
  }

  fs::path root;
  match3test::SampleJewelSession session;
  std::unique_ptr<Jewel> game;
};

// A page or dialog over a room: how a player opens it, how it shows that it
// is up and how the player puts it away again.
struct Page {
  const char* name;
  std::function<void()> open;
  std::function<bool()> shown;
  std::function<void()> close;
  std::function<bool()> gone;
  // The page's panel, which lies wholly inside the frame around the
  // screen (none: not checked).
  std::function<CastMember*()> panel = nullptr;
};

TEST_F(JewelSampleRooms, EveryRoomAndPageOpensByInput) {
  game = std::make_unique<Jewel>();
  ASSERT_TRUE(game->OnInit(1, nullptr));
  ASSERT_NE(Script(), nullptr);
  JewelScript* script = Script();
  auto press = [&](const wchar_t* name) {
    CastMember* m = Named(script->GetMenuCast(), name);
    ASSERT_NE(m, nullptr) << std::string(name, name + std::wcslen(name));
    ClickOn(m);
  };
  // A press on a button of a dialog, where the player sees it.
  auto pressItem = [&](CastMember* dialog, DialogItem* item) {
    ASSERT_NE(item, nullptr);
    Click(dialog->GetX() + item->GetX() + item->GetFrameWidth() / 2,
          dialog->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  };
  auto buttonAt = [](CastMemberDialog* dialog, int x, int y) -> DialogItem* {
    for (DialogItem* item : dialog->GetItems()) {
      if (item->GetType() == DialogItem::kButton && item->GetX() == x && item->GetY() == y) return item;
    }
    return nullptr;
  };
  auto openPage = [&](const Page& page, const char* room) {
    SCOPED_TRACE(testing::Message() << room << ": " << page.name);
    page.open();
    ASSERT_TRUE(RunUntil(page.shown, 300)) << "it opens";
    Glance();
    Shot(std::string(room) + "-" + page.name);
    if (page.panel) {
      const CastMember* p = page.panel();
      ASSERT_NE(p, nullptr);
      // Inside the 16 px frame around the screen, so that no edge of it
      // lies under the frame.
      EXPECT_TRUE(p->GetX() >= 16 && p->GetY() >= 16 && p->GetX() + p->GetW() <= 784 && p->GetY() + p->GetH() <= 584)
          << "it lies inside the screen's frame: at " << p->GetX() << "," << p->GetY() << " size " << p->GetW() << "x"
          << p->GetH();
    }
    page.close();
    const bool back = RunUntil([&] { return page.gone() && FadedIn(); }, 300);
    Shot(std::string(room) + "-" + page.name + "-after");
    ASSERT_TRUE(back) << "it goes and the room comes back: gone " << page.gone() << " faded in " << FadedIn();
    Glance(10);
  };

  // The splash's pages, one after the other, then the title.
  for (int page : {2, 3}) {
    ASSERT_TRUE(RunUntil([&] { return script->GetSplashPage() == page && FadedIn(); }, 600)) << "splash page " << page;
    Shot("splash-page" + std::to_string(page));
  }
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenKind() == JewelScript::kScreenTitle && FadedIn(); }, 600));
  ASSERT_TRUE(RunUntil([&] { return script->GetTitleLogo() && script->GetTitleLogo()->GetAlpha() == 255; }, 200));
  Shot("title");
  // A click on the title leads on to the outside museum.
  Click(400, 500);
  ASSERT_TRUE(RunUntil(
      [&] {
        CEntrywayDoor* door = script->GetEntrywayDoor();
        return script->GetScreenKind() == JewelScript::kScreenOutsideMuseum && FadedIn() && door && door->AllowClicks();
      },
      800))
      << "the outside museum";
  Glance();
  Shot("outside-museum");
  // The room's picture stays its background: a full repaint (the dim behind
  // a dialog) finds it there.
  EXPECT_NE(script->GetMenuCast()->GetBackground(), nullptr) << "the outside museum's picture";
  ASSERT_NE(script->GetContest(), nullptr) << "the sample's contest runs today";
  const Page outsidePages[] = {
      {"contest",
       [&] {
         ASSERT_NE(script->GetContest()->sprite, nullptr);
         ClickOn(script->GetContest()->sprite);
       },
       [&] { return script->GetContest()->questionDialog && script->GetContest()->questionDialog->GetAlpha() == 255; },
       [&] {
         CastMemberDialog* q = script->GetContest()->questionDialog;
         pressItem(q, q->GetItemByID(2));
       },
       [&] { return script->GetContest()->questionDialog == nullptr; }},
  };
  for (const Page& page : outsidePages) openPage(page, "outside-museum");

  // The door leads into the entryway.
  CEntrywayDoor* door = script->GetEntrywayDoor();
  Click(door->GetX() + 98, door->GetY() + 30);
  ASSERT_TRUE(RunUntil(
      [&] {
        CGuestbook* book = script->GetGuestbook();
        return script->GetScreenKind() == JewelScript::kScreenEntryway && FadedIn() && book && book->AllowClicks();
      },
      600))
      << "the entryway";
  Glance();
  Shot("entryway");
  {
    // The rope and the guest book's lectern stand on the lobby's floor,
    // clear of every button of the room.
    Image* lobby = script->GetMenuCast()->GetBackground();
    ASSERT_NE(lobby, nullptr);
    for (CastMemberImage* prop : {static_cast<CastMemberImage*>(script->GetGuestbook()),
                                  static_cast<CastMemberImage*>(script->GetLobbyRope())}) {
      ASSERT_NE(prop, nullptr);
      ASSERT_TRUE(prop->IsVisible());
      const samplelayout::Rect at = samplelayout::DrawnRect(prop);
      const samplelayout::Rect foot{at.x + at.w / 2 - 2, at.y + at.h - 3, 4, 3};
      EXPECT_EQ(samplelayout::CountPixels(lobby, foot, samplelayout::IsFloor), foot.w * foot.h)
          << prop->GetName() << " at " << samplelayout::Describe(at) << " stands on the floor";
      const samplelayout::Rect below{foot.x, foot.y, foot.w, 600 - foot.y};
      EXPECT_EQ(samplelayout::CountPixels(lobby, below, samplelayout::IsWall), 0)
          << prop->GetName() << " at " << samplelayout::Describe(at) << " has no wall below its foot";
      for (CastMemberButton* button : samplelayout::VisibleButtons(script->GetMenuCast(), prop)) {
        EXPECT_FALSE(at.Overlaps(samplelayout::DrawnRect(button)))
            << prop->GetName() << " at " << samplelayout::Describe(at) << " and the button " << button->GetName()
            << " at " << samplelayout::Describe(samplelayout::DrawnRect(button));
      }
    }
  }
  std::vector<Page> lobbyPages = {
      {"players", [&] { press(L"PlayerButton"); },
       [&] { return script->GetSignInDialog() && script->GetSignInDialog()->GetAlpha() == 255; },
       [&] { Key(SDLK_ESCAPE, 27); },
       [&] { return !script->GetSignInDialog() || !script->GetSignInDialog()->IsVisible(); }},
      {"options", [&] { press(L"OptionsButton"); },
       [&] { return script->GetOptionsDialog() && script->GetOptionsDialog()->GetAlpha() == 255; },
       [&] { Key(SDLK_RETURN, 13); },
       [&] { return Closed(script->GetOptionsDialog()); }},
      {"rules", [&] { press(L"RulesButton"); },
       [&] { return script->GetRulesDialog() && script->GetRulesDialog()->GetAlpha() == 255; },
       [&] {
         CastMemberDialog* rules = script->GetRulesDialog();
         pressItem(rules, buttonAt(rules, 195, 294));
       },
       [&] { return Closed(script->GetRulesDialog()); }},
      // Its Done button is also the box's Return and Esc key.
      {"rules-return", [&] { press(L"RulesButton"); },
       [&] { return script->GetRulesDialog() && script->GetRulesDialog()->GetAlpha() == 255; },
       [&] { Key(SDLK_RETURN, 13); }, [&] { return Closed(script->GetRulesDialog()); }},
      {"rules-esc", [&] { press(L"RulesButton"); },
       [&] { return script->GetRulesDialog() && script->GetRulesDialog()->GetAlpha() == 255; },
       [&] { Key(SDLK_ESCAPE, 27); }, [&] { return Closed(script->GetRulesDialog()); }},
  };
  // The four kiosks' brochures.
  for (int kiosk = 1; kiosk <= 4; ++kiosk) {
    const int id = 103 + kiosk;
    lobbyPages.push_back({"brochure", [&, kiosk] { ClickOn(script->GetLobbyButton(kiosk)); },
                          [&, id] { return script->GetBrochure(id) && script->GetBrochure(id)->GetAlpha() == 255; },
                          [&] { Key(SDLK_ESCAPE, 27); }, [&, id] { return script->GetBrochure(id) == nullptr; },
                          [&, id]() -> CastMember* { return script->GetBrochure(id); }});
  }
  for (const Page& page : lobbyPages) openPage(page, "entryway");

  // The guest book: a new player signs in and the map room opens.
  CGuestbook* book = script->GetGuestbook();
  Click(book->GetX() + book->GetW() * 7 / 10, book->GetY() + book->GetH() / 2);
  ASSERT_TRUE(RunUntil(
      [&] {
        CKX3SignInDialog* signIn = script->GetSignInDialog();
        return signIn && signIn->IsVisible() && signIn->GetSecondaryAnim()->MasterInput();
      },
      200));
  for (wchar_t c : std::wstring(L"Ada")) Key(static_cast<SDLKey>(std::towlower(c)), c);
  Key(SDLK_RETURN, L'\r');
  ASSERT_TRUE(RunUntil([&] { return script->GetState() == 113 && FadedIn(); }, 1000)) << "the map room";
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenMapRoom);
  Glance();
  Shot("map-room");
  {
    // The exhibits hang on the wall: no edge of the great map's frame runs
    // under one, nor within 4 px of it.
    Image* room = script->GetGameCast()->GetBackground();
    ASSERT_NE(room, nullptr);
    int exhibits = 0;
    for (int id = 121; id <= 159; ++id) {
      CastMemberButton* exhibit = script->GetMapRoomExhibit(id);
      if (!exhibit) continue;
      ++exhibits;
      const samplelayout::Rect around = samplelayout::DrawnRect(exhibit).Grown(4);
      EXPECT_EQ(samplelayout::SandRowsAcross(room, around), 0)
          << "exhibit " << id << " at " << samplelayout::Describe(around);
    }
    EXPECT_GT(exhibits, 0) << "the room shows its exhibits";
  }
  auto openMenu = [&](CastMemberButton* button) -> MenuDialog* {
    Click(button->GetX() + button->GetW() / 2, button->GetY() + (button->GetH() - 12) / 2);
    MenuDialog* menu = nullptr;
    const bool open = RunUntil(
        [&] {
          menu = script->GetRoomMenu();
          return menu && menu->IsVisible() && menu->GetAlpha() == 255 && game->GetMainAnimationManager()->MasterInput();
        },
        200);
    Glance(20);
    return open ? menu : nullptr;
  };
  std::vector<Page> mapPages = {
      {"location-card",
       [&] {
         MenuDialog* menu = openMenu(script->GetMenuButton());
         ASSERT_NE(menu, nullptr);
         pressItem(menu, menu->GetItemByID(8));
       },
       [&] {
         CKX3MapLocationDialog* card = script->GetMapLocationCard();
         return card && card->GetCardScript()->GetState() == CKX3MapLocationDialogScript::kOpen;
       },
       [&] { Key(SDLK_ESCAPE, 27); },
       [&] { return script->GetMapLocationCard()->GetCardScript()->GetState() == CKX3MapLocationDialogScript::kClosed; }},
  };
  // The room's exhibits: a new player finds every case empty, and each
  // opens its collection page at its own item.  While a page is up the
  // room's buttons take no press; once it closes they do again.  The jewel
  // page closes by its key, the artifact page by its done button.
  struct Exhibit {
    int id;
    bool artifact;
  };
  auto collectionPage = [script](bool artifact) -> CollectionDialog* {
    return artifact ? static_cast<CollectionDialog*>(script->GetArtifactPage()) : script->GetJewelPage();
  };
  auto roomTakesPresses = [script](bool on) {
    for (int id : {121, 125, 151, 153}) {
      CastMemberButton* exhibit = script->GetMapRoomExhibit(id);
      if (!exhibit || exhibit->GetEnabled() != on || exhibit->AllowClicks() != on) return false;
    }
    return script->GetMenuButton()->GetEnabled() == on;
  };
  for (const Exhibit e : {Exhibit{121, false}, Exhibit{125, false}, Exhibit{151, true}, Exhibit{153, true}}) {
    mapPages.push_back(
        {e.artifact ? "artifact" : "jewel",
         [&, e] {
           CastMemberButton* exhibit = script->GetMapRoomExhibit(e.id);
           ASSERT_NE(exhibit, nullptr) << e.id;
           ASSERT_TRUE(exhibit->IsVisible());
           EXPECT_TRUE(exhibit->GetScaledX() >= 0 && exhibit->GetScaledY() >= 0 &&
                       exhibit->GetScaledX() + exhibit->GetScaledWidth() <= 800 &&
                       exhibit->GetScaledY() + exhibit->GetScaledHeight() <= 600)
               << e.id << " stands in the room";
           Click(exhibit->GetScaledX() + exhibit->GetScaledWidth() / 2,
                 exhibit->GetScaledY() + exhibit->GetScaledHeight() / 2);
         },
         [&, e] {
           CollectionDialog* page = collectionPage(e.artifact);
           return page && page->IsVisible() && page->GetAlpha() == 255 && roomTakesPresses(false);
         },
         [&, e] {
           CollectionDialog* page = collectionPage(e.artifact);
           const int first = e.artifact ? 151 : 121;
           EXPECT_EQ(page->GetCurrentPage(), e.id - first) << "the page of exhibit " << e.id;
           const auto& pages = static_cast<PagedCollectionDialog*>(page)->GetPages();
           ASSERT_LT(static_cast<size_t>(page->GetCurrentPage()), pages.size());
           EXPECT_EQ(pages[page->GetCurrentPage()]->variant, e.artifact ? 0 : 1) << "a new player's case is empty";
           if (!e.artifact) {
             Key(SDLK_ESCAPE, 27);
             return;
           }
           CastMemberButton* done = page->GetDoneButton();
           ASSERT_NE(done, nullptr);
           Click(page->GetX() + done->GetX() + done->GetW() / 2, page->GetY() + done->GetY() + done->GetH() / 2);
         },
         [&, e] {
           CollectionDialog* page = collectionPage(e.artifact);
           return page && !page->IsVisible() && roomTakesPresses(true);
         },
         [&, e]() -> CastMember* { return collectionPage(e.artifact); }});
  }
  for (const Page& page : mapPages) openPage(page, "map-room");
  {
    // Opened from the room's menu at the screen's edge, the card still
    // stands in the middle of the screen.
    CKX3MapLocationDialog* card = script->GetMapLocationCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetX(), (800 - card->GetW()) / 2) << "the card is centred across the screen";
    EXPECT_EQ(card->GetY(), (600 - card->GetH()) / 2) << "the card is centred down the screen";
  }

  // The tournament room, from the map room's menu.
  {
    MenuDialog* menu = openMenu(script->GetMenuButton());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetName(), L"MapRoomMenuDialog") << "the sample offers the tournament";
    pressItem(menu, menu->GetItemByID(4));
  }
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenKind() == JewelScript::kScreenTournamentRoom && script->GetState() == 110 && FadedIn(); }, 600))
      << "the tournament room, state " << script->GetState();
  Glance();
  Shot("tournament-room");
  {
    // Each trophy stands in a niche of the room's wall, on its shelf: the
    // niche shows at the top corners of its picture (its cel less 8 px all
    // round) and the shelf runs across just under the picture.
    Image* room = script->GetGameCast()->GetBackground();
    ASSERT_NE(room, nullptr);
    for (int trophy = 1; trophy <= 3; ++trophy) {
      CastMemberButton* button = script->GetTrophyButton(trophy, true);
      ASSERT_NE(button, nullptr);
      const samplelayout::Rect picture = samplelayout::DrawnRect(button).Grown(-8);
      for (int x : {picture.x, picture.x + picture.w - 4}) {
        const samplelayout::Rect corner{x, picture.y, 4, 4};
        EXPECT_EQ(samplelayout::CountPixels(room, corner, samplelayout::IsBrightSand), 16)
            << "trophy " << trophy << " at " << samplelayout::Describe(picture) << " stands in a niche";
      }
      const samplelayout::Rect shelf{picture.x, picture.y + picture.h, picture.w, 4};
      EXPECT_GT(samplelayout::SandRowsAcross(room, shelf), 0)
          << "trophy " << trophy << " at " << samplelayout::Describe(picture) << " stands on a shelf";
    }
  }
  std::vector<Page> tournamentPages;
  // Each trophy's page, from its empty case (no trophy won yet).
  for (int trophy = 1; trophy <= 3; ++trophy) {
    tournamentPages.push_back({"trophy",
                               [&, trophy] {
                                 CastMemberButton* button = script->GetTrophyButton(trophy, true);
                                 ASSERT_NE(button, nullptr);
                                 ASSERT_TRUE(button->IsVisible());
                                 ClickOn(button);
                               },
                               [&] { return script->IsTrophyPageShown() && script->GetTrophyPage()->GetAlpha() == 255; },
                               [&] { Key(SDLK_ESCAPE, 27); }, [&] { return !script->IsTrophyPageShown(); },
                               [&]() -> CastMember* { return script->GetTrophyPage(); }});
  }
  // The tournament's registration: the player has no tournament name yet.
  tournamentPages.push_back({"registration", [&] { ClickOn(script->GetTournamentButton(1)); },
                             [&] {
                               CastMember* d = script->GetTournamentRegistrationDialog();
                               return d && d->IsVisible() && d->GetAlpha() == 255;
                             },
                             [&] { Key(SDLK_ESCAPE, 27); },
                             [&] { return Closed(script->GetTournamentRegistrationDialog()); }});
  for (const Page& page : tournamentPages) openPage(page, "tournament-room");
}

}  // namespace samplerooms

#endif  // KX_SAMPLE_GAME_DIR
