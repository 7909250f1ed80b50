// AnimatedAppScript: the application script with the splash animation.  It
// loads the splash description "cfg/splashanim.cfg" (SpriteRunnerConfigFile),
// builds the background, one sprite per described entry, the subtitle, the
// music and the sounds, turns the keyframe sections into a table of changes
// and plays it with a frame clock in states 3 to 5; Return, Space or Escape
// skip it.  Every game script derives from it, the hosted one too.
//
//   AnimatedAppScript.cpp          construction, the states, the skip keys,
//                                  the description and its keyframe table,
//                                  the cleanup
//   AnimatedAppScriptCommands.cpp  the sprites, their start settings, the
//                                  global defaults and the sprite commands
//
// Ownership: the script owns the description, the keyframe changes, the
// sprites' images, the sound cache, the music, its background image and
// the cross-fades it starts (each deleted once it has ended); the cast owns
// the sprites and the subtitle.  Before an image the cast shows is freed,
// the cast lets go of it, and a cross-fade still drawing it is ended.
//
// Main thread only.  The cleanup's waits go through one replaceable delay.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/SplashSheetsAhead.h"

struct AnimData;
class CastMemberImage;
class CastMemberText;
class Image;
class Music;
class ScreenTransitionCrossFade;
class Sound;
class SpriteRunnerConfigFile;

// One change of the keyframe table.
struct KeyframeChange {
  int sprite = 0;
  int command = 0;
  std::wstring argument;
};

class AnimatedAppScript : public AppScript {
 public:
  struct State : AppScript::State {
    static constexpr int kAnimationFrame = 3;
    static constexpr int kAnimationEnd = 4;
    static constexpr int kAnimationSkip = 5;
  };
  // The sprite commands (a keyframe line's value).
  struct Command {
    static constexpr int kVisibility = 0;
    static constexpr int kAlpha = 1;
    static constexpr int kPriority = 2;
    static constexpr int kMove = 3;
    static constexpr int kScale = 4;
    static constexpr int kTurn = 5;
    static constexpr int kRotate = 6;
    static constexpr int kLoop = 7;
    static constexpr int kFrameSequence = 8;
    static constexpr int kMirror = 9;
    static constexpr int kSmoothing = 10;
    static constexpr int kCrossFade = 93;
    static constexpr int kMusic = 94;
    static constexpr int kBackground = 95;
    static constexpr int kSubtitle = 96;
    static constexpr int kZoom = 97;
    static constexpr int kSound = 98;
  };
  // On the thread that starts the game, before its first frame: the reads
  // and starts of state 0 (the splash settings, the cursors' pictures, the
  // splash sheets' worker) done ahead; state 0 then finds them done.
  void PrepareStartAhead();
  static constexpr const wchar_t* kDescriptionFile = L"cfg/splashanim.cfg";
  static constexpr int kFirstFrameDelayMs = 1;
  static constexpr int kNoAnimationDelayMs = 50;
  static constexpr int kLastFrameDelayMs = 500;
  static constexpr int kSkipDelayMs = 10;
  static constexpr int kCrossFadeMs = 1000;
  static constexpr int kFadeOutSoundsMs = 500;
  static constexpr int kFadeOutMusicMs = 1000;
  static constexpr unsigned kCleanupWaitMs = 500;
  static constexpr unsigned kPauseMs = 5;
  static constexpr int kSpriteIdBase = 100;
  static constexpr int kDefaultFadeMs = 1000;
  static constexpr int kSequenceLoopSpeed = 100;
  static constexpr int kSubtitleShadowStrength = 64;

  // The delay of the cleanup and of a paced load; SDL_Delay unless
  // replaced (tests count the waits instead of sleeping).
  using Delay = void (*)(unsigned ms);
  static void SetDelay(Delay delay);

  AnimatedAppScript(Framework* framework, GameTime* time);
  ~AnimatedAppScript() override;

  // ---- Script and AppScript ----------------------------------------------------
  void DoState(int state) override;
  bool KeyUp(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) override;
  void CreateSplashObjects() override;
  void DeleteSplashObjects() override;

