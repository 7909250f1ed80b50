/*
 * Builds 16-bit test audio, compresses it into an in-memory Ogg Vorbis stream, and decodes
 * resources through the engine's own reader so tests can compare samples. Samples are interleaved
 * throughout: channel c of frame i sits at i * channels + c. Encoding follows the order libvorbis
 * needs: setup, three header packets, audio blocks, an end mark, then teardown.
 */
#include "OggTestSupport.h"

#include <vorbis/vorbisenc.h>

#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/Variant.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace audiotest {

std::vector<int16_t> StereoSines(size_t frames, double amplitude) {
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * i / 44100.0));
        s[2 * i + 1] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 660.0 * i / 44100.0));
    }
    return s;
}

std::string EncodeVorbis(const std::vector<int16_t>& samples, int channels, long rate, float quality) {
    std::string out;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    ogg_page og;
    ogg_packet op;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) std::abort();
    vorbis_comment_init(&vc);
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_init(&os, 12345);
    auto appendPage = [&] {
        out.append(reinterpret_cast<const char*>(og.header), og.header_len);
        out.append(reinterpret_cast<const char*>(og.body), og.body_len);
    };
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    // The flush below closes the header pages, because Vorbis audio must begin on a fresh page.
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) appendPage();

    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) appendPage();
            }
        }
    };
    const size_t frames = samples.size() / channels;
    const size_t block = 1024;
    for (size_t at = 0; at < frames; at += block) {
        // The last block may be short: 13230 frames give twelve blocks of 1024 and one of 942.
        size_t n = std::min(block, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = samples[(at + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero frames marks the end of the stream, which lets the encoder release its buffered tail
    // for the final drain.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) appendPage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<int16_t> DecodeResource(const char* name) {
    Whorl::cIReader* raw = nullptr;
    Whorl::cPersist::OpenResource(Whorl::tVariant(name), &raw);
    // Declared before ogg and so destroyed after it, keeping the source alive while ogg uses it.
    std::unique_ptr<Whorl::cIReader> source(raw);
    std::vector<int16_t> out;
    if (!raw) return out;
    Whorl::cOggReader ogg(raw, false);
    int16_t chunk[4096];
    for (;;) {
        uint32_t got = 0;
        ogg.Read(chunk, sizeof chunk, &got);
        if (got == 0) break;
        // got counts bytes, so a full read of 8192 adds 4096 samples.
        out.insert(out.end(), chunk, chunk + got / 2);
    }
    return out;
}

int16_t ScaledSample(int16_t sample, float gain) {
    float f = static_cast<float>(sample) * gain;
    // Limits are checked before the cast, as 20000 * 2 would not fit in 16 bits; in-range values
    // truncate toward zero, so -1.5 becomes -1.
    if (f >= 32767.0f) return 32767;
    if (f <= -32768.0f) return -32768;
    return static_cast<int16_t>(static_cast<int32_t>(f));
}

}  // namespace audiotest
