// The commands of an animation script's state.  Each reads its keys from the
// state's own section (no parent) and acts only when its key is present;
// DoState runs them in a fixed order, so of several state requests the
// last one wins.  Depends on the sound and music layers and the member's
// timed operations.
#include <algorithm>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"

namespace {
// Turns the keys of one animation state into calls on the member: sounds, frames, moves, fades,
// scales, turns, blinks and state changes. A key that may be missing is read with a sentinel
// default such as kAbsent or kNotSet, and getting that default back means there is nothing to do.
// Timed commands merely start an operation here, and the member's per-frame update carries it on;
// where a cue key is set, the member itself is the listener or arms its own cue. Some effects
// outlive the call in fields, such as _soundCueState, _frameSequenceIndex and _loopStateCounter.
constexpr int kScriptAbsent = CastMemberImage::kAbsent;

// A point counts as given when neither coordinate equals the sentinel, so a real coordinate with
// that value cannot be expressed.
bool PointGiven(const FrPoint& p) { return p.x != kScriptAbsent && p.y != kScriptAbsent; }

// The parts of a list value, split at `sep` (empty parts kept).
std::vector<std::wstring> SplitScriptList(const std::wstring& text, wchar_t sep) {
  // The result holds at least one part: an empty text gives one empty part, and "a|b|" gives "a",
  // "b" and "".
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) break;
    start = at + 1;
  }
  return parts;
}
}  // namespace

void CastMemberImage::TryTrace() {
  // Three outcomes: a missing key leaves tracing as it was, 0 turns it off and another value turns
  // it on.
  const int v = ReadInt(_stateSection, L"Trace", kAbsent);
  if (v != kAbsent) _trace = v != 0;
}

// Changes nothing itself; the caller has to act on the result.
bool CastMemberImage::TryBreak() { return ReadInt(_stateSection, L"Break", 0) != 0; }

void CastMemberImage::TryHide() {
  // Hide=0 does nothing and in particular does not show the member, unlike Show=0, which hides it.
  const int v = ReadInt(_stateSection, L"Hide", kAbsent);
  if (v != kAbsent && v != 0) Hide();
}

void CastMemberImage::TryShow() {
  const int v = ReadInt(_stateSection, L"Show", kAbsent);
  if (v == kAbsent) return;
  if (v != 0) Show(); else Hide();
}

void CastMemberImage::TryMusicStop() {
  if (ReadInt(_stateSection, L"MusicStop", 0) != 0) Music::Stop();
}

void CastMemberImage::TryMusicFadeOut() {
  // The fade time is looked up once a fade is asked for, and is 1000 when MusicFadeTime is
  // missing.
  if (ReadInt(_stateSection, L"MusicFadeOut", 0) != 0) Music::FadeOut(ReadInt(_stateSection, L"MusicFadeTime", 1000));
}

void CastMemberImage::TrySoundInit() {
  // The default "0" is one character long, so the length test covers both a missing key and an
  // explicit 0. A sound name therefore needs at least two characters.
  const std::wstring name = ReadString(_stateSection, L"SoundInit", L"0");
  if (name.size() > 1) Sound::Init(name);
}

// Shared by both sound commands; oneOf selects Sound::PlayOneOf instead of Sound::Play. The
// listener is settled first, because it goes along with the play call.
void CastMemberImage::PlayStateSound(const std::wstring& key, bool oneOf) {
  const std::wstring name = ReadString(_stateSection, key, L"0");
  if (name.size() <= 1) return;
  CueListener* listener = nullptr;
  const int cueState = ReadInt(_stateSection, L"SoundCueState", kAbsent);
  // The script counts total plays while the sound layer is given the repeats after the first:
  // SoundLoops=3 passes 2. Values below 1 are raised to 1, so the argument never drops below 0.
  const int loops = std::max(1, ReadInt(_stateSection, L"SoundLoops", 1));
  // SoundCueState takes precedence over SoundCue. The number is kept in _soundCueState, and while
  // it stays set a plain SoundCue gets no listener, so one sound's cue cannot be taken for the
  // other's.
  if (cueState != kAbsent) {
    _soundCueState = cueState;
    listener = this;
  } else if (ReadInt(_stateSection, L"SoundCue", 0) != 0) {
    if (_soundCueState == kAbsent) {
      listener = this;
    } else if (_trace) {
      DebugVar2(0,
                L"ANIMATION TRACE: Name:%ls, Number:%7d, NOTICE: A SoundCue was ignored because there is a pending "
                L"SoundCueState in effect.",
                _animName.c_str(), GetNumber());
    }
  }
  if (oneOf) {
    Sound::PlayOneOf(name, loops - 1, listener, -1, 1, false);
  } else {
    Sound::Play(name, loops - 1, listener, -1, 1);
  }
}

