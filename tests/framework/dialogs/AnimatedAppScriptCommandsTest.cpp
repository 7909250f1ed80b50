// The animated application script's sprite commands and start settings,
// on sprites that record their calls; the scene commands (sounds, music,
// subtitle) on the dummy audio driver and a real font.
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "framework/core/Audio.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"
#include "tests/framework/dialogs/AnimatedScriptSupport.h"
#include "tests/support/TestFonts.h"
#include "tests/framework/support/WavTestSupport.h"

namespace animtest {
namespace {

using Command = AnimatedAppScript::Command;

// One command with its argument, and the exact calls it must make on a sprite, in order. An empty
// list means that the command must leave the sprite alone. The last two fields set what the sprite
// reports about itself, which matters only to commands that ask for it.
struct CommandCase {
  int command;
  const wchar_t* argument;
  Strings calls;
  int frames = 5;
  bool looping = false;
};

using AnimatedAppScriptCommandTest = AnimatedScriptFixture;

TEST_F(AnimatedAppScriptCommandTest, SpriteCommandsCallTheSprite) {
  // Commands lacking a needed part, such as a move without its time, do nothing. A fade given its
  // own target alpha skips the SetAlpha and Show that the short forms make first. A frame sequence
  // is cut to the frames there are: "2,9,4" on 5 frames ends at 4, and "0,1" on a single frame
  // becomes 0 to 0. A sprite not yet looping is first set to loop. Numbers that name no command,
  // 42 and -1, are ignored.
  const CommandCase cases[] = {
      {Command::kVisibility, L"show", {L"Show"}},
      {Command::kVisibility, L"hide", {L"Hide"}},
      {Command::kVisibility, L"fadein", {L"SetAlpha(0)", L"Show", L"FadeIn(255,1000)"}},
      {Command::kVisibility, L"fadein,800", {L"SetAlpha(0)", L"Show", L"FadeIn(255,800)"}},
      {Command::kVisibility, L"fadein,800,120", {L"FadeIn(120,800)"}},
      {Command::kVisibility, L"fadeout", {L"SetAlpha(255)", L"Show", L"FadeOut(0,1000)"}},
      {Command::kVisibility, L"fadeout,300,40", {L"FadeOut(0,300)"}},
      {Command::kVisibility, L"blink", {}},
      {Command::kAlpha, L"77", {L"SetAlpha(77)"}},
      {Command::kPriority, L"4", {L"SetPriority(4)"}},
      {Command::kMove, L"10,-20,300", {L"MoveTo(10,-20,300)"}},
      {Command::kMove, L"10,20", {}},
      {Command::kScale, L"0.5,200", {L"ScaleTo(0.5,200,0)"}},
      {Command::kScale, L"0.5", {}},
      {Command::kTurn, L"0,0", {L"StopRotating(false)"}},
      {Command::kTurn, L"10,50", {L"Rotate(10,50)"}},
      {Command::kTurn, L"10", {}},
      {Command::kRotate, L"90,100", {L"RotateTo(90,100)"}},
      {Command::kRotate, L"90", {}},
      {Command::kLoop, L"50,3", {L"Loop(50,3,0,0)"}},
      {Command::kLoop, L"50", {}},
      {Command::kFrameSequence, L"2,9,4", {L"Loop(100,-1,0,0)", L"NewFrameSequence(2,4,4)"}},
      {Command::kFrameSequence, L"2,9,4", {L"NewFrameSequence(2,4,4)"}, 5, true},
      {Command::kFrameSequence, L"0,1", {L"NewFrameSequence(0,0)"}, 1, true},
      {Command::kFrameSequence, L"-1", {L"NewFrameSequence(none)"}},
      {Command::kFrameSequence, L"3", {L"StopLooping(3)"}},
      {Command::kFrameSequence, L"", {L"StopLooping(0)"}},
      {Command::kMirror, L"v", {L"MirrorVertical(true)"}},
      {Command::kMirror, L"h", {L"MirrorHorizontal(true)"}},
      {Command::kMirror, L"off", {L"MirrorHorizontal(false)", L"MirrorVertical(false)"}},
      {Command::kMirror, L"both", {}},
      {Command::kSmoothing, L"off", {L"UseSmoothing(false)"}},
      {Command::kSmoothing, L"on", {L"UseSmoothing(true)"}},
      {42, L"show", {}},
      {-1, L"show", {}},
  };
  Make(Show(4, 100));
  for (const CommandCase& c : cases) {
    // A new sprite for each case keeps its calls apart from those before. It lives on the stack
    // and is only lent to ProcessSpriteCommand, so the script must not keep or delete it.
    RecordingSprite sprite;
    sprite.numFrames = c.frames;
    sprite.looping = c.looping;
    script->ProcessSpriteCommand(&sprite, c.command, c.argument);
    EXPECT_EQ(sprite.calls, c.calls) << c.command << " " << testing::PrintToString(std::wstring(c.argument));
  }
}

TEST_F(AnimatedAppScriptCommandTest, ZoomNeedsThreeParts) {
  Start(Show(10, 100));
  // The zoom belongs to the cast and not to a sprite, which is why the show has to be running and
  // the sprite argument may be null.
  ASSERT_GE(RunUntil(AnimatedAppScript::State::kAnimationFrame), 0);
  Cast* cast = ScriptCast();
  script->ProcessSpriteCommand(nullptr, Command::kZoom, L"2.0,5");
  // Frames run before each check, so a zoom that took effect only on a later frame would be
  // noticed too.
  Run(20);
  EXPECT_EQ(cast->GetZoomedBackground(), nullptr);
  script->ProcessSpriteCommand(nullptr, Command::kZoom, L"2.0,5,5");
  Run(20);
  EXPECT_NE(cast->GetZoomedBackground(), nullptr);
  script->ResetGlobalAnimationDefaults();
  Run(20);
  EXPECT_EQ(cast->GetZoomedBackground(), nullptr) << "the defaults remove the zoom";
}

TEST_F(AnimatedAppScriptCommandTest, AThrowingCommandEndsOnlyItselfAndChangesNamingNoSpriteAreSkipped) {
  Debug::AllowDebugDotText(true);
  Make(Show(4, 100));
  script->DebugOn(true);
  auto* broken = new RecordingSprite;
  auto* good = new RecordingSprite;
  broken->throwOnShow = true;
  script->_sprites = {broken, good};  // the script deletes them: they are in no cast
  // Five changes share frame 3 and two sprites exist. The show on sprite 0 throws, the one on
  // sprite 1 still runs, indexes 2 and -1 name no sprite, and the last change still reaches sprite
  // 1. Its calls are therefore Show and SetAlpha(30), with neither 10 nor 20.
  script->AddKeyframeChange(3, Command::kVisibility, L"show", 0);
  script->AddKeyframeChange(3, Command::kVisibility, L"show", 1);
  script->AddKeyframeChange(3, Command::kAlpha, L"10", 2);
  script->AddKeyframeChange(3, Command::kAlpha, L"20", -1);
  script->AddKeyframeChange(3, Command::kAlpha, L"30", 1);
  // The frame number is set by hand, so ShowStuffAtFrame applies the changes without the frame
  // clock.
  script->_currentFrame = 3;
  script->ShowStuffAtFrame();
  EXPECT_TRUE(broken->calls.empty());
  EXPECT_EQ(good->calls, (Strings{L"Show", L"SetAlpha(30)"}));
  EXPECT_TRUE(script->Logged(L"broken sprite")) << "the exception is logged";
  script.reset();
  Debug::CloseDebugFile();
  // The permission to write a log is not part of the script, so it is taken back here before the
  // next test.
  Debug::AllowDebugDotText(false);
}

// GetDefaultStuff turns one entry of the description into calls on its sprite. The three entries
// here set nearly everything, set little, and stand for no picture. The whole list of calls is
// compared, so the order is part of what is checked.
TEST_F(AnimatedAppScriptCommandTest, StartSettingsOfAnEntry) {
  Make(Show(4, 100));
  AnimData full;
  full.image = L"strip.bmp";
  full.pos = FrPoint(10, 20);
  full.alpha = 200;
  full.transparency = 1;
  full.loops = -5;
  full.speed = 60;
  full.beginDelay = 7;
  full.loopDelay = 8;
  full.visible = false;
  full.smooth = true;
  full.rotation = 15.0f;
  full.rotationMillis = 40;
  full.scale = 0.5f;
  full.mirror = L"h";
  full.sequence = L"0,3";
  RecordingSprite sprite;
  // Index 2 gives the ID 100 + 2 = 102. A loop count of -5 arrives as -1. With a rotation time of
  // 40 the sprite keeps turning through Rotate. The sequence comes last and brings its own
  // Loop(100,-1,0,0), as the frame sequence command does for a sprite that reports no looping,
  // after the entry's Loop(60,-1,7,8).
  script->GetDefaultStuff(2, &sprite, &full);
  EXPECT_EQ(sprite.calls, (Strings{L"SetID(102)", L"Move(10,20)", L"SetAlpha(200)", L"UseTransparency(true)",
                                   L"Loop(60,-1,7,8)", L"Hide", L"UseSmoothing(true)", L"Rotate(15,40)",
                                   L"ScaleTo(0.5,0,0)", L"MirrorHorizontal(true)", L"Loop(100,-1,0,0)",
                                   L"NewFrameSequence(0,3)"}));
  EXPECT_EQ(sprite.GetName(), L"strip.bmp");

  AnimData plain;
  plain.image = L"pic.bmp";
  plain.alpha = 255;
  plain.transparency = 0;
  plain.visible = true;
  plain.smooth = false;
  plain.scale = 1.0f;
  // With no rotation time set, the angle is taken up at once by RotateTo(30,0) and not by Rotate.
  // A scale of 1 and a transparency of 0 make no call at all, while smoothing, mirroring and
  // looping are switched off by explicit calls.
  plain.rotation = 30.0f;
  RecordingSprite still;
  script->GetDefaultStuff(0, &still, &plain);
  EXPECT_EQ(still.calls, (Strings{L"SetID(100)", L"Move(0,0)", L"SetAlpha(255)", L"StopLooping(0)", L"Show",
                                  L"UseSmoothing(false)", L"RotateTo(30,0)", L"MirrorVertical(false)",
                                  L"MirrorHorizontal(false)"}));

  AnimData placeholder;
  // The image name "0" stands for no picture: the sprite gets its ID and its name, and every other
  // setting is skipped.
  placeholder.image = L"0";
  RecordingSprite empty;
  script->GetDefaultStuff(1, &empty, &placeholder);
  EXPECT_EQ(empty.calls, (Strings{L"SetID(101)"}));
  EXPECT_EQ(empty.GetName(), L"0");
}

TEST_F(AnimatedAppScriptCommandTest, SpritesFollowTheKeptEntries) {
  // The entry anim1 has an empty image name and is dropped, so anim2 moves up to index 1 and gets
  // the ID 101. Keyframe sections that name a sprite by number count the kept entries.
  Start("[main]\nbackground=bg.bmp\n[animations]\nnum=3\nanim0img=strip.bmp\nanim0frames=5\nanim0pos=4,6\n"
        "anim1img=\nanim2img=pic.bmp\nanim2pri=2\nanim2visible=0\n");
  ASSERT_GE(RunUntil(AnimatedAppScript::State::kMenuLoading), 0);
  const auto& sprites = script->GetSprites();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->GetID(), 100);
  EXPECT_EQ(sprites[0]->GetX(), 4);
  EXPECT_EQ(script->GetImages()[0]->GetNumFrames(), 5);
  EXPECT_EQ(sprites[0]->GetNumFrames(), 5);
  EXPECT_EQ(sprites[1]->GetID(), 101);
  EXPECT_EQ(sprites[1]->GetName(), L"pic.bmp");
  EXPECT_EQ(sprites[1]->GetPriority(), 2);
  EXPECT_FALSE(sprites[1]->IsVisible());
  EXPECT_FALSE(sprites[0]->AllowInput());
  EXPECT_TRUE(ScriptCast()->Contains(sprites[0]));
  EXPECT_EQ(ScriptCast()->GetBackground(), script->GetBackgroundImage());
}

TEST_F(AnimatedAppScriptCommandTest, APlaceholderEntryMakesASpriteThatDrawsNothing) {
  // Here anim1img is missing altogether, not empty as in the test before. The entry is then kept
  // under the name "0", so sprite 1 exists and the show=0 of frame 1 has something to act on.
  // Reaching the end shows that such a sprite can be drawn.
  Start("[main]\nbackground=bg.bmp\nseconds=1\n[animations]\nnum=2\nanim0img=pic.bmp\n"
        "[frame00001-00001]\nshow=0\n");
  ASSERT_GE(RunUntil(AnimatedAppScript::State::kAnimationEnd), 0);
  ASSERT_EQ(script->GetSprites().size(), 2u);
  EXPECT_EQ(script->GetSprites()[1]->GetName(), L"0");
}

// ---- sounds, music, subtitles ---------------------------------------------------------

class AnimatedAppScriptAudioTest : public AnimatedScriptFixture {
 protected:
  // The sound files are written after the base SetUp, and the audio subsystem is started before
  // the mixer is opened on it.
  void SetUp() override {
    AnimatedScriptFixture::SetUp();
    WriteFile("ding.wav", wavtest::MonoWav(2000));
    WriteFile("tune.wav", wavtest::MonoWav(5000));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_TRUE(Audio::Open(256, 22050, AUDIO_S16SYS, 2));
  }
  void TearDown() override {
    // The script goes first, because it holds the sounds and the music and these must be released
    // while the mixer is still open. The other steps undo SetUp in reverse order.
    script.reset();
    Music::Stop();
    Audio::Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AnimatedScriptFixture::TearDown();
  }
};

TEST_F(AnimatedAppScriptAudioTest, ASoundNamedTwiceLoadsOnceAndPlaysTwice) {
  Make(Show(4, 100));
  script->ProcessSpriteCommand(nullptr, Command::kSound, L"ding.wav");
  ASSERT_EQ(script->GetSoundCache().size(), 1u);
  Sound* first = script->GetSoundCache().at(L"ding.wav");
  ASSERT_NE(first, nullptr);
  // The cache is keyed by the file name alone. The second part, ",0", is split off before the
  // lookup, so the same Sound is found and started again. Two channels are then busy, as the first
  // one is still playing.
  script->ProcessSpriteCommand(nullptr, Command::kSound, L"ding.wav,0");
  EXPECT_EQ(script->GetSoundCache().size(), 1u);
  EXPECT_EQ(script->GetSoundCache().at(L"ding.wav"), first);
  EXPECT_EQ(Mix_Playing(-1), 2);
  script->ProcessSpriteCommand(nullptr, Command::kSound, L"missing.wav");
  EXPECT_EQ(Mix_Playing(-1), 2) << "a sound that does not load plays nothing";
}

TEST_F(AnimatedAppScriptAudioTest, MusicFadesInAndOutAndStaysUntilTheCleanUp) {
  Make(Show(4, 100));
  script->ProcessSpriteCommand(nullptr, Command::kMusic, L"tune.wav,2000");
  Music* music = script->GetMusic();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(Music::IsFadingIn());
  // The fade-out only starts here. The Music object has to outlive it, so the script keeps the
  // pointer until DeleteSplashObjects, which waits before letting go. A show without music waits
  // just once, for kCleanupWaitMs.
  script->ProcessSpriteCommand(nullptr, Command::kMusic, L"fadeout,1500");
  EXPECT_TRUE(Music::IsFadingOut());
  EXPECT_EQ(script->GetMusic(), music);
  script->DeleteSplashObjects();
  EXPECT_EQ(script->GetMusic(), nullptr);
  EXPECT_EQ(Waits(), (std::vector<unsigned>{500, 500})) << "music was playing: the longer wait";
}

TEST_F(AnimatedAppScriptAudioTest, MusicWithoutAFadePlaysAtOnce) {
  Make(Show(4, 100));
  script->ProcessSpriteCommand(nullptr, Command::kMusic, L"tune.wav");
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_FALSE(Music::IsFadingIn());
  script->ResetGlobalAnimationDefaults();
  EXPECT_FALSE(Music::IsPlaying()) << "the defaults stop it";
}

// The mixer frees its channels when it closes but keeps their count.
TEST_F(AnimatedAppScriptAudioTest, TheDefaultsResetAfterTheAudioHasClosed) {
  Make(Show(4, 100));
  script->ProcessSpriteCommand(nullptr, Command::kSound, L"ding.wav");
  // The cached sound is still in the script when the mixer closes, so the reset must cope with
  // channels that no longer play anything. TearDown calls Audio::Close a second time after this
  // test, which therefore has to be harmless.
  Audio::Close();
  script->ResetGlobalAnimationDefaults();
  EXPECT_NE(script->GetBackgroundImage(), nullptr);
}

// Subtitles need the font library, which is started before a script can load its font and stopped
// only after the script is gone. TearDown runs for each test, so no font is carried over.
class AnimatedAppScriptSubtitleTest : public AnimatedScriptFixture {
 protected:
  void SetUp() override {
    AnimatedScriptFixture::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
  }
  void TearDown() override {
    script.reset();  // its description closes the font first
    TTF_Quit();
    AnimatedScriptFixture::TearDown();
  }
};

TEST_F(AnimatedAppScriptSubtitleTest, WithoutAFontNothingIsShown) {
  // This description has no subtitle section and so names no font. The command is then ignored and
  // makes no text member.
  Start(Show(10, 100));
  ASSERT_GE(RunUntil(AnimatedAppScript::State::kAnimationFrame), 0);
  script->ProcessSpriteCommand(nullptr, Command::kSubtitle, L"Hello");
  EXPECT_EQ(script->GetSubtitle(), nullptr);
}

TEST_F(AnimatedAppScriptSubtitleTest, TheFirstSubtitleMakesTheTextAndLaterOnesReplaceIt) {
  Start(Show(10, 100) + "[subtitle]\nfontsize=12\npos=10,120\nshadow=2,2\ncol=250,243,224\nshadowcol=43,42,51\n"
                        "justify=2\nwidth=180\nfontstyle=0\nfont=" +
        kxtest::kDejaVuSans + "\n");
  ASSERT_GE(RunUntil(AnimatedAppScript::State::kAnimationFrame), 0);
  script->ProcessSpriteCommand(nullptr, Command::kSubtitle, L"Hello");
  CastMemberText* text = script->GetSubtitle();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), L"Hello");
  EXPECT_EQ(text->GetName(), L"Subtitle");
  EXPECT_TRUE(ScriptCast()->Contains(text));
  EXPECT_EQ(text->GetX(), 10);
  script->ProcessSpriteCommand(nullptr, Command::kSubtitle, L"Again");
  // The second subtitle changes the text of the existing member. A pointer taken after the first
  // one therefore stays good until the cleanup.
  EXPECT_EQ(script->GetSubtitle(), text);
  EXPECT_EQ(text->GetText(), L"Again");
  Run(30);
  script->ResetGlobalAnimationDefaults();
  // The defaults only empty the text; the member stays in the cast. It is the cleanup that removes
  // it and clears the script's pointer.
  EXPECT_EQ(text->GetText(), L"");
  script->CleanUpAnimation(0);
  EXPECT_EQ(script->GetSubtitle(), nullptr);
  // The cast deletes a removed member during later frames, so some must run first. From here on
  // the pointer may be dangling: it is only compared as an address and must not be read through.
  Run(30);
  EXPECT_FALSE(ScriptCast()->Contains(text));
  EXPECT_FALSE(ScriptCast()->RemovedMembersContains(text));
}

}  // namespace
}  // namespace animtest
