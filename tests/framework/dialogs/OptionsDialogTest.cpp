// The options box on the fake clock, opened by the script's ShowOptions:
// the volume conversions, the items its layout offers, the full-screen
// box's start and its write on OK, Esc after high-detail toggles, the
// slider previews on the dummy audio driver, the high-detail box opened
// twice, and the send to a local mail relay with its refusals; and the
// pictures of the box and the two boxes it opens.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/HighDetailDialog.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/dialogs/TellAFriendDialog.h"
#include "tests/framework/dialogs/StockDialogSupport.h"
#include "tests/framework/support/LocalServer.h"
#include "tests/framework/support/WavTestSupport.h"

namespace {

using desctest::FontKeys;
using stocktest::DialogSection;
using stocktest::NarrowStrings;
namespace fs = std::filesystem;

// The parts of the options layout a case changes.
struct LayoutParts {
  // Each of these strings is pasted whole into the layout text, so it must be empty or end in a
  // newline. Without the newline the next key would join its line.
  std::string highDetailUse = "use=1\n";    // "" leaves the key out
  std::string tellAFriendUse = "use=1\n";
  std::string fullScreen;                   // more keys of [fullscreen]
  std::string soundsSlider = "leftimage=img/track.bmp\n";
};

// Builds the text of the options layout from literals, with the four parts put into their own
// sections. With the default parts both use keys are on, both sliders have their left image and
// the full-screen section has no extra keys.
std::string OptionsLayout(const LayoutParts& p = {}) {
  // Keys that both sliders share. The left image is kept out of them so that a case can take it
  // from the sounds slider alone, while the music slider still gets its own.
  const std::string slider = "rightimage=img/track.bmp\nknobimage=img/knob.bmp\norientation=1\n";
  return DialogSection(420, 360, "2=version\n") +
         "[version]\ntype=label\nid=20\nstr=ver\npos=20,330\ndim=380,16\njustify=3\n" + FontKeys() +
         "[optionslabel]\nstr=Options\npos=20,20\ndim=380,24\njustify=2\n" + FontKeys() +
         "[soundslabel]\nstr=Sounds\npos=30,150\ndim=100,20\n" + FontKeys() +
         "[musiclabel]\nstr=Music\npos=30,190\ndim=100,20\n" + FontKeys() +
         "[fullscreen]\nimg=img/box.bmp\nstr=Full screen\npos=30,60\nindent=24\n" + FontKeys() + p.fullScreen +
         "[highdetail]\n" + p.highDetailUse + "img=img/box.bmp\nstr=High detail\npos=30,100\nindent=24\n" +
         FontKeys() + "[moreinfo]\nimg=img/button.bmp\npos=250,94\n" +
         "[soundsslider]\n" + p.soundsSlider + slider + "pos=150,154\n" +
         "[musicslider]\nleftimage=img/track.bmp\n" + slider + "pos=150,194\n" +
         "[tellafriend]\n" + p.tellAFriendUse + "[tellafriendbutton]\nimg=img/button.bmp\npos=30,240\n" +
         "[okbutton]\nimg=img/button.bmp\npos=180,290\n";
}

std::string HighDetailLayout() {
  return DialogSection(300, 180) + "[bodytext]\nstr=High detail shows every effect.\npos=20,24\ndim=260,60\n" +
         FontKeys() + "[okbutton]\nimg=img/button.bmp\npos=120,120\n";
}

// Text of the tell-a-friend layout. `info` goes into [info] only, while [info2] has its own
// justify and no shadowcol, so a case can see which section the friend's label follows. Button 2
// is the cancel button the cases click, with exit code 2. The first limit=60 belongs to
// [textinput], which one case relies on when it swaps that text.
std::string TellAFriendLayout(const std::string& info = "shadowcol=-1,0,0\n") {
  return DialogSection(400, 260, "2=send\n3=cancel\n") +
         "[send]\ntype=button\nid=1\nexitcode=0\nimg=img/button.bmp\npos=80,200\n"
         "[cancel]\ntype=button\nid=2\nexitcode=2\nesc=1\nimg=img/button.bmp\npos=260,200\n"
         "[bodytext]\npos=20,20\ndim=360,24\njustify=2\n" + FontKeys() + "col=43,42,51\nshadowdepth=0\n"
         "[info]\npos=30,56\nwidth=340\njustify=0\n" + FontKeys() + "col=43,42,51\n" + info +
         "[textinput]\npos=30,76\ndim=340,24\nlimit=60\n" + FontKeys() + "col=43,42,51\nbackcol=250,243,224\n"
         "[info2]\npos=30,116\nwidth=340\njustify=3\n" + FontKeys() + "col=43,42,51\n"
         "[textinput2]\npos=30,136\ndim=340,24\nlimit=60\n" + FontKeys() + "col=43,42,51\nbackcol=250,243,224\n"
         "[text]\ntitle=Tell a friend!\nnotvalid=Not an address.\nto=Friend:\nfrom=You:\n"
         "[confirmation]\ncontrols=confirmcontrols\ntext=Thank you!\n" + FontKeys() + "minsize=260,120\n"
         "[confirmcontrols]\n1=bg\n";
}

// The script that opens the box, with what the box reads of it and the
// screen mode it is asked for.
class OptionsScript : public stocktest::RecordingScript {
 public:
  using RecordingScript::RecordingScript;
  // Notes the request as text in place of acting on it, so a click on OK in a test leaves the
  // screen as it was and a case can compare the list, for instance with "SetFullScreen 1".
  void SetFullScreen(bool on) override { calls.push_back(std::string("SetFullScreen ") + (on ? "1" : "0")); }
  using AppScript::_highDetailLayout;
  using AppScript::_menuMusic;
  using AppScript::_menuSound;
  using AppScript::_optionsDialog;
  using AppScript::_optionsLayout;
  using AppScript::_tellAFriendLayout;
};

// The box with the sounds it plays and its log lines.
class NotedOptions : public OptionsDialog {
 public:
  using OptionsDialog::OptionsDialog;
  // Only the name is kept, in the order of the calls. The base is not called, so this works
  // without an audio device.
  void PlayNamedSound(const std::wstring& name) override { sounds.push_back(stocktest::Narrow(name)); }
  // The lines stay in memory, where the send cases search them for parts of an address.
  void DebugFinal(const std::wstring& text) override { log.push_back(stocktest::Narrow(text)); }
  NarrowStrings sounds;
  NarrowStrings log;
};

// Fixture that swaps the stock script for an OptionsScript and gives it known settings and
// layouts. A case then opens the box with Open, or with OpenNoted when it needs the sounds or the
// log, and calls OpenAudio first if it listens to a preview.
class OptionsTest : public stocktest::StockFixture {
 protected:
  // The base goes first, since the framework and the animation manager used here come from it. Its
  // script is dropped before the new one is constructed, so the two do not exist side by side.
  void SetUp() override {
    StockFixture::SetUp();
    script.reset();
    fw->SetMainAnimationManager(manager.get());
    // `script` takes ownership on the next line. The plain pointer is kept because its type
    // exposes the members that OptionsScript makes public.
    options = new OptionsScript(fw.get());
    script.reset(options);
    Frames(now_ + 10);  // the screen shows the script's menu cast
    game = fw->GetGameConfig();
    // Known starting values that the cases count on: 127 and 64 show as 99 and 50 percent on the
    // sliders, high detail is on and full screen off. Several cases go on to check that game.cfg
    // does not exist, so these calls must not write it.
    game->SetMusicVolume(127, false);
    game->SetSoundsVolume(64, false);
    game->SetHighDetail(true, false);
    game->SetFullScreen(false, false);
    // The files must exist before the two layout objects below are constructed, because the
    // constructors read them.
    WriteFile("cfg/dhighdetail.cfg", HighDetailLayout());
    WriteFile("cfg/dtellfriend.cfg", TellAFriendLayout());
    options->_highDetailLayout = new ConfigFileHighDetailDialog(L"cfg/dhighdetail.cfg", nullptr, false);
    options->_tellAFriendLayout = new ConfigFileTellAFriendDialog(L"cfg/dtellfriend.cfg", nullptr, false);
  }
  // Undoes OpenAudio in reverse: music and channels end before the device closes, and the SDL
  // subsystem goes last. All of it comes before the base teardown, and cases that opened no audio
  // skip it.
  void TearDown() override {
    if (audio) {
      Music::Stop();
      Channel::Allocate(0);
      Audio::Close();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The switch is static, so a case that turned it on would otherwise pass it on to the next
    // one.
    Debug::UseDebugVar(false);
    StockFixture::TearDown();
  }
  // The layout in place of any before, then the script's own opening.
  OptionsDialog* Open(const LayoutParts& parts = {}) {
    // The file is written first because the ConfigFile below reads it. Several cases call Open in
    // a loop with different parts, so each call builds a fresh layout.
    WriteFile("cfg/doptions.cfg", OptionsLayout(parts));
    // On the first call the pointer may be null, which delete accepts.
    delete options->_optionsLayout;
    options->_optionsLayout = new ConfigFile(L"cfg/doptions.cfg", nullptr, false, false, false, false, false);
    options->ShowOptions();
    // Gives null when no box was opened or when it is of another type, so callers can check the
    // result.
    auto* box = dynamic_cast<OptionsDialog*>(options->GetOptionsDialog());
    Settle();
    return box;
  }
  // A box that notes its sounds, opened the way ShowOptions opens one.
  NotedOptions* OpenNoted(const LayoutParts& parts = {}) {
    WriteFile("cfg/doptions.cfg", OptionsLayout(parts));
    delete options->_optionsLayout;
    options->_optionsLayout = new ConfigFile(L"cfg/doptions.cfg", nullptr, false, false, false, false, false);
    // Constructed by hand because ShowOptions would create a plain OptionsDialog, which notes
    // nothing. The dynamic casts give the box the same two layouts that SetUp stored in the
    // script.
    auto* box = new NotedOptions(fw.get(), options, game, options->_optionsLayout,
                                 dynamic_cast<ConfigFileHighDetailDialog*>(options->_highDetailLayout),
                                 dynamic_cast<ConfigFileTellAFriendDialog*>(options->_tellAFriendLayout),
                                 options->GetCast(), OptionsDialog::kDialogId, nullptr, nullptr);
    // The script has to know the box as its own options dialog, as it would after ShowOptions.
    // Init and Show follow in that order, and changes to items count only once the box is shown.
    options->_optionsDialog = box;
    box->Init(options->_optionsLayout, L"dialog");
    box->Show(0, 0, -1, -1, false, 200);
    Settle();
    return box;
  }
  // The dummy audio device, channels, the menu music and the volume sound.
  void OpenAudio() {
    // An ASSERT in a helper returns from the helper only; the calling case goes on after it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(4));
    // Set once the device and the channels are up, so that TearDown knows there is something to
    // close.
    audio = true;
    // Both files are written before they are loaded below. The longer one serves as the menu
    // music, the short one as the sound of the sounds slider.
    testsupport::WriteAll("theme.wav", wavtest::MonoWav(3000));
    testsupport::WriteAll("volume.wav", wavtest::MonoWav(300, true));
    options->_menuMusic = Music::LoadMusic(L"theme.wav");
    options->_menuSound = new Sound(L"volume.wav", false);
    ASSERT_NE(options->_menuMusic, nullptr);
  }
  // Presses (and with `release` releases) the slider item at its middle.
  void PressSlider(OptionsDialog* box, int id, bool release) {
    // The press lands 50 to the right of and 4 below the item's corner. Item positions count from
    // the box, so both offsets are added: with the box at x 100 and the item at x 150, the press
    // is at x 300. With `release` false the button stays down, which lets a case look at a preview
    // while it plays.
    DialogItem* item = box->GetItemByID(id);
    ASSERT_NE(item, nullptr);
    const int x = box->GetX() + item->GetX() + 50, y = box->GetY() + item->GetY() + 4;
    box->GetCast()->MouseDown(x, y, 1);
    if (release) box->GetCast()->MouseUp(x, y, 1);
  }
  // Uses the same point as PressSlider, so that a press and its release meet the same item.
  void ReleaseSlider(OptionsDialog* box, int id) {
    DialogItem* item = box->GetItemByID(id);
    box->GetCast()->MouseUp(box->GetX() + item->GetX() + 50, box->GetY() + item->GetY() + 4, 1);
  }
  // Looks in the application data folder; one case checks separately that the game folder gets no
  // such file.
  bool GameFileWritten() const { return fs::exists(testsupport::AppDataPath(L"game.cfg")); }

  // Owned by `script`; not to be deleted through this pointer.
  OptionsScript* options = nullptr;
  // Borrowed from the framework, the same object the box reads and changes.
  ConfigFileGame* game = nullptr;
  bool audio = false;
};

// The tables fit a full scale of 128 with the fraction cut off: 127 * 100 / 128 is 99.2 and gives
// 99, and 1 gives 0.78 and so 0. Going back, 99 * 128 / 100 is 126.72 and gives 126. A stored 127
// therefore does not survive a round trip through the percent.
TEST(OptionsVolumes, StoredVolumesAndSliderPercents) {
  const struct {
    int volume, percent;
  } shown[] = {{127, 99}, {64, 50}, {0, 0}, {1, 0}, {2, 1}};
  for (const auto& c : shown) EXPECT_EQ(OptionsDialog::VolumeToPercent(c.volume), c.percent) << c.volume;
  const struct {
    int percent, volume;
  } set[] = {{100, 128}, {50, 64}, {0, 0}, {99, 126}, {1, 1}};
  for (const auto& c : set) EXPECT_EQ(OptionsDialog::PercentToVolume(c.percent), c.volume) << c.percent;
}

TEST_F(OptionsTest, SlidersStartAtTheStoredVolumesAndSetMixerAndSettings) {
  OptionsDialog* box = Open();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetItemByID(OptionsDialog::kMusicSliderId), nullptr);
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kMusicSliderId)->GetSliderValue(), 99);
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kSoundsSliderId)->GetSliderValue(), 50);
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kVersionItemId)->GetText(), L"ver " + Debug::GetProductVersion());
  // A check box shows one whole frame of its 4-frame sheet (box.bmp: 16 wide).
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kFullScreenId)->GetFrameWidth(), 16);
  // At 100 percent the mixer gets 128 but the setting stores 127, its highest value here. Lower
  // values are the same in both, as with 50 percent and 64.
  const struct {
    int percent, mixer, stored;
  } cases[] = {{100, 128, 127}, {50, 64, 64}, {0, 0, 0}};
  for (const auto& c : cases) {
    box->SliderSet(OptionsDialog::kSoundsSliderId, c.percent);
    EXPECT_EQ(Sound::GetSystemVolume(), c.mixer) << c.percent;
    EXPECT_EQ(game->soundsvol, c.stored) << c.percent;
    box->SliderSet(OptionsDialog::kMusicSliderId, c.percent);
    // An argument of -1 makes SDL_mixer return the music volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.percent;
    EXPECT_EQ(game->musicvol, c.stored) << c.percent;
  }
  EXPECT_TRUE(box->SettingsChanged());
  SavePicture("options");
}