void CastMemberImage::TrySoundPlay() { PlayStateSound(L"SoundPlay", false); }

void CastMemberImage::TrySoundPlayOneOf() { PlayStateSound(L"SoundPlayOneOf", true); }

void CastMemberImage::TryFrameSequence() {
  const std::wstring text = ReadString(_stateSection, L"FrameSequence", kNotSet);
  if (text == kNotSet) return;
  // A value that starts with a digit is handed on as a frame list. Anything else, an empty value
  // included, replaces the sequence with an empty one.
  if (!text.empty() && text[0] >= L'0' && text[0] <= L'9') {
    NewFrameSequence(text);
  } else {
    NewFrameSequence(nullptr, 0, false);
  }
}

void CastMemberImage::TryNextSequenceFrame() {
  const int v = ReadInt(_stateSection, L"NextSequenceFrame", kAbsent);
  if (v == kAbsent || v == 0 || _frameSequence.empty()) return;
  // The index advances before it is used. With frames 4,7,9 and index 2 it becomes 3, wraps to 0,
  // reports the loop and shows 4. An index of -1 becomes 0 and shows the first frame without
  // reporting a loop.
  if (++_frameSequenceIndex >= static_cast<int>(_frameSequence.size()) || _frameSequenceIndex < 0) {
    _frameSequenceIndex = 0;
    OnLooped();
  }
  SetFrame(_frameSequence[_frameSequenceIndex], GetRow());
}

void CastMemberImage::TrySetImage() {
  if (!_hasImage) return;
  const std::wstring name = ReadString(_stateSection, L"Image", L"");
  if (name.empty()) return;
  // The name is remembered as well as loaded, so _imageName keeps naming the image in use.
  _imageName = name;
  SetImageResource(name);
}

void CastMemberImage::TrySetFrame() {
  if (!_hasImage) return;
  const int frame = ReadInt(_stateSection, L"Frame", kAbsent);
  const int row = ReadInt(_stateSection, L"Row", kAbsent);
  // Frame and Row can be given separately; the one left out keeps its current value.
  if (frame != kAbsent) {
    SetFrame(frame, row != kAbsent ? row : GetRow());
  } else if (row != kAbsent) {
    SetFrame(GetFrame(), row);
  }
}

void CastMemberImage::TrySetPriority() {
  const int v = ReadInt(_stateSection, L"Priority", kAbsent);
  if (v != kAbsent) SetPriority(v, true);
}

void CastMemberImage::TryMove() {
  const FrPoint p = ReadPoint(_stateSection, L"Move", FrPoint(kAbsent, kAbsent));
  if (PointGiven(p)) Move(p.x, p.y, true);
}

void CastMemberImage::TryMoveRel() {
  const FrPoint p = ReadPoint(_stateSection, L"MoveRel", FrPoint(kAbsent, kAbsent));
  // The offset is added to the position at the moment the state runs, so running the state again
  // moves the member further.
  if (PointGiven(p)) Move(ScriptSum(GetX(), p.x), ScriptSum(GetY(), p.y), true);
}

void CastMemberImage::TryMoveTo() {
  const FrPoint p = ReadPoint(_stateSection, L"MoveTo", FrPoint(kAbsent, kAbsent));
  if (!PointGiven(p)) return;
  // Arms the one-time cue for the end of the move; the listener is told when the move completes,
  // not when it starts.
  if (ReadInt(_stateSection, L"MoveToCue", 0) != 0) SetMoveCue();
  const int time = ReadInt(_stateSection, L"MoveToTime", 1000);
  const int transform = ReadInt(_stateSection, L"MoveToTimeTransform", 0);
  const double mult = ReadDouble(_stateSection, L"MoveToTimeTransformMultiplier", 1.0);
  // A negative time is raised to 0 before the cast, since -1 as unsigned would be a duration of
  // about 49 days. With time 0 the next motion step places the member at the target and the step
  // after that completes the move.
  MoveTo(p.x, p.y, static_cast<unsigned>(std::max(0, time)), transform, static_cast<float>(mult));
}

void CastMemberImage::TryMoveToRel() {
  const FrPoint p = ReadPoint(_stateSection, L"MoveToRel", FrPoint(kAbsent, kAbsent));
  if (!PointGiven(p)) return;
  if (ReadInt(_stateSection, L"MoveToCue", 0) != 0) SetMoveCue();
  const int time = ReadInt(_stateSection, L"MoveToTime", 1000);
  const int transform = ReadInt(_stateSection, L"MoveToTimeTransform", 0);
  const double mult = ReadDouble(_stateSection, L"MoveToTimeTransformMultiplier", 1.0);
  // The target is fixed here from the current position; later changes of position do not shift it.
  // The time, curve and cue keys are the same ones that MoveTo uses.
  MoveTo(ScriptSum(GetX(), p.x), ScriptSum(GetY(), p.y), static_cast<unsigned>(std::max(0, time)), transform,
         static_cast<float>(mult));
}

