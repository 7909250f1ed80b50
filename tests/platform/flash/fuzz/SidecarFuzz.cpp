// The movie stand-in's readers on arbitrary bytes: the first byte picks the
// sidecar reader (and the frame file names it gives) or the frame decoder.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/flash/FlashMovie.h"
#include "tests/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = kxtest::MakeFuzzFolder("flash");
    if (size == 0) return 0;
    const bool sidecar = (data[0] & 1) == 0;
    const std::string movie = folder + "/m.swf";
    const std::string file = sidecar ? movie + ".cfg" : folder + "/frame.png";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    if (sidecar) {
        flash::MovieInfo info;
        if (flash::ReadMovieInfo(movie, info)) {
            for (int i : {0, 1, info.count - 1}) (void)flash::FrameFileName(info, i);
        }
    } else {
        std::vector<uint8_t> pixels;
        (void)flash::DecodeFrame(file, 37, 23, pixels);
    }
    return 0;
}
