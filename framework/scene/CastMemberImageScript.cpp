// The animation script of a sprite: the scripted constructor, starting,
// continuing and stopping a script, the readers with their trace lines, the
// start settings, defines, entering a state and the cues that move a script
// on.  The commands of a state live in CastMemberImageScriptCommands.cpp.
// Depends on ConfigFile (values, defines, fonts), ImageResource (sheets from
// an image file) and the CastMember state script.
#include <climits>
#include <cmath>
#include <cstdarg>

#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/ImageResource.h"

// Prepares a scripted sprite but enters no state: StartAnimation or ContinueAnimation has to
// follow. A non-empty scriptName wins and the script argument is then ignored; otherwise the
// handed script is used and stays the caller's.
CastMemberImage::CastMemberImage(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                                 RemoveListener* removeListener)
    : CastMemberImage() {
  if (!scriptName.empty()) {
    // Kept in its own field as well, because _animConfig may later point at another script while
    // this one must still be reachable for deletion.
    _ownedAnimConfig = new ConfigFile(scriptName);
    _animConfig = _ownedAnimConfig;
    _ownsAnimConfig = true;
  } else {
    _animConfig = script;
    _ownsAnimConfig = false;
  }
  SetRemoveListener(removeListener);
  // The sprite listens to its own cues, so they arrive at the Cue overloads below and move the
  // script on. The caller's listener is kept apart in _animCueListener and is told about the end
  // state and cue points.
  SetCueListener(this);
  _animCueListener = listener;
  // These two come from the plain Init section, even if a numbered one is used to start later.
  // Without a script, ReadInt answers 0 and both stay off.
  _removeOnDone = ReadInt(L"Init", L"RemoveOnDone", 0) != 0;
  _deleteOnDone = ReadInt(L"Init", L"DeleteOnDone", 0) != 0;
  // Deletion hangs on removal from the cast, so DeleteOnDone must switch removal on too, or
  // reaching the end state would not set it off.
  if (_deleteOnDone) {
    _removeOnDone = true;
    DeleteOnRemovedFromCast(true);
  }
}

void CastMemberImage::ReleaseScriptSheet() {
  // The pointer is cleared so that a second call, or a later start, does not delete the same sheet
  // again.
  delete _imageResource;
  _imageResource = nullptr;
}

// ---- starting and stopping -------------------------------------------------------

void CastMemberImage::StartAnimation(int initNumber, bool deferFirstState) {
  SetCueListener(this);
  InitAnimation(initNumber);
  // InitAnimation has just read _firstState and _startDelay, so it must run first. A negative
  // FirstState enters no state, and a deferred start leaves the first ChangeState to the caller.
  if (!deferFirstState && _firstState >= 0) ChangeState(_firstState, _startDelay);
}

// A handed script replaces the current one without being owned; the script
// this sprite opened itself stays alive until the sprite is deleted.
void CastMemberImage::StartNewAnimation(ConfigFile* script, CueListener* listener, int initNumber) {
  SetCueListener(this);
  _animConfig = script;
  // Handing back the script the sprite opened itself makes it count as owned again; a foreign
  // script or null does not.
  _ownsAnimConfig = script != nullptr && script == _ownedAnimConfig;
  _animCueListener = listener;
  StartAnimation(initNumber, false);
}

// Joins a script at a given state without InitAnimation, so the picture, position, name and trace
// setting stay as they are and no Init section is read.
void CastMemberImage::ContinueAnimation(ConfigFile* script, CueListener* listener, int state, int delay) {
  SetCueListener(this);
  _animConfig = script;
  _ownsAnimConfig = script != nullptr && script == _ownedAnimConfig;
  _animCueListener = listener;
  PreInitAnimation();
  ChangeState(state, delay);
}

void CastMemberImage::StopAnimation() {
  // The end state is asked for before the lock is set, so the lock cannot hold back this request.
  ChangeState(kEndState);
  ChangeStateLock(true);
}

void CastMemberImage::PreInitAnimation() {
  // kAbsent means that no state is waiting for a sound. A value left from an earlier script would
  // send the next sound cue to a state number that belonged to that script.
  _soundCueState = kAbsent;
  if (!GetCast()) SetCast(GetDefaultCast());
}