void CastMemberImage::TryCycle() {
  if (!_hasImage) return;
  const int loops = ReadInt(_stateSection, L"Cycle", kAbsent);
  if (loops == kAbsent) return;
  int stop = ReadInt(_stateSection, L"CycleStopFrame", 0);
  if (ReadInt(_stateSection, L"CycleCue", 0) != 0) SetCycleCue();
  const int time = ReadInt(_stateSection, L"CycleTime", 1000);
  // Only -1 runs backwards; other values, 0 included, count as forwards.
  const int direction = ReadInt(_stateSection, L"CycleDirection", 1) == -1 ? -1 : 1;
  // The inner max keeps the upper bound from falling below 0, because std::clamp requires low <=
  // high.
  stop = std::clamp(stop, 0, std::max(0, GetNumFrames()));
  Cycle(static_cast<unsigned>(std::max(0, time)), loops, direction, 3, stop);
}

void CastMemberImage::TrySetAlpha() {
  const int v = ReadInt(_stateSection, L"Alpha", kAbsent);
  if (v != kAbsent) SetAlpha(v);
}

void CastMemberImage::TryFadeTo() {
  const int target = ReadInt(_stateSection, L"FadeTo", kAbsent);
  if (target == kAbsent) return;
  CueListener* listener = ReadInt(_stateSection, L"FadeToCue", 0) != 0 ? this : nullptr;
  const unsigned time = static_cast<unsigned>(std::max(0, ReadInt(_stateSection, L"FadeToTime", 1000)));
  // The current alpha decides the direction: from 100, a target of 200 fades in and a target of 50
  // fades out. An equal target goes through FadeOut.
  if (GetAlpha() < target) FadeIn(target, time, listener); else FadeOut(target, time, listener);
}

void CastMemberImage::TrySetScale() {
  const double scale = ReadDouble(_stateSection, L"Scale", kAbsent);
  if (scale != kAbsent) {
    // The 0 for the vertical scale means "same as horizontal" to SetScale, so Scale=2 gives 2 by
    // 2. Scale also hides ScaleX and ScaleY, which are not read after it.
    SetScale(static_cast<float>(scale), 0);
    return;
  }
  const double sx = ReadDouble(_stateSection, L"ScaleX", kAbsent);
  const double sy = ReadDouble(_stateSection, L"ScaleY", kAbsent);
  if (sx == kAbsent && sy == kAbsent) return;
  // An axis that is not given keeps its current scale.
  SetScale(sx != kAbsent ? static_cast<float>(sx) : GetScaleX(), sy != kAbsent ? static_cast<float>(sy) : GetScaleY());
}

void CastMemberImage::TryScaleTo() {
  const double both = ReadDouble(_stateSection, L"ScaleTo", kAbsent);
  // ScaleTo supplies both axes and the single-axis keys override it: ScaleTo=2 with ScaleToY=3
  // ends at 2 by 3. If one axis is still open after that, it stays at its present scale.
  double tx = both, ty = both;
  const double x = ReadDouble(_stateSection, L"ScaleToX", kAbsent);
  const double y = ReadDouble(_stateSection, L"ScaleToY", kAbsent);
  if (x != kAbsent) tx = x;
  if (y != kAbsent) ty = y;
  if (tx == kAbsent && ty == kAbsent) return;
  if (tx == kAbsent) tx = GetScaleX();
  if (ty == kAbsent) ty = GetScaleY();
  CueListener* listener = ReadInt(_stateSection, L"ScaleToCue", 0) != 0 ? this : nullptr;
  const int time = ReadInt(_stateSection, L"ScaleToTime", 1000);
  const int transform = ReadInt(_stateSection, L"ScaleToTimeTransform", 0);
  const double mult = ReadDouble(_stateSection, L"ScaleToTimeTransformMultiplier", 1.0);
  ScaleTo(static_cast<float>(tx), time, listener, transform, static_cast<float>(mult), static_cast<float>(ty));
}

void CastMemberImage::TrySetRotation() {
  const double v = ReadDouble(_stateSection, L"Rotation", kAbsent);
  if (v != kAbsent) SetRotation(static_cast<float>(v));
}

void CastMemberImage::TryRotate() {
  const double v = ReadDouble(_stateSection, L"Rotate", kAbsent);
  // Rotate is the angle added per step and RotateTime the wait between steps, not the length of a
  // whole turn.
  if (v != kAbsent) Rotate(static_cast<float>(v), ReadInt(_stateSection, L"RotateTime", 1));
}

