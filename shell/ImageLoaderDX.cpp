/*
 * Image bytes are offered to the JPEG 2000 codec first, and only those it does not open go on to
 * the general picture decoder. Both routes produce packed B, G, R, A pixels and let
 * ConvertFromBgra write the target's layout. Saving encodes the whole file in memory before
 * anything is written, so a failed encode leaves an existing file alone.
 */
#include "shell/ImageLoaderDX.h"

#include <climits>
#include <vector>

#include "platform/imaging/ImagingPicture.h"
#include "platform/imaging/J2kCodec.h"
#include "shell/DebugStream.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

namespace ts {

ImageLoaderDX::ImageLoaderDX(Application2* application) : j2k_(J2kCodecLoad())
{
    (void)application;
}

ImageLoaderDX::~ImageLoaderDX() = default;

// Returns -1 when the codec is absent or does not open the bytes, so that Load tries the other
// decoder; 0 when it opened them but gave no picture, which ends the load; 1 on success. Once
// open, the handle is closed on every return.
int ImageLoaderDX::LoadJpeg2000(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format)
{
    if (!j2k_ || count > uint32_t(INT_MAX))
        return -1;
    void* handle = j2k_->OpenMemory(bytes, int(count));
    if (!handle)
        return -1;
    J2K_Info info;
    if (j2k_->GetInfoEx(handle, &info) != J2K_OK || info.width <= 0 || info.height <= 0) {
        DebugStream() << "JPEG 2000 image without a size";
        j2k_->Close(handle);
        return 0;
    }
    unsigned char* buffer = nullptr;
    int size = 0;
    int pitch = 0;
    // The result is not read. Buffer, size and pitch start at zero, so a decode that sets none of
    // them fails the check below.
    j2k_->Decode(handle, &buffer, &size, "", &pitch);
    // The pixel size follows from the pitch: 400 bytes for 100 pixels gives 4. The width was
    // checked above, so this cannot divide by zero, and a pitch shorter than the width gives 0,
    // which is refused below.
    const int sourceBpp = pitch / info.width;
    target->Create(info.width, info.height, BytesPerPixel(format), format);
    const int sourceFormat = info.components == 1 ? kFormatGrey : kFormatBGRA;
    bool ok = false;
    // The decoded block must hold every row the descriptor names.
    if (buffer && pitch > 0 && sourceBpp > 0 && size >= int64_t(pitch) * info.height &&
        target->GetImageData().data) {
        // Packed B, G, R, A rows (a grey value repeats in all four bytes),
        // then into the requested layout.
        std::vector<uint8_t> bgra(size_t(info.width) * size_t(info.height) * 4);
        ImageData packed(info.width, info.height, 4, info.width * 4, kFormatBGRA, bgra.data());
        ImageData source(info.width, info.height, sourceBpp, pitch, sourceFormat, buffer);
        ConvertPixels(source, packed);
        ImageData destination = target->GetImageData();
        ConvertFromBgra(bgra.data(), destination);
        ok = true;
    } else {
        DebugStream() << "JPEG 2000 image " << info.width << " x " << info.height << " did not decode";
    }
    target->Unlock();
    j2k_->Close(handle);
    return ok ? 1 : 0;
}

bool ImageLoaderDX::Load(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format)
{
    // Zero must be replaced before the range check, which would refuse it.
    if (format == 0)
        format = kFormatBGRA;
    if (!target || !bytes || count == 0) {
        DebugStream() << "image load: no bytes";
        return false;
    }
    if (format < kFormatA8 || format > kFormatR5G5B5A1) {
        DebugStream() << "image load: unknown pixel format " << format;
        return false;
    }
    const int j2k = LoadJpeg2000(target, bytes, count, format);
    // Only -1 goes on to the general decoder; a picture the codec opened but could not decode is
    // not tried again.
    if (j2k >= 0)
        return j2k == 1;

    ImagingPicture picture;
    std::string error;
    if (!ImagingDecode(bytes, count, picture, &error)) {
        DebugStream() << "image load: " << error << " (" << count << " bytes)";
        return false;
    }
    // The target takes the picture's own size, because ConvertFromBgra reads as many pixels as its
    // destination describes.
    target->Create(picture.width, picture.height, BytesPerPixel(format), format);
    ImageData destination = target->GetImageData();
    if (!destination.data)
        return false;
    ConvertFromBgra(picture.pixels.data(), destination);
    target->Unlock();
    return true;
}

bool ImageLoaderDX::Save(const std::wstring& path, int kind, const ImageData& pixels)
{
    std::vector<uint8_t> file;
    if (kind == kImageFileDds) {
        // The pixels are taken as format 3, 4 bytes each.
        if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.pitch < pixels.width * 4 ||
            !ImagingEncodeDds(pixels.data, pixels.width, pixels.height, pixels.pitch, file)) {
            DebugStream() << "DDS save: no pixels";
            return false;
        }
    } else if (!EncodePngBytes(pixels, file)) {
        return false;
    }
    return WriteImageFile(path, file);
}

}  // namespace ts
