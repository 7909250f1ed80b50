#include "shell/FitMode.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace ts {

namespace {

constexpr int kModeFormatX8R8G8B8 = 22;

// Returns whether a mode was kept; each kept mode becomes the best, so among
// equal areas the last listed wins.
bool SearchPass(const std::vector<DisplayModeSize>& modes, bool sameAspect, float aspect, int64_t startArea,
                int logicalWidth, int logicalHeight, int* bestWidth, int* bestHeight)
{
    int64_t bestArea = startArea;
    bool kept = false;
    for (const DisplayModeSize& m : modes) {
        if (m.format != kModeFormatX8R8G8B8 || m.width <= 0 || m.height <= 0)
            continue;
        if (sameAspect && std::fabs(float(m.width) / float(m.height) - aspect) > FLT_EPSILON)
            continue;
        if (m.width < logicalWidth || m.height < logicalHeight)
            continue;
        int64_t area = int64_t(m.width) * m.height;
        if (area > bestArea)
            continue;
        bestArea = area;
        *bestWidth = m.width;
        *bestHeight = m.height;
        kept = true;
    }
    return kept;
}

}  // namespace

bool FindFitMode(int monitorWidth, int monitorHeight, const std::vector<DisplayModeSize>& modes,
                 int logicalWidth, int logicalHeight, int* modeWidth, int* modeHeight, bool* found)
{
    if (found)
        *found = false;
    if (monitorWidth <= 0 || monitorHeight <= 0)
        return false;
    float aspect = float(monitorWidth) / float(monitorHeight);
    int64_t area = int64_t(monitorWidth) * monitorHeight;
    int w = 0, h = 0;
    bool any = SearchPass(modes, true, aspect, area, logicalWidth, logicalHeight, &w, &h) ||
               SearchPass(modes, false, aspect, area, logicalWidth, logicalHeight, &w, &h);
    if (!any)
        return false;
    if (found)
        *found = true;
    *modeWidth = w;
    *modeHeight = h;
    return w != logicalWidth || h != logicalHeight;
}

Matrix4 ComputeFitTransform(int logicalWidth, int logicalHeight, int modeWidth, int modeHeight)
{
    Matrix4 out;
    out.SetIdentity();
    if (logicalWidth <= 0 || logicalHeight <= 0 || modeWidth <= 0 || modeHeight <= 0)
        return out;
    float lw = float(logicalWidth), lh = float(logicalHeight);
    float mw = float(modeWidth), mh = float(modeHeight);
    float scale = (lw / lh < mw / mh) ? mh / lh : mw / lw;
    if (scale < 1.1f)
        scale = 1.0f;
    Matrix4 scaling, translation;
    Matrix4::Scaling(scaling, Vector3(scale, scale, 1.0f));
    Matrix4::Translation(translation, Vector3(std::floor((mw - scale * lw) / 2.0f),
                                              std::floor((mh - scale * lh) / 2.0f), 0.0f));
    scaling.Multiply(out, translation);
    return out;
}

}  // namespace ts
