/*
 * Decodes image bytes in memory into a surface of 4 bytes per pixel, and encodes pixels to PNG in
 * memory before writing them to a path; both directions report failure as false.
 */
#include "shell/ImageLoaderGDI.h"

#include <cstring>

#include "platform/imaging/ImagingPicture.h"
#include "shell/DebugStream.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

namespace ts {

bool ImageLoaderGDI::Load(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format)
{
    (void)format;
    if (!target)
        return false;
    ImagingPicture picture;
    std::string error;
    if (!ImagingDecode(bytes, count, picture, &error)) {
        DebugStream() << "image load: " << error << " (" << count << " bytes)";
        return false;
    }
    target->Create(picture.width, picture.height, 4, kFormatBGRA);
    const ImageData& destination = target->GetImageData();
    if (!destination.data)
        return false;
    // One block copy, so the surface's rows must lie packed exactly as the picture's do.
    std::memcpy(destination.data, picture.pixels.data(), picture.pixels.size());
    target->Unlock();
    return true;
}

bool ImageLoaderGDI::Save(const std::wstring& path, int kind, const ImageData& pixels)
{
    (void)kind;
    std::vector<uint8_t> file;
    // The file is written only after encoding succeeds, so a failed encode leaves the path
    // untouched.
    return EncodePngBytes(pixels, file) && WriteImageFile(path, file);
}

}  // namespace ts
