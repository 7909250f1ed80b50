// Where a presented back buffer lands in its window: stretched over the whole
// drawable area, or kept in its shape (the largest centred rectangle of the
// back buffer's aspect, black bars on the free sides).  The display maps
// pointer positions back through the same rectangle.
#pragma once

struct PresentRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The rectangle, in drawable pixels with the origin at the top left, that a
// back buffer of the given size fills in a drawable of the given size.
// Empty (0 x 0) when any size is not positive.
PresentRect D3D8PresentRect(int backWidth, int backHeight, int drawableWidth, int drawableHeight, bool keepAspect);

// The window's size in its own coordinates (those of pointer positions) and
// in drawable pixels; false when the handle names no window.
bool D3D8WindowSizes(void* window, int* width, int* height, int* drawableWidth, int* drawableHeight);
