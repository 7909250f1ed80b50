/*
 * Runs the list of mixer channels and the end cues of their sounds. Play and FadeIn both go
 * through Start, which records the cue, starts the sound and raises the playing flag; ChannelDone
 * lowers it when the sound ends. A channel that is not busy but still has a listener therefore has
 * a cue pending, which CheckSoundEndCues or GetChannel(-1) hands over through DeliverEndCue. Stop
 * and the detaching calls drop the listener, so no cue follows.
 */
#include "framework/core/Channel.h"

#include <exception>

#include "framework/core/CueListener.h"
#include "framework/core/Sound.h"

Channel::Flags Channel::_flagTable[Channel::kMaxChannels];
std::vector<Channel*>* Channel::_channelList = nullptr;
Channel* Channel::_nullChannel = nullptr;

namespace {
// The log object of the static operations; never destroyed, so a listener
// destroyed during the process's exit can still withdraw itself.
Debug& Log() {
  static Debug* log = [] {
    auto* made = new Debug(L"Channel");
    made->KeepForTheProcess();  // not a leak: it lives on purpose
    return made;
  }();
  return *log;
}
}  // namespace

Debug& Channel::StaticLog() { return Log(); }

// Takes a dying listener off the channels; a cue delivered later would otherwise call a destroyed
// object.
CueListener::~CueListener() { Channel::WithdrawCueListener(this); }

Channel::Channel(int number) : Debug(L"Channel"), _number(number) {
  // A number outside the table, such as the null channel's -1, uses the channel's own flags, which
  // ChannelDone does not reach.
  _flags = number >= 0 && number < kMaxChannels ? &_flagTable[number] : &_ownFlags;
  // Table entries outlive their channels, so a channel made again under the same number must clear
  // what the last one left.
  ClearFlags();
}

void Channel::ClearFlags() {
  _flags->playing.store(false, std::memory_order_release);
  _flags->paused.store(false, std::memory_order_release);
}

void Channel::ChannelDone(int channel) {
  Log().DebugVar2(2, L"Channel %d is done", channel);
  if (channel < 0 || channel >= kMaxChannels) return;
  _flagTable[channel].playing.store(false, std::memory_order_release);
  _flagTable[channel].paused.store(false, std::memory_order_release);
}

namespace {
// Takes an ms it does not use so that both functions fit the Starter type.
int PlayTimed(int number, Mix_Chunk* chunk, int loops, int, int ticks) {
  return Mix_PlayChannelTimed(number, chunk, loops, ticks);
}
int FadeInTimed(int number, Mix_Chunk* chunk, int loops, int ms, int ticks) {
  return Mix_FadeInChannelTimed(number, chunk, loops, ms, ticks);
}
}  // namespace

bool Channel::Start(const wchar_t* what, const wchar_t* warning, Starter start, Sound* sound, int ms, int loops,
                    int ticks, CueListener* listener, std::wstring cue, int endState, int delay) {
  const bool debug = GetDebugFlag();
  try {
    if (debug) DebugVar2(2, L"%ls", what);
    // A cue still pending is replaced here, not delivered. GetChannel(-1) avoids that by returning
    // a listed channel only once it has no listener.
    if (_listener && debug) DebugVar2(-1, L"Channel::_cue is overwritten");
    _listener = listener;
    _cueText = std::move(cue);
    _endState = endState;
    _endDelay = delay;
    ClearFlags();
    Mix_ChannelFinished(&Channel::ChannelDone);
    Mix_Chunk* chunk = sound ? sound->GetChunk() : nullptr;
    // The audio thread may finish a short sound before SDL_mixer returns;
    // holding the audio lock until the playing flag is set keeps its
    // callback from clearing the flag before it was set.
    SDL_LockAudio();
    // A missing sound or chunk gives -1, the mixer's own failure value, so a result of 0 or more
    // also proves that sound is not null.
    const int result = chunk ? start(_number, chunk, loops, ms, ticks) : -1;
    if (result >= 0) _flags->playing.store(true, std::memory_order_release);
    SDL_UnlockAudio();
    if (result >= 0) {
      if (debug) DebugVar2(2, L"   Playing %ls on channel %d", sound->GetFileName().c_str(), _number);
      return true;
    }
    // The listener stays recorded while the channel is not busy, so on a listed channel the next
    // CheckSoundEndCues delivers the cue as if the sound had ended.
    if (debug) DebugVar2(2, L"   Failed.");
    return false;
  } catch (const std::exception&) {
    if (debug) DebugVar2(0, L"%ls", warning);
    return false;
  }
}

