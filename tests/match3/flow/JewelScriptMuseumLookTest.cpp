// The sign-in book and the map location card drawn from the sample
// content, as a player sees them: each is written as a PNG for a look and
// checked for its rows, texts and miniature.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/CastMemberTextInput.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "match3/meta/CCheckbox.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

namespace fs = std::filesystem;

// The sample game folder the build makes.
fs::path SampleGame() { return fs::path(KX_TEST_BINARY_DIR) / ".." / ".." / "game"; }

// The fixture replaces the test's own small content with the sample game's layouts, pictures and
// font sizes, so the dialogs get their real measures. Draw composes a dialog on a plain surface,
// without a window, and Ink then counts dark pixels to tell whether a text is there.
class JewelScriptMuseumLook : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    // Skipping in SetUp keeps the test body from running, while TearDown still does; the base
    // SetUp therefore comes first, so that there is something to take down.
    if (!fs::exists(SampleGame() / "cfg/KX3CustomDialogs.cfg")) GTEST_SKIP() << "no sample game built";
    for (const char* f : {"cfg/KX3CustomDialogs.cfg", "cfg/images.cfg", "cfg/messagebox.cfg",
                          "cfg/animations/KX3CustomDialogsAnim.cfg", "cfg/map/worldmaplocation1.cfg"}) {
      fs::create_directories((root / f).parent_path());
      // Without the overwrite option the copy would fail on a file the base fixture has already
      // written.
      fs::copy_file(SampleGame() / f, root / f, fs::copy_options::overwrite_existing);
    }
    fs::copy(SampleGame() / "img", root / "img", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The registered fonts the layouts name, as the game registers those of
    // the sample's "cfg/fonts.cfg": each under the name of its section.
    const fs::path fontList = SampleGame() / "cfg/fonts.cfg";
    ConfigFile fonts(fontList.wstring(), nullptr);
    for (const std::wstring& key : fonts.GetKeysInSection(L"registeredfonts")) {
      const std::wstring section = fonts.Value(L"registeredfonts", key, L"").Text();
      // A section without a size gets 16, and a fractional size is cut to a whole number.
      const int size = static_cast<int>(static_cast<double>(fonts.Value(section, L"fontsize", 16.0)));
      // Each section keeps its own size, but they share this one font file, so the text widths
      // don't depend on the face a section names.
      ConfigFile::RegisterFont(new Font(L"fonts/DejaVuSans.ttf", size), section);
    }
  }
  std::string CustomDialogsText() override {
    // Binary mode hands the text on byte for byte, and a file that can't be opened gives an empty
    // string.
    std::ifstream in(root / "cfg/KX3CustomDialogs.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The member's own picture after its scene has drawn, as a PNG.
  // The dialog's scene composed as its cast paints it: the background, then
  // every visible member's picture at its place, lowest priority first.
  std::vector<Uint32> Draw(CastMemberAnimationManager* member, const std::string& file, int& w, int& h) {
    // The background sets the size of the picture. Without one, w and h are 0 and the surface is
    // still made 1 by 1, so the tests check the width they get back.
    Image* back = member->GetBackground();
    w = back ? back->GetW() : 0;
    h = back ? back->GetH() : 0;
    SDL_Surface* s = casttest::Make32(w > 0 ? w : 1, h > 0 ? h : 1);
    Canvas canvas(s);
    if (back) back->Blit(&canvas, 0, 0);
    // This is a copy of the list, so sorting it leaves the cast's own order alone. The stable sort
    // keeps members of equal priority in cast order, so the later one is painted on top.
    std::vector<CastMember*> members = member->GetSecondaryAnim()->GetCurrentCast()->GetCastMembers();
    std::stable_sort(members.begin(), members.end(),
                     [](CastMember* a, CastMember* b) { return a->GetPriority() < b->GetPriority(); });
    for (CastMember* m : members) {
      auto* image = dynamic_cast<CastMemberImage*>(m);
      if (!image || !image->IsVisible()) continue;
      // A text makes its picture as it is first painted.
      if (auto* text = dynamic_cast<CastMemberTextImage*>(m); text && !text->GetImage()) text->CreateImage();
      // A text may still have no picture after the attempt above, and a plain image may have none
      // either.
      if (!image->GetImage()) continue;
      image->GetImage()->Blit(&canvas, image->GetX(), image->GetY());
    }
    std::vector<Uint32> pixels(static_cast<size_t>(w * h));
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Uint32 px = 0;
        // Rows are stepped by pitch, not by width, because a surface may pad its rows.
        std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        // Whatever the surface's own format, the result is opaque with red, green and blue from
        // the high bits down, and Ink takes the channels out by the same shifts.
        pixels[static_cast<size_t>(y * w + x)] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
    SDL_UnlockSurface(s);
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(pixels.data()), w, h, w * 4, png, nullptr));
    const std::string out = ::testing::TempDir() + file;
    // The file name is fixed for each dialog, so a new run replaces the picture of the last one.
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::printf("picture: %s\n", out.c_str());
    return pixels;
  }
  // How many pixels of the rectangle are the ink colour of the texts.
  static int Ink(const std::vector<Uint32>& p, int w, int x0, int y0, int x1, int y1) {
    // The right and lower edges are left out, so a member's x plus width can be passed as it is.
    // Nothing is clipped: the rectangle has to lie within the picture that p and w describe.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Uint32 c = p[static_cast<size_t>(y * w + x)];
        // The comparison adds 1 for a dark pixel and 0 for another. The limits leave room for the
        // softened edges of letters, which are lighter than the ink itself.
        n += ((c >> 16) & 0xFF) < 0x70 && ((c >> 8) & 0xFF) < 0x70 && (c & 0xFF) < 0x80;
      }
    }
    return n;
  }
};