// A missing use key counts as 0, and a 2 switches an item on as well. The more-info button has no
// use key in this layout and comes and goes with the high-detail box.
TEST_F(OptionsTest, ItemsFollowTheUseKeys) {
  const struct {
    const char* highDetail;
    const char* tellAFriend;
    bool detailItems, tellItem;
  } cases[] = {
      {"", "", false, false},
      {"use=0\n", "use=0\n", false, false},
      {"use=1\n", "", true, false},
      {"", "use=2\n", false, true},
  };
  for (const auto& c : cases) {
    LayoutParts parts;
    parts.highDetailUse = c.highDetail;
    parts.tellAFriendUse = c.tellAFriend;
    OptionsDialog* box = Open(parts);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetItemByID(OptionsDialog::kHighDetailId) != nullptr, c.detailItems) << c.highDetail;
    EXPECT_EQ(box->GetItemByID(OptionsDialog::kMoreInfoId) != nullptr, c.detailItems) << c.highDetail;
    EXPECT_EQ(box->GetItemByID(OptionsDialog::kTellAFriendId) != nullptr, c.tellItem) << c.tellAFriend;
    // The full-screen box and OK must be there in each case, whatever the two use keys say.
    EXPECT_NE(box->GetItemByID(OptionsDialog::kFullScreenId), nullptr);
    EXPECT_NE(box->GetItemByID(OptionsDialog::kOKId), nullptr);
  }
}

