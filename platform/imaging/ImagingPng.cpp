// PNG decode and encode through libpng's simplified interface, which reads
// every colour type and depth into the one 8-bit layout asked for.
#include "platform/imaging/ImagingPicture.h"

#include <png.h>

#include <cstring>

bool ImagingDecodePng(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error)
{
    out = ImagingPicture();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The null and empty tests come first, so libpng is never handed missing bytes; its message is
    // still blank then, hence the separate "no bytes" text.
    if (!bytes || count == 0 || !png_image_begin_read_from_memory(&image, bytes, count)) {
        if (error)
            *error = std::string("PNG header unreadable: ") + (bytes && count ? image.message : "no bytes");
        png_image_free(&image);
        return false;
    }
    // Checked before the resize below, so a damaged header cannot ask for a huge buffer; it also
    // keeps width, height and width x 4 within 32-bit signed range.
    if (!ImagingSizeAllowed(image.width, image.height)) {
        if (error)
            *error = "PNG size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " is out of range";
        png_image_free(&image);
        return false;
    }
    // Set after the header read, which fills in the file's own format; libpng converts to this one
    // in the finishing call.
    image.format = PNG_FORMAT_BGRA;
    ImagingPicture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(std::size_t(image.width) * image.height * 4);
    // The stride counts components, not bytes; with 8-bit components the two are the same.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), png_int_32(image.width * 4), nullptr)) {
        if (error)
            *error = std::string("PNG data damaged: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    // `out` is filled only here, so a failed decode leaves it as the empty picture set at the top.
    out = std::move(picture);
    return true;
}

bool ImagingEncodePng(const std::uint8_t* bgra, int width, int height, int pitch, std::vector<std::uint8_t>& out,
                      std::string* error)
{
    out.clear();
    if (!bgra || width <= 0 || height <= 0 || pitch < width * 4) {
        if (error)
            *error = "no pixels to write";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // First pass measures, second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgra, pitch, nullptr) || size == 0) {
        if (error)
            *error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // `size` goes into the second pass as the room available and comes back as the bytes written,
    // so the final resize follows it.
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgra, pitch, nullptr)) {
        if (error)
            *error = std::string("PNG encoding failed: ") + image.message;
        // Drops a partly written file, so `out` is empty after every failure.
        out.clear();
        png_image_free(&image);
        return false;
    }
    out.resize(size);
    png_image_free(&image);
    return true;
}
