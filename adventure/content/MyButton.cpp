/*
 * Polls the cursor after each button update and hands the roll-over handler a made-up mouse motion
 * when the pixel there is not opaque.
 */
#include "adventure/content/MyButton.h"

#include "scene/EvtHandler.h"
#include "scene/TypeIds.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputEvent.h"

namespace {

// The cel of a button's rolled-over state.
constexpr int kRolledOverCel = 2;

}  // namespace

void MyButton::Update() {
    Button::Update();
    // Either sign of a highlight is enough to go on, the rolled-over state or the cel.
    if (!IsRolledOver() && GetCel() != kRolledOverCel) return;
    EvtHandler* handler = FindHandler(kTypeRollOverHandler);
    if (!handler) return;
    int x = 0, y = 0;
    ts::ApplicationWin32::GetInstance()->GetCursorPos(&x, &y);
    InputEvent motion;
    motion.type = kEventMouseMotion;
    motion.w3 = x;
    motion.w4 = y;
    if (!IsOpaqueAt(ts::Point(x, y))) handler->OnRollOut(motion);
}
