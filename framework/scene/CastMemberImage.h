// CastMemberImage: the engine's sprite, a cast member that shows one frame
// of an Image (a view of an ImageResource sheet or of a canvas).  It plays
// frames in a loop or a timed or stepped cycle, follows an optional frame
// sequence, mirrors, keys and fades its picture, hit-tests per pixel,
// reports clicks to a ButtonListener and keeps a small stack of script
// states.  It is its own cue listener while an animation script drives it.
//
//   CastMemberImage.cpp       construction, image binding, frames, loops,
//                             cycles, sequences, transparency, hit tests
//   CastMemberImagePaint.cpp  painting: scaled and rotated pictures, skewed
//                             rows, bold, drop shadow, additive blend
//   CastMemberImageScript.cpp the animation script: start settings, readers,
//                             defines, states and cues
//   CastMemberImageScriptCommands.cpp  the commands of a script state
//
// Ownership: the sprite owns its Image (a private copy unless told to adopt
// the given one), the frame sequence, its animation script when it opened
// it and the script's font; not the button listener, the cue listeners or
// the sheets it names.  A key bound with SetImageResource(key) holds one
// registry lock until the next binding or the destructor.  Copying is
// deleted: copies would share the owned image, sequence and fonts.
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "framework/scene/CastMember.h"
#include "framework/core/Color.h"
#include "framework/core/CueListener.h"

class ButtonListener;
class ConfigFile;
class RemoveListener;
class FrPoint;
class Font;
class Image;
class ImageResource;

class CastMemberImage : public CastMember, public CueListener {
 public:
  // Frame sequences longer than this are cut (a sequence text comes from
  // data; a count may ask for millions of copies of one frame).
  static constexpr int kMaxFrameSequence = 4096;
  // Script states pushed beyond this many are dropped with a log line.
  static constexpr size_t kMaxStateStack = 256;
  // What PopState answers on an empty stack: no state.
  static constexpr int kNoState = -999;

