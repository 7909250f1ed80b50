/*
 * Shows one frame of an Image as a cast sprite, steps through its frames and decides which points
 * of the picture count as hit. Binding always ends in SetImage, which replaces the owned Image,
 * its size and the scaled picture. Loop, Cycle and Cycle2 only record settings; Animate then steps
 * a loop itself and leaves cycles to HandleCycle, which the base step runs. Both measure time from
 * _curTime, stored by the last Animate, and nearly every frame change goes through SetFrame. A
 * loop and a cycle exclude each other.
 */
#include "framework/scene/CastMemberImage.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <exception>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/Listeners.h"
#include "framework/core/MultiType.h"

// ---- construction --------------------------------------------------------------

CastMemberImage::CastMemberImage() : CastMember(L"CastMemberImage") {
  InitSprite();
  SetCast(GetDefaultCast());
}

CastMemberImage::CastMemberImage(Cast* cast, Image* image, int x, int y, int priority, bool useGivenImage)
    : CastMember(cast, x, y, priority) {
  InitSprite();
  // Set after InitSprite, which resets the flag, and before SetImage, which reads it to choose
  // between adopting and copying.
  _useGivenImage = useGivenImage;
  SetImage(image);
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* resource, int column,
                                 int row)
    : CastMember(cast, x, y, priority) {
  InitSprite();
  SetImageResource(resource, column, row, false);
  NameAfterImage();
}

CastMemberImage::CastMemberImage(Cast* cast, const std::wstring& key, int x, int y, int priority, bool useGivenImage)
    : CastMember(cast, x, y, priority) {
  InitSprite();
  // Must follow InitSprite, which clears the flag. SetImageResource passes it on to the new
  // Image's constructor; the sprite owns that Image either way.
  _useGivenImage = useGivenImage;
  SetImageResource(key);
  NameAfterImage();
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, const std::wstring& key, int, int)
    : CastMember(cast, x, y, priority) {
  InitSprite();
  SetImageResource(key);
  NameAfterImage();
}

// SetImage names the sprite after its image, so the caller's name has to be set again afterwards.
CastMemberImage::CastMemberImage(Image* image, const std::wstring& name) : CastMember(name) {
  InitSprite();
  SetImage(image);
  SetName(name);
}

// Each constructor here calls this before binding an image, because it nulls _image without
// deleting anything. Running it on a sprite that already holds an image would lose that image.
void CastMemberImage::InitSprite() {
  _ownsAnimConfig = false;
  _hasImage = true;
  _registeredFont = _animFont = nullptr;
  _trace = false;
  _animConfig = nullptr;
  _blendMode = 0;
  _useGivenImage = false;
  _buttonListener = nullptr;
  _image = nullptr;
  _looping = false;
  _loopDelay = 0;
  _scaledRectFollowsSurface = true;
  _frameSequence.clear();
  _frameSequenceIndex = 0;
  _cycleCue = false;
  SetUnscaled();
  _breakAllStates = false;
  _rotation = 0;
  _removeOnDone = false;
  _useFirstFrameAsHotSpot = false;
}

void CastMemberImage::NameAfterImage() {
  SetName(_image ? L"CastMemberImage " + _image->GetFullName() : std::wstring(L"CastMemberImage NULL Image"));
}

CastMemberImage::~CastMemberImage() {
  _frameSequence.clear();
  if (!_imageResourceKey.empty()) ImageResources::Unlock(_imageResourceKey);
  // Only the script this sprite opened is deleted; _animConfig may point at one that belongs to
  // someone else, so it is just cleared.
  delete _ownedAnimConfig;
  _ownedAnimConfig = nullptr;
  _animConfig = nullptr;
  delete _animFont;
  _animFont = nullptr;
  _looping = false;
  // The image goes before the script's sheet, since an Image can be a view into that sheet.
  DeleteImage();
  ReleaseScriptSheet();
}

// ---- image binding ---------------------------------------------------------------

