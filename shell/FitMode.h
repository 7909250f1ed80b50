// Full-screen fitting: choosing a display mode with the monitor's shape and
// the transform that scales the logical picture into it.
#pragma once

#include <vector>

#include "shell/Matrix4.h"

namespace ts {

// One display mode of the adapter (format: the Direct3D format value).
struct DisplayModeSize {
    int width = 0;
    int height = 0;
    int format = 0;
};

// Looks for the smallest X8R8G8B8 mode at least the logical size, first
// among the modes of the monitor's aspect ratio, then among all.  When one
// is found its size goes to *modeWidth / *modeHeight (else they are left as
// they are) and *found is true.  Returns the scaling flag: a mode was found
// and its size differs from the logical size.
bool FindFitMode(int monitorWidth, int monitorHeight, const std::vector<DisplayModeSize>& modes,
                 int logicalWidth, int logicalHeight, int* modeWidth, int* modeHeight, bool* found = nullptr);

// The uniform scale (1 below 1.1) and centring translation of a logical
// picture in a mode of another size.
Matrix4 ComputeFitTransform(int logicalWidth, int logicalHeight, int modeWidth, int modeHeight);

// How the window shows the picture: the window's size in pointer
// coordinates and in drawable pixels, the back buffer's size, whether the
// back buffer keeps its shape in the window (else it is stretched), and the
// scaling of the logical picture into the back buffer (fitted full screen).
struct WindowFit {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    int backWidth = 0;
    int backHeight = 0;
    bool keepAspect = true;
    bool scaling = false;
    Matrix4 fitTransform;  // used only when scaling
};

// A window position turned into the logical picture's coordinates through
// the same rectangles the display draws with; positions in a bar map outside
// 0 .. the logical size.  Without a known window size the point is only
// taken through the scaling.
void WindowToLogicalPoint(const WindowFit& fit, float x, float y, float* logicalX, float* logicalY);

}  // namespace ts
