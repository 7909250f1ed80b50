// The movie stand-in's readers on arbitrary bytes, read from memory: the
// first byte picks the sidecar reader (and the frame file names it gives) or
// the frame decoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/flash/FlashMovie.h"

namespace {

// A folder that does not exist: the frame names' case matching gives up at
// its first component without reading any real folder.
const std::string kSidecar = "/kx-no-such-folder/m.swf.cfg";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool sidecar = (data[0] & 1) == 0;
    if (sidecar) {
        flash::MovieInfo info;
        flash::ParseMovieInfo(std::string(reinterpret_cast<const char*>(data + 1), size - 1), kSidecar, info);
        for (int i : {0, 1, info.count - 1}) (void)flash::FrameFileName(info, i);
    } else {
        std::vector<uint8_t> pixels;
        (void)flash::DecodeFrameBytes(data + 1, size - 1, 37, 23, pixels);
    }
    return 0;
}
