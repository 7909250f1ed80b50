/*
 * Gives hand-built dialogs a test of their own scene's input, an opening place at the pointer of
 * another scene, and a single call that turns on transparency and input.
 */
#include "match3/meta/CKX3CustomDialog.h"

#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "match3/meta/PointerPlacement.h"

namespace {

// The screen's size when the scene has no screen buffer yet.
constexpr int kDefaultScreenW = 800, kDefaultScreenH = 600;

}  // namespace

bool CKX3CustomDialog::MasterInputOn() { return GetSecondaryAnim() && GetSecondaryAnim()->MasterInput(); }

void CKX3CustomDialog::MoveToPointer(AnimationManager* shownIn) {
  if (!shownIn) return;
  Canvas* screen = shownIn->GetScreenBuffer();
  const int screenW = screen ? screen->GetW() : kDefaultScreenW;
  const int screenH = screen ? screen->GetH() : kDefaultScreenH;
  using pointerplacement::KeepInsideScreenFrame;
  // Taking off half the size centres the dialog: pointer x 400 and width 201 ask for left edge
  // 300, which KeepInsideScreenFrame then fits to the screen.
  Move(KeepInsideScreenFrame(shownIn->GetLastMouseX() - GetW() / 2, GetW(), screenW),
       KeepInsideScreenFrame(shownIn->GetLastMouseY() - GetH() / 2, GetH(), screenH), true);
}

void CKX3CustomDialog::TakeInput() {
  UseTransparency(true);
  AllowMouseMoves(true);
  AllowClicks(true);
  AllowInput(true);
  AllowKeystrokes(true);
}
