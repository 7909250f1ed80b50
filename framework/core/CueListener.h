// CueListener: told when a member or the engine finished something, with
// one of the cue numbers below.  Sound channels keep a listener without
// owning it until the sound's end cue is delivered, so a listener withdraws
// itself from every channel when it is destroyed.
#pragma once

#include <string>

class CastMember;

// The cue numbers and what sends them.
namespace Cues {
constexpr int kMoveEnded = 1;        // CastMember::MoveEnded, when a move cue was asked for
constexpr int kTimeCue = 2;          // CastMember::DoTimeCue: the value given to SetTimeCue
constexpr int kBlinkEnded = 3;       // CastMember::DoBlinkState, when a blink cue was asked for
constexpr int kScaleEnded = 4;       // a timed scaling, to the listener given to ScaleTo
constexpr int kRotateEnded = 5;      // a timed rotation, to the listener given to RotateTo
constexpr int kFadeDone = 6;         // a member's fade reached its target
constexpr int kMasterFadedIn = 7;    // the screen faded in to full alpha (null member)
constexpr int kMasterFadedOut = 8;   // the screen faded out to alpha 0 (null member)
constexpr int kMasterFadeDone = 9;   // a master fade reached another target (null member)
constexpr int kDropAccepted = 10;    // CastMember::MouseUp: dropped on an accepting receiver
constexpr int kSoundEnded = 11;      // a sound channel: null member, the sound's name as text
constexpr int kCycleEnded = 12;      // CastMemberImage: a frame cycle ended, when requested
constexpr int kAnimScript = 13;      // animation scripts: the end (Cue) and each cue point (CuePoint)
}  // namespace Cues

class CueListener {
 public:
  CueListener() = default;
  CueListener(const CueListener&) {}
  CueListener& operator=(const CueListener&) { return *this; }
  // Withdraws this listener from every sound channel still waiting to cue it.
  virtual ~CueListener();

  virtual void Cue(CastMember* member, int cue, std::wstring text) {}
  virtual void Cue(CastMember* member, int cue, int value) {}
  virtual void CuePoint(CastMember* member, int cue, int value) {}
  virtual void ChangeStateSound(int state, int delay) {}
  virtual void ScreenTransitionBegun() {}
  virtual void ScreenTransitionDoit(float progress, int a, int b) {}
  virtual void ScreenTransitionEnded() {}
};
