// The museum's brochures and props on the museum's test folder: the four
// brochure backgrounds (200 x 100 for the information kiosk, 201 x 100 for
// the credits), their close buttons and layouts, the custom dialogs' open
// and close states with the close's cue point 2, the door's six-frame
// strip with its opening file, the rope's nine frames with its own, a
// five-frame guest book, a lobby layout, and the props' sounds on
// SDL_mixer's dummy driver.  The script keeps the real props and notes
// what they ask of it.  Frames run on the test's clock.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace entrywaytest {

class PropsScript : public museumtest::MuseumScript {
 public:
  using MuseumScript::MuseumScript;
  // The real props, not the sign-in tests' counters.
  void OpenLobbyRope() override { JewelScript::OpenLobbyRope(); }
  void CloseGuestbook() override { JewelScript::CloseGuestbook(); }
  void ShowPlayAsDialog(int flag) override { ++playerLists; }
  void ConfirmMenuChoice(int choice, bool fromDoor) override { menuChoices.push_back({choice, fromDoor}); }
  void SetPlayAsNames() override { ++playAsNames; }
  bool HandleOptionalStartButtonBehavior() override { return startButtonTakesOver; }
  // The script owns the layout from here.
  void UseMenuLayout(ConfigFileMenu* layout) { _menuConfig = layout; }
  int playerLists = 0, playAsNames = 0;
  bool startButtonTakesOver = false;
  std::vector<std::pair<int, bool>> menuChoices;
};

constexpr int kDoorFrames = 6, kDoorLastFrame = 5, kRopeFrames = 9, kBookFrames = 5;

class EntrywayFixture : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    museumtest::WriteBmp(root / "img/kiosk.bmp", 200, 100, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/credits.bmp", 201, 100, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/close.bmp", 4 * 30, 20, 0xC8553D);
    museumtest::WriteBmp(root / "img/door.bmp", kDoorFrames * 40, 60, 0x6C4A78);
    museumtest::WriteBmp(root / "img/rope.bmp", kRopeFrames * 40, 20, 0xC8553D);
    museumtest::WriteBmp(root / "img/book.bmp", kBookFrames * 40, 30, 0xF2C14E);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_kiosk_back=img/kiosk.bmp,1,1\nimg_credits_back=img/credits.bmp,1,1\n"
              "img_jewel_basic_play_back=img/kiosk.bmp,1,1\nimg_tournament_info_back=img/kiosk.bmp,1,1\n"
              "img_close=img/close.bmp,4,1\nimg_entryway_door=img/door.bmp,6,1\n"
              "img_lobby_rope_strip=img/rope.bmp,9,1\nimg_guestbook=img/book.bmp,5,1\n"
              "[brochure_images_1]\n[brochure_images_2]\n[brochure_images_3]\n[brochure_images_4]\n");
    WriteFile("cfg/animations/KX3CustomDialogsAnim.cfg",
              "[State30]\nShow=1\n[State40]\nShow=1\n[State70]\nShow=1\n[State80]\nShow=1\n"
              "[State100]\nChangeState=12,200\n[State12]\nHide=1\nCuePoint=2\n");
    // The door's opening: a quarter-second cycle that ends on the open frame.
    WriteFile("cfg/animations/entrywaydoor.cfg",
              "[Defines]\nLASTFRAME=5\n[State10]\nCycle=1\nCycleTime=250\nCycleStopFrame=5\nCycleCue=1\n");
    // The rope's opening: frame 8, then its cue point.
    WriteFile("cfg/animations/lobbyrope.cfg", "[State10]\nFrame=8\nChangeState=11,100\n[State11]\nCuePoint=10\n");
    WriteFile("cfg/menu.cfg",
              "[museum_lobby]\nenter_button_pos=340,260\nguestbook_pos=560,440\nguestbook_priority=61\n"
              "rope_pos=300,470\nrope_priority=59\n");
  }
  void TearDown() override {
    script.reset();
    CloseAudio();
    MuseumFixture::TearDown();
  }
  std::string CustomDialogsText() override {
    return "[info_kiosk_dialog]\nCloseButtonImg=img_close\nCloseButtonPos=150,70\n"
           "[credits_dialog]\nCloseButtonImg=img_close\nCloseButtonPos=160,75\n"
           "[jewel_basic_play_dialog]\nCloseButtonImg=img_close\nCloseButtonPos=10,10\n"
           "[tournament_info_dialog]\n";
  }
  // The script with the lobby layout; a frame makes its cast the screen's.
  void MakeScript() {
    // As Make, with the props' script.
    WriteFile("cfg/KX3CustomDialogs.cfg", CustomDialogsText());
    host = std::make_unique<fwtest::TestFramework>();
    host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(800, 600), false, true));
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    script = std::make_unique<PropsScript>(host.get(), nullptr);
    Props()->UsePlayers();
    Props()->UseMenuLayout(new ConfigFileMenu(L"cfg/menu.cfg", nullptr, false));
    Props()->SetScreenKind(JewelScript::kScreenEntryway);
    Frames(1, 1);
  }
  PropsScript* Props() { return static_cast<PropsScript*>(script.get()); }
  void Frames(int count, unsigned ms) {
    for (int i = 0; i < count; ++i) {
      Advance(ms);
      host->DoIt();
    }
  }
  void WarpMouse(int x, int y) { host->GetMainAnimationManager()->MouseWarped(x, y); }

  // ---- sounds -------------------------------------------------------------
  void OpenAudio() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    audioOpen = true;
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(16));
    for (const wchar_t* name : {L"AU_BROCHURE_CLOSE", L"AU_BROCHURE_MOUSE_OVER", L"AU_DOOR_CLICK", L"AU_DOOR_CLICK1",
                                L"AU_DOOR_CLICK2", L"AU_DOOR_OPEN", L"AU_GUESTBOOK_OPEN", L"AU_GUESTBOOK_CLOSE"}) {
      const std::string file = "snd_" + NativePath::Narrow(name) + ".wav";
      testsupport::WriteAll(file, wavtest::MonoWav(2000, true));
      sounds.push_back(std::make_unique<Sound>(NativePath::FromUtf8(file).c_str(), false));
      soundMap[name] = sounds.back().get();
    }
    Sound::RegisterSounds(soundMap);
  }
  void CloseAudio() {
    if (!audioOpen) return;
    Channel::StopAll();
    Sound::UnRegisterSounds(soundMap);
    soundMap.clear();
    Sound::DeleteAllSoundRecords();
    Channel::Allocate(0);
    sounds.clear();
    Audio::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
  }
  // How many channels play the sound now (each sound lasts two seconds).
  int Playing(const wchar_t* name) {
    auto it = soundMap.find(name);
    if (it == soundMap.end()) return 0;
    int count = 0;
    for (int n = 0; n < Channel::ChannelCount(); ++n) {
      if (Mix_Playing(n) && Mix_GetChunk(n) == it->second->GetChunk()) ++count;
    }
    return count;
  }
  // The names of the sounds playing now.
  std::vector<std::wstring> PlayingNames() {
    std::vector<std::wstring> names;
    for (const auto& [name, sound] : soundMap) {
      if (Playing(name.c_str()) > 0) names.push_back(name);
    }
    return names;
  }
  void StopSounds() {
    Channel::StopAll();
    Advance(Sound::kDuplicateMs + 1);
  }

  bool audioOpen = false;
  std::vector<std::unique_ptr<Sound>> sounds;
  Sound::SoundMap soundMap;
};

}  // namespace entrywaytest
