/*
 * Places the pointer picture by polling the cursor, and skips drawing while that picture is a
 * placeholder.
 */
#include "adventure/content/MyCursorActor.h"

#include "scene/ResourceManager.h"
#include "shell/ApplicationWin32.h"

void MyCursorActor::Update() {
    int x = 0, y = 0;
    ts::ApplicationWin32::GetInstance()->GetCursorPos(&x, &y);
    // A negative coordinate on either axis hides it: (-1, 40) gives alpha 0, (0, 0) gives 255.
    SetAlpha(x < 0 || y < 0 ? 0 : 255);
    SetPosition(ts::Point(x, y));
    Item::Update();
}

void MyCursorActor::Draw(const DrawContext& context) {
    if (gResourceManager && gResourceManager->ShowsPlaceholder(GetAnim())) return;
    Actor::Draw(context);
}