// The other slider keys stay in the section, so the missing left image alone is what drops the
// item. The music slider shows that the rest of the box is still built.
TEST_F(OptionsTest, ASliderWithoutLeftImageIsLeftOut) {
  LayoutParts parts;
  parts.soundsSlider = "";
  OptionsDialog* box = Open(parts);
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kSoundsSliderId), nullptr);
  EXPECT_NE(box->GetItemByID(OptionsDialog::kMusicSliderId), nullptr);
}

TEST_F(OptionsTest, TheFullScreenBoxStartsAsTheScreenOrAsTheSetting) {
  // The test's screen is windowed and the setting says full screen.
  game->SetFullScreen(true, false);
  // Without the key, or with 1, the box starts from the real screen and is not ticked. With 0 it
  // starts from the setting, which is on. The setting and the screen differ on purpose, as
  // otherwise the cases would look alike.
  const struct {
    const char* keys;
    bool ticked;
  } cases[] = {{"", false}, {"reflectreality=1\n", false}, {"reflectreality=0\n", true}};
  for (const auto& c : cases) {
    LayoutParts parts;
    parts.fullScreen = c.keys;
    OptionsDialog* box = Open(parts);
    EXPECT_EQ(box->GetItemByID(OptionsDialog::kFullScreenId)->GetState(), c.ticked) << c.keys;
  }
}

