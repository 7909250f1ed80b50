// JPEG decode through libjpeg-turbo, which expands straight into B, G, R, A.
// libjpeg reports fatal errors through a callback that must not return: it
// jumps back here with longjmp, so the decode function keeps no objects with
// destructors alive across the jump.
#include "platform/imaging/ImagingPicture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings are not fatal and not shown

// The decode itself; `pixels` is sized by the caller once the header is read.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* bytes, std::size_t count,
            ImagingPicture& picture, const char** failure)
{
    if (setjmp(errors.jump)) {
        *failure = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(count));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        *failure = "no JPEG header";
        return false;
    }
    if (!ImagingSizeAllowed(info.image_width, info.image_height)) {
        *failure = "JPEG size is out of range";
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    picture.pixels.resize(std::size_t(picture.width) * picture.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.pixels.data() + std::size_t(info.output_scanline) * picture.Pitch();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool ImagingDecodeJpeg(const std::uint8_t* bytes, std::size_t count, ImagingPicture& out, std::string* error)
{
    out = ImagingPicture();
    if (!bytes || count == 0) {
        if (error)
            *error = "JPEG: no bytes";
        return false;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    ImagingPicture picture;
    const char* failure = nullptr;
    bool ok = Decode(info, errors, bytes, count, picture, &failure);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        if (error)
            *error = std::string("JPEG data damaged: ") + (failure ? failure : "unknown error");
        return false;
    }
    out = std::move(picture);
    return true;
}
