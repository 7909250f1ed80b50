/*
 * Turns a recipe into pixels, and pixels into the bytes of a PNG or JPEG. RenderRecipe finds the
 * painter, checks the grid, has the painter draw the whole image or one cel after another, then
 * runs the grain and hit pad passes over the finished surface. Those passes and the JPEG encoder
 * work on cairo's raw pixel bytes, so a flush comes before the reading and the passes mark the
 * surface dirty after writing. A failure returns null or false with its reason in the error
 * string, which callers must supply.
 */
#include "tools/artgen/ArtRender.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "tools/artgen/Painters.h"
#include "tools/artgen/Palette.h"
#include "tools/common/ToolFiles.h"

namespace tools {

CelGrid RecipeGrid(const Recipe& r)
{
    return CelGrid(r.Int("width", 0), r.Int("height", 0), r.Int("cels", 1), r.Int("loops", 1));
}

cairo_surface_t* RenderRecipe(const Recipe& recipe, std::string* error)
{
    const PainterInfo* painter = FindPainter(recipe.Text("painter"));
    if (!painter) {
        *error = "unknown painter \"" + recipe.Text("painter") + "\"";
        return nullptr;
    }
    const CelGrid grid = RecipeGrid(recipe);
    // Must come before the surface is made: a valid grid keeps both sides within 4096, so the
    // products in ImageWidth and ImageHeight cannot overflow.
    if (!grid.Valid(error))
        return nullptr;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, grid.ImageWidth(), grid.ImageHeight());
    // Cairo reports failure through the surface's status, not a null pointer, and even a failed
    // surface is handed back to cairo_surface_destroy.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        *error = "cairo cannot make the image";
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_t* cr = cairo_create(image);
    bool ok = true;
    if (painter->wholeImage) {
        // A whole-image painter gets the full size and draws unclipped and unshifted; this branch
        // lays no backdrop.
        CelContext c;
        c.width = grid.ImageWidth();
        c.height = grid.ImageHeight();
        ok = painter->paint(cr, c, recipe, error);
    } else {
        for (int loop = 0; loop < grid.Loops() && ok; ++loop)
            for (int cel = 0; cel < grid.Cels() && ok; ++cel) {
                const CelRect rect = grid.Cel(loop, cel);
                CelContext c{double(rect.width), double(rect.height), cel, grid.Cels(), loop, grid.Loops()};
                // Save and restore bracket each cel because clips only ever shrink: without the
                // restore, the second cel's clip would meet the first's in nothing. The shift puts
                // the painter's origin at the cel's corner, so with 64 x 48 cels, loop 1, cel 2
                // starts at (128, 48).
                cairo_save(cr);
                cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
                cairo_clip(cr);
                cairo_translate(cr, rect.x, rect.y);
                // A picture the game loads without its alpha (in the screen's
                // format) stands on an opaque backdrop instead of black.
                if (recipe.Has("backdrop")) {
                    SetColour(cr, Colour(recipe.Text("backdrop")));
                    cairo_paint(cr);
                }
                ok = painter->paint(cr, c, recipe, error);
                cairo_restore(cr);
            }
    }
    cairo_destroy(cr);
    // Asked after painting, so a recipe with a recorded problem yields no image even if the
    // painter succeeded; just the first is reported.
    if (ok && !recipe.Problems().empty()) {
        *error = recipe.Problems().front();
        ok = false;
    }
    if (!ok) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    // Grain leaves alpha alone, so the hit pad pass after it sees the shape as painted.
    const double grain = std::clamp(recipe.Number("noise", 0.0), 0.0, 0.1);
    if (grain > 0)
        AddGrain(image, grain, unsigned(recipe.Int("seed", 1)));
    const int pad = std::clamp(recipe.Int("hit_pad", 0), 0, kMostHitPad);
    if (pad > 0)
        AddHitPad(image, grid, pad);
    return image;
}