// A click on the box changes the setting in memory at once, but the screen and the file wait for
// OK. GetSavedFullScreen holds the value from before the click, 0 here because SetUp turned full
// screen off.
TEST_F(OptionsTest, FullScreenChangesNothingUntilOKWhichWritesAndAsksForTheMode) {
  NotedOptions* box = OpenNoted();
  ASSERT_FALSE(GameFileWritten());
  Click(box, box->GetItemByID(OptionsDialog::kFullScreenId));
  EXPECT_TRUE(game->fullscreen);
  EXPECT_EQ(box->GetSavedFullScreen(), 0);
  EXPECT_FALSE(manager->IsFullScreen());
  EXPECT_TRUE(options->calls.empty()) << "no mode asked before OK";
  EXPECT_FALSE(GameFileWritten());
  EXPECT_EQ(box->sounds, NarrowStrings{"AU_DIALOG_SELECT"});
  // The tick is a frame of the item's image, so some frames have to run before the current frame
  // is checked.
  Frames(now_ + 20);
  EXPECT_EQ(box->GetItemByID(OptionsDialog::kFullScreenId)->GetCurrentFrame(), 1) << "drawn ticked";
  Click(box, box->GetItemByID(OptionsDialog::kOKId));
  EXPECT_EQ(options->calls, NarrowStrings{"SetFullScreen 1"});
  ASSERT_TRUE(GameFileWritten());
  // Reads the file into a new object, so the value checked below comes from the disk and not from
  // the settings in memory.
  ConfigFileGame written(NativePath::FromUtf8(testsupport::AppDataPath(L"game.cfg")));
  EXPECT_TRUE(written.fullscreen);
  EXPECT_FALSE(fs::exists(root / "game.cfg")) << "nothing in the game folder";
  EXPECT_FALSE(box->SettingsChanged());
}

// Nothing is changed before OK is clicked. With immediateaction=1 OK then writes no file and asks
// for no mode; with 0 it does both even though the tick has not moved.
TEST_F(OptionsTest, OKWritesOnlyAfterAChangeUnlessFullScreenReportsOnClosing) {
  const struct {
    const char* keys;
    bool written;
  } cases[] = {{"immediateaction=1\n", false}, {"immediateaction=0\n", true}};
  for (const auto& c : cases) {
    // Clears what an earlier pass may have left, both file and calls, so each row is judged on its
    // own.
    fs::remove(testsupport::AppDataPath(L"game.cfg"));
    options->calls.clear();
    LayoutParts parts;
    parts.fullScreen = c.keys;
    OptionsDialog* box = Open(parts);
    Click(box, box->GetItemByID(OptionsDialog::kOKId));
    Frames(now_ + 50);
    EXPECT_EQ(GameFileWritten(), c.written) << c.keys;
    EXPECT_EQ(options->calls.size(), c.written ? 1u : 0u) << c.keys;
  }
}

// Three clicks take high detail from on to off, on and off again, while the saved value stays at
// the 1 from before the first click. The odd count matters: after an even one the value would be
// on already and the restore by Esc would prove nothing.
TEST_F(OptionsTest, EscAfterTwoHighDetailTogglesRestoresTheFirstValueNotTheVolumes) {
  // SetUp only set the game's setting. The engine has its own flag, which must start equal to it.
  fw->SetHighDetail(true);
  OptionsDialog* box = Open();
  DialogItem* detail = box->GetItemByID(OptionsDialog::kHighDetailId);
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->GetState());
  Click(box, detail);
  EXPECT_FALSE(fw->GetHighDetail()) << "the engine switches at once";
  EXPECT_FALSE(game->highdetail);
  Click(box, detail);
  EXPECT_TRUE(fw->GetHighDetail());
  Click(box, detail);
  EXPECT_FALSE(fw->GetHighDetail());
  box->SliderSet(OptionsDialog::kMusicSliderId, 20);
  EXPECT_EQ(box->GetSavedHighDetail(), 1);
  manager->SetMasterInput(true);  // the script's splash states turned it off
  Key(SDLK_ESCAPE);
  Frames(now_ + 20);  // the manager hands the key on
  EXPECT_TRUE(fw->GetHighDetail());
  EXPECT_TRUE(game->highdetail);
  // The saved value is back at -1, which means that nothing is waiting to be restored.
  EXPECT_EQ(box->GetSavedHighDetail(), -1);
  EXPECT_FALSE(box->SettingsChanged()) << "the write is dropped";
  // Twenty percent comes to 25, from 25.6 with the fraction cut. Esc takes back high detail only,
  // so this value stays in memory although no file is written.
  EXPECT_EQ(game->musicvol, OptionsDialog::PercentToVolume(20)) << "the volume stays";
  EXPECT_FALSE(GameFileWritten());
}

