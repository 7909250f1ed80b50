// ControlSlider: a slider item from a track (left) image, a right image and
// a knob.  File images without per-pixel alpha get colour-key transparency.
// Owns its three images.
#pragma once

#include <string>

#include "framework/dialogs/Control.h"

class ControlSlider : public Control {
 public:
  // The value a slider from a description starts at.
  static constexpr int kStartValue = 50;

  ControlSlider() : Control(kSlider) {}
  ~ControlSlider() override;

  void AddTo(CastMemberDialog* dialog) override;
  // The left image's size; 0 without it.
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  virtual void AddTo(CastMemberDialog* dialog, int id, int value);

  Image* GetLeftImage() const { return _leftImage; }
  Image* GetRightImage() const { return _rightImage; }
  Image* GetKnobImage() const { return _knobImage; }
  bool IsVertical() const { return _vertical; }

 private:
  // The named resource, else the file (colour-keyed unless `keyed` is off).
  Image* LoadPart(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& nameKey,
                  const std::wstring& fileKey, bool perPixel, bool keyed);

  Image* _leftImage = nullptr;
  Image* _rightImage = nullptr;
  Image* _knobImage = nullptr;
  int _knobOffset = 0;
  int _knobLeftRightOffset = 0;
  bool _vertical = false;
};