void CastMemberImage::DeleteImage() {
  try {
    delete _image;
    _image = nullptr;
  } catch (const std::exception&) {
    // The pointer is kept: what it points at is in an unknown state.
    DebugVar2(0, L"WARNING: Caught Exception trying to delete this Image");
    Debug::DebugFlush();
  }
}

void CastMemberImage::FreeScaledSurface() {
  if (!_scaledSurface) return;
  Canvas::FreeSurface(_scaledSurface);  // the video wrapper forgets it first
  _scaledSurface = nullptr;
}

// The old image is deleted before the new one is read, so the caller must not pass the sprite's
// own current image. Null leaves the sprite without an image and hides it.
void CastMemberImage::SetImage(Image* image) {
  SetDirtyRect();
  DeleteImage();
  if (image) {
    if (_useGivenImage) {
      // Adopted: the sprite will delete this Image, so the caller must neither delete it nor give
      // it to a second sprite.
      _image = image;
    } else {
      // The private copy is built from the sheet when there is one, otherwise from the same canvas
      // and source rectangle. The caller keeps its own Image.
      Image* own = image->GetImageResource() ? new Image(image)
                                             : new Image(image->GetCanvas(), *image->GetSrcRect());
      own->MarkAsCastMemberCopy();
      _image = own;
    }
    _rect.w = static_cast<short>(_image->GetW());
    _rect.h = static_cast<short>(_image->GetH());
    SetPrevPosition(GetX(), GetY());
    Repaint();
  } else {
    Hide();
  }
  // The scaled surface still holds the previous picture, and PicturePoint prefers it whenever it
  // exists.
  FreeScaledSurface();
  RefactorDropShadow();
  NameAfterImage();
}

void CastMemberImage::SetImageResource(ImageResource* resource, int column, int row, bool noFrameCache) {
  // The Image made here already belongs to the sprite, so the flag is raised for the call to make
  // SetImage adopt it instead of copying it and leaking the first. The sprite's own setting is put
  // back afterwards.
  const bool given = _useGivenImage;
  _useGivenImage = true;
  SetImage(new Image(resource, column, row, given, noFrameCache));
  _useGivenImage = given;
  // Transparency is applied to _image, so this has to come after SetImage. A null sheet switches
  // it off.
  UseTransparency(resource ? resource->HasTransparency() : false);
}

void CastMemberImage::SetImageResource(const std::wstring& key) {
  // Gives back the lock of the previous key, so that the sprite holds at most one. Binding the
  // same key again unlocks and then locks it.
  if (!_imageResourceKey.empty()) ImageResources::Unlock(_imageResourceKey);
  _imageResourceKey = key;
  ImageResource* resource = ImageResources::Get(key);
  ImageResources::Lock(key);
  SetImageResource(resource, 0, 0, false);
}

void CastMemberImage::BlitInto(Image* image, int x, int y) {
  if (_image) _image->BlitInto(image, x, y);
  Repaint();
}

// ---- frames ------------------------------------------------------------------------

int CastMemberImage::GetNumFrames() { return _image && _image->GetCanvas() ? _image->GetNumFrames() : 0; }

int CastMemberImage::GetFrame() { return _image ? _image->GetFrame() : 0; }

int CastMemberImage::GetRow() { return _image ? _image->GetRow() : 0; }

// Moves the Image only; unlike SetFrame, neither this nor PrevFrame refreshes the drop shadow or
// asks for a repaint.
bool CastMemberImage::NextFrame() { return _image ? _image->NextFrame() : false; }

bool CastMemberImage::PrevFrame() { return _image ? _image->PrevFrame() : false; }

void CastMemberImage::SetFrame(int column, int row) {
  if (!_image) return;
  _frameChangedSinceScale = _image->SetFrame(column, row);
  RefactorDropShadow();
  Repaint();
}

// Spares the shadow work and the repaint when the frame and row are already the ones shown.
void CastMemberImage::SetNewFrameOnly(int column, int row) {
  if (!_image) return;
  if (column != _image->GetFrame() || row != _image->GetRow()) SetFrame(column, row);
}