// The box is constructed but neither initialised nor shown, and it gets null for the two further
// layouts and for the cast.
TEST_F(OptionsTest, ItemChangesAreIgnoredUntilTheBoxIsShown) {
  WriteFile("cfg/doptions.cfg", OptionsLayout());
  options->_optionsLayout = new ConfigFile(L"cfg/doptions.cfg", nullptr, false, false, false, false, false);
  auto box = std::make_unique<OptionsDialog>(fw.get(), options, game, options->_optionsLayout, nullptr, nullptr,
                                             nullptr, OptionsDialog::kDialogId, nullptr, nullptr);
  // Both values differ from the stored ones, so a change let through would show: 10 percent would
  // store 12 in place of 127, and 0 would turn high detail off.
  box->DialogItemSet(OptionsDialog::kDialogId, OptionsDialog::kMusicSliderId, 10, false);
  box->DialogItemSet(OptionsDialog::kDialogId, OptionsDialog::kHighDetailId, 0, false);
  EXPECT_FALSE(box->SettingsChanged());
  EXPECT_EQ(game->musicvol, 127);
  EXPECT_TRUE(game->highdetail);
}

// The button is held between press and release, so the fade in can be seen first and the fade out
// after it. The second half starts the music beforehand; the slider must then neither begin a
// preview nor fade out what was playing.
TEST_F(OptionsTest, TheMusicSliderPreviewsOnlyWhenNoMusicPlays) {
  OpenAudio();
  OptionsDialog* box = Open();
  PressSlider(box, OptionsDialog::kMusicSliderId, false);
  EXPECT_TRUE(box->MusicPreviewOn());
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_TRUE(Music::IsFadingIn());
  ReleaseSlider(box, OptionsDialog::kMusicSliderId);
  EXPECT_FALSE(box->MusicPreviewOn());
  EXPECT_TRUE(Music::IsFadingOut());

  // With music already playing: no preview, and the release leaves it.
  Music::Stop();
  Music::Play(options->_menuMusic, -1);
  PressSlider(box, OptionsDialog::kMusicSliderId, true);
  EXPECT_FALSE(box->MusicPreviewOn());
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_FALSE(Music::IsFading());
}

TEST_F(OptionsTest, TheSoundsSliderPlaysTheVolumeSoundUntilReleasedOrAClick) {
  OpenAudio();
  OptionsDialog* box = Open();
  PressSlider(box, OptionsDialog::kSoundsSliderId, false);
  // Kept in a local because the box forgets its channel on release. The checks after that ask the
  // channel itself whether the sound has stopped.
  Channel* preview = box->GetPreviewChannel();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsPlaying());
  ReleaseSlider(box, OptionsDialog::kSoundsSliderId);
  EXPECT_EQ(box->GetPreviewChannel(), nullptr);
  EXPECT_FALSE(preview->IsPlaying());

  // A click on any button, here the one of the more-info box, ends both.
  PressSlider(box, OptionsDialog::kSoundsSliderId, false);
  ASSERT_NE(box->GetPreviewChannel(), nullptr);
  box->DialogButtonClicked(HighDetailDialog::kDialogId, 1, 0);
  EXPECT_EQ(box->GetPreviewChannel(), nullptr);
  EXPECT_FALSE(preview->IsPlaying());
}

// The key is appended to the default part, so the slider keeps its left image and is still built.
// One value of 50 percent then sets both stored volumes and the music mixer to 64.
TEST_F(OptionsTest, SoundsControllingMusicSetsBothVolumesAndPlaysNoSample) {
  OpenAudio();
  LayoutParts parts;
  parts.soundsSlider += "soundcontrolsmusic=1\n";
  OptionsDialog* box = Open(parts);
  EXPECT_TRUE(box->SoundsSliderControlsMusic());
  PressSlider(box, OptionsDialog::kSoundsSliderId, false);
  EXPECT_EQ(box->GetPreviewChannel(), nullptr);
  box->SliderSet(OptionsDialog::kSoundsSliderId, 50);
  EXPECT_EQ(game->soundsvol, 64);
  EXPECT_EQ(game->musicvol, 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  ReleaseSlider(box, OptionsDialog::kSoundsSliderId);
}

TEST_F(OptionsTest, OpeningTheHighDetailBoxAgainReplacesTheFirst) {
  OptionsDialog* box = Open();
  // Both openings share this one layout. Its controls point at the items of the latest box, which
  // is how the test sees the change from one box to the next.
  auto* layout = dynamic_cast<ConfigFileHighDetailDialog*>(options->_highDetailLayout);
  Click(box, box->GetItemByID(OptionsDialog::kMoreInfoId));
  auto* first = dynamic_cast<HighDetailDialog*>(options->GetHighDetailBox());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetID(), HighDetailDialog::kDialogId);
  // The cast turns the box into its listener base, the type of pointer that GetListener returns.
  EXPECT_EQ(first->GetListener(), static_cast<DialogListener*>(box));
  ASSERT_NE(first->GetOKItem(), nullptr);
  EXPECT_EQ(first->GetOKItem()->GetExit(), 1);
  EXPECT_EQ(layout->GetBodyText()->GetItem(), first->GetBodyItem());
  Settle();
  SavePicture("options-highdetail");
  // The second opening, straight from the options box (the first box is in
  // front): the first box goes and the shared controls forget its items.
  box->DialogButtonClicked(OptionsDialog::kDialogId, OptionsDialog::kMoreInfoId, 0);
  auto* second = dynamic_cast<HighDetailDialog*>(options->GetHighDetailBox());
  ASSERT_NE(second, nullptr);
  // Only the addresses are compared. The first box has been replaced by now, so `first` must not
  // be dereferenced from here on.
  EXPECT_NE(second, first);
  EXPECT_EQ(layout->GetBodyText()->GetItem(), second->GetBodyItem());
  Settle();
  Click(second, second->GetOKItem());
  Frames(now_ + 50);
  EXPECT_EQ(second->GetCast()->GetTopDialog(), nullptr) << "OK closes the box";
  // Passing null lets go of the second box without opening another. The layout outlives it, so its
  // controls have to drop their item pointers, as checked below.
  options->ReplaceHighDetailBox(nullptr);
  Frames(now_ + 20);  // the cast deletes it after its frame
  EXPECT_EQ(layout->GetBodyText()->GetItem(), nullptr);
  EXPECT_EQ(layout->GetOKButton()->GetItem(), nullptr);
}