bool Channel::Play(Sound* sound, int loops, int ticks, CueListener* listener, std::wstring cue, int endState,
                   int delay) {
  return Start(L"Channel::Play()", L" WARNING: Exception in Channel Play.", &PlayTimed, sound, 0, loops, ticks,
               listener, std::move(cue), endState, delay);
}

bool Channel::FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener, std::wstring cue,
                     int endState, int delay) {
  return Start(L"Channel::FadeIn()", L" WARNING: FadeIn.", &FadeInTimed, sound, ms, loops, ticks, listener,
               std::move(cue), endState, delay);
}

bool Channel::Pause() {
  // The paused flag alone makes the channel busy, so GetChannel(-1) passes over it while the flag
  // is set.
  _flags->paused.store(true, std::memory_order_release);
  Mix_Pause(_number);
  return true;
}

bool Channel::Resume() {
  _flags->paused.store(false, std::memory_order_release);
  Mix_Resume(_number);
  return true;
}

bool Channel::Stop() {
  // The listener goes first: halting calls the end-of-channel callback.
  _listener = nullptr;
  _cueText.clear();
  _endState = -1;
  _endDelay = 1;
  Mix_HaltChannel(_number);
  // The callback clears only table flags; this also covers a channel that uses its own.
  ClearFlags();
  return true;
}

// The listener stays, so its end cue still comes once the fade has finished.
bool Channel::FadeOut(int ms) { return Mix_FadeOutChannel(_number, ms) != 0; }
bool Channel::Expire(int ms) { return Mix_ExpireChannel(_number, ms) != 0; }
bool Channel::Pan(int left, int right) {
  // The cast keeps the low eight bits: 255 passes unchanged, but 256 would become 0.
  return Mix_SetPanning(_number, static_cast<Uint8>(left), static_cast<Uint8>(right)) != 0;
}
bool Channel::IsPlaying() { return Mix_Playing(_number) != 0; }
bool Channel::IsPaused() { return Mix_Paused(_number) != 0; }
bool Channel::IsFading() { return Mix_FadingChannel(_number) != MIX_NO_FADING; }
bool Channel::IsFadingOut() { return Mix_FadingChannel(_number) == MIX_FADING_OUT; }
bool Channel::IsFadingIn() { return Mix_FadingChannel(_number) == MIX_FADING_IN; }

// ---- the channel list -----------------------------------------------------

bool Channel::Allocate(int count) {
  Log().DebugVar2(2, L"Channel::Allocate( channelCount = %d )", count);
  try {
    if (!_channelList) _channelList = new std::vector<Channel*>();
    int wanted = count;
    if (wanted > kMaxChannels) {
      Log().DebugVar2(-1, L"Channel::Allocate - %d channels asked for, %d granted at most", count, kMaxChannels);
      wanted = kMaxChannels;
    }
    // The mixer hands out channels only while the audio is open: closed, it
    // keeps its old count over a freed table, and shrinking that crashes.
    const bool open = Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
    // A count below 1, or closed audio, gives 0, and the loop below then empties the list without
    // a call to the mixer.
    int granted = wanted >= 1 && open ? Mix_AllocateChannels(wanted) : 0;
    if (granted < 0) granted = 0;
    if (granted > kMaxChannels) granted = kMaxChannels;
    // Channels come and go only at the back, which keeps each index equal to the channel's number.
    // Shrinking from 8 to 6 deletes channels 7 and 6, along with any cue pending on them.
    while (static_cast<int>(_channelList->size()) > granted) {
      delete _channelList->back();
      _channelList->pop_back();
    }
    while (static_cast<int>(_channelList->size()) < granted) {
      _channelList->push_back(new Channel(static_cast<int>(_channelList->size())));
    }
    // Compared with the count asked for, not the capped one: 300 is cut to at most 256 and returns
    // false.
    return count == granted;
  } catch (const std::exception&) {
    Log().DebugVar2(0, L" WARNING: Exception in Allocate.");
    return false;
  }
}

