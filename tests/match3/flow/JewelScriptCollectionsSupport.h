// The collection pages on the museum's test folder: the frame, buttons and
// title strip in the image registry, the appear animation, small layout and
// contents files of the test's own, page pictures, a script whose profile
// answers are the test's, frames on the test's clock and, for the tests
// that listen, two sounds on SDL_mixer's dummy driver.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/meta/ArtifactDialog.h"
#include "match3/meta/JewelDialog.h"
#include "match3/meta/TrophyDialog.h"
#include "tests/framework/support/RegisteredSounds.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace collectiontest {

class CollectionScript : public museumtest::MuseumScript {
 public:
  using MuseumScript::MuseumScript;
  bool GetJewelAwarded(int kind) override { return owned.count(kind) > 0; }
  bool GetTrophyAwarded(int trophy) override {
    trophiesAsked.push_back(trophy);
    return trophies.count(trophy) > 0;
  }
  void SetTournamentRoomInputEnabled(bool on) override {
    ++(on ? roomOn : roomOff);
    JewelScript::SetTournamentRoomInputEnabled(on);
  }
  std::set<int> owned, trophies;
  std::vector<int> trophiesAsked;
  int roomOn = 0, roomOff = 0;
};

// The frame is 400 x 300; the buttons stand at y 260.
constexpr int kFrameW = 400, kFrameH = 300, kButtonsY = 260;
constexpr int kPictureY = 40, kPictureH = 40;

inline const char* const kLayoutButtons =
    "[donebutton]\nimgname=img_done\npos=160,260\n[prevbutton]\nimgname=img_prev\npos=20,260\n"
    "[nextbutton]\nimgname=img_next\npos=300,260\n"
    "[title_animation]\nimg=img_title\npos=8,8\nloop=1\ndirection=1\n";

// A page style section pair: "title<suffix>", "text<suffix>", "image<suffix>".
inline std::string Style(const std::string& suffix, int justify) {
  return "[title" + suffix + "]\nfont=fonts/DejaVuSans.ttf\nfontsize=14\npos=7,10\nwidth=300\njustify=" +
         std::to_string(justify) + "\n[text" + suffix +
         "]\nfont=fonts/DejaVuSans.ttf\nfontsize=12\npos=30,5\ndim=340,40\n[image" + suffix + "]\npos=100,40\n";
}

