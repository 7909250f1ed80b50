/*
 * Puts the cursor into its cast on construction and keeps its own copy of the bounding rectangle,
 * so the caller's SDL_Rect need not outlive the call.
 */
#include "framework/CastMemberCursor.h"

CastMemberCursor::CastMemberCursor(Cast* cast, Image* arrow, FrPoint, Image*, FrPoint, Image*, FrPoint, int, int, int,
                                   int, int, int)
    : CastMemberImage(arrow, L"CastMemberCursor") {
  SetCast(cast);
}

void CastMemberCursor::SetCursorRect(SDL_Rect* rect) {
  _hasRect = rect != nullptr;
  _rect = rect ? *rect : SDL_Rect{0, 0, 0, 0};
}
