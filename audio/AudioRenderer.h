// The small interfaces between the engine and its output: an object updated
// once per block, and the renderer that starts and stops the output clock.
#pragma once

#include <cstdint>

namespace Whorl {

class cIUpdate {
public:
    virtual int32_t Update() = 0;
    virtual ~cIUpdate() = default;
};

class cIAudioRenderer {
public:
    virtual ~cIAudioRenderer() = default;
    virtual int32_t Start() = 0;
    virtual int32_t Stop() = 0;
};

}  // namespace Whorl