class CollectionFixture : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    museumtest::WriteBmp(root / "img/frame.bmp", kFrameW, kFrameH, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/strip.bmp", 64, 16, 0xF2C14E);
    for (int i = 1; i <= 4; ++i) {
      museumtest::WriteBmp(root / ("img/page" + std::to_string(i) + ".bmp"), 60, kPictureH, 0x1F6F78 + i);
    }
    WriteFile("cfg/images.cfg",
              "[images]\nimg_dialog_xlg=img/frame.bmp,1,1\nimg_done=img/button.bmp,4,1\nimg_prev=img/button.bmp,4,1\n"
              "img_next=img/button.bmp,4,1\nimg_title=img/strip.bmp,4,1\n");
    WriteFile("cfg/animations/maproomappear.cfg",
              "[State0]\nShow=1\nChangeState=1,100\n[State1]\nCuePoint=1\n"
              "[State10]\nChangeState=11,200\n[State11]\nHide=1\n");
    WriteFile("cfg/djewel.cfg", std::string(kLayoutButtons) + Style("", 0) + Style("_s", 0));
    WriteFile("cfg/dartifact.cfg", std::string(kLayoutButtons) + Style("", 0) + Style("_s", 0) + Style("_q", 0));
    WriteFile("cfg/dtrophy.cfg",
              std::string(kLayoutButtons) +
                  "[title]\nfont=fonts/DejaVuSans.ttf\nfontsize=14\npos=20,10\n[text]\nfont=fonts/DejaVuSans.ttf\n"
                  "fontsize=12\npos=30,200\n[image]\npos=100,40\n"
                  "[trophy0]\nimage=img/page1.bmp\ntitle=Five\ntext=five won\ntext_empty=five to win\n"
                  "[trophy1]\nimage=img/page2.bmp\ntitle=All\ntext=all won\ntext_empty=all to win\n"
                  "[trophy2]\nimage=img/page3.bmp\ntitle=Twenty\ntext=twenty won\ntext_empty=twenty to win\n");
    WriteJewels(3);
    WriteFile("cfg/artifacts.cfg",
              "[artifacts]\nartifactcount=4\n"
              "[artifact_1]\ntype=1\ntitle_q=Q1\ntext_q=q1\nimage_q=img/page1.bmp\ntitle_s=S1\ntext_s=s1\n"
              "image_s=img/page2.bmp\ntitle=P1\ntext=p1\nimage=img/page3.bmp\n"
              "[artifact_2]\ntype=2\ntitle_q=Q2\ntext_q=q2\nimage_q=img/page1.bmp\ntitle_s=S2\ntext_s=s2\n"
              "image_s=img/page2.bmp\ntitle=P2\ntext=p2\nimage=img/page3.bmp\n"
              "[artifact_3]\ntype=3\ntitle_q=Q3\ntext_q=q3\nimage_q=img/page1.bmp\ntitle_s=S3\ntext_s=s3\n"
              "image_s=img/page2.bmp\ntitle=P3\ntext=p3\nimage=img/page3.bmp\n"
              "[artifact_4]\ntype=4\ntitle_q=Q4\nimage_q=img/page1.bmp\ntitle_s=S4\ntext_s=s4\n"
              "image_s=img/page2.bmp\ntitle=P4\ntext=p4\nimage=img/page3.bmp\n");
  }
  void TearDown() override {
    if (script) script->PrepareToQuit();
    Frames(3, 1);  // the casts let the pages go
    script.reset();
    CloseAudio();
    MuseumFixture::TearDown();
  }
  // `n` jewels of the types 3 upwards: owned pages "Owned i", the others "Missing i".
  void WriteJewels(int n) {
    std::string text = "[jewels]\njewelcount=" + std::to_string(n) + "\n";
    for (int i = 1; i <= n; ++i) {
      const std::string k = std::to_string(i);
      text += "[jewel_" + k + "]\ntype=" + std::to_string(i + 2) + "\ntitle=Owned " + k + "\ntext=owned " + k +
              "\nimage=img/page" + k + ".bmp\ntitle_s=Missing " + k + "\ntext_s=missing " + k +
              "\nimage_s=img/page4.bmp\n";
    }
    WriteFile("cfg/jewels.cfg", text);
  }
  void MakeScript() {
    host = std::make_unique<fwtest::TestFramework>();
    host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(800, 600), false, true));
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    script.reset(new CollectionScript(host.get(), nullptr));
    Frames(1, 1);  // the script's cast becomes the screen's
  }
  CollectionScript* Script() { return static_cast<CollectionScript*>(script.get()); }
  // The profile's artifact levels, "[artifacts]" of a player file.
  void UseArtifactLevels(const std::string& lines) {
    WriteFile("player.cfg", "[artifacts]\n" + lines);
    script->SetPlayerFile(std::make_unique<ConfigFile>(L"player.cfg", nullptr, false, false, false, false, false));
  }
  // `count` frames, `ms` apart, on the test's clock.
  void Frames(int count, unsigned ms) {
    if (!host) return;
    for (int i = 0; i < count; ++i) {
      Advance(ms);
      host->DoIt();
    }
  }
  // Frames until the dialog's script reached `state` (at most 2 s of the clock).
  bool RunUntilState(CollectionDialog* d, int state) {
    for (int i = 0; i < 200 && d->GetDialogScript()->GetState() != state; ++i) Frames(1, 10);
    return d->GetDialogScript()->GetState() == state;
  }
  bool RunUntilHidden(CollectionDialog* d) {
    for (int i = 0; i < 200 && d->IsVisible(); ++i) Frames(1, 10);
    return !d->IsVisible();
  }
  JewelDialog* OpenJewels(int id) {
    script->ShowJewelPage(id);
    return script->GetJewelPage();
  }
  static std::wstring TextOf(CastMemberTextImage* t) { return t ? t->GetText() : L"(none)"; }
  // The title shown by a paged dialog: the title member of the shown page's variant.
  static std::wstring ShownTitle(PagedCollectionDialog* d) {
    const JewelPageEntry* e = d->GetPages().at(static_cast<size_t>(d->GetCurrentPage()));
    CastMemberTextImage* t = d->GetTitleMember(e->variant);
    return t && t->IsVisible() ? t->GetText() : L"(hidden)";
  }

  // ---- sounds -------------------------------------------------------------
  // The two sounds a closing plays, long enough to be still playing.
  void OpenAudio() { audio.Open({L"AU_SELECT", L"AU_DIALOG_AWAY"}, 4, 800); }
  std::wstring ChannelSound(int n) const { return audio.ChannelSound(n); }
  void CloseAudio() { audio.Close(); }

  testsupport::RegisteredSounds audio;
};

}  // namespace collectiontest
