/*
 * Encodes interleaved 16-bit samples as an Ogg Vorbis stream held in a string. Samples go to the
 * Vorbis analyser in blocks, the packets it makes go to the Ogg stream, and finished pages are
 * appended to the result. The three header packets must come first, and the end must be signalled
 * before the last drain. An empty string means that the channel count or the encoder settings were
 * refused.
 */
#include "tools/soundgen/VorbisEncode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace tools {

std::string EncodeVorbis(const std::vector<short>& samples, int channels, long rate, float quality)
{
    std::string out;
    if (channels <= 0)
        return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    ogg_page og;
    ogg_packet op;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_init(&os, 0x4b584e32);
    // The page points into memory owned by the stream, so it is copied out before the next page is
    // asked for.
    auto appendPage = [&] {
        out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushing forces the headers out even on a page that is not full, because Vorbis audio must
    // start on a fresh page.
    while (ogg_stream_flush(&os, &og))
        appendPage();
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            // With bitrate management the packets come from here, which is why vorbis_analysis
            // gets no packet. Pageout hands over pages only once they are full enough.
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    appendPage();
            }
        }
    };
    // An incomplete last frame is dropped: 7 samples in 2 channels make 3 frames.
    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < frames; at += kBlock) {
        // At least 1 inside the loop, which matters because a count of 0 tells the encoder that
        // the sound has ended.
        const size_t n = std::min(kBlock, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = float(samples[(at + i) * size_t(channels) + size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Marks the end, so the next drain gets the blocks the encoder was still holding back.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        appendPage();
    // Released in reverse order of setup; the analyser state refers to vi, so vi goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace tools