// State 7 gives the section name "State7".
void CastMemberImage::SetCurrentStateStr(int state) { _stateSection = L"State" + std::to_wstring(state); }

// ---- readers ---------------------------------------------------------------------

void CastMemberImage::TraceValue(const std::wstring& section, const std::wstring& key, const wchar_t* format, ...) {
  // Leaving before the formatting keeps untraced reads cheap. The flag itself comes from the
  // script, so values InitAnimation reads ahead of Trace still follow the previous start's
  // setting.
  if (!_trace) return;
  wchar_t value[256];
  va_list args;
  va_start(args, format);
  vswprintf(value, sizeof value / sizeof value[0], format, args);
  va_end(args);
  DebugVar2(0, L"ANIMATION TRACE: Name:%ls, Number:%7d, Section:%8ls, Setting:%15ls, Value:%ls", _animName.c_str(),
            GetNumber(), section.c_str(), key.c_str(), value);
}

namespace {
// The section a script value is read from: the given one when it holds the
// key, else the parent (empty: the default answers).
std::wstring ScriptSectionFor(ConfigFile* cfg, const std::wstring& section, const std::wstring& parent,
                              const std::wstring& key) {
  if (!cfg) return std::wstring();
  // The parent is returned without looking for the key in it; the read that follows falls back to
  // its own default. With Init2 and parent Init, an Alpha missing from Init2 is looked up in Init.
  return cfg->ValueExists(section, key) ? section : parent;
}
}  // namespace

std::wstring CastMemberImage::ReadString(const std::wstring& section, const std::wstring& key,
                                         const std::wstring& def) {
  // An empty parent switches the fallback off: a key missing from the section gives def. The short
  // forms of the other readers work the same way.
  return ReadString(section, std::wstring(), key, def);
}

std::wstring CastMemberImage::ReadString(const std::wstring& section, const std::wstring& parent,
                                         const std::wstring& key, const std::wstring& def) {
  const std::wstring s = ScriptSectionFor(_animConfig, section, parent, key);
  if (s.empty()) return def;
  std::wstring value = _animConfig->Value(s, key, def);
  if (value.size() > 1) TraceValue(s, key, L"%ls", value.c_str());
  return value;
}

int CastMemberImage::ReadInt(const std::wstring& section, const std::wstring& key, int def) {
  return ReadInt(section, std::wstring(), key, def);
}

int CastMemberImage::ReadInt(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                             int def) {
  const std::wstring s = ScriptSectionFor(_animConfig, section, parent, key);
  if (s.empty()) return def;
  // The number is read as a double and cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
  const double d = _animConfig->Value(s, key, static_cast<double>(def));
  // Values from data may be anything: out-of-range numbers clamp.
  int value = def;
  // The limits are tested before the cast, because converting an out-of-range double to int is
  // undefined. For example, 3000000000 becomes 2147483647, while NaN and infinity give def.
  if (std::isfinite(d)) value = d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? -2147483647 - 1 : int(d);
  // kAbsent is the callers' mark for a key that is not set, so it is not worth a trace line.
  if (value != kAbsent) TraceValue(s, key, L"%d", value);
  return value;
}

double CastMemberImage::ReadDouble(const std::wstring& section, const std::wstring& key, double def) {
  return ReadDouble(section, std::wstring(), key, def);
}

double CastMemberImage::ReadDouble(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                                   double def) {
  const std::wstring s = ScriptSectionFor(_animConfig, section, parent, key);
  if (s.empty()) return def;
  // The number goes back as read, without the clamping that ReadInt does.
  const double value = _animConfig->Value(s, key, def);
  if (value != kAbsent) TraceValue(s, key, L"%f", value);
  return value;
}

FrPoint CastMemberImage::ReadPoint(const std::wstring& section, const std::wstring& key, const FrPoint& def) {
  return ReadPoint(section, std::wstring(), key, def);
}

FrPoint CastMemberImage::ReadPoint(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                                   const FrPoint& def) {
  const std::wstring s = ScriptSectionFor(_animConfig, section, parent, key);
  if (s.empty()) return def;
  const FrPoint value = _animConfig->ValueAsPoint(s, key, def);
  // A point is traced as soon as one coordinate is set, so the other may still be kAbsent; callers
  // have to test x and y separately.
  if (value.x != kAbsent || value.y != kAbsent) TraceValue(s, key, L"%d, %d", value.x, value.y);
  return value;
}

