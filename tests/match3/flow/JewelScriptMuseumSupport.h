// The museum's dialogs on a test's own folder: a Framework with an 800 x 600
// screen, the real image registry over the test's own pictures, the
// sign-in's layout and animations, a message-box layout with the guest
// book's sections, a players list in the test's own home, and a script that
// notes what the dialogs ask of the museum.  The clock is the test's.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace museumtest {

class MuseumScript : public JewelScript {
 public:
  using JewelScript::JewelScript;
  // The engine's host-link button, as the engine's menu set-up makes it
  // from the distributor's settings.
  void SetHostLinkButton(CastMemberButton* button) { _hostButton = button; }
  // The engine makes the players list as the menu first shows.
  void UsePlayers() {
    if (!_players) _players = new ConfigFilePlayers(L"players.cfg");
  }
  void SetShowRating(bool on) { _showRating = on; }
  void SetMuseumInputEnabled(bool on) override {
    ++(on ? museumOn : museumOff);
    JewelScript::SetMuseumInputEnabled(on);
  }
  void OpenLobbyRope() override { ++ropeOpens; }
  void CloseGuestbook() override { ++guestbookCloses; }
  bool PlayAsDialogClosed(bool ok, std::wstring name) override {
    chosen.push_back(name);
    return true;
  }
  // The quest answers the map location card reads, set by the test.
  bool IsQuestAvailable(int level, int round, int questType) override {
    return questType == 1 ? questOpen : questType == 3 ? regionQuestOpen : false;
  }
  bool IsGoldQuestRound(int level, int round) override { return goldRound; }
  bool IsQuestCompleted(int level, int round, int questType) override {
    return questType == 1 ? silverDone : goldDone;
  }
  bool IsRegionQuestComplete(int level, int questType) override { return questType == 2 && regionGoldDone; }
  bool AllRegionsComplete() override { return false; }
  bool GetJewelAwarded(int kind) override { return kind == awardedJewel; }
  bool LoadLevelImages(int level, bool background) override { return true; }
  bool LoadRegionImages(int level, bool background) override { return true; }
  void ResumeFromDim(bool focusRegained) override { ++undims; }
  // The level description the card draws its board from.
  void UseLevels(const std::string& text) { _levels = std::make_unique<JewelConfigFile>(L"cfg/jewel.cfg", text); }
  bool questOpen = false, goldRound = false, regionQuestOpen = false;
  bool silverDone = false, goldDone = false, regionGoldDone = false;
  int awardedJewel = 0;
  int undims = 0;
  int museumOn = 0, museumOff = 0, ropeOpens = 0, guestbookCloses = 0;
  std::vector<std::wstring> chosen;
};

// A plain picture of `columns` cels of w x h in one colour.
// With `cell` set, the top-left pixel of every cell of that size is the
// key colour (magenta): a picture, or each frame of a sheet, takes that
// pixel's colour as transparent.
inline void WriteBmp(const std::filesystem::path& path, int w, int h, Uint32 colour, int cell = 0) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, colour);
  for (int y = 0; cell > 0 && y < h; y += cell) {
    for (int x = 0; x < w; x += cell) {
      SDL_Rect corner{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
      SDL_FillRect(s, &corner, 0xFF00FF);
    }
  }
  SDL_SaveBMP(s, path.string().c_str());
  SDL_FreeSurface(s);
}

// The system's DejaVu face (Debian's fonts-dejavu-core), for texts to read.
inline const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Row height and place of the sign-in's list in the fixture's layout.
constexpr int kListX = 40, kListY = 60, kRowW = 200, kRowH = 24, kLimit = 3;

