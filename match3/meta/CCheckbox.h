// CCheckbox: a two-frame image that ticks and unticks on its own clicks
// (frame 0 ticked, frame 1 empty).  Its owners read and set `isChecked`
// and `isReadOnly` directly and show the matching frame themselves when
// they set it.  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Listeners.h"

class CCheckbox : public CastMemberImage, public ButtonListener {
 public:
  static constexpr int kCheckboxId = 888;
  static constexpr int kTickedFrame = 0, kEmptyFrame = 1;

  CCheckbox(Cast* cast, const std::wstring& image, int x, int y, int priority);

  void ButtonClicked(int id, int button) override;

  bool isChecked = false;
  bool isReadOnly = false;
};