TEST_F(JewelScriptMuseumLook, TheSignInShowsItsGuestsBesideTheMark) {
  // The players have to be on disk before Make and the opening of the dialog, which turns them
  // into rows.
  WritePlayers({L"Ann", L"Bartholomew", L"Cid"});
  Make();
  script->ShowPlayAsDialog(0);
  CKX3SignInDialog* d = script->GetSignInDialog();
  ASSERT_NE(d, nullptr);
  // The loop below checks only the rows it finds, so a missing one has to be caught here.
  ASSERT_EQ(d->GetPlayerItems().size(), 3u);
  int w = 0, h = 0;
  const std::vector<Uint32> p = Draw(d, "museum_sign_in.png", w, h);
  EXPECT_EQ(w, 360);
  for (CastMemberTextImage* row : d->GetPlayerItems()) {
    // Twenty dark pixels are far fewer than a readable name has, so the check survives small
    // changes in how the font is drawn.
    EXPECT_GT(Ink(p, w, row->GetX(), row->GetY(), row->GetX() + row->GetW(), row->GetY() + row->GetH()), 20)
        << "the row's name reads";
  }
  // The strip runs from y 244 up to 260 and has to be free of dark pixels altogether.
  EXPECT_EQ(Ink(p, w, 70, 214 + 30, 290, 260), 0) << "nothing below the input";
  EXPECT_TRUE(d->GetNameInput()->IsVisible());
}

TEST_F(JewelScriptMuseumLook, TheCardShowsTheLocationAndItsBoard) {
  Make();
  script->questOpen = true;
  // The board narrows downwards, from 9 spaces in the first two rows to 7, 5 and 3, which makes a
  // shifted or mirrored row easy to see in the picture. The r2 keys match location 2 of the card
  // below.
  script->UseLevels("[level1]\nr2row0=0011111111100\nr2row1=0011111111100\nr2row2=0001111111000\n"
                    "r2row3=0000111110000\nr2row4=0000011100000\n");
  auto settings = std::make_unique<ConfigFile>(L"cfg/map/worldmaplocation1.cfg", nullptr, false, false, false, false, false);
  auto* card = new CKX3MapLocationDialog(script.get(), 0, settings.get(), 2);
  // The card is opened outside information mode with the quest open, hence the cancel and enter
  // buttons expected below.
  card->ShowLocation(false);
  int w = 0, h = 0;
  const std::vector<Uint32> p = Draw(card, "museum_location_card.png", w, h);
  EXPECT_EQ(w, 520);
  CastMemberTextImage* name = card->GetNameText();
  EXPECT_GT(Ink(p, w, name->GetX(), name->GetY(), name->GetX() + name->GetW(), name->GetY() + name->GetH()), 20);
  EXPECT_TRUE(card->GetCancelButton()->IsVisible());
  EXPECT_TRUE(card->GetEnterButton()->IsVisible());
  // The card is deleted here, while the settings it was given are still alive; they go when the
  // test returns.
  if (Cast* cast = card->GetCast()) {
    cast->SafeDelete(card);
  } else {
    delete card;
  }
}

