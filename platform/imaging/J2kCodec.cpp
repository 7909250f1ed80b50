// JPEG 2000 decoding over OpenJPEG, from memory: a read-only stream over the
// caller's bytes, the header read when the handle opens, the picture decoded
// and packed into 8-bit pixels on J2K_Decode.
#include "platform/imaging/J2kCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imaging/ImagingPicture.h"

namespace {

// A read position over the caller's bytes, which are not copied. The three callbacks below keep
// offset <= size, so size - offset never wraps.
struct MemoryStream {
    const unsigned char* bytes = nullptr;
    OPJ_SIZE_T size = 0;
    OPJ_SIZE_T offset = 0;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    // A short read is normal near the end: with 10 bytes left, a request for 64 copies 10 and
    // returns 10.
    MemoryStream* s = static_cast<MemoryStream*>(user);
    if (s->offset >= s->size)
        return OPJ_SIZE_T(-1);  // end of stream
    OPJ_SIZE_T n = std::min(count, s->size - s->offset);
    std::memcpy(buffer, s->bytes + s->offset, n);
    s->offset += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    MemoryStream* s = static_cast<MemoryStream*>(user);
    // Moves in either direction stop at the ends of the data, and the distance really moved is
    // returned: from offset 90 of 100, a skip of 20 returns 10 and a skip of -95 returns -90.
    if (count < 0) {
        OPJ_SIZE_T back = std::min<OPJ_SIZE_T>(OPJ_SIZE_T(-count), s->offset);
        s->offset -= back;
        return -OPJ_OFF_T(back);
    }
    OPJ_SIZE_T ahead = std::min<OPJ_SIZE_T>(OPJ_SIZE_T(count), s->size - s->offset);
    s->offset += ahead;
    return OPJ_OFF_T(ahead);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T at, void* user)
{
    MemoryStream* s = static_cast<MemoryStream*>(user);
    // A position equal to the size is valid: it is the end, where the next read reports end of
    // stream.
    if (at < 0 || OPJ_SIZE_T(at) > s->size)
        return OPJ_FALSE;
    s->offset = OPJ_SIZE_T(at);
    return OPJ_TRUE;
}

// Swallows OpenJPEG's messages; callers learn of failure from a null handle or J2K_ERROR.
void Quiet(const char*, void*) {}

// What the opaque handle points to. The stream holds the address of `memory`, so a Handle must
// stay where it was allocated.
struct Handle {
    MemoryStream memory;
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
    // Set before the first attempt, so a picture is decoded at most once; empty `pixels`
    // afterwards mark a failed attempt.
    bool decoded = false;
    // J2K_Decode hands out a pointer into this vector, so it must not change after a successful
    // decode.
    std::vector<unsigned char> pixels;

    // Each part may be null, which lets J2K_OpenMemory delete a handle that was only partly set
    // up.
    ~Handle()
    {
        if (image)
            opj_image_destroy(image);
        if (codec)
            opj_destroy_codec(codec);
        if (stream)
            opj_stream_destroy(stream);
    }
};

// The component's value as 8 bits.
inline unsigned char To8(OPJ_INT32 value, const opj_image_comp_t& c)
{
    int v = value;
    // Signed samples are shifted to start at zero: at 8 bits, -128 becomes 0 and 127 becomes 255.
    // Pack has checked that prec is 1 to 31, so the shift count is valid.
    if (c.sgnd)
        v += 1 << (c.prec - 1);
    // Deeper samples lose their low bits: a 12-bit 4095 becomes 4095 >> 4 = 255.
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v <<= (8 - c.prec);
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

// Turns the decoded component planes into the interleaved rows callers read, after checking
// everything the loops index. False leaves the handle without a usable picture.
bool Pack(Handle& h)
{
    const opj_image_t& image = *h.image;
    if (image.numcomps == 0 || !image.comps)
        return false;
    const opj_image_comp_t& first = image.comps[0];
    const OPJ_UINT32 w = first.w;
    const OPJ_UINT32 ht = first.h;
    if (!ImagingSizeAllowed(w, ht))
        return false;
    // Every component used must cover the picture's whole grid, the size
    // J2K_GetInfoEx tells (no subsampled chroma): a caller reads that many
    // rows of the pitch.
    if (image.x1 <= image.x0 || image.y1 <= image.y0 || w != image.x1 - image.x0 || ht != image.y1 - image.y0)
        return false;
    // Components past the fourth are neither checked nor read.
    const OPJ_UINT32 used = std::min<OPJ_UINT32>(image.numcomps, 4);
    for (OPJ_UINT32 i = 0; i < used; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        if (c.w != w || c.h != ht || !c.data || c.prec < 1 || c.prec > 31)
            return false;
    }
    const std::size_t count = std::size_t(w) * ht;
    // J2K_Decode makes the same numcomps == 1 test to work out the pitch, so the two must change
    // together.
    if (image.numcomps == 1) {
        h.pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            h.pixels[i] = To8(first.data[i], first);
        return true;
    }
    h.pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* p = h.pixels.data() + i * 4;
        if (used == 2) {
            unsigned char grey = To8(image.comps[0].data[i], image.comps[0]);
            p[0] = p[1] = p[2] = grey;
            p[3] = To8(image.comps[1].data[i], image.comps[1]);
        } else {
            // Components 0, 1 and 2 are taken as red, green and blue and stored in reverse for the
            // B, G, R, A order.
            p[2] = To8(image.comps[0].data[i], image.comps[0]);
            p[1] = To8(image.comps[1].data[i], image.comps[1]);
            p[0] = To8(image.comps[2].data[i], image.comps[2]);
            p[3] = used == 4 ? To8(image.comps[3].data[i], image.comps[3]) : 255;
        }
    }
    return true;
}

// The order must match the members of J2kCodecApi.
const J2kCodecApi kApi = {&J2K_OpenMemory, &J2K_GetInfoEx, &J2K_Decode, &J2K_Close};

}  // namespace