void CastMemberImage::TryRotateStop() {
  // By default the member keeps turning until it comes round to 0; RotateStopUpright=0 stops it at
  // the angle it has now.
  if (ReadInt(_stateSection, L"RotateStop", 0) != 0) StopRotating(ReadInt(_stateSection, L"RotateStopUpright", 1) != 0);
}

void CastMemberImage::TryRotateTo() {
  CueListener* listener = ReadInt(_stateSection, L"RotateToCue", 0) != 0 ? this : nullptr;
  const int time = ReadInt(_stateSection, L"RotateToTime", 1000);
  const int transform = ReadInt(_stateSection, L"RotateToTimeTransform", 0);
  const double mult = ReadDouble(_stateSection, L"RotateToTimeTransformMultiplier", 1.0);
  double angle = ReadDouble(_stateSection, L"RotateTo", kAbsent);
  // RotateTo wins over RotateToRel, which is looked at only when there is no absolute angle.
  if (angle == kAbsent) {
    const double rel = ReadDouble(_stateSection, L"RotateToRel", kAbsent);
    if (rel == kAbsent) return;
    angle = GetRotation() + rel;
  }
  RotateTo(static_cast<float>(angle), time, listener, transform, static_cast<float>(mult));
}

void CastMemberImage::TryBlinkStop() {
  if (ReadInt(_stateSection, L"BlinkStop", 0) != 0) StopBlinking();
}

void CastMemberImage::TryBlink() {
  const int count = ReadInt(_stateSection, L"Blink", kAbsent);
  if (count <= 0) return;
  const int on = ReadInt(_stateSection, L"BlinkTimeOn", 1000);
  const int off = ReadInt(_stateSection, L"BlinkTimeOff", 1000);
  if (ReadInt(_stateSection, L"BlinkCue", 0) != 0) SetBlinkCue();
  // The rate is set before Blink so that the blinking starts with this state's times.
  SetBlinkRate(on, off);
  Blink(count);
}

void CastMemberImage::TryPushState() {
  const std::wstring text = ReadString(_stateSection, L"PushState", kNotSet);
  if (text == kNotSet) return;
  // The numbers are pushed from left to right, so "3,5" pushes 3 and then 5. A part without digits
  // reads as 0 and is pushed too.
  for (const std::wstring& part : SplitScriptList(text, L',')) PushState(static_cast<int>(wcstol(part.c_str(), nullptr, 10)));
}

void CastMemberImage::TryPopChangeState() {
  const int v = ReadInt(_stateSection, L"PopChangeState", kAbsent);
  if (v != kAbsent) PopChangeState(v);
}

void CastMemberImage::TryChangeNextState() {
  const int delay = ReadInt(_stateSection, L"ChangeNextState", kAbsent);
  if (delay == kAbsent) return;
  // A plain state change ends any counted loop; a counter left over from LoopState would otherwise
  // carry into the next state.
  _loopStateCounter = 0;
  // The value is the delay before the change, and 0 or less is raised to 1.
  ChangeState(NextState(), std::max(1, delay));
}

void CastMemberImage::TryChangeState() {
  const FrPoint p = ReadPoint(_stateSection, L"ChangeState", FrPoint(kAbsent, kAbsent));
  if (!PointGiven(p)) return;
  _loopStateCounter = 0;
  // The point is a pair rather than a position: x is the state and y the second argument of
  // ChangeState.
  ChangeState(p.x, p.y);
}

void CastMemberImage::TryLoopState() {
  const FrPoint p = ReadPoint(_stateSection, L"LoopState", FrPoint(kAbsent, kAbsent));
  if (!PointGiven(p)) return;
  // Counter and time are stored before the change is requested. The counter is at least 1, so it
  // differs from the 0 that the other state changes leave.
  _loopStateCounter = std::max(1, ReadInt(_stateSection, L"LoopCounter", 1));
  _loopStateTime = ReadInt(_stateSection, L"LoopTime", 100);
  ChangeState(p.x, p.y);
}

void CastMemberImage::TryCuePoint() {
  const int v = ReadInt(_stateSection, L"CuePoint", kAbsent);
  if (v != kAbsent) CuePoint(v);
}

void CastMemberImage::TryBroadcast() {
  const std::wstring text = ReadString(_stateSection, L"Broadcast", kNotSet);
  if (text == kNotSet) return;
  // '|' separates the messages, which leaves commas free for use inside one. "a,b|c" sends "a,b"
  // and then "c".
  for (const std::wstring& part : SplitScriptList(text, L'|')) BroadcastToSiblings(this, part);
}

bool CastMemberImage::TryDone() {
  // The presence of the key is what counts, so even Done=0 ends the script. The result tells the
  // caller that the end state was requested.
  if (ReadInt(_stateSection, L"Done", kAbsent) == kAbsent) return false;
  ChangeState(kEndState);
  return true;
}