Color CastMemberImage::ReadColor(const std::wstring& section, const std::wstring& key, const Color& def) {
  return ReadColor(section, std::wstring(), key, def);
}

Color CastMemberImage::ReadColor(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                                 const Color& def) {
  const std::wstring s = ScriptSectionFor(_animConfig, section, parent, key);
  if (s.empty()) return def;
  // Colours have no mark for a missing value, so a default that comes back through a named section
  // is traced as well.
  const Color value = _animConfig->ValueAsColor(s, key, def);
  TraceValue(s, key, L"%d, %d, %d", value.GetR(), value.GetG(), value.GetB());
  return value;
}

// ---- start settings --------------------------------------------------------------

void CastMemberImage::SetDefinedVariables(const std::wstring& section) {
  if (!_animConfig) return;
  const std::vector<std::wstring> defines = _animConfig->GetKeysInSection(L"Defines");
  if (defines.empty()) return;
  const std::vector<std::wstring> keys = _animConfig->GetKeysInSection(section);
  // A section overrides a define by holding a key of the same name. If Defines has Speed=3 and
  // State4 has Speed=9, entering State4 makes Speed 9. A section without the key leaves the last
  // value in place, since nothing is restored here.
  for (const std::wstring& d : defines) {
    for (const std::wstring& k : keys) {
      if (k != d) continue;
      const std::wstring value = _animConfig->Value(section, k, L"NoDefault");
      // Run-time values: the script file itself is never changed.
      _animConfig->SetRunTimeValue(L"Defines", d, value);
      break;
    }
  }
}