// Adds logging and a local mail relay to the options fixture. A send case starts a LocalServer,
// points the updater at it with UseServer and then opens the boxes. Requests run in real time
// while the boxes follow the fake clock, so the cases wait for the one and step the other.
class OptionsSendTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    Debug::UseDebugVar(true);  // the boxes made from now on log
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
  }
  // The base teardown runs while the log is still open; the debug file is closed and its switch
  // turned off after that.
  void TearDown() override {
    OptionsTest::TearDown();
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
  }
  // The settings are static and apply to requests started later. One that is already running stays
  // with its server, which lets a case change servers between two sends. The short timeouts keep a
  // failed request from holding up the test.
  void UseServer(int port) {
    WebUpdater::Settings s;
    s.updateHost = "127.0.0.1";
    s.port = port;
    s.resolveTimeoutMs = s.connectTimeoutMs = 200;
    s.readTimeoutMs = 2000;
    WebUpdater::SetSettings(s);
  }
  // Clicks the button in the options box, which must be taking presses at that moment. After an
  // earlier tell-a-friend box has closed, a Settle is needed before this is called again. The
  // result is null if no such box opened.
  TellAFriendDialog* OpenTellAFriend(NotedOptions* box) {
    Click(box, box->GetItemByID(OptionsDialog::kTellAFriendId));
    auto* tell = dynamic_cast<TellAFriendDialog*>(options->GetTellAFriendBox());
    Settle();
    return tell;
  }
  void Fill(TellAFriendDialog* tell, const std::wstring& from, const std::wstring& to) {
    tell->GetSenderInput()->SetText(from);
    tell->GetFriendInput()->SetText(to);
  }
  // Sleeps in real milliseconds, because the request does not follow the fake clock. It returns at
  // once if there is no updater.
  void WaitForRequest() {
    while (fw->GetWebUpdater() && fw->GetWebUpdater()->IsRunning()) SDL_Delay(1);
  }
};

TEST_F(OptionsSendTest, ASendClosesTheBoxAndShowsTheConfirmation800msLater) {
  webtest::LocalServer server("DGU*ok");
  UseServer(server.port());
  NotedOptions* box = OpenNoted();
  TellAFriendDialog* tell = OpenTellAFriend(box);
  ASSERT_NE(tell, nullptr);
  // The spaces around the sender are there to be trimmed: the request must have "me" directly
  // after "from=".
  Fill(tell, L"  me@home.example.org ", L"pal@friend.example.org");
  SavePicture("options-tellafriend");
  Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
  const unsigned sent = now_;
  Frames(sent + 20);
  EXPECT_EQ(tell->GetCast(), nullptr) << "the box closes at once";
  EXPECT_EQ(box->GetConfirmationBox(), nullptr);
  const std::string request = server.request();
  // A result of 0 from rfind with start 0 means that the text begins with this string. The
  // addresses are checked in pieces on either side of the @, which leaves open how that sign is
  // encoded.
  EXPECT_EQ(request.rfind("GET /dgu?from=me", 0), 0u) << request;
  EXPECT_NE(request.find("home.example.org&to=pal"), std::string::npos) << request;
  EXPECT_NE(request.find("friend.example.org&game="), std::string::npos) << request;
  // The request must be over before the clock moves on. The checks at 790 and 820 after the click
  // then lie on either side of the 800 ms delay.
  WaitForRequest();
  Frames(sent + 790);
  EXPECT_EQ(box->GetConfirmationBox(), nullptr);
  Frames(sent + 820);
  ASSERT_NE(box->GetConfirmationBox(), nullptr);
  EXPECT_EQ(box->GetConfirmationBox()->GetID(), OptionsDialog::kConfirmationDialogId);
  EXPECT_EQ(box->GetConfirmationBox()->GetCast(), box->GetCast());
  Settle();
  SavePicture("options-thanks");
}

// Each row breaks one address and must mark only that side's label. A friend needs a usable
// address; a sender is refused for a control character, here a line break and 0x85.
TEST_F(OptionsSendTest, RefusedAddressesSendNothingAndKeepTheBoxOpen) {
  const struct {
    const wchar_t* from;
    const wchar_t* to;
    bool friendRefused;
  } cases[] = {
      {L"me@home.org", L"pal.friend.org", true},
      {L"me@home.org", L"@friend.org", true},
      {L"me@home.org", L"   ", true},
      {L"me@home.org", L"pal@fri\rend.org", true},  // a control character in the friend's address
      {L"me@home.org\r\nBcc: all@else.org", L"pal@friend.org", false},
      {L"me\x85@home.org", L"pal@friend.org", false},
  };
  NotedOptions* box = OpenNoted();
  for (const auto& c : cases) {
    TellAFriendDialog* tell = OpenTellAFriend(box);
    ASSERT_NE(tell, nullptr);
    Fill(tell, c.from, c.to);
    Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
    // No row may send, so the framework has no updater at all through the whole loop.
    EXPECT_EQ(fw->GetWebUpdater(), nullptr) << "nothing sent";
    EXPECT_EQ(tell->GetCast(), box->GetCast()) << "the box stays";
    DialogItem* refused = c.friendRefused ? tell->GetFriendLabel() : tell->GetSenderLabel();
    DialogItem* other = c.friendRefused ? tell->GetSenderLabel() : tell->GetFriendLabel();
    EXPECT_EQ(refused->GetText(), L"Not an address.");
    EXPECT_NE(other->GetText(), L"Not an address.");
    // Goes beyond the 800 ms delay, so a confirmation started by mistake would have appeared by
    // now.
    Frames(now_ + 900);
    EXPECT_EQ(box->GetConfirmationBox(), nullptr);
    // Closes the box so that the next row begins with a new one, whose labels show their own texts
    // again.
    Click(tell, tell->GetItemByID(2));  // Cancel
    Settle();  // the options box takes presses again
    EXPECT_EQ(box->GetCast()->GetDialog(), box);
  }
}