void CastMemberImage::ResetFrame() {
  if (_image) _image->ResetFrame();
  Repaint();
}

void CastMemberImage::MirrorHorizontal(bool on) {
  if (_image && _image->IsMirroredHorizontal() != on) _image->MirrorHorizontal(on);
}

void CastMemberImage::MirrorVertical(bool on) {
  if (_image && _image->IsMirroredVertical() != on) _image->MirrorVertical(on);
}

// ---- frame sequences ------------------------------------------------------------------

void CastMemberImage::NewFrameSequence(int* frames, int count, bool copy) {
  // Cleared before the copy, so `frames` must not be the pointer that GetFrameSequence returned
  // for this sprite.
  _frameSequence.clear();
  _frameSequenceIndex = 0;
  if (frames && count > 0) {
    const int n = count < kMaxFrameSequence ? count : kMaxFrameSequence;
    _frameSequence.assign(frames, frames + n);
  }
  // Freed after the copy, and also when count is 0 or less, so a caller passing copy false has
  // given up the array in every case.
  if (!copy) delete[] frames;
}

namespace {

// Decimal with leading white space and a sign; stops at the first other
// character; no digits read as 0.  Kept in int range.
long long ReadSequenceNumber(const std::wstring& s) {
  size_t i = 0;
  while (i < s.size() && std::iswspace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) negative = s[i++] == L'-';
  long long v = 0;
  while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
    // Digits stop counting once v passes the int range, so a long run of them cannot overflow:
    // 99999999999 stays at 9999999999 and is then cut to 2147483647.
    if (v < 2147483648LL) v = v * 10 + (s[i] - L'0');
    ++i;
  }
  if (v > 2147483647LL) v = 2147483647LL;
  return negative ? -v : v;
}

}  // namespace

// Reads comma-separated entries, each a frame or "count-frame": "3-5,2" gives 5,5,5,2. Empty
// entries add nothing, while an entry without digits reads as frame 0. The new sequence replaces
// the old one only after the whole text is read, and an empty text leaves no sequence.
void CastMemberImage::NewFrameSequence(const std::wstring& text) {
  std::vector<int> frames;
  bool cut = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L',', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring entry = text.substr(start, end - start);
    start = end + 1;
    size_t firstChar = 0;
    while (firstChar < entry.size() && std::iswspace(entry[firstChar])) ++firstChar;
    // A leading minus would otherwise be taken for the dash between count and frame, with an empty
    // count.
    if (firstChar < entry.size() && entry[firstChar] == L'-') continue;  // adds no frame
    const size_t dash = entry.find(L'-');
    if (dash == std::wstring::npos) {
      if (entry.empty()) continue;
      if (static_cast<int>(frames.size()) < kMaxFrameSequence) {
        frames.push_back(static_cast<int>(ReadSequenceNumber(entry)));
      } else {
        cut = true;
      }
      continue;
    }
    const long long count = ReadSequenceNumber(entry.substr(0, dash));
    // Only the first dash separates, so the frame itself may be negative: "2--1" gives -1 twice.
    const int frame = static_cast<int>(ReadSequenceNumber(entry.substr(dash + 1)));
    // A count of 0 or less adds no frames, and a huge one ends at the limit instead of running its
    // full length.
    for (long long k = 0; k < count; ++k) {
      if (static_cast<int>(frames.size()) >= kMaxFrameSequence) {
        cut = true;
        break;
      }
      frames.push_back(frame);
    }
  }
  if (cut) DebugVar2(-1, L"Frame sequence longer than %d frames cut: %ls", kMaxFrameSequence, text.c_str());
  _frameSequence = std::move(frames);
  _frameSequenceIndex = 0;
}

void CastMemberImage::NewFrameSequence(ConfigFile* cfg, const std::wstring& section, const std::wstring& key) {
  if (!cfg) return;
  // The default text has neither a dash nor digits, so the parser turns it into a sequence of the
  // single frame 0.
  NewFrameSequence(static_cast<std::wstring>(cfg->Value(section, key, L"NoDefault")));
}

