// The animation control: its keys, its image item and the frame steps.
// Depends on ConfigFile, the dialog's image items and Sound.
#include "framework/dialogs/ControlAnimation.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Image.h"

namespace {
// Frames across and rows of a strip, bounded so a step never loops long.
constexpr int kMaxFrames = 1024;
}  // namespace

ControlAnimation::~ControlAnimation() { delete _image; }

// Returns true whenever an image is held, so a reload that finds no new picture still succeeds
// with the earlier strip. Each value key uses the current field as its default, and a missing key
// therefore keeps what was there before.
bool ControlAnimation::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  const bool perPixel = Int(file, section, L"perpixel", 0) != 0;
  Image* image = file->SmartNewImage(section, L"imgname", L"img", perPixel, 1, 1);
  // An image object without a picture is dropped here, before it could replace a good strip
  // already held.
  if (image && !Loaded(image)) {
    delete image;
    image = nullptr;
  }
  if (image) {
    delete _image;  // a reload frees the image it replaces
    _image = image;
  }
  // The lower bound of 1 keeps the last frame index in Animate at 0 or above, and a value such as
  // 0 or -3 becomes 1.
  _frameCount = std::clamp(Int(file, section, L"frames", _frameCount), 1, kMaxFrames);
  _rowCount = std::clamp(Int(file, section, L"rows", _rowCount), 1, kMaxFrames);
  _startFrame = Int(file, section, L"frame", _startFrame);
  _row = Int(file, section, L"row", _row);
  _speed = Int(file, section, L"speed", _speed);
  _sound = Text(file, section, L"sound", _sound);
  _loops = Int(file, section, L"loops", _loops);
  _direction = Int(file, section, L"direction", _direction);
  _repeatStart = Int(file, section, L"repeatstart", _repeatStart);
  _repeatEnd = Int(file, section, L"repeatend", _repeatEnd);
  if (_image) _combine = Int(file, section, L"combine", _combine ? 1 : 0) != 0;
  return _image != nullptr;
}

void ControlAnimation::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  SetItem(dialog->AddImage(_image, _pos.x, _pos.y, _frameCount, _startFrame, true, _id, _rowCount, _row));
  _running = _item && _loops > 0;
  _loopsDone = 0;
  _currentFrame = 0;
  // The frame and loop counts are copied for the run, so a later Load changes them for Animate
  // only after another AddTo; speed and direction are read live.
  _frames = _frameCount;
  _loopsToDo = _loops;
  _nextStepTime = static_cast<int>(dialog->GetCurTime());
}

// Leaves the current frame and the copied loop count alone. Without an item, or with zero loops,
// the control stays stopped.
void ControlAnimation::Reset(int now) {
  _running = _item && _loops > 0;
  _loopsDone = 0;
  _nextStepTime = now;
}

void ControlAnimation::Animate(unsigned now) {
  if (!_item || !_running || static_cast<int>(now) < _nextStepTime) return;
  // Tested before the step, so the sound plays as frame 1 is left, once in each cycle. A
  // single-frame strip stays at 0 and makes no sound.
  if (_currentFrame == 1 && _sound != L"none" && !_sound.empty()) Sound::Play(_sound, nullptr, -1, 1);
  const int last = _frames - 1;
  if (_direction > 0) {
    // Wrapping past the last frame completes a loop: with 4 frames the steps run 1, 2, 3, 0, and
    // the fourth one counts.
    if (++_currentFrame > last) {
      _currentFrame = 0;
      ++_loopsDone;
    }
  } else if (--_currentFrame < 0) {
    _currentFrame = last;
    ++_loopsDone;
  }
  // The check comes before SetFrame, so the frame of the final step is still shown. Two forward
  // loops of 4 frames take 8 steps and end on frame 0.
  if (_loopsDone >= _loopsToDo) {
    _loopsDone = 0;
    _running = false;
  }
  _item->SetFrame(_currentFrame, 0);
  int repeat = 1;
  if (_currentFrame == 0) {
    repeat = _repeatStart;
  } else if (_currentFrame == last) {
    repeat = _repeatEnd;
  }
  // With a speed of 100 and a "repeatstart" of 5, frame 0 is held for 500. The next time counts
  // from now, not from the missed due time, so a late call delays later steps instead of bunching
  // them.
  _stepTime = _speed * repeat;
  _nextStepTime = static_cast<int>(now) + _stepTime;
}

int ControlAnimation::GetW() {
  if (!_image) return 0;
  if (_item) return _item->GetFrameWidth();
  // Before an item exists the size comes from the strip, which was loaded uncut: 400 pixels across
  // with 4 frames gives 100.
  return Control::FrameW(_image) / std::max(_frameCount, 1);
}

int ControlAnimation::GetH() {
  if (!_image) return 0;
  if (_item) return _item->GetFrameHeight();
  return Control::FrameH(_image) / std::max(_rowCount, 1);
}
