// The application's image loader: JPEG 2000 through the codec library when
// it is present, every other image (PNG, JPEG) through the platform's
// decoders; DDS and PNG writing.
#pragma once

#include "shell/ImageLoader.h"

class Direct3DDevice8;
struct J2kCodecApi;

namespace ts {

class Application2;

class ImageLoaderDX : public ImageLoader {
public:
    // Binds the JPEG 2000 library (nothing happens when it is absent).
    explicit ImageLoaderDX(Application2* application = nullptr);
    ~ImageLoaderDX() override;

    // Decodes into a surface of the file's own size.  A JPEG 2000 image that
    // the codec opens is never handed to another decoder.
    bool Load(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format) override;
    // Kind 3: a DDS file of the pixels taken as format 3; other kinds: PNG.
    bool Save(const std::wstring& path, int kind, const ImageData& pixels) override;

    // The display's device, stored right after the display opens.
    void SetDevice(Direct3DDevice8* device) { device_ = device; }
    Direct3DDevice8* GetDevice() const { return device_; }
    bool HasJpeg2000() const { return j2k_ != nullptr; }

private:
    // 1: decoded, 0: failed, -1: not a JPEG 2000 image the codec reads.
    int LoadJpeg2000(MemorySurface* target, const uint8_t* bytes, uint32_t count, int format);

    Direct3DDevice8* device_ = nullptr;
    const J2kCodecApi* j2k_ = nullptr;
};

}  // namespace ts