// Repeats are written out, so "3-5" comes back as "5,5,5". "None" is for display: parsed again, it
// would give frame 0.
std::wstring CastMemberImage::GetFrameSequenceString() {
  if (_frameSequence.empty()) return L"None";
  std::wstring out;
  for (size_t i = 0; i < _frameSequence.size(); ++i) {
    if (i) out += L",";
    out += std::to_wstring(_frameSequence[i]);
  }
  return out;
}

// ---- looping --------------------------------------------------------------------------

void CastMemberImage::Loop(int speed, int times, int startDelay, int wrapDelay) {
  // With fewer than two frames the call changes nothing, so a running cycle goes on.
  if (!_image || !_image->GetCanvas() || GetNumFrames() <= 1) return;
  _lastLoopTime = _curTime;
  _loopTimes = times;
  _loopSpeed = static_cast<unsigned>(speed);
  // Starting a loop drops a running cycle silently: CyclingEnded is not called and no cue is sent.
  _cycling = false;
  _looping = true;
  _loopWrapDelay = static_cast<unsigned>(wrapDelay);
  _loopDelay = static_cast<unsigned>(startDelay);
}

void CastMemberImage::StopLooping(int frame) {
  _looping = false;
  SetFrame(frame, 0);
}

// Takes at most one loop step a call and restarts the interval at `now`, so a late call does not
// catch up on missed frames. With 4 frames, speed 100, times 2 and wrapDelay 500, started on frame
// 0 at time 0, frames 1, 2 and 3 come at 100, 200 and 300, the wrap at 400 and frame 1 again at
// 1000.
void CastMemberImage::Animate(unsigned now) {
  _curTime = now;
  if (_looping && _image && _image->GetCanvas() && GetNumFrames() > 1 &&
      now >= _loopSpeed + _lastLoopTime + _loopDelay) {
    _lastLoopTime = now;
    _loopDelay = 0;
    int next = 0;
    if (_frameSequence.empty()) {
      next = GetFrame() + 1;
      if (next >= GetNumFrames()) {
        _loopDelay = _loopWrapDelay;
        // Only positive counts go down, so -1 never reaches the 0 that ends the loop.
        if (_loopTimes > 0) --_loopTimes;
        OnLooped();
        next = 0;
      }
    } else {
      // Advanced before it is read, so a new sequence 3,5,7 shows 5 at the first step, and 3 only
      // after the wrap.
      ++_frameSequenceIndex;
      if (_frameSequenceIndex >= static_cast<int>(_frameSequence.size())) {
        _loopDelay = _loopWrapDelay;
        if (_loopTimes > 0) --_loopTimes;
        _frameSequenceIndex = 0;
        // An OnLooped override must not empty the sequence, because entry 0 is read right after it
        // returns.
        OnLooped();
      }
      next = _frameSequence[_frameSequenceIndex];
    }
    SetFrame(next, 0);
    if (_loopTimes == 0) StopLooping(0);
  }
  // While the base step runs, SetAlpha only notes that the scaled picture is out of date, so
  // several alpha changes in one step cost one rebuild below.
  _deferRescale = true;
  CastMember::Animate(now);  // moves, HandleCycle, cues, blinks, fades, the script
  _deferRescale = false;
  if (_rescalePending) {
    // Faded in this step and neither scaled nor turned since.
    SetScale(_scaleX, _scaleY);
    ApplyScaledAlpha();
  }
}

void CastMemberImage::AdjustPauseTimes(unsigned pauseMs) {
  // The start times move on by the length of the pause, so the elapsed part of a step or cycle
  // stays as it was.
  CastMember::AdjustPauseTimes(pauseMs);
  if (_cycling) _cycleStartTime += pauseMs;
  if (_looping) _lastLoopTime += pauseMs;
}

// ---- cycles ------------------------------------------------------------------------------

