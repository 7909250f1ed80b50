// The stand-alone game on the sample game folder with its splash shown, played
// by input only: after the title has slid away to the outside museum, the
// engine menu's rules box opened with "How to Play" and closed with Done
// leaves the museum's picture where the box stood, as it was before; and the
// title's logo stays behind when the player goes in through the door.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CEntrywayDoor.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/match3/SampleJewelSession.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;

class JewelScriptTitleSlide : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Begin(fs::path(KX_TEST_BINARY_DIR) / "title-slide");
    // The sample's stand-alone game keeps its opening shows: splash and title.
    std::string settings;
    {
      std::ifstream in("game.cfg", std::ios::binary);
      settings.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(settings.find("splashbypass=0"), std::string::npos) << "the sample settings show the splash";
  }
  void TearDown() override {
    game.reset();
    session.End();
  }
  void Frame() {
    enginetest::Now() += 20;
    Application::HostedPass();
  }
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Push(SDL_Event e) { SDL_VideoWrapper::SDL_PushEvent(&e); }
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
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    Push(e);
    Frame();
    MouseButton(x, y, true);
    MouseButton(x, y, false);
  }
  AnimationManager* Main() const { return game->GetMainAnimationManager(); }
  bool FadedIn() const { return Main()->GetMasterAlpha() == 255 && !Main()->GetTransition(); }
  CastMember* Member(const wchar_t* name) const {
    Cast* cast = Main()->GetCurrentCast();
    if (!cast) return nullptr;
    for (CastMember* m : cast->GetCastMembers()) {
      if (m && m->GetName() == name) return m;
    }
    return nullptr;
  }
  // A member of that picture in the cast, shown or not (a faded logo too).
  bool HoldsPicture(const wchar_t* part) const {
    Cast* cast = Main()->GetCurrentCast();
    if (!cast) return false;
    for (CastMember* m : cast->GetCastMembers()) {
      if (m && m->GetName().find(part) != std::wstring::npos) return true;
    }
    return false;
  }
  CastMemberDialog* ShownDialog() const {
    Cast* cast = Main()->GetCurrentCast();
    if (!cast) return nullptr;
    for (CastMember* m : cast->GetCastMembers()) {
      if (m && m->IsADialog() && m->IsVisible() && m->GetAlpha() == 255) return static_cast<CastMemberDialog*>(m);
    }
    return nullptr;
  }
  // The screen as 32-bit pixels, row by row.
  static std::vector<Uint32> Screen() {
    SDL_Surface* s = SDL_GetVideoSurface();
    std::vector<Uint32> px;
    if (!s || s->format->BytesPerPixel != 4) return px;
    px.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      std::copy(row, row + s->w, px.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    return px;
  }

  // From the start until the title slides away by itself.
  void ReachTheTitleSlide() {
    game = std::make_unique<Jewel>();
    ASSERT_TRUE(game->OnInit(1, nullptr));
    ASSERT_TRUE(RunUntil(
        [&] {
          CastMember* rules = Member(L"RulesButton");
          return rules && rules->IsVisible() && FadedIn() && Main()->MasterInput();
        },
        1200))
        << "the title's menu shows after the splash";
    ASSERT_TRUE(RunUntil([&] { return Main()->GetTransition() != nullptr; }, 800)) << "the title slides away";
  }
  // From the start to the outside museum after the title has slid away by
  // itself, settled and taking input.
  void ReachTheMuseumAfterTheTitle() {
    ASSERT_NO_FATAL_FAILURE(ReachTheTitleSlide());
    ASSERT_TRUE(RunUntil([&] { return FadedIn() && Main()->MasterInput(); }, 800)) << "the slide ends";
    for (int i = 0; i < 25; ++i) Frame();
    // The win banner that the sample hangs outside fades in over a second
    // of its own after the room settles.
    ASSERT_TRUE(RunUntil(
        [&] {
          CastMemberImage* banner = game->GetJewelScript()->GetWinBanner();
          return !banner || banner->GetAlpha() == 255;
        },
        100))
        << "the museum's banner has faded in";
  }

  match3test::SampleJewelSession session;
  std::unique_ptr<Jewel> game;
};

TEST_F(JewelScriptTitleSlide, ARulesBoxClosedOverTheOutsideMuseumLeavesTheMuseumPicture) {
  ASSERT_NO_FATAL_FAILURE(ReachTheMuseumAfterTheTitle());
  CastMember* rules = Member(L"RulesButton");
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(rules->IsVisible());
  const std::vector<Uint32> before = Screen();
  ASSERT_FALSE(before.empty());

  Click(rules->GetX() + rules->GetW() / 2, rules->GetY() + rules->GetH() / 2);
  CastMemberDialog* box = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (box = ShownDialog()) != nullptr; }, 100)) << "How to Play opens the rules";
  for (int i = 0; i < 20; ++i) Frame();
  const int bx = box->GetX(), by = box->GetY(), bw = box->GetW(), bh = box->GetH();
  DialogItem* done = box->GetItemByID(1);
  ASSERT_NE(done, nullptr);
  Click(bx + done->GetX() + done->GetFrameWidth() / 2, by + done->GetY() + done->GetFrameHeight() / 2);
  ASSERT_TRUE(RunUntil([&] { return ShownDialog() == nullptr; }, 100)) << "Done closes the rules";
  for (int i = 0; i < 10; ++i) Frame();

  // Where the box stood the museum shows again: the picture there is the
  // one from before the box (the room's ambience moves a few pixels).
  const std::vector<Uint32> after = Screen();
  ASSERT_EQ(after.size(), before.size());
  int differing = 0, total = 0;
  for (int y = by; y < by + bh && y < 600; ++y) {
    for (int x = bx; x < bx + bw && x < 800; ++x) {
      ++total;
      if (after[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] !=
          before[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]) {
        ++differing;
      }
    }
  }
  ASSERT_GT(total, 0);
  EXPECT_LT(differing, total / 20) << differing << " of " << total << " pixels under the closed box changed";
}

TEST_F(JewelScriptTitleSlide, TheTitlesLogoStaysOutsideWhenThePlayerGoesIn) {
  ASSERT_NO_FATAL_FAILURE(ReachTheMuseumAfterTheTitle());
  JewelScript* script = game->GetJewelScript();
  CEntrywayDoor* door = script->GetEntrywayDoor();
  ASSERT_TRUE(RunUntil([&] { return (door = script->GetEntrywayDoor()) && door->GetEnabled() && door->AllowClicks(); },
                       200));
  ASSERT_TRUE(HoldsPicture(L"title_logo.png")) << "the logo is a member of the outside museum";
  Click(door->GetX() + 98, door->GetY() + 30);
  // The entryway stands when its guest book is up and the screen has faded in.
  ASSERT_TRUE(RunUntil(
      [&] {
        CastMember* book = Member(L"Guestbook");
        return script->GetScreenKind() == JewelScript::kScreenEntryway && book && book->IsVisible() && FadedIn();
      },
      400))
      << "the door leads in";
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(HoldsPicture(L"title_logo.png")) << "the entryway keeps the title's logo";
  EXPECT_FALSE(HoldsPicture(L"title_logo_shine.png")) << "the entryway keeps the title's shine";
}

}  // namespace

#endif