int Channel::ChannelCount() { return _channelList ? static_cast<int>(_channelList->size()) : 0; }

Channel* Channel::NullChannel() {
  // Made on first use and kept outside the list, so CheckSoundEndCues does not visit it.
  if (!_nullChannel) _nullChannel = new Channel(-1);
  return _nullChannel;
}

// Expects a listener to be set, which both callers check first, as it is called without a null
// test.
void Channel::DeliverEndCue(bool log, int index) {
  // The channel is made free before the call: the listener may start a new
  // sound (even on this channel) or destroy itself from inside it.
  CueListener* listener = _listener;
  std::wstring text = std::move(_cueText);
  const int state = _endState;
  const int delay = _endDelay;
  _listener = nullptr;
  // A moved-from string has no specified content, so it is emptied explicitly.
  _cueText.clear();
  _endState = -1;
  _endDelay = 1;
  if (state >= 0) {
    if (log) {
      Log().DebugVar2(2, L"Channel::CheckSoundEndCues() - Channel %d (0x%08x) cuing to state %d", index,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), state);
    }
    // Neither branch reads a member after its call, because the listener may shrink the list and
    // so delete this channel.
    listener->ChangeStateSound(state, delay);
  } else {
    if (log) {
      Log().DebugVar2(2, L"Channel::CheckSoundEndCues() - Channel %d (0x%08x) general cue", index,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    }
    listener->Cue(nullptr, 11, text);
  }
}

Channel* Channel::GetChannel(int n) {
  try {
    if (n == -1) {
      // Each pass looks for a channel that is neither busy nor waiting to cue. With 8 channels all
      // busy, the list grows to 9 and the next pass returns channel 8.
      for (;;) {
        for (int i = 0; i < ChannelCount(); ++i) {
          Channel* channel = (*_channelList)[static_cast<size_t>(i)];
          if (channel->Busy()) continue;
          if (!channel->_listener) return channel;
          // The listener may change the list, so the entry is looked up again by index and its
          // pointer compared before the channel is touched.
          channel->DeliverEndCue(false, i);
          // The cue may have started a sound here; then look further.
          if (i < ChannelCount() && (*_channelList)[static_cast<size_t>(i)] == channel && !channel->Busy() &&
              !channel->_listener) {
            return channel;
          }
        }
        // A list that Allocate has already made longer, say 64, is searched whole but not grown.
        if (ChannelCount() >= kMaxGrownChannels) break;
        const int before = ChannelCount();
        Allocate(before + 1);
        if (ChannelCount() <= before) break;  // SDL_mixer granted nothing more
      }
      return NullChannel();
    }
    if (n >= 0 && n < ChannelCount()) return (*_channelList)[static_cast<size_t>(n)];
    Log().DebugVar2(2, L"Channel::GetChannel( channel = %d ) - Invalid channel number", n);
    return NullChannel();
  } catch (const std::exception&) {
    Log().DebugVar2(0, L" WARNING: Exception in GetChannel.");
    // Only an exception leads here; the other paths return a channel, if need be the null one.
    return nullptr;
  }
}

void Channel::StopChannel(int n) {
  Log().DebugVar2(2, L"Channel::StopChannel( channelNum = %d )", n);
  // Here -1 is ignored, whereas the mixer's own calls take it to mean every channel.
  if (n < 0 || n >= ChannelCount()) return;
  Channel* channel = (*_channelList)[static_cast<size_t>(n)];
  if (!channel->Busy()) return;
  Log().DebugVar2(2, L"   Stopping channel %d", n);
  channel->Stop();
}

void Channel::FadeOutChannel(int n, int ms) {
  Log().DebugVar2(2, L"Channel::FadeOutChannel( channelNum = %d, time = %d )", n, ms);
  if (n < 0 || n >= ChannelCount()) return;
  Channel* channel = (*_channelList)[static_cast<size_t>(n)];
  if (!channel->Busy()) return;
  if (channel->PausedFlag()) {
    Log().DebugVar2(2, L"   Stopping channel %d instead of fading out because channel was paused", n);
    // Stop drops the listener, so a paused channel gives no end cue, while one that fades out
    // still does.
    channel->Stop();
  } else {
    Log().DebugVar2(2, L"   Fading channel out %d", n);
    channel->FadeOut(ms);
  }
}