void CastMemberImage::Cycle(unsigned time, int loops, int direction, int stopType, int stopFrame) {
  const int n = GetNumFrames();
  if (n <= 0) {
    // Without frames there is nothing to step through (and nothing to take
    // a remainder by).
    DebugVar2(1, L"Cycle without frames ignored");
    return;
  }
  // Ends any loop but keeps the current column, which becomes the start frame below.
  StopLooping(GetFrame());
  _cycleStartTime = _curTime;
  _cycleTime = time;
  _cycleDirection = direction;
  _cycleMode = 1;
  _cycleFinished = false;
  if (stopType == 1) _cycleStopFrame = 0;
  if (stopType == 2) _cycleStopFrame = n - 1;
  if (stopType == 3) _cycleStopFrame = stopFrame >= n ? n - 1 : stopFrame;
  _cycleStartFrame = GetFrame();
  // The distance to the stop frame plus n for each extra pass. With n 8, start 2, stop 7 and 2
  // loops it is 5 + 8 = 13, and 13 steps forward from 2 end on 7.
  _cycleSteps = std::abs(_cycleStopFrame - _cycleStartFrame) + n * (loops - 1);
  _cycling = true;
}

void CastMemberImage::Cycle2(unsigned interval, int steps, int direction) {
  if (GetNumFrames() <= 0) {
    DebugVar2(1, L"Cycle2 without frames ignored");
    return;
  }
  StopLooping(GetFrame());
  _cycleDirection = direction;
  _cycleMode = 2;
  _cycleStartTime = _curTime;
  _cycleTime = interval;
  _cycleSteps = steps;
  _cycling = true;
}

// A timed cycle (mode 1) derives its frame from the elapsed share of its time; a stepped one (mode
// 2) moves one frame per interval. If the frames have gone, cycling stops without a cue.
void CastMemberImage::HandleCycle() {
  const int n = GetNumFrames();
  if (n <= 0) {
    _cycling = false;
    return;
  }
  if (_cycleMode == 1) {
    // The end takes two calls: the one that reaches the full time shows the stop frame and reports
    // OnCycle, and the next one ends the cycle. Returning straight after CyclingEnded leaves alone
    // a cycle its listener may have started.
    if (_cycleFinished) {
      _cycling = false;
      SetFrame(_cycleStopFrame, 0);
      CyclingEnded();
      return;
    }
    double t = 0;
    // The times are unsigned, so subtracting here would wrap to a huge value and finish the cycle
    // at once. Progress stays 0 instead.
    if (_curTime < _cycleStartTime) {
      DebugVar2(-1, L"ERROR: _curTime is < _cycleStartTime - THIS SHOULD NEVER HAPPEN");
      Debug::DebugFlush();
      _cycleFinished = false;
    } else {
      // A time of 0 counts as finished, which also avoids dividing by it. The value is not capped,
      // so OnCycle may be given slightly more than 1.
      t = _cycleTime ? static_cast<double>(_curTime - _cycleStartTime) / _cycleTime : 1.0;
      _cycleFinished = t >= 1;
    }
    if (_cycleFinished) {
      SetFrame(_cycleStopFrame, 0);
    } else {
      // Halfway through 13 steps from frame 2 of 8, k is 6 and a forward cycle shows (2 + 6) % 8 =
      // 0.
      const long long k = static_cast<long long>(_cycleSteps * t) % n;
      if (_cycleDirection == 1) {
        SetFrame(static_cast<int>((_cycleStartFrame + k) % n), 0);
      } else if (_cycleDirection == -1) {
        // The remainder of a negative number is negative in C++, so n is added: from frame 1, 3
        // steps back of 8 give -2, then 6.
        SetFrame(static_cast<int>(((_cycleStartFrame - k) % n + n) % n), 0);
      }
    }
    OnCycle(t);
    return;
  }
  if (_cycleMode == 2 && _curTime >= _cycleStartTime + _cycleTime) {
    _cycleStartTime = _curTime;
    int next = GetFrame();
    if (_cycleDirection == 1) {
      next = next + 1 >= n ? 0 : next + 1;
    } else {
      next = next - 1 < 0 ? n - 1 : next - 1;
    }
    SetFrame(next, 0);
    // Ends only on reaching exactly 0; a count that started at 0 or below steps past this test and
    // the cycle keeps going.
    if (--_cycleSteps == 0) {
      _cycling = false;
      CyclingEnded();
    }
  }
}