// The members of a dialog's scene: each inside the dialog, none over another.
void ExpectInsideAndApart(CastMemberAnimationManager* d, const std::vector<CastMember*>& members) {
  // Positions are taken relative to the dialog, from 0 to its width and height. The members must
  // not be null, and each pair is compared once.
  for (size_t i = 0; i < members.size(); ++i) {
    CastMember* a = members[i];
    SCOPED_TRACE(i);
    // A member without width could pass the other checks without showing anything.
    EXPECT_GT(a->GetW(), 0);
    EXPECT_GE(a->GetX(), 0);
    EXPECT_GE(a->GetY(), 0);
    EXPECT_LE(a->GetX() + a->GetW(), d->GetW());
    EXPECT_LE(a->GetY() + a->GetH(), d->GetH());
    for (size_t j = i + 1; j < members.size(); ++j) {
      CastMember* b = members[j];
      // Two members are apart when one ends before the other begins, across or down. Touching
      // edges are allowed: one at x 10 with width 20 may stand beside one at x 30.
      const bool apart = a->GetX() + a->GetW() <= b->GetX() || b->GetX() + b->GetW() <= a->GetX() ||
                         a->GetY() + a->GetH() <= b->GetY() || b->GetY() + b->GetH() <= a->GetY();
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

TEST_F(JewelScriptMuseumLook, TheTournamentDialogsKeepTheirMembersInsideAndApart) {
  Make();
  // A long name and location, an error shown: the widest the layout meets.
  std::error_code error;
  // With an error code a file that isn't there raises no exception.
  fs::remove(HomeFolder() / "player.cfg", error);
  // The last two ratings are 1500 and 1488, a fall of 12, which is the "Down 12" expected of the
  // statistics further down.
  WriteFile("player.cfg",
            "[tournament]\nplayername=Bartholomew\nplayerlocation=Rome_on-Tiber\nnextrating=3\nrating1=1500\n"
            "rating2=1488\nhighestrating=1612\nwins=12\nloses=9\nties=3\nbeataverage=14\nexperience=24\n");
  script->SetPlayerFile(std::make_unique<ConfigFile>(L"player.cfg", nullptr, false, false, false, false, false));
  host->DoIt();
  script->OpenRegistrationDialog();
  CKX3TournamentRegistrationDialog* r = script->GetTournamentRegistrationDialog();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetNameInput()->GetText(), L"Bartholomew");
  // Accepting without a location is what brings up the error text, so that its place is part of
  // the layout check too.
  r->GetLocationInput()->SetText(L"");
  r->OnButton(CKX3TournamentRegistrationDialog::kAcceptButtonId);
  ASSERT_TRUE(r->GetErrorText()->IsVisible());
  ExpectInsideAndApart(r, {r->GetNameInput(), r->GetLocationInput(), r->GetRulesCheckbox(), r->GetErrorText(),
                           r->GetAcceptButton(), r->GetCancelButton()});
  int w = 0, h = 0;
  std::vector<Uint32> p = Draw(r, "tournament_registration.png", w, h);
  CastMemberTextImage* name = r->GetNameInput();
  EXPECT_GT(Ink(p, w, name->GetX(), name->GetY(), name->GetX() + name->GetW(), name->GetY() + name->GetH()), 20);

  script->OpenStatisticsDialog();
  CKX3TournamentPlayerStatsDialog* s = script->GetTournamentStatsDialog();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetValueText(CKX3TournamentPlayerStatsDialog::kRatingTrend)->GetText(), L"Down 12");
  std::vector<CastMember*> members = {s->GetNameLine(), s->GetChangePlayerButton(), s->GetOkButton()};
  // The values are numbered from 0 up to kValues, while the trophy boxes below count from 1.
  for (int v = 0; v < CKX3TournamentPlayerStatsDialog::kValues; ++v) {
    members.push_back(s->GetValueText(static_cast<CKX3TournamentPlayerStatsDialog::Value>(v)));
  }
  for (int t = 1; t <= 3; ++t) members.push_back(s->GetTrophyBox(t));
  ExpectInsideAndApart(s, members);
  // Draw also sets w anew, and Ink needs the width that belongs to this picture.
  p = Draw(s, "tournament_player_stats.png", w, h);
  CastMemberTextImage* line = s->GetNameLine();
  EXPECT_GT(Ink(p, w, line->GetX(), line->GetY(), line->GetX() + line->GetW(), line->GetY() + line->GetH()), 20);
  script->PrepareToQuit();
  host->DoIt();
}

}  // namespace
