// ResAnim: reading and decoding image files, the alpha source, file times.
#include <cstdio>
#include <limits>

#include "scene/ResAnim.h"
#include "shell/Display.h"
#include "shell/FileSystem.h"
#include "shell/ImageLoader.h"
#include "shell/Log.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"

namespace {

// Reads a whole file through the file system (archive, then loose file).
bool ReadImageFile(ts::FileSystem* fileSystem, const std::wstring& path, ts::ByteVector& bytes)
{
    if (!fileSystem || !fileSystem->ReadAll(bytes, path) || bytes.empty())
        return false;
    return bytes.size() <= std::numeric_limits<uint32_t>::max();
}

}  // namespace

int ResAnim::PixelFormatFromName(const std::string& name)
{
    if (name.empty())
        return 0;
    if (name == "888")
        return ts::kFormatRGB;
    if (name == "565")
        return ts::kFormatR5G6B5;
    if (name == "4444")
        return ts::kFormatA4R4G4B4;
    if (name == "1555")
        return ts::kFormatA1R5G5B5;
    return ts::kFormatBGRA;  // "8888" and every unknown name
}

bool ResAnim::LoadImageData(ts::MemorySurface& surface, ts::ImageLoader* loader, ts::FileSystem* fileSystem,
                            ts::Display* display, const ResourceDescriptor& descriptor)
{
    const int wanted = PixelFormatFromName(ts::ToNarrow(descriptor.Option(imageopt::kFormat)));
    const int format = display ? display->GetSupportedFormat(wanted) : wanted;
    if (!loader)
        return false;
    ts::ByteVector bytes;
    if (!ReadImageFile(fileSystem, descriptor.file, bytes))
        return false;
    const bool decoded = loader->Load(&surface, bytes.data(), static_cast<uint32_t>(bytes.size()), format);
    if (!decoded) {
        if (surface.GetWidth() > 0) {
            wchar_t text[1024];
            std::swprintf(text, sizeof text / sizeof text[0],
                          L"can't load texture from file: '%ls'\nsomething is wrong!\nwidth:%d\nheight:%d",
                          descriptor.file.c_str(), surface.GetWidth(), surface.GetHeight());
            ts::FatalError(text);
        }
        return false;
    }

    const std::wstring& alphaSource = descriptor.Option(imageopt::kAlphaSrc);
    if (alphaSource.empty())
        return true;
    ts::ByteVector alphaBytes;
    if (!ReadImageFile(fileSystem, alphaSource, alphaBytes))
        return true;  // the image stays without the alpha source
    ts::MemorySurface alpha;
    if (loader->Load(&alpha, alphaBytes.data(), static_cast<uint32_t>(alphaBytes.size()), 0)) {
        ImageData image = surface.GetImageData();
        ApplyAlphaSource(image, alpha.GetImageData());
    }
    return true;
}

void ResAnim::ApplyAlphaSource(ImageData& image, const ImageData& alpha)
{
    if (image.width != alpha.width || image.height != alpha.height || !image.data || !alpha.data)
        return;
    int channel;
    if (image.format == ts::kFormatBGRA)
        channel = 2;
    else if (image.format == ts::kFormatRGBA)
        channel = 0;
    else
        return;
    if (image.bytesPerPixel < 4 || alpha.bytesPerPixel <= channel)
        return;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* target = image.data + static_cast<ptrdiff_t>(y) * image.pitch;
        const uint8_t* source = alpha.data + static_cast<ptrdiff_t>(y) * alpha.pitch;
        for (int x = 0; x < image.width; ++x)
            target[x * image.bytesPerPixel + 3] = source[x * alpha.bytesPerPixel + channel];
    }
}

void ResAnim::LogMissingImage(const ResourceDescriptor& descriptor)
{
    // Both lines in one write, so that the name stays with the error when
    // loading threads log too.
    ts::WriteLog(L"ERROR: can't load or find animation:\nid: '" + descriptor.id + L"' path: '" + descriptor.file +
                 L"'\n");
}

int64_t ResAnim::QueryFileTime(ts::FileSystem* fileSystem, const std::wstring& path)
{
    // Through the file system, so the file is found as the image reads find
    // it (the scrambled copy first, names without regard to case).
    uint64_t size = 0;
    int64_t time = 0;
    if (!fileSystem || path.empty() || !fileSystem->QueryLooseFile(path, ts::kDataRoot, true, size, time))
        return 0;
    return time;
}
