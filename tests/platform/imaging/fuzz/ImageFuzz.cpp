// Feeds arbitrary bytes to the image decoders as the main program's image
// loaders call them from memory: the JPEG 2000 codec first, then PNG or JPEG
// by the bytes' own signature.  A picture that decodes must be as large as
// its size says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/imaging/ImagingPicture.h"
#include "platform/imaging/J2kCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24))
        return 0;
    if (void* handle = J2K_OpenMemory(data, int(size))) {
        J2K_Info info;
        if (J2K_GetInfoEx(handle, &info) == J2K_OK && info.width > 0 && info.height > 0) {
            unsigned char* buffer = nullptr;
            int bytes = 0, pitch = 0;
            if (J2K_Decode(handle, &buffer, &bytes, nullptr, &pitch) == J2K_OK) {
                if (!buffer || pitch <= 0 || int64_t(pitch) * info.height > bytes)
                    std::abort();
                volatile unsigned char last = buffer[bytes - 1];
                (void)last;
            }
        }
        J2K_Close(handle);
    }
    ImagingPicture picture;
    std::string error;
    if (ImagingDecode(data, size, picture, &error)) {
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
            std::abort();
    }
    // The encoders read what the decoders made (the font cache and the
    // saved pictures write them back).
    if (picture.width > 0 && picture.width <= 256 && picture.height <= 256) {
        std::vector<uint8_t> png, dds;
        ImagingEncodePng(picture.pixels.data(), picture.width, picture.height, picture.Pitch(), png, &error);
        ImagingEncodeDds(picture.pixels.data(), picture.width, picture.height, picture.Pitch(), dds);
    }
    return 0;
}
