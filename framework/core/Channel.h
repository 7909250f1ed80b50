// Channel: the engine's object for one SDL_mixer mixing channel.  It
// remembers who wants to hear about the end of the sound it plays and what
// to tell them; the frame loop delivers those end cues on the main thread
// (CheckSoundEndCues, once per frame).
//
// Threads: everything runs on the main thread except SDL_mixer's
// end-of-channel callback, which runs on the audio thread (and inside
// Mix_HaltChannel on the calling thread).  The callback only clears the
// playing and paused flags of its channel.  Those flags are atomics in a
// static table indexed by the channel number, so they never move while the
// channel list grows or shrinks, and the callback allocates nothing.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <string>
#include <vector>

#include "framework/core/Debug.h"

class CueListener;
class Sound;

class Channel : public Debug {
 public:
  // GetChannel(-1) grows the list one channel at a time up to this many.
  static constexpr int kMaxGrownChannels = 50;
  // Allocate grants at most this many (the size of the flag table).
  static constexpr int kMaxChannels = 256;

  explicit Channel(int number);
  ~Channel() override = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Starts the sound on this channel with the given end cue; true when
  // SDL_mixer started it.  endState >= 0 makes the end cue
  // ChangeStateSound(endState, delay), else Cue(null, 11, cue).
  bool Play(Sound* sound, int loops, int ticks, CueListener* listener, std::wstring cue, int endState, int delay);
  bool FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener, std::wstring cue, int endState,
              int delay);
  bool Pause();
  bool Resume();
  // Halts the channel and drops its listener without cueing it.
  bool Stop();
  bool FadeOut(int ms);
  bool Expire(int ms);
  bool Pan(int left, int right);
  // These ask SDL_mixer.
  bool IsPlaying();
  bool IsPaused();
  bool IsFading();
  bool IsFadingOut();
  bool IsFadingIn();
  int GetChannelNum() const { return _number; }

  // The engine's own flags (what "playing" and "paused" mean in the engine).
  bool PlayingFlag() const { return _flags->playing.load(std::memory_order_acquire); }
  bool PausedFlag() const { return _flags->paused.load(std::memory_order_acquire); }
  bool Busy() const { return PlayingFlag() || PausedFlag(); }
  CueListener* GetCueListener() const { return _listener; }

  static bool Allocate(int count);
  static int ChannelCount();
  // Channel n; for -1 a free channel (delivering a finished channel's
  // pending end cue first), growing the list up to 50 and then the null
  // channel; the null channel for any invalid number.
  static Channel* GetChannel(int n);
  static Channel* NullChannel();
  static void StopChannel(int n);
  static void FadeOutChannel(int n, int ms);
  static void FadeAll(int ms);
  static void StopAll();
  static void PauseAll();
  static void ResumeAll();
  // Every channel waiting to cue l (every channel for null) forgets it.
  static void DetachCueListener(CueListener* listener);
  // The same without the log lines, for a listener being destroyed.
  static void WithdrawCueListener(CueListener* listener);
  static void CheckSoundEndCues();
  static bool AllStopped();
  static void DeleteGlobals();

  // SDL_mixer's end-of-channel callback.
  static void ChannelDone(int channel);
  // The log object of the static operations (their lines are written at
  // level 2: raise its log level to see them).
  static Debug& StaticLog();

 private:
  struct Flags {
    std::atomic<bool> playing{false};
    std::atomic<bool> paused{false};
  };
  using Starter = int (*)(int number, Mix_Chunk* chunk, int loops, int ms, int ticks);
  bool Start(const wchar_t* what, const wchar_t* warning, Starter start, Sound* sound, int ms, int loops, int ticks,
             CueListener* listener, std::wstring cue, int endState, int delay);
  void ClearFlags();
  // Takes the pending end cue off the channel and delivers it.
  void DeliverEndCue(bool log, int index);

  Flags _ownFlags;
  Flags* _flags;
  int _number;
  CueListener* _listener = nullptr;
  std::wstring _cueText;
  int _endState = -1;
  int _endDelay = 1;

  static Flags _flagTable[kMaxChannels];
  static std::vector<Channel*>* _channelList;
  static Channel* _nullChannel;
};
