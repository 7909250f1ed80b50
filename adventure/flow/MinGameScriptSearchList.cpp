// The search list of the hidden-object scene, the scrolling scene's find
// counter and hiding the heads-up display.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::BuildSearchList() {}

void MinGameScript::CrossOffSearchListLine(int /*itemIndex*/) {}

void MinGameScript::CrossOffDragonflyLine(const std::wstring& /*name*/) {}

void MinGameScript::ClearSearchList() {}

void MinGameScript::HideGuiButtons() {}

void MinGameScript::CountScrollingFind(Item* /*item*/) {}

bool MinGameScript::RectanglesOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
    if (x1 + w1 < x2 || x1 > x2 + w2 || y1 + h1 < y2) return false;
    return y1 <= y2 + h2;
}

void MinGameScript::HideJournalTitle() {}
