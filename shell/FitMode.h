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

}  // namespace ts