void CastMemberImage::InitAnimation(int initNumber) {
  // Trace lines written before the script's Name is known show this instead of the previous
  // script's name.
  _animName = L"None";
  PreInitAnimation();
  std::wstring section = L"Init";
  std::wstring parent;
  // Start number 2 reads Init2 and falls back to Init key by key; zero or a negative number reads
  // Init alone.
  if (initNumber > 0) {
    section = L"Init" + std::to_wstring(initNumber);
    parent = L"Init";
  }
  // A debugging stop has nothing to stop in this build.
  (void)ReadInt(section, parent, L"Break", 0);
  _breakAllStates = ReadInt(section, parent, L"BreakAllStates", 0) != 0;
  _trace = ReadInt(section, parent, L"Trace", 0) != 0;
  // With a numbered start the defines are taken from Init, not from the numbered section.
  SetDefinedVariables(parent.empty() ? section : parent);
  _animName = ReadString(section, parent, L"Name", L"CastMember Animation");
  SetName(_animName);
  SetNumber(ReadInt(section, parent, L"Number", 0));
  _firstState = ReadInt(section, parent, L"FirstState", 0);
  if (ReadInt(section, parent, L"Show", 1) != 0) Show(); else Hide();

  // A sheet an earlier start loaded stays alive while the picture shows it
  // and goes once the new picture is bound.
  ImageResource* retiredSheet = nullptr;
  // Image takes precedence: ImageFile is read only when Image is empty or missing.
  _imageName = ReadString(section, parent, L"Image", L"");
  if (!_imageName.empty()) {
    _imageIsFile = false;
    retiredSheet = _imageResource;
    _imageResource = nullptr;
  } else {
    _imageName = ReadString(section, parent, L"ImageFile", L"");
    _imageIsFile = true;
  }
  _startDelay = ReadInt(section, parent, L"StartDelay", 1);
  // With neither key set, _imageIsFile is true although there is no picture, so _hasImage has to
  // be tested first. The sprite then shows text.
  _hasImage = !_imageName.empty();

  _registeredFont = nullptr;
  if (_animConfig) {
    // A registered font belongs to the script side and is not deleted here, unlike _animFont,
    // which this sprite creates and replaces itself.
    _registeredFont = _animConfig->RegisteredFont(section);
    if (!_registeredFont && !parent.empty()) _registeredFont = _animConfig->RegisteredFont(parent);
  }

  int frame = 0, row = 0, frames = 1, rows = 1, perPixel = 0, transparency = 1;
  if (!_hasImage) {
    _animText = ReadString(section, parent, L"Text", L"");
  } else {
    frame = ReadInt(section, parent, L"Frame", 0);
    row = ReadInt(section, parent, L"Row", 0);
    if (_imageIsFile) {
      frames = ReadInt(section, parent, L"ImageFrames", 1);
      rows = ReadInt(section, parent, L"ImageRows", 1);
      perPixel = ReadInt(section, parent, L"ImagePerPixel", 0);
      transparency = ReadInt(section, parent, L"ImageTransparency", 1);
    }
  }
  if (!_hasImage) {
    const int textWidth = ReadInt(section, parent, L"TextWidth", 0);
    if (!_registeredFont && _animConfig) {
      Font* font = _animConfig->NewFont(section, L"Font", L"FontSize", L"FontStyle");
      if (!font && !parent.empty()) font = _animConfig->NewFont(parent, L"Font", L"FontSize", L"FontStyle");
      // The pointers are compared first so that a font that is still in use is not deleted. If no
      // font could be made, _animFont becomes null.
      if (font != _animFont) {
        delete _animFont;
        _animFont = font;
      }
    }
    const Color fontCol = ReadColor(section, parent, L"FontCol", Color(255, 255, 255, 255));
    const Color shadowCol = ReadColor(section, parent, L"ShadowCol", Color(0, 0, 0, 255));
    const FrPoint shadowDist = ReadPoint(section, parent, L"ShadowDist", FrPoint(0, 0));
    const int shadowAlpha = ReadInt(section, parent, L"ShadowAlpha", 255);
    const int justify = ReadInt(section, parent, L"Justify", 1);
    const int spacing = ReadInt(section, parent, L"Spacing", 0);
    Init(_animText, _registeredFont ? _registeredFont : _animFont, fontCol, textWidth, spacing);
    if (shadowDist.x != 0 || shadowDist.y != 0) SetDropShadow(shadowDist.x, shadowDist.y, shadowCol, shadowAlpha);
    DebugFlush();
    Justify(justify, true);
  }

  const FrPoint move = ReadPoint(section, parent, L"Move", FrPoint(kAbsent, kAbsent));
  const FrPoint moveRel = ReadPoint(section, parent, L"MoveRel", FrPoint(kAbsent, kAbsent));
  const int alpha = ReadInt(section, parent, L"Alpha", 255);
  const double scaleX0 = ReadDouble(section, parent, L"ScaleX", 1.0);
  const double scaleY0 = ReadDouble(section, parent, L"ScaleY", 1.0);
  const double scale = ReadDouble(section, parent, L"Scale", kAbsent);
  // Scale overrides both single factors: Scale=0.5 with ScaleX=2 gives 0.5 on both axes. kAbsent
  // serves as the default because 1.0 would be a valid setting.
  const double scaleX = scale != kAbsent ? scale : scaleX0;
  const double scaleY = scale != kAbsent ? scale : scaleY0;
  const double rotation = ReadDouble(section, parent, L"Rotation", 0.0);
  const int priority = ReadInt(section, parent, L"Priority", 1);
  UseSmoothing(ReadInt(section, parent, L"UseSmoothing", 1) != 0);
  _stateSection = L"State0";
  // A loop count left from the previous script would make DoState repeat the new script's first
  // state.
  _loopStateCounter = 0;
  ResetScript();

  if (_hasImage) {
    if (_imageIsFile) {
      // Each start loads the sheet again; the previous one goes once the
      // picture no longer shows it.
      ImageResource* old = _imageResource;
      _imageResource = new ImageResource(_imageName, frames, rows,
                                         perPixel == 1 ? Canvas::kPerPixelAlphaFormat : nullptr,
                                         transparency == 1, false);
      // The picture is switched to the new sheet before the old one is deleted, so it does not
      // point at a freed sheet in between.
      SetImageResource(_imageResource, 0, 0, false);
      delete old;
    } else {
      SetImageResource(_imageName);
      delete retiredSheet;
    }
  }
  SetAlpha(alpha);
  // A missing MoveRel counts as no offset for that axis. Move 100 with MoveRel 20 starts the
  // sprite at 120.
  const int relX = moveRel.x == kAbsent ? 0 : moveRel.x;
  const int relY = moveRel.y == kAbsent ? 0 : moveRel.y;
  Move(ScriptSum(move.x, relX), ScriptSum(move.y, relY), true);
  // Recorded first, so the re-sort leaves the start priority as the previous one too.
  _priority = priority;
  SetPriority(priority, true);
  if (scaleX != 1.0 || scaleY != 1.0) SetScale(static_cast<float>(scaleX), static_cast<float>(scaleY));
  SetRotation(static_cast<float>(rotation));
  StopRotating(false);
  SetPauseable(ReadInt(section, parent, L"Pauseable", 1) != 0);
  if (_hasImage && (frame != 0 || row != 0)) SetFrame(frame, row);
}

