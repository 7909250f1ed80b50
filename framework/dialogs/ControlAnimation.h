// ControlAnimation: a strip of frames shown as an image item, stepped by the
// resizable dialog every frame; "repeatstart" and "repeatend" hold the first
// and the last frame for more steps, "loops" cycles are played, "direction"
// above 0 runs forward, else backward.  Owns its image.
#pragma once

#include <string>

#include "framework/dialogs/Control.h"

class ControlAnimation : public Control {
 public:
  ControlAnimation() : Control(kAnimation) {}
  ~ControlAnimation() override;

  void AddTo(CastMemberDialog* dialog) override;
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  // One step when due (`now` on the dialog's clock).
  virtual void Animate(unsigned now);

  // Runs again from the current frame, the next step due at `now`.
  void Reset(int now);
  int GetCurrentFrame() const { return _currentFrame; }
  bool IsRunning() const { return _running; }
  Image* GetImage() const { return _image; }
  unsigned GetNextStepTime() const { return static_cast<unsigned>(_nextStepTime); }

 private:
  bool _running = false;
  int _frameCount = 2;
  int _startFrame = 0;
  int _rowCount = 1;
  int _row = 0;
  Image* _image = nullptr;
  int _speed = 100;
  std::wstring _sound;
  int _loops = 1;
  int _direction = 1;
  int _repeatStart = 1;
  int _repeatEnd = 1;
  // The running state.
  int _loopsToDo = 0;
  int _loopsDone = 0;
  int _frames = 0;
  int _currentFrame = 0;
  int _stepTime = 0;
  int _nextStepTime = 0;
};
