/*
 * Chooses a full-screen display mode, builds the matrix that places the logical picture in it, and
 * takes pointer positions back the other way. FindFitMode runs SearchPass up to twice over the
 * mode list, and its result says whether scaling is needed. ComputeFitTransform gives the matrix
 * that WindowToLogicalPoint inverts when WindowFit carries one. The functions share no state.
 */
#include "shell/FitMode.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/d3d8/PresentFit.h"

namespace ts {

namespace {

constexpr int kModeFormatX8R8G8B8 = 22;

// Returns whether a mode was kept; each kept mode becomes the best, so among
// equal areas the last listed wins.
bool SearchPass(const std::vector<DisplayModeSize>& modes, bool sameAspect, float aspect, int64_t startArea,
                int logicalWidth, int logicalHeight, int* bestWidth, int* bestHeight)
{
    // Starting at the monitor's area drops modes with more pixels than the monitor.
    int64_t bestArea = startArea;
    bool kept = false;
    for (const DisplayModeSize& m : modes) {
        if (m.format != kModeFormatX8R8G8B8 || m.width <= 0 || m.height <= 0)
            continue;
        // Practically an exact match: 1280x720 passes for a 1920x1080 monitor, while 1366x768
        // (1.7786 against 1.7778) does not.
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
    // The second pass runs only if the first kept nothing, so a larger mode of the right shape
    // beats a smaller one of another shape.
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
    // Takes the smaller ratio so that the whole picture fits: 800x600 in 1280x720 gives 720/600 =
    // 1.2, a width of 960 and a left offset of 160.
    float scale = (lw / lh < mw / mh) ? mh / lh : mw / lw;
    if (scale < 1.1f)
        scale = 1.0f;
    Matrix4 scaling, translation;
    Matrix4::Scaling(scaling, Vector3(scale, scale, 1.0f));
    // Rounded down to keep the picture on whole pixels. The offsets are in mode pixels, so they
    // apply after the scale.
    Matrix4::Translation(translation, Vector3(std::floor((mw - scale * lw) / 2.0f),
                                              std::floor((mh - scale * lh) / 2.0f), 0.0f));
    scaling.Multiply(out, translation);
    return out;
}

void WindowToLogicalPoint(const WindowFit& fit, float x, float y, float* logicalX, float* logicalY)
{
    float bx = x, by = y;
    if (fit.windowWidth > 0 && fit.windowHeight > 0 && fit.backWidth > 0 && fit.backHeight > 0) {
        const int dw = fit.drawableWidth > 0 ? fit.drawableWidth : fit.windowWidth;
        const int dh = fit.drawableHeight > 0 ? fit.drawableHeight : fit.windowHeight;
        // Window coordinates to drawable pixels (they differ on dense screens).
        const float px = x * float(dw) / float(fit.windowWidth);
        const float py = y * float(dh) / float(fit.windowHeight);
        const PresentRect to = D3D8PresentRect(fit.backWidth, fit.backHeight, dw, dh, fit.keepAspect);
        if (to.width > 0 && to.height > 0) {
            // With a picture 1200 wide at x 200 and a back buffer of 800, pixel 800 maps to 400
            // and pixel 100, in the bar, to about -67.
            bx = (px - float(to.x)) * float(fit.backWidth) / float(to.width);
            by = (py - float(to.y)) * float(fit.backHeight) / float(to.height);
        }
    }
    if (fit.scaling) {
        // Undoes the fit: with scale 1.2 and offset 160, 760 becomes 500.
        Matrix4 inverse;
        Matrix4::Inverse(inverse, fit.fitTransform);
        Vector3 logical;
        Matrix4::TransformPoint(logical, Vector3(bx, by, 0.0f), inverse);
        bx = logical.x;
        by = logical.y;
    }
    *logicalX = bx;
    *logicalY = by;
}

}  // namespace ts
