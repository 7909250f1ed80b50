// Small image files made in memory for the decoder tests: PNG through
// libpng, JPEG through libjpeg, JPEG 2000 through OpenJPEG.  Pixels are
// given as R, G, B, A bytes (grey: one byte).
#pragma once

#include <unistd.h>

#include <png.h>
#include <jpeglib.h>
#include <openjpeg.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace imaging_fixtures {

using Bytes = std::vector<std::uint8_t>;

// A width x height R, G, B, A picture: four quadrants red, green, blue and
// half-transparent white.
inline Bytes Quadrants(int width, int height)
{
    Bytes rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            const bool right = x >= width / 2, bottom = y >= height / 2;
            static const std::uint8_t kColors[4][4] = {
                {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
            std::memcpy(p, kColors[(bottom ? 2 : 0) + (right ? 1 : 0)], 4);
        }
    return rgba;
}

// The expected R, G, B, A of Quadrants at (x, y).
inline void QuadrantColor(int width, int height, int x, int y, std::uint8_t out[4])
{
    Bytes one = Quadrants(width, height);
    std::memcpy(out, &one[(std::size_t(y) * width + x) * 4], 4);
}

// channels 4: R, G, B, A; 3: R, G, B; 1: grey.
inline Bytes MakePng(const Bytes& pixels, int width, int height, int channels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        out.clear();
    out.resize(size);
    png_image_free(&image);
    return out;
}

// channels 3 (R, G, B) or 1 (grey); quality 100, no chroma subsampling.
inline Bytes MakeJpeg(const Bytes& pixels, int width, int height, int channels)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = channels;
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(&pixels[std::size_t(info.next_scanline) * width * channels]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// R, G, B, A (4 channels) to R, G, B (3).
inline Bytes DropAlpha(const Bytes& rgba)
{
    Bytes rgb;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// A lossless JPEG 2000 codestream (or JP2 file) of `channels` 8-bit
// components, written through a temporary file in `folder`.
inline Bytes MakeJ2k(const Bytes& pixels, int width, int height, int channels, const std::string& folder,
                     bool jp2 = false)
{
    std::vector<opj_image_cmptparm_t> parms(channels);
    for (auto& p : parms) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(width);
        p.h = OPJ_UINT32(height);
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(channels), parms.data(),
                                          channels == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!image)
        return {};
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < width * height; ++i)
            image->comps[c].data[i] = pixels[std::size_t(i) * channels + c];
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &parameters, image);
    // A name of this process's own: test cases run in parallel processes.
    static int serial = 0;
    const std::string path = folder + "/fixture-" + std::to_string(getpid()) + "-" +
                             std::to_string(++serial) + (jp2 ? ".jp2" : ".j2k");
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    bool ok = stream && opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
              opj_end_compress(codec, stream);
    if (stream)
        opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    Bytes out;
    if (ok) {
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::uint8_t chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
                out.insert(out.end(), chunk, chunk + n);
            std::fclose(f);
        }
    }
    std::remove(path.c_str());
    return out;
}

}  // namespace imaging_fixtures