void Channel::FadeAll(int ms) {
  Log().DebugVar2(2, L"Channel::FadeAll( ms = %d )", ms);
  for (int i = 0; i < ChannelCount(); ++i) {
    Channel* channel = (*_channelList)[static_cast<size_t>(i)];
    if (!channel->Busy()) continue;
    if (channel->PausedFlag()) {
      Log().DebugVar2(2, L"   Stopping channel %d instead of fading out because channel was paused", i);
      channel->Stop();
    } else {
      Log().DebugVar2(2, L"   Fading out channel %d", i);
      // The list index serves as the mixer's channel number, which holds because the list changes
      // only at its back.
      Mix_FadeOutChannel(i, ms);
    }
  }
}

// The mixer keeps its channel count after it closes but frees the channels:
// these calls act only while the audio is open.
void Channel::StopAll() {
  // Unlike Stop, this keeps the listeners. Halting runs ChannelDone for the playing channels, so
  // their cues follow at the next CheckSoundEndCues.
  if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_HaltChannel(-1);
}
// Pausing and resuming all act on the mixer alone: IsPaused shows the change, while PausedFlag
// keeps its value.
void Channel::PauseAll() {
  if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_Pause(-1);
}
void Channel::ResumeAll() {
  if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_Resume(-1);
}

void Channel::DetachCueListener(CueListener* listener) {
  Log().DebugVar2(2, L"Channel::DetachCueListener( cue = 0x%08x )",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(listener)));
  for (int i = 0; i < ChannelCount(); ++i) {
    Channel* channel = (*_channelList)[static_cast<size_t>(i)];
    if (!channel->_listener || (listener && channel->_listener != listener)) continue;
    Log().DebugVar2(2, L"   Detaching cue listener from channel %d", i);
    channel->_listener = nullptr;
  }
  // The null channel is not in the list, so it needs its own test.
  if (_nullChannel && _nullChannel->_listener && (!listener || _nullChannel->_listener == listener)) {
    _nullChannel->_listener = nullptr;
  }
}

void Channel::WithdrawCueListener(CueListener* listener) {
  if (!listener) return;
  // After DeleteGlobals the count is 0 and the null channel pointer is null, so a listener
  // destroyed later finds nothing to visit.
  for (int i = 0; i < ChannelCount(); ++i) {
    Channel* channel = (*_channelList)[static_cast<size_t>(i)];
    if (channel->_listener == listener) channel->_listener = nullptr;
  }
  if (_nullChannel && _nullChannel->_listener == listener) _nullChannel->_listener = nullptr;
}

void Channel::CheckSoundEndCues() {
  // The count and the entry are read again each round, since a cue may grow or shrink the list.
  for (int i = 0; i < ChannelCount(); ++i) {
    Channel* channel = (*_channelList)[static_cast<size_t>(i)];
    if (channel->Busy() || !channel->_listener) continue;
    channel->DeliverEndCue(true, i);
  }
}

bool Channel::AllStopped() {
  Log().DebugVar2(2, L"Channel::AllStopped()");
  for (int i = 0; i < ChannelCount(); ++i) {
    // A paused channel counts as not stopped, but one whose sound has ended with its cue still
    // pending counts as stopped.
    if ((*_channelList)[static_cast<size_t>(i)]->Busy()) {
      Log().DebugVar2(2, L"   Channel %d is still playing or is paused", i);
      return false;
    }
  }
  Log().DebugVar2(2, L"   All stopped.");
  return true;
}

void Channel::DeleteGlobals() {
  if (_channelList) {
    for (Channel* channel : *_channelList) delete channel;
  }
  delete _channelList;
  // With both pointers null, Allocate and NullChannel can build anew. The flag table is static, so
  // a late ChannelDone still has an entry to clear.
  _channelList = nullptr;
  delete _nullChannel;
  _nullChannel = nullptr;
}