// The sender's text is the player's own business: only a control character
// refuses it.
TEST_F(OptionsSendTest, ASenderThatIsNotAnAddressIsSent) {
  NotedOptions* box = OpenNoted();
  // One sender without an @, one empty and one with spaces. The friend's address is valid each
  // time, so the sender alone could cause a refusal.
  for (const wchar_t* from : {L"me.home.org", L"", L"Ann from next door"}) {
    // Each pass has its own server, which ends with the pass. The request must therefore be
    // finished before the loop goes round.
    webtest::LocalServer server("DGU*ok");
    UseServer(server.port());
    TellAFriendDialog* tell = OpenTellAFriend(box);
    ASSERT_NE(tell, nullptr);
    Fill(tell, from, L"pal@friend.org");
    Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
    Frames(now_ + 20);
    ASSERT_EQ(tell->GetCast(), nullptr) << "sent, the box closes: " << Debug::WS2S(from);
    EXPECT_EQ(server.request().rfind("GET /dgu?from=", 0), 0u) << Debug::WS2S(from);
    WaitForRequest();
    Settle();  // before the thanks: the options box takes presses again
  }
  Frames(now_ + 900);
  EXPECT_NE(box->GetConfirmationBox(), nullptr);
}

// A send while another web request runs waits for it with the box open,
// then goes.
TEST_F(OptionsSendTest, ASendWhileOneRunsWaitsForItAndLogsNoAddress) {
  webtest::LocalServer server("DGU*ok", false, /*held*/ true);
  UseServer(server.port());
  NotedOptions* box = OpenNoted();
  // If the box did not log, the search for addresses further down would have nothing to look at.
  ASSERT_TRUE(box->UsesDebugVar());
  TellAFriendDialog* tell = OpenTellAFriend(box);
  Fill(tell, L"me@home.org", L"pal@friend.org");
  Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
  // The pointer identifies the first request: as long as GetWebUpdater returns it, the second mail
  // has not replaced it.
  WebUpdater* first = fw->GetWebUpdater();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->IsRunning());
  Settle();  // the first box has gone, the options box takes presses again
  tell = OpenTellAFriend(box);
  Fill(tell, L"me@home.org", L"second@friend.org");
  Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
  EXPECT_EQ(fw->GetWebUpdater(), first) << "the running request is kept";
  EXPECT_TRUE(box->IsSendWaiting());
  Frames(now_ + 500);
  EXPECT_EQ(fw->GetWebUpdater(), first) << "still waiting";
  EXPECT_EQ(tell->GetCast(), box->GetCast()) << "the box stays open while it waits";
  ASSERT_FALSE(box->log.empty());
  // Both friends' addresses contain an @ and the word "friend", so either text in a line would
  // mean that an address was logged.
  for (const std::string& line : box->log) {
    EXPECT_EQ(line.find("@"), std::string::npos) << line;
    EXPECT_EQ(line.find("friend"), std::string::npos) << line;
  }

  // The second server is set up before the first is released, because the waiting mail may go as
  // soon as the first request ends. It would otherwise reach the wrong server and the check on its
  // request would fail.
  webtest::LocalServer second("DGU*ok");
  UseServer(second.port());
  server.Release();
  EXPECT_EQ(server.request().find("second"), std::string::npos);
  while (first->IsRunning()) SDL_Delay(1);
  // These frames give the box the chance to see that the first request has ended and to send the
  // waiting mail.
  Frames(now_ + 200);
  EXPECT_FALSE(box->IsSendWaiting());
  ASSERT_EQ(tell->GetCast(), nullptr) << "the mail went once the first request ended, and the box closed";
  EXPECT_NE(second.request().find("second"), std::string::npos) << second.request();
  WaitForRequest();
  Frames(now_ + 900);
  EXPECT_NE(box->GetConfirmationBox(), nullptr) << "the thanks follow";
}

// A box cancelled while its mail waits takes the mail with it.
TEST_F(OptionsSendTest, ACancelWhileTheSendWaitsSendsNothing) {
  webtest::LocalServer held("DGU*ok", false, /*held*/ true);
  UseServer(held.port());
  // Started by the framework and not by the box, so the mail has a foreign request to wait for.
  fw->CreateNewWebUpdater(0, L"", L"");  // the version request still runs
  WebUpdater* running = fw->GetWebUpdater();
  NotedOptions* box = OpenNoted();
  TellAFriendDialog* tell = OpenTellAFriend(box);
  Fill(tell, L"me@home.org", L"pal@friend.org");
  Click(tell, tell->GetItemByID(TellAFriendDialog::kSendId));
  EXPECT_TRUE(box->IsSendWaiting());
  Click(tell, tell->GetItemByID(2));  // Cancel
  // A mail sent now would hang on this server's silence.
  webtest::LocalServer silent("", /*silent*/ true);
  UseServer(silent.port());
  held.Release();
  while (running->IsRunning()) SDL_Delay(1);
  // Long enough for a mail still waiting to be sent and for a confirmation to appear. A mail sent
  // to the silent server would still be running here, since the read timeout is 2000 ms.
  Frames(now_ + 900);
  EXPECT_FALSE(box->IsSendWaiting());
  ASSERT_NE(fw->GetWebUpdater(), nullptr);
  EXPECT_FALSE(fw->GetWebUpdater()->IsRunning()) << "no mail went";
  EXPECT_TRUE(fw->GetWebUpdater()->IsConnected()) << "the version request's answer is the last";
  EXPECT_EQ(box->GetConfirmationBox(), nullptr);
}