  // In the default cast (the main manager's current one), without an image.
  CastMemberImage();
  CastMemberImage(Cast* cast, Image* image, int x, int y, int priority, bool useGivenImage);
  CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* resource, int column, int row);
  CastMemberImage(Cast* cast, const std::wstring& key, int x, int y, int priority, bool useGivenImage);
  CastMemberImage(Cast* cast, int x, int y, int priority, const std::wstring& key, int unused1, int unused2);
  // For derived sprites that name themselves and join a cast on their own.
  explicit CastMemberImage(Image* image, const std::wstring& name);
  // A sprite driven by an animation script: the settings file `scriptName`
  // (opened and owned here) or, with an empty name, the given script (not
  // owned).  The script is not started.
  CastMemberImage(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                  RemoveListener* removeListener);
  ~CastMemberImage() override;
  CastMemberImage(const CastMemberImage&) = delete;
  CastMemberImage& operator=(const CastMemberImage&) = delete;

  int GetClassMemberType() override { return 1; }

  // ---- image binding ---------------------------------------------------------
  virtual void Init(const std::wstring& text, Font* font, const Color& color, int a, int b) {}
  virtual ConfigFile* AnimConfig() { return _animConfig; }
  virtual void DeleteImage();
  virtual Image* GetImage() const { return _image; }
  virtual void SetImage(Image* image);
  virtual void SetImageResource(ImageResource* resource, int column, int row, bool noFrameCache);
  virtual void SetImageResource(const std::wstring& key);
  virtual std::wstring GetImageResourceKey() { return _imageResourceKey; }

  // ---- frames ------------------------------------------------------------------
  virtual int GetNumFrames();
  virtual int GetFrame();
  virtual bool NextFrame();
  virtual bool PrevFrame();
  virtual int GetRow();
  virtual void SetNewFrameOnly(int column, int row);
  virtual void SetFrame(int column, int row);
  virtual void BlendBlit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect,
                         Fr::Rectangle* clip);

  // ---- looping -------------------------------------------------------------------
  // speed ms a frame; times passes (-1 endless); a wait of startDelay before
  // the first step and of wrapDelay after each wrap.
  virtual void Loop(int speed, int times, int startDelay, int wrapDelay);
  virtual void Loop(int speed) { Loop(speed, -1, 0, 0); }
  virtual void Loop() { Loop(1, -1, 0, 0); }
  virtual void OnLooped() {}
  virtual void StopLooping(int frame);
  virtual void UseTransparency(Color& key);
  virtual void UseTransparency(bool on);
  virtual bool GetLooping() { return _looping; }
  virtual int GetLoopTimes() { return _loopTimes; }
  virtual unsigned GetLoopSpeed() { return _loopSpeed; }
  virtual void MirrorHorizontal(bool on);
  virtual void MirrorVertical(bool on);
  virtual void CheckDropShadow();
  virtual int GetOnPixelAlpha(int x, int y);
  virtual void SetButtonListener(ButtonListener* listener);

  // ---- frame sequences ---------------------------------------------------------
  virtual const int* GetFrameSequence() { return _frameSequence.empty() ? nullptr : _frameSequence.data(); }
  virtual void NewFrameSequence(ConfigFile* cfg, const std::wstring& section, const std::wstring& key);
  virtual void NewFrameSequence(const std::wstring& text);
  // Null frames: no sequence.  The member keeps its own copy either way;
  // with copy false it also frees the caller's array (allocated with new[]).
  virtual void NewFrameSequence(int* frames, int count, bool copy);
  virtual std::wstring GetFrameSequenceString();
  int GetFrameSequenceCount() const { return static_cast<int>(_frameSequence.size()); }
  virtual void BlitInto(Image* image, int x, int y);
  virtual void ResetFrame();

  // ---- cycles --------------------------------------------------------------------
  // direction 1 forwards, -1 backwards; stopType 1 frame 0, 2 the last
  // frame, 3 stopFrame (at most the last), else the previous stop frame.
  virtual void Cycle(unsigned time, int loops, int direction, int stopType, int stopFrame);
  virtual void Cycle2(unsigned interval, int steps, int direction);
  virtual void OnCycle(double progress) {}
  virtual void CyclingEnded();
  virtual void SetCycleCue() { _cycleCue = true; }
  bool IsCycling() const { return _cycling; }

  // ---- state stack ---------------------------------------------------------------
  // kNoState on an empty stack.
  virtual int PopState();
  virtual void PushState(int state);
  // Nothing when the stack is empty.
  virtual void PopChangeState(int delay);
  virtual void ClearStateStack() { _stateStack.clear(); }
  size_t StateStackSize() const { return _stateStack.size(); }
  virtual void SetUseFirstFrameAsHotSpot(bool on) { _useFirstFrameAsHotSpot = on; }
  virtual bool UseFirstFrameAsHotSpot() { return _useFirstFrameAsHotSpot; }
  virtual int JustifyOffset() { return 0; }
  virtual void Justify(int justification, bool flag) {}

  // ---- animation script ------------------------------------------------------------
  // The sentinel of an absent text key.
  static constexpr const wchar_t* kNotSet = L"$(NoTsEt)$";
  static constexpr int kAbsent = -999;
  static constexpr int kEndState = 999;
  static constexpr int kFirstUnrunState = 1000;

  virtual void StartAnimation(int initNumber, bool deferFirstState);
  virtual void StartNewAnimation(ConfigFile* script, CueListener* listener, int initNumber);
  virtual void ContinueAnimation(ConfigFile* script, CueListener* listener, int state, int delay);
  virtual void StopAnimation();
  virtual void PreInitAnimation();
  virtual void InitAnimation(int initNumber);
  virtual void SetCurrentStateStr(int state);
  virtual void SetDefinedVariables(const std::wstring& section);
  void DoState(int state) override;
  void Cue(CastMember* member, int cue, int data) override;
  void Cue(CastMember* member, int cue, std::wstring text) override;
  using CueListener::CuePoint;
  virtual void CuePoint(int point);

  virtual std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& def);
  virtual std::wstring ReadString(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                                  const std::wstring& def);
  virtual int ReadInt(const std::wstring& section, const std::wstring& key, int def);
  virtual int ReadInt(const std::wstring& section, const std::wstring& parent, const std::wstring& key, int def);
  virtual double ReadDouble(const std::wstring& section, const std::wstring& key, double def);
  virtual double ReadDouble(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                            double def);
  virtual FrPoint ReadPoint(const std::wstring& section, const std::wstring& key, const FrPoint& def);
  virtual FrPoint ReadPoint(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                            const FrPoint& def);
  virtual Color ReadColor(const std::wstring& section, const std::wstring& key, const Color& def);
  virtual Color ReadColor(const std::wstring& section, const std::wstring& parent, const std::wstring& key,
                          const Color& def);

  // a + b held at the int's ends: a script's numbers may be any int.
  static int ScriptSum(int a, int b);

  // The commands of a state, in the order DoState runs them.
  virtual void TryTrace();
  virtual bool TryBreak();
  virtual void TryHide();
  virtual void TryShow();
  virtual void TryMusicStop();
  virtual void TryMusicFadeOut();
  virtual void TrySoundInit();
  virtual void TrySoundPlay();
  virtual void TrySoundPlayOneOf();
  virtual void TryFrameSequence();
  virtual void TryNextSequenceFrame();
  virtual void TrySetImage();
  virtual void TrySetFrame();
  virtual void TrySetText() {}
  virtual void TrySetSpacing() {}
  virtual void TrySetPriority();
  virtual void TryMove();
  virtual void TryMoveRel();
  virtual void TryMoveTo();
  virtual void TryMoveToRel();
  virtual void TryCycle();
  virtual void TrySetAlpha();
  virtual void TryFadeTo();
  virtual void TrySetScale();
  virtual void TryScaleTo();
  virtual void TrySetRotation();
  virtual void TryRotate();
  virtual void TryRotateStop();
  virtual void TryRotateTo();
  virtual void TryBlinkStop();
  virtual void TryBlink();
  virtual void TryPushState();
  virtual void TryPopChangeState();
  virtual void TryChangeNextState();
  virtual void TryChangeState();
  virtual void TryLoopState();
  virtual void TryCuePoint();
  virtual void TryBroadcast();
  virtual bool TryDone();

  // Test views of the script's state.
  const std::wstring& GetStateSection() const { return _stateSection; }
  int GetLoopStateCounter() const { return _loopStateCounter; }
  int GetSoundCueState() const { return _soundCueState; }
  bool HasImage() const { return _hasImage; }
  ImageResource* GetScriptSheet() const { return _imageResource; }

  // ---- CastMember overrides ----------------------------------------------------------
  // False when the member moves back (no receiver, move-back on).
  bool Dragged(Receiver* receiver) override;
  // Tells the button listener; never takes the click for a receiver.
  bool Clicked(Receiver* receiver, int button) override;
  void Paint(Canvas* canvas, Fr::Rectangle* dirty) override;
  Fr::Rectangle& GetFromRect() override;
  void HandleCycle() override;
  void CancelAllCues() override;
  void Animate(unsigned now) override;
  void UseTransparentBackground() override;
  using CastMember::UseTransparentBackground;
  void SetAlpha(int alpha) override;
  // The member's alpha on its scaled picture.
  void ApplyScaledAlpha();
  bool OnPixel(int x, int y) override;
  int GetScaledX() override;
  int GetScaledY() override;
  int GetScaledWidth() override;
  int GetScaledHeight() override;
  SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
  void RefactorDropShadow() override;
  void AdjustPauseTimes(unsigned pauseMs) override;

  // Additive-blend mode (0 plain blits; 2 adds the skipping pattern).
  void SetBlendMode(int mode, int period) {
    _blendMode = mode;
    _blendPeriod = period > 0 ? period : 1;
    _blendPhase = 0;
  }
  int GetBlendPhase() const { return _blendPhase; }
  SDL_Surface* GetScaledSurface() const { return _scaledSurface; }

 protected:
  // Frees the scaled surface (forgotten first by the video wrapper when it
  // is its stored surface).
  void FreeScaledSurface();
  // The stretched rows of a skewed picture (base x: the source's left edge).
  void PaintSkewedRows(SDL_Surface* src, int srcX, int srcY, SDL_Surface* dst, int dstX, int dstY, int dstH);
  bool TransparentPixel(SDL_Surface* s, const Color& c);
  bool InHotRect(int x, int y);
  bool PicturePoint(int x, int y, SDL_Surface*& s, int& lx, int& ly);

  Image* _image = nullptr;
  ButtonListener* _buttonListener = nullptr;
  bool _looping = false;
  int _loopTimes = 0;
  unsigned _loopSpeed = 0;
  unsigned _lastLoopTime = 0;
  unsigned _loopWrapDelay = 0;
  unsigned _loopDelay = 0;
  std::vector<int> _frameSequence;
  int _frameSequenceIndex = 0;
  bool _useGivenImage = false;
  bool _cycleCue = false;
  int _cycleMode = 0;
  bool _cycleFinished = false;
  unsigned _cycleStartTime = 0;
  unsigned _cycleTime = 0;
  int _cycleStartFrame = 0;
  int _cycleStopFrame = 0;
  int _cycleSteps = 0;
  int _cycleDirection = 1;
  std::vector<int> _stateStack;
  bool _useFirstFrameAsHotSpot = false;
  std::wstring _imageResourceKey;

  // The animation script's fields, read and written by the script layer.
  bool _hasImage = true;
  bool _imageIsFile = false;
  ImageResource* _imageResource = nullptr;
  bool _ownsAnimConfig = false;
  ConfigFile* _animConfig = nullptr;
  CueListener* _animCueListener = nullptr;
  int _soundCueState = -999;
  int _blendMode = 0;
  int _blendPhase = 0;
  int _blendPeriod = 1;
  std::wstring _imageName;
  std::wstring _animName = L"None";
  bool _removeOnDone = false;
  bool _deleteOnDone = false;
  std::wstring _stateSection;
  int _loopStateCounter = 0;
  int _loopStateTime = 0;
  bool _trace = false;
  int _firstState = 0;
  int _startDelay = 0;
  bool _breakAllStates = false;
  std::wstring _animText;
  Font* _registeredFont = nullptr;
  Font* _animFont = nullptr;
  // The script this sprite opened itself (deleted here); _animConfig may
  // point at a script handed in later, which is never deleted here.
  ConfigFile* _ownedAnimConfig = nullptr;

 private:
  // The state after the current one; a script's state number may be the
  // largest int, whose next is itself (a state that never runs).
  int NextState();
  void InitSprite();
  void NameAfterImage();
  // Deletes the sheet a script loaded from an image file (once).
  void ReleaseScriptSheet();
  // Plays a state's sound with the sound rules (OneOf: a group).
  void PlayStateSound(const std::wstring& key, bool oneOf);
  // A trace line of the readers (prefix, section and key already known).
  void TraceValue(const std::wstring& section, const std::wstring& key, const wchar_t* format, ...);
};
