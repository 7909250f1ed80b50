// The map's pointer input.
#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"

void MinGameScript::HandleMapPress(InputEvent& /*event*/) {}
void MinGameScript::HandleMapMove(InputEvent& /*event*/) {}
void MinGameScript::HandleMapRelease() {}
bool MinGameScript::IsInMapWindow(const ts::Point& point) {
    return point.x >= 165 && point.x <= 783 && point.y >= 147 && point.y <= 539;
}
