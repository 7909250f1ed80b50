// JewelMarker: the selection marker's modes, placing and frame animation.
#include "match3/board/JewelMarker.h"

#include "match3/board/JewelSpace.h"

JewelMarker::JewelMarker(Cast* cast, Image* image) : CastMemberImage(cast, image, kParkedAt, kParkedAt, 50, false) {
  SetName(L"Marker");
  AllowDragging(false);
  AllowInput(false);
  UseTransparency(true);
  Move(kParkedAt, kParkedAt, true);
}

JewelMarker::~JewelMarker() = default;

// The cell is remembered even when it is null, but then the marker neither moves nor hides; Park
// is what takes it off the screen.
void JewelMarker::MoveToSpace(JewelSpace* space) {
  _space = space;
  if (!space) return;
  Move(space->GetX(), space->GetY(), true);
  Show();
  Animate();
}

void JewelMarker::Park() {
  ChangeState(0);
  Move(kParkedAt, kParkedAt, true);
  _mode = 0;
}

bool JewelMarker::IsOnScreen() { return IsVisible() && GetX() >= 0 && GetY() >= 0; }

// State 1 rewinds the counter; state 2 shows a frame and asks for itself again, so the frames run
// 0, 1, 2, 3, 0.
void JewelMarker::DoState(int state) {
  if (state == 1) {
    _counter = 0;
    ChangeState(2);
  } else if (state == 2) {
    SetFrame(_counter, 0);
    if (++_counter > kFrames - 1) _counter = 0;
    ChangeState(2, kFrameMs);
  }
}