void CastMemberImage::CyclingEnded() {
  _cycling = false;
  if (_cueListener && _cycleCue) {
    // The cue is good for one cycle. It is cleared before the call so that a listener can ask for
    // the next one with SetCycleCue from inside it.
    _cycleCue = false;
    _cueListener->Cue(this, Cues::kCycleEnded, 0);
  }
}

void CastMemberImage::CancelAllCues() {
  CastMember::CancelAllCues();
  _cycleCue = false;
}

// ---- transparency and alpha ---------------------------------------------------------------

void CastMemberImage::UseTransparency(bool on) {
  if (_image) _image->UseTransparency(on, false);
}

void CastMemberImage::UseTransparency(Color& key) {
  if (_image) _image->UseTransparency(key, false);
}

void CastMemberImage::UseTransparentBackground() {
  _transparentBackground = true;
  if (_image) _image->UseTransparency(true, false);
}

// A negative alpha stores nothing and applies the present value again. OnAlpha receives the number
// as given, before LimitAlpha.
void CastMemberImage::SetAlpha(int alpha) {
  if (alpha >= 0) {
    _alpha = LimitAlpha(alpha);
    OnAlpha(alpha);
  }
  if (_image) {
    _image->SetAlpha(_alpha);
    RefactorDropShadow();
    if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f) {
      if (_deferRescale)
        _rescalePending = true;
      else
        SetScale(_scaleX, _scaleY);
    }
    ApplyScaledAlpha();
  }
  Repaint();
}

