// ControlLine: a line item over the rectangle from "upperleft" to
// "lowerright", both corners included.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Rectangle.h"
#include "framework/dialogs/Control.h"

class ControlLine : public Control {
 public:
  ControlLine() : Control(kLine) {}

  void AddTo(CastMemberDialog* dialog) override;
  int GetH() override { return _rect.h; }
  int GetW() override { return _rect.w; }
  // Always true.
  bool Load(ConfigFile* file, const std::wstring& section) override;

  const Fr::Rectangle& GetRect() const { return _rect; }

 private:
  Fr::Rectangle _rect{0, 0, 0, 0};
  Color _colour{255, 255, 255, 255};
};