int CastMemberImage::ScriptSum(int a, int b) {
  // Adding in 64 bits avoids signed overflow, which is undefined for int. INT_MAX plus 1 stays
  // INT_MAX.
  const long long s = static_cast<long long>(a) + b;
  return static_cast<int>(s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : s);
}

// ---- states and cues -------------------------------------------------------------

void CastMemberImage::DoState(int state) {
  if (!_animConfig || state >= kFirstUnrunState) return;
  // The end state runs no commands and reads no section. It takes the sprite off its cast if asked
  // to, and reports the sprite's number to the outside listener.
  if (state == kEndState) {
    if (_removeOnDone || GetDeleteOnRemovedFromCast()) SetCast(nullptr);
    if (_animCueListener) _animCueListener->Cue(this, 13, GetNumber());
    return;
  }
  // The section name has to be set before the defines are taken from it a few steps below.
  SetCurrentStateStr(state);
  TryTrace();
  (void)(_breakAllStates || TryBreak());  // a debugging stop: nothing to stop in
  SetDefinedVariables(_stateSection);
  TryHide();
  TryShow();
  // A running loop is counted down on each entry. With a count of 3, the first two entries ask for
  // the same state again after _loopStateTime and the third asks for the next one. The commands
  // below still run on every entry.
  if (_loopStateCounter > 0) {
    --_loopStateCounter;
    ChangeState(_loopStateCounter <= 0 ? NextState() : GetState(), _loopStateTime);
  }
  TryMusicStop();
  TryMusicFadeOut();
  TrySoundInit();
  TrySoundPlay();
  TrySoundPlayOneOf();
  TryFrameSequence();
  TryNextSequenceFrame();
  TrySetImage();
  TrySetFrame();
  TrySetText();
  TrySetSpacing();
  TrySetPriority();
  TryMove();
  TryMoveRel();
  TryMoveTo();
  TryMoveToRel();
  TryCycle();
  // The calls run in a fixed order, whatever the order of keys in the script. Each setter stands
  // before its gradual partner, so keep these pairs in order when adding a command.
  TrySetAlpha();
  TryFadeTo();
  TrySetScale();
  TryScaleTo();
  TrySetRotation();
  TryRotate();
  TryRotateStop();
  TryRotateTo();
  TryBlinkStop();
  TryBlink();
  // Calls that choose another state come after the picture, movement and sound calls, so those
  // have been made for this state first.
  TryPushState();
  TryPopChangeState();
  TryChangeNextState();
  TryChangeState();
  TryLoopState();
  TryCuePoint();
  TryBroadcast();
  TryDone();
}

int CastMemberImage::NextState() {
  const int state = GetState();
  // At INT_MAX the state stays put, because adding one would overflow.
  return state < INT_MAX ? state + 1 : state;
}

// Any numeric cue moves the script on by one state; sender and values are ignored. A cue in state
// 4 asks for state 5.
void CastMemberImage::Cue(CastMember*, int, int) { ChangeState(NextState()); }

void CastMemberImage::Cue(CastMember*, int cue, std::wstring) {
  // Other cues with a text argument are ignored and leave the state alone.
  if (cue != 11) return;
  if (_soundCueState != kAbsent) {
    // The loop is dropped first; with a count left over, DoState would repeat the target state or
    // move past it.
    _loopStateCounter = 0;
    ChangeState(_soundCueState);
    // The target is used once: it is cleared after the jump has read it, and the next such cue
    // just goes to the next state.
    _soundCueState = kAbsent;
  } else {
    ChangeState(NextState());
  }
}

void CastMemberImage::CuePoint(int point) {
  // Cue points go straight to the outside listener and do not change the state; without a listener
  // they are dropped.
  if (_animCueListener) _animCueListener->CuePoint(this, 13, point);
}