void CastMemberImage::ApplyScaledAlpha() {
  if (!_scaledSurface) return;
  // SDL_SetAlpha replaces the surface's flags, so run-length acceleration has to be asked for
  // again or it would be lost.
  const Uint32 rle = (_scaledSurface->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0;
  SDL_SetAlpha(_scaledSurface, SDL_SRCALPHA | rle, static_cast<Uint8>(_alpha));
}

// ---- hit tests ----------------------------------------------------------------------------

bool CastMemberImage::TransparentPixel(SDL_Surface* s, const Color& c) {
  // A surface without a colour key has no transparent pixels. The colour is mapped back to the
  // surface's own format because the key is stored in that form.
  if (!s || !(s->flags & SDL_SRCCOLORKEY)) return false;
  return SDL_MapRGB(s->format, c.GetR(), c.GetG(), c.GetB()) == s->format->colorkey;
}

namespace {

// The colour of the surface's pixel, black with alpha 255 outside it.
Color SurfacePixel(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color(0, 0, 0, 255);
  return Canvas::GetPixel(s, x, y);
}

}  // namespace

// The hot rectangle is relative to the sprite, and its right and bottom edges are outside: with
// the sprite at 100, x 10 and w 5, the points 110 to 114 hit. Callers check that _hotRect is set.
bool CastMemberImage::InHotRect(int x, int y) {
  return x >= GetX() + _hotRect->x && x < GetX() + _hotRect->x + _hotRect->w && y >= GetY() + _hotRect->y &&
         y < GetY() + _hotRect->y + _hotRect->h;
}

// The surface that holds the shown picture (the scaled one when there is
// one) and the point within it; false when the point is outside.
bool CastMemberImage::PicturePoint(int x, int y, SDL_Surface*& s, int& lx, int& ly) {
  if (!_scaledSurface) {
    lx = x - GetX();
    ly = y - GetY();
    // Tested before the source offset is added, while the point is still relative to the sprite.
    // For a sprite at 100 whose source rectangle starts at 64, point 110 is 10 within the frame
    // and 74 on the sheet.
    const bool inside = lx >= 0 && lx < GetW() && ly >= 0 && ly < GetH();
    s = _image->GetCanvas()->GetSurface();
    lx += _image->GetSrcRect()->x;
    ly += _image->GetSrcRect()->y;
    return inside;
  }
  lx = x - GetScaledX();
  ly = y - GetScaledY();
  s = _scaledSurface;
  return lx >= 0 && lx < GetScaledWidth() && ly >= 0 && ly < GetScaledHeight();
}

// The hot rectangle, when set, decides alone. Otherwise the point must lie within the picture, and
// with per-pixel accuracy also on a pixel that is not fully transparent, by alpha channel or by
// colour key.
bool CastMemberImage::OnPixel(int x, int y) {
  if (!_image || !_image->GetCanvas()) return false;
  if (_hotRect) return InHotRect(x, y);
  const int saved = GetFrame();
  // Frame 0 is shown just for the test, so the result is kept in `hit` and no path may return
  // before the frame is restored below.
  if (_useFirstFrameAsHotSpot && saved != 0) SetFrame(0, 0);
  bool hit = false;
  SDL_Surface* s = nullptr;
  int lx = 0, ly = 0;
  if (_image->GetCanvas() && PicturePoint(x, y, s, lx, ly)) {
    const Color c = SurfacePixel(s, lx, ly);
    if (!_perPixelAccuracy) {
      hit = true;
    } else if (s && s->format->Amask) {
      hit = c.GetA() != 0;
    } else {
      hit = !TransparentPixel(s, c);
    }
  }
  if (GetFrame() != saved) SetFrame(saved, 0);
  return hit;
}

// Gives the pixel's real alpha only for a surface with an alpha channel; every other case answers
// 0 or 1. Compare it with 0, not with a level of opacity.
int CastMemberImage::GetOnPixelAlpha(int x, int y) {
  if (!_image || !_image->GetCanvas()) return 0;
  if (_hotRect) return InHotRect(x, y) ? 1 : 0;
  SDL_Surface* s = nullptr;
  int lx = 0, ly = 0;
  if (!PicturePoint(x, y, s, lx, ly)) return 0;
  if (!_perPixelAccuracy) return 1;
  const Color c = SurfacePixel(s, lx, ly);
  if (s && s->format->Amask) return c.GetA();
  return TransparentPixel(s, c) ? 0 : 1;
}

// ---- input ----------------------------------------------------------------------------------

void CastMemberImage::SetButtonListener(ButtonListener* listener) {
  _buttonListener = listener;
  AllowInput(true);
  AllowClicks(true);
}

bool CastMemberImage::Clicked(Receiver*, int button) {
  if (_buttonListener) _buttonListener->ButtonClicked(GetID(), button);
  return false;
}

bool CastMemberImage::Dragged(Receiver* receiver) {
  SetReceiver(receiver);
  const bool moveBack = !receiver && _moveBackOnNoReceiver;
  ForceOnScreen(!moveBack);
  Repaint();
  return !moveBack;
}

// The returned reference is to a member that each call overwrites; it holds the unscaled size.
Fr::Rectangle& CastMemberImage::GetFromRect() {
  _fromRect.Set(0, 0, _rect.w, _rect.h);
  return _fromRect;
}

// ---- state stack ------------------------------------------------------------------------------

void CastMemberImage::PushState(int state) {
  if (_stateStack.size() >= kMaxStateStack) {
    DebugVar2(-1, L"State stack full (%d states): state %d dropped", static_cast<int>(kMaxStateStack), state);
    return;
  }
  _stateStack.push_back(state);
}

int CastMemberImage::PopState() {
  if (_stateStack.empty()) return kNoState;
  const int state = _stateStack.back();
  _stateStack.pop_back();
  return state;
}

void CastMemberImage::PopChangeState(int delay) {
  if (_stateStack.empty()) {
    DebugVar2(1, L"PopChangeState with an empty state stack: nothing changes");
    return;
  }
  // Popped before the change, so that whatever ChangeState runs sees the stack without this state.
  // Emptiness is tested above, since kNoState would otherwise be passed on as a state.
  const int state = PopState();
  // A delay of -1 selects the ChangeState overload that takes no delay.
  if (delay == -1) {
    ChangeState(state);
  } else {
    ChangeState(state, delay);
  }
}