  // ---- the animation, in slot order ---------------------------------------------
  virtual void BeginAnimation(std::wstring fileName, bool pause);
  // The same for a description held in memory: `bytes` as the file `name`
  // would hold them.
  void BeginAnimationFromBytes(const std::wstring& name, const std::string& bytes, bool pause);
  // fade not 0: sounds and music fade out first, and the call waits for it.
  virtual void CleanUpAnimation(int fade);
  virtual void ProcessSpriteCommand(CastMemberImage* sprite, int command, std::wstring argument);
  virtual void DeleteKeyFrame(int frame);
  virtual void AddKeyframeChange(int frame, int command, std::wstring argument, int sprite);
  virtual void ShowStuffAtFrame();
  virtual void GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data);
  virtual void ResetGlobalAnimationDefaults();
  virtual void SetupSprites();

  // ---- read by derived scripts and tests ---------------------------------------------
  static bool SplashPending() { return _splashPending; }
  SpriteRunnerConfigFile* GetDescription() const { return _description; }
  const std::map<int, std::vector<KeyframeChange*>>& GetKeyframes() const { return _keyframes; }
  int GetCurrentFrame() const { return _currentFrame; }
  const std::vector<CastMemberImage*>& GetSprites() const { return _sprites; }
  const std::vector<Image*>& GetImages() const { return _images; }
  const std::map<std::wstring, Sound*>& GetSoundCache() const { return _soundCache; }
  CastMemberText* GetSubtitle() const { return _subtitle; }
  Music* GetMusic() const { return _music; }
  bool HasAnimation() const { return _hasAnimation; }
  Image* GetBackgroundImage() const { return _splashImage; }
  const std::vector<ScreenTransitionCrossFade*>& GetCrossFades() const { return _crossFades; }
  // The frame count of the description: (1000 / frame time) x seconds.
  int TotalFrames() const;

 protected:
  // BeginAnimation's work once `read` made the description (after the
  // previous one was cleaned up).
  void BeginDescribed(const std::function<SpriteRunnerConfigFile*()>& read, bool pause);
  // Ends a cross-fade of this script still scheduled or running, then
  // deletes every one that has ended.
  void EndCrossFades();
  // Deletes the cross-fades the manager no longer runs.
  void CollectCrossFades();
  // Frees the script's background image once no cast or cross-fade draws it.
  void FreeBackgroundImage();
  // The description's background when name is empty, with the prefix.
  std::wstring BackgroundFile(const std::wstring& name) const;
  void CrossFadeTo(const std::wstring& name);
  void PlayMusic(const std::vector<std::wstring>& parts);
  void PlaySound(const std::vector<std::wstring>& parts);
  void ShowSubtitle(const std::wstring& text);
  void SpriteCommand(CastMemberImage* sprite, int command, const std::wstring& argument,
                     const std::vector<std::wstring>& parts);
  static void Wait(unsigned ms);

  // Fields in order.
  SpriteRunnerConfigFile* _description = nullptr;
  std::map<int, std::vector<KeyframeChange*>> _keyframes;
  int _currentFrame = 0;
  std::vector<CastMemberImage*> _sprites;  // the cast's
  std::vector<Image*> _images;
  std::map<std::wstring, Sound*> _soundCache;
  CastMemberText* _subtitle = nullptr;  // the cast's
  std::wstring _pathPrefix;
  Music* _music = nullptr;
  bool _hasAnimation = false;
  std::vector<ScreenTransitionCrossFade*> _crossFades;
  // The splash's sheets built ahead while state 0 runs (SplashSheetsAhead.h).
  std::unique_ptr<SplashSheetsAhead> _sheetsAhead;
  // The worker was started by PrepareStartAhead: state 0's start is done.
  bool _sheetsStartedAhead = false;
  void StartSplashSheetsAhead();
  // The sheet built ahead for `file`, or a new one built now.
  ImageResource* SplashSheet(const std::wstring& file, int frames, SDL_PixelFormat* format);

  static bool _splashPending;
  static Delay _delay;
};