// The rows ask for an @ with something before it, a dot somewhere in the text and no control
// characters. The dot need not follow the @: "pal.x@friend" passes while "pal@friend" fails, and
// "a@b." shows that nothing has to come after it.
TEST(TellAFriendAddress, TheFriendsAddressTest) {
  // The last address is split into two literals because the e of "end" is a hex digit and would
  // otherwise become part of the \x7f escape.
  const struct {
    const wchar_t* address;
    bool sendable;
  } cases[] = {
      {L"pal@friend.org", true},     {L"pal.x@friend", true},  {L"a@b.", true},
      {L"@friend.org", false},       {L"pal.friend.org", false}, {L"pal@friend", false},
      {L"", false},                  {L"x@", false},           {L"pal@friend.org\nBcc: x@y.z", false},
      {L"pal@fri\x7f" L"end.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TellAFriendDialog::IsSendableAddress(c.address), c.sendable) << c.address;
}

TEST_F(OptionsTest, TheTellAFriendBoxTrimsAndMarksTheFriendsLabel) {
  auto* layout = dynamic_cast<ConfigFileTellAFriendDialog*>(options->_tellAFriendLayout);
  // Built straight from the layout without a listener, and owned by the test, so the address
  // checks can be called without any clicks.
  auto box = std::make_unique<TellAFriendDialog>(layout, cast.get(), TellAFriendDialog::kDialogId, nullptr);
  ASSERT_NE(box->GetFriendInput(), nullptr);
  EXPECT_EQ(box->GetSenderInput()->GetID(), 10);
  EXPECT_EQ(box->GetFriendInput()->GetID(), 11);
  // An address needs the @ and the dot, which a field limited to letters and digits would not
  // take.
  EXPECT_FALSE(box->GetFriendInput()->AlphaNumericOnly());
  EXPECT_EQ(box->GetBodyItem()->GetText(), L"Tell a friend!");
  EXPECT_EQ(box->GetSenderLabel()->GetText(), L"You:");
  EXPECT_EQ(box->GetFriendLabel()->GetText(), L"Friend:");
  // Whatever "info2" says, the friend's label takes "info"'s justification.
  EXPECT_EQ(box->GetFriendLabel()->GetAlignment(), 0);
  // 2 is the exit code of Cancel. Closing with it must be allowed even though both inputs are
  // still empty.
  EXPECT_TRUE(box->ValidateCloseDialog(2));
  // Spaces in front and a tab behind: GetTo returns the address without them, and CheckEMail
  // accepts it with the label unchanged.
  box->GetFriendInput()->SetText(L"  pal@friend.org\t");
  EXPECT_EQ(box->GetTo(), L"pal@friend.org");
  EXPECT_TRUE(box->CheckEMail());
  EXPECT_EQ(box->GetFriendLabel()->GetText(), L"Friend:");
  box->GetFriendInput()->SetText(L"pal");
  EXPECT_FALSE(box->CheckEMail());
  EXPECT_EQ(box->GetFriendLabel()->GetText(), L"Not an address.");
}

TEST_F(OptionsTest, TheLabelsShadowFollowsTheFirstLabelsShadowColour) {
  // No key gives a shadow of depth 1, as does a valid colour. A red of 300 lies outside the range
  // of a colour part and turns the shadow off, for both labels although only [info] has the key.
  const struct {
    const char* info;
    int depth;
  } cases[] = {{"", 1}, {"shadowcol=300,0,0\n", 0}, {"shadowcol=10,20,30\n", 1}};
  for (const auto& c : cases) {
    WriteFile("cfg/dtellfriend.cfg", TellAFriendLayout(c.info));
    ConfigFileTellAFriendDialog layout(L"cfg/dtellfriend.cfg", nullptr, false);
    EXPECT_EQ(layout.senderLabel.shadowDepth, c.depth) << c.info;
    EXPECT_EQ(layout.friendLabel.shadowDepth, c.depth) << c.info;
    EXPECT_EQ(layout.friendLabel.justify, 0) << "info2's own justify is not read";
  }
  // An input's limit from the file is held to the longest address.
  std::string huge = TellAFriendLayout();
  // find stops at the first match, the limit of [textinput], which belongs to the sender. The 8 is
  // the length of "limit=60". The friend's limit stays at 60, which shows that the two are read
  // separately.
  huge.replace(huge.find("limit=60"), 8, "limit=99999");
  WriteFile("cfg/dtellfriend.cfg", huge);
  ConfigFileTellAFriendDialog bounded(L"cfg/dtellfriend.cfg", nullptr, false);
  EXPECT_EQ(bounded.sender.limit, ConfigFileTellAFriendDialog::kMaxAddressChars);
  EXPECT_EQ(bounded.friendInput.limit, 60);
  // A missing file gives the defaults: the texts read "0".
  ConfigFileTellAFriendDialog missing(L"cfg/none.cfg", nullptr, false);
  EXPECT_EQ(missing.title, L"0");
  EXPECT_EQ(missing.senderLabel.shadowDepth, 1);
}

}  // namespace