// The grid must be the one the image was made from, since its rectangles index the pixels without
// a bounds check.
void AddHitPad(cairo_surface_t* image, const CelGrid& grid, int pad)
{
    cairo_surface_flush(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // ARGB32 is a native-endian word, so alpha is byte 3 on a little-endian machine.
    auto alpha = [&](int x, int y) -> uint8_t& { return data[y * stride + x * 4 + 3]; };
    for (int loop = 0; loop < grid.Loops(); ++loop)
        for (int cel = 0; cel < grid.Cels(); ++cel) {
            const CelRect r = grid.Cel(loop, cel);
            // What the eye sees of the cel, read before any pixel is padded.
            std::vector<uint8_t> solid(size_t(r.width) * size_t(r.height));
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    solid[size_t(y) * size_t(r.width) + size_t(x)] = alpha(r.x + x, r.y + y) >= 128;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) {
                    // Faint edge pixels keep their alpha; just fully clear ones are candidates.
                    if (alpha(r.x + x, r.y + y) != 0) continue;
                    bool near = false;
                    for (int dy = -pad; dy <= pad && !near; ++dy)
                        for (int dx = -pad; dx <= pad && !near; ++dx) {
                            const int sx = x + dx, sy = y + dy;
                            // The reach is a disc: with pad 2, an offset of (1, 1) gives 2 <= 4
                            // and counts, while (2, 1) gives 5 and does not. The bounds tests must
                            // precede the lookup in solid, and they also stop a neighbouring cel
                            // from padding this one.
                            near = dx * dx + dy * dy <= pad * pad && sx >= 0 && sy >= 0 && sx < r.width &&
                                   sy < r.height && solid[size_t(sy) * size_t(r.width) + size_t(sx)];
                        }
                    if (near) {
                        // Premultiplied black at the least alpha: unseen, but
                        // the game's hit test counts it.
                        uint8_t* p = data + (r.y + y) * stride + (r.x + x) * 4;
                        p[0] = p[1] = p[2] = 0;
                        p[3] = 1;
                    }
                }
        }
    cairo_surface_mark_dirty(image);
}

void AddGrain(cairo_surface_t* image, double amplitude, unsigned seed)
{
    cairo_surface_flush(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    uint32_t s = seed * 2654435761u + 12345u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = data + y * stride + x * 4;  // premultiplied B, G, R, A
            s = s * 1664525u + 1013904223u;
            // The state's upper 24 bits become a value from -1 up to just under 1, scaled by
            // alpha: at amplitude 0.1 an opaque pixel moves by at most 25.5 and a clear one not at
            // all.
            const double n = ((s >> 8) / double(1u << 24) * 2 - 1) * amplitude * p[3];
            // One offset serves all three channels. Capping at alpha keeps the pixel validly
            // premultiplied: 98 + 5 under alpha 100 becomes 100.
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(std::clamp(std::lround(p[k] + n), 0L, long(p[3])));
        }
    cairo_surface_mark_dirty(image);
}

namespace {

// Cairo hands over the PNG in pieces, so each is appended to the string passed as closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool EncodeJpeg(cairo_surface_t* image, std::string* out)
{
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const uint8_t* data = cairo_image_surface_get_data(image);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself; the pointer and size are final only after
    // jpeg_finish_compress, and freeing it is left to this function.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets the parameters, so the quality has to follow
    // it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = data + size_t(cinfo.next_scanline) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            // Opaque pictures: the premultiplied colour over black.
            row[size_t(x) * 3 + 0] = src[x * 4 + 2];
            row[size_t(x) * 3 + 1] = src[x * 4 + 1];
            row[size_t(x) * 3 + 2] = src[x * 4 + 0];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out->assign(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return !out->empty();
}

}  // namespace

bool WriteImage(cairo_surface_t* image, const std::string& path, std::string* error)
{
    cairo_surface_flush(image);
    std::string bytes;
    // The match is case-sensitive and needs a name before the extension; every other path gets PNG
    // data.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    if (jpeg) {
        if (!EncodeJpeg(image, &bytes)) {
            *error = "the JPEG encoder failed";
            return false;
        }
    } else if (cairo_surface_write_to_png_stream(image, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        *error = "the PNG encoder failed";
        return false;
    }
    // Reached only with the encoding complete, so an encoder failure leaves an existing target
    // untouched.
    return WriteFileReplacing(path, bytes, error);
}

}  // namespace tools
