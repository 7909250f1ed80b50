// ResAnim: the placeholder of an image that cannot be loaded.  Blurred noise
// with the missing id and path written over it in light lines, so a broken
// screen stays visible and says what is missing.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "shell/Display.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/Random.h"

namespace {

constexpr int kPlaceholderSize = 256;
// Radius 4 gives nine weights, 1 4 9 16 25 16 9 4 1, with a sum of 85.
constexpr int kPlaceholderBlur = 4;
// The drawing font of the placeholder text: this system's default font.
constexpr const wchar_t* kDefaultFontFile = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// CreateFontW selects by face name, so this has to be the family name of the font file above.
constexpr const wchar_t* kDefaultFontFace = L"DejaVu Sans";
constexpr int kDefaultFontHeight = 16;

// Makes the default font known to GDI once per process.
void AddDefaultFont()
{
    // Loading threads can get here at the same time; call_once lets one of them add the font while
    // the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { AddFontResourceW(kDefaultFontFile); });
}

}  // namespace

// Works in three steps whose order matters: noise, blur, then text, so that the letters stay sharp
// on the soft background. The surface gets a format the display supports, because it then takes
// the same path as a decoded image.
void ResAnim::MakeMissingImage(ts::MemorySurface& surface, ts::Display* display,
                               const ResourceDescriptor& descriptor)
{
    int format = display ? display->GetSupportedFormat(ts::kFormatBGRA) : ts::kFormatBGRA;
    if (format == 0)
        format = ts::kFormatBGRA;
    surface.Create(kPlaceholderSize, kPlaceholderSize, ts::BytesPerPixel(format), format);
    ImageData image = surface.GetImageData();
    // Noise, blur and text all need 4-byte pixels; in another format each of them does nothing and
    // the surface stays as Create left it.
    if (image.bytesPerPixel == 4 && image.data) {
        for (int y = 0; y < image.height; ++y) {
            uint8_t* row = image.data + static_cast<ptrdiff_t>(y) * image.pitch;
            for (int x = 0; x < image.width; ++x) {
                row[x * 4 + 0] = static_cast<uint8_t>(ts::Rand() % 255);
                row[x * 4 + 1] = static_cast<uint8_t>(ts::Rand() % 255);
                row[x * 4 + 2] = static_cast<uint8_t>(ts::Rand() % 255);
                // Opaque throughout, and the blur keeps it so: a weighted average of 255s is 255.
                row[x * 4 + 3] = 255;
            }
        }
    }
    BlurImage(image, image, kPlaceholderBlur);
    DrawMissingImageText(image, descriptor);
    // Kept in mind, so that a pointer can stand aside for the system's own.
    if (gResourceManager)
        gResourceManager->NotePlaceholder(descriptor.id);
}

void ResAnim::BlurImage(const ImageData& source, ImageData& destination, int radius)
{
    // The largest radius accepted is 15 (2 x 15 = 30), which makes 31 weights; 16 is refused. The
    // weights of radius 15 add up to 2736, so a sum is at most 2736 x 255 = 697680 and fits an
    // int.
    if (source.width != destination.width || source.height != destination.height || 2 * radius >= 31 ||
        radius < 0 || !source.data || !destination.data || source.bytesPerPixel != 4 ||
        destination.bytesPerPixel != 4)
        return;
    const int width = source.width;
    const int height = source.height;
    std::vector<int> weights(2 * radius + 1);
    for (int k = -radius; k <= radius; ++k)
        weights[k + radius] = (radius + 1 - std::abs(k)) * (radius + 1 - std::abs(k));

    // Horizontal pass into a buffer of integers (the source is read whole
    // before the destination is written, so the two may be one image).
    std::vector<int> buffer(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = source.data + static_cast<ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < width; ++x) {
            int sums[4] = {0, 0, 0, 0};
            int total = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = x + k;
                // Neighbours outside the image are left out of both the sum and the total, so the
                // edges do not darken. At x = 0 with radius 4 the total is 25 + 16 + 9 + 4 + 1 =
                // 55 and not 85.
                if (sx < 0 || sx >= width)
                    continue;
                const int w = weights[k + radius];
                total += w;
                for (int c = 0; c < 4; ++c)
                    sums[c] += w * row[sx * 4 + c];
            }
            int* out = &buffer[(static_cast<size_t>(y) * width + x) * 4];
            // The total cannot be zero: k = 0 is always inside the image and adds (radius + 1)^2.
            for (int c = 0; c < 4; ++c)
                out[c] = sums[c] / total;
        }
    }
    // Vertical pass into the destination.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = destination.data + static_cast<ptrdiff_t>(y) * destination.pitch;
        for (int x = 0; x < width; ++x) {
            int sums[4] = {0, 0, 0, 0};
            int total = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sy = y + k;
                if (sy < 0 || sy >= height)
                    continue;
                const int w = weights[k + radius];
                total += w;
                // Reads the finished horizontal pass and not the destination, whose upper rows are
                // already overwritten by now.
                const int* in = &buffer[(static_cast<size_t>(sy) * width + x) * 4];
                for (int c = 0; c < 4; ++c)
                    sums[c] += w * in[c];
            }
            // An average of values from 0 to 255 stays in that range, so the cast loses nothing.
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = static_cast<uint8_t>(sums[c] / total);
        }
    }
}

void ResAnim::DrawMissingImageText(ImageData& image, const ResourceDescriptor& descriptor)
{
    // The pitch must be exactly 4 x width because the copy at the end walks the image and the
    // bitmap with one running index, and the rows of a 32-bit bitmap have no padding.
    if (image.bytesPerPixel != 4 || image.pitch != 4 * image.width || !image.data || image.width <= 0 ||
        image.height <= 0)
        return;
    AddDefaultFont();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down rows, as the image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HFONT font = CreateFontW(kDefaultFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kDefaultFontFace);
    // Each of the three can fail on its own; the text is then left out, and the clean-up below
    // deletes whichever handles were made.
    if (bitmap && bits && font) {
        const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
        std::memset(bits, 255, bytes);  // white
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        // Without this the text would paint a background box behind the letters.
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP);

        std::wstring idLine;
        std::wstring pathLine;
        // Repeated so that short names fill the width; whatever runs past the right edge is
        // clipped by the bitmap.
        for (int i = 0; i < 5; ++i) {
            idLine += L"id: " + descriptor.id + L"  ";
            pathLine += L"p: " + descriptor.file + L"  ";
        }
        for (int y = 5; y < image.height; y += 50) {
            ExtTextOutW(dc, 5, y, 0, nullptr, idLine.c_str(), static_cast<UINT>(idLine.size()), nullptr);
            ExtTextOutW(dc, 5, y + 30, 0, nullptr, pathLine.c_str(), static_cast<UINT>(pathLine.size()), nullptr);
        }

        // Where the text darkened the drawing, the noise turns light.
        const uint8_t* drawn = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < bytes; i += 4) {
            const uint8_t value = drawn[i + 2];
            // Still 255 means that no text touched the pixel, so the noise stays. Otherwise the
            // inverted value replaces it: a black 0 becomes 255, and a grey 100 at the edge of a
            // letter becomes 155.
            if (value != 255) {
                image.data[i + 0] = static_cast<uint8_t>(255 - value);
                image.data[i + 1] = static_cast<uint8_t>(255 - value);
                image.data[i + 2] = static_cast<uint8_t>(255 - value);
                image.data[i + 3] = 255;
            }
        }
        // The old objects go back first, because GDI objects must not be deleted while they are
        // selected into a device context.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font)
        DeleteObject(font);
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(dc);
}