void* J2K_OpenMemory(const unsigned char* bytes, int count)
{
    if (!bytes || count <= 0)
        return nullptr;
    OPJ_CODEC_FORMAT format;
    switch (ImagingSniff(bytes, std::size_t(count))) {
    case ImagingKind::J2kCodestream:
        format = OPJ_CODEC_J2K;
        break;
    case ImagingKind::Jp2:
        format = OPJ_CODEC_JP2;
        break;
    default:
        return nullptr;
    }
    Handle* h = new Handle;
    h->memory.bytes = bytes;
    h->memory.size = OPJ_SIZE_T(count);
    h->stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    h->codec = opj_create_decompress(format);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    bool ok = h->stream && h->codec;
    if (ok) {
        // The null argument is the free function: `memory` belongs to the Handle, so the stream
        // must not release it.
        opj_stream_set_user_data(h->stream, &h->memory, nullptr);
        opj_stream_set_user_data_length(h->stream, h->memory.size);
        opj_stream_set_read_function(h->stream, StreamRead);
        opj_stream_set_skip_function(h->stream, StreamSkip);
        opj_stream_set_seek_function(h->stream, StreamSeek);
        opj_set_error_handler(h->codec, Quiet, nullptr);
        opj_set_warning_handler(h->codec, Quiet, nullptr);
        opj_set_info_handler(h->codec, Quiet, nullptr);
        // Reading the header here creates the image record, so J2K_GetInfoEx can answer before any
        // decode.
        ok = opj_setup_decoder(h->codec, &parameters) && opj_read_header(h->stream, h->codec, &h->image) &&
             h->image;
    }
    if (!ok) {
        delete h;
        return nullptr;
    }
    return h;
}

int J2K_GetInfoEx(void* handle, J2K_Info* info)
{
    Handle* h = static_cast<Handle*>(handle);
    if (!h || !info || !h->image)
        return J2K_ERROR;
    const opj_image_t& image = *h->image;
    *info = J2K_Info();
    // The grid corners are unsigned, so an inverted pair would wrap when subtracted; it leaves the
    // size at 0, which J2K_Decode then refuses.
    if (image.x1 > image.x0 && image.y1 > image.y0) {
        info->width = std::int32_t(std::min<OPJ_UINT32>(image.x1 - image.x0, 0x7fffffff));
        info->height = std::int32_t(std::min<OPJ_UINT32>(image.y1 - image.y0, 0x7fffffff));
    }
    info->components = std::int32_t(image.numcomps);
    info->bitsPerComponent = image.numcomps && image.comps ? std::int32_t(image.comps[0].prec) : 0;
    return J2K_OK;
}

int J2K_Decode(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch)
{
    (void)options;
    // Cleared before anything can fail, so every error return leaves them null and 0.
    if (buffer)
        *buffer = nullptr;
    if (size)
        *size = 0;
    if (pitch)
        *pitch = 0;
    Handle* h = static_cast<Handle*>(handle);
    if (!h || !h->image)
        return J2K_ERROR;
    if (!h->decoded) {
        h->decoded = true;
        J2K_Info info;
        J2K_GetInfoEx(h, &info);
        // Refuses an oversized picture before OpenJPEG decodes it.
        if (!ImagingSizeAllowed(std::uint64_t(info.width), std::uint64_t(info.height)))
            return J2K_ERROR;
        if (!opj_decode(h->codec, h->stream, h->image) || !opj_end_decompress(h->codec, h->stream) ||
            !Pack(*h)) {
            h->pixels.clear();
            return J2K_ERROR;
        }
    }
    // Also catches later calls after a failed first one, since `decoded` is already true by then.
    if (h->pixels.empty())
        return J2K_ERROR;
    const int bytesPerPixel = h->image->numcomps == 1 ? 1 : 4;
    if (buffer)
        *buffer = h->pixels.data();
    if (size)
        *size = int(std::min<std::size_t>(h->pixels.size(), 0x7fffffff));
    if (pitch)
        *pitch = int(h->image->comps[0].w) * bytesPerPixel;
    return J2K_OK;
}

void J2K_Close(void* handle)
{
    delete static_cast<Handle*>(handle);
}

const J2kCodecApi* J2kCodecLoad()
{
    return &kApi;
}
