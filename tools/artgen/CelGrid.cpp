/*
 * Does the arithmetic of an image cut into equal cels; the constructor stores its arguments
 * unchecked, so Valid has to pass before the sizes and rectangles are relied on.
 */
#include "tools/artgen/CelGrid.h"

namespace tools {

CelGrid::CelGrid(int celWidth, int celHeight, int cels, int loops)
    : celWidth_(celWidth), celHeight_(celHeight), cels_(cels), loops_(loops)
{
}

bool CelGrid::Valid(std::string* error) const
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (celWidth_ < 1 || celHeight_ < 1)
        return fail("a cel must be at least 1 x 1 pixels");
    if (cels_ < 1 || loops_ < 1 || cels_ > kMaxCels || loops_ > kMaxCels)
        return fail("cels and loops must be 1 to " + std::to_string(kMaxCels));
    // Dividing the limit avoids the overflow a product could hit, and the check above rules out
    // zero divisors. With 3 cels, 4096 / 3 is 1365, so width 1365 passes and 1366 fails.
    if (celWidth_ > kMaxSide / cels_ || celHeight_ > kMaxSide / loops_)
        return fail("the image would be larger than " + std::to_string(kMaxSide) + " pixels a side");
    return true;
}

CelRect CelGrid::Cel(int loop, int cel) const
{
    return CelRect{cel * celWidth_, loop * celHeight_, celWidth_, celHeight_};
}

bool CelGrid::Divides(int imageWidth, int imageHeight, int cels, int loops)
{
    return cels >= 1 && loops >= 1 && imageWidth >= cels && imageHeight >= loops && imageWidth % cels == 0 &&
           imageHeight % loops == 0;
}

}  // namespace tools