class MuseumFixture : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    if (const char* home = std::getenv("XDG_DATA_HOME")) savedHome = home;
    std::filesystem::create_directories(root / "home");
    ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    ClearHome();
    // Texts render with SDL_ttf; it goes again with the case.
    ttfStarted = !TTF_WasInit() && TTF_Init() == 0;
    // The screen's format, as the game's display gives it.
    format = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);
    enginetest::Now() = 1000;
    Debug::SetClock(&enginetest::FakeTicks);
    WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowwebupdater=0\nallowloadingthread=0\n");
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(kFontFile, root / "fonts/DejaVuSans.ttf");
    WriteBmp(root / "img/back.bmp", 320, 280, 0xE8D8B0);
    WriteBmp(root / "img/button.bmp", 320, 30, 0x1F6F78);
    WriteBmp(root / "img/check.bmp", 16, 12, 0xF2C14E);
    WriteBmp(root / "img/box.bmp", 60, 60, 0xCDB285);
    WriteBmp(root / "img/icon.bmp", 90, 30, 0xC8553D);
    WriteBmp(root / "img/yes.bmp", 80, 30, 0x5B8C5A);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_sign-in_dialog_back=img/back.bmp,1,1\nimg_signin_ok=img/button.bmp,4,1\n"
              "img_signin_cancel=img/button.bmp,4,1\nimg_signin_delete=img/button.bmp,4,1\n"
              "img_signin_check=img/check.bmp,1,1\n");
    WriteFile("cfg/animations/KX3CustomDialogsAnim.cfg",
              "[State20]\nShow=1\n[State100]\nChangeState=12,10\n[State12]\nHide=1\n");
    WriteFile("cfg/messagebox.cfg",
              "[guestbook_text]\npos=20,40\ndim=200,40\njustify=1\n"
              "[guestbook_yesno]\ncontrols=two\nminsize=260,140\n[guestbook_ok]\ncontrols=one\nminsize=260,140\n"
              "[two]\n1=bg\n2=icon\n3=yes\n4=no\n5=caption\n[one]\n1=bg\n2=icon\n3=yes\n5=caption\n"
              "[bg]\ntype=background\nimg=img/box.bmp\ntilecols=3\ntilerows=3\n"
              "[icon]\ntype=animation\nid=20\nimg=img/icon.bmp\nframes=3\npos=20,10\n"
              "[caption]\ntype=label\nid=21\nstr=\npos=80,10\ndim=160,24\nfont=fonts/DejaVuSans.ttf\nfontsize=14\n"
              "[yes]\ntype=button\nid=1\nimg=img/yes.bmp\npos=30,90\n"
              "[no]\ntype=button\nid=2\nimg=img/yes.bmp\npos=150,90\n");
  }
  void TearDown() override {
    script.reset();
    // As the game's own engine ends: the casts, with any member whose removal
    // waits for the cast's next cycle, before the image registry they draw from.
    host.reset();
    registry.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
    if (format) SDL_FreeSurface(format);
    format = nullptr;
    Debug::SetClock(nullptr);
    if (savedHome.empty()) {
      ::unsetenv("XDG_DATA_HOME");
    } else {
      ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    }
    fwtest::FrameworkFixture::TearDown();
  }
  // The players of the fixture's list, added in this order, each with a
  // profile file, its scrambled copy and its backup.
  void WritePlayers(const std::vector<std::wstring>& names) {
    ConfigFilePlayers players(L"players.cfg");
    for (const std::wstring& name : names) {
      players.AddPlayer(name);
      if (ConfigFilePlayers::IsSafeFileName(name)) {
        for (const char* ending : {".plr", ".plre", ".plrb"}) WriteHomeFile(Narrow(name) + ending, "[x]\n");
      }
    }
  }
  // The write folder is fixed by the first test of a process: the players
  // list and profile files of earlier cases go.
  static void ClearHome() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(HomeFolder(), error)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (name.rfind("players.cfg", 0) == 0 || ext == ".plr" || ext == ".plre" || ext == ".plrb") {
        std::filesystem::remove(entry.path(), error);
      }
    }
  }
  static std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }
  static std::filesystem::path HomeFolder() { return std::filesystem::path(Narrow(File::GetWriteFolder())); }
  void WriteHomeFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(HomeFolder());
    std::ofstream(HomeFolder() / name, std::ios::binary) << text;
  }
  bool HomeFileExists(const std::string& name) const { return std::filesystem::exists(HomeFolder() / name); }
  void Make() {
    WriteFile("cfg/KX3CustomDialogs.cfg", CustomDialogsText());
    host = std::make_unique<fwtest::TestFramework>();
    host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(800, 600), false, true));
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    script = std::make_unique<MuseumScript>(host.get(), nullptr);
    script->UsePlayers();
    script->SetShowRating(true);
  }
  // The layouts the dialogs read.
  virtual std::string CustomDialogsText() { return "[sign-in_dialog]\n" + layoutLines + limitLine + rowLines; }
  // The players list's order as a fresh reading gives it.
  std::vector<std::wstring> StoredOrder() {
    ConfigFilePlayers players(L"players.cfg");
    return players.GetSortedPlayers();
  }
  void Advance(unsigned ms) { enginetest::Now() += ms; }

  std::string layoutLines =
      "PlayersListColor=43,42,51\nPlayersListPos=40,60\n"
      "OkButtonImg=img_signin_ok\nOkButtonPos=20,230\nCancelButtonImg=img_signin_cancel\nCancelButtonPos=120,230\n"
      "DeleteButtonImg=img_signin_delete\nDeleteButtonPos=220,230\nNewPlayerInputPos=40,190\n"
      "CurrentGuestCheckmarkImg=img_signin_check\nCurrentGuestCheckmarkGuestListX=18\n"
      "CurrentGuestCheckmarkNewGuestX=12\nMessageBoxNameInUsePos=30,40\nMessageBoxNameInUseCaption=In use\n"
      "MessageBoxNameRequiredCaption=Name needed\nMessageBoxDeletePlayerCaption=Delete %s?\n"
      "MessageBoxDeleteLastPlayerCaption=Remove %s?\nMessageBoxDeleteLastPlayerPos=50,60\n";
  std::string limitLine = "PlayersListItemsLimit=3\n";
  std::string rowLines = "PlayersListItemDim=200,24\n";
  std::string savedHome;
  SDL_Surface* format = nullptr;
  bool ttfStarted = false;
  std::unique_ptr<fwtest::TestFramework> host;
  std::unique_ptr<ImageResources> registry;
  std::unique_ptr<MuseumScript> script;
};

}  // namespace museumtest
