// cIReader and cISeek: the byte streams the engine reads projects and
// resources from (container entries, loose files, decoders, buffers).
#pragma once

#include <cstdint>

namespace Whorl {

// Result codes used throughout the engine.
enum eResult : int32_t {
    kOk = 0,
    kSeekFailed = 1,
    kNotFound = 2,
    kNotSupported = 3,
    kAlreadyPresent = 9,
    kContainerFailed = -1,
};

constexpr uint32_t kSeekEnd = 0xFFFFFFFFu;

class cIReader {
public:
    virtual ~cIReader() = default;
    virtual int32_t Open() = 0;
    virtual int32_t Close() = 0;
    virtual int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) = 0;
};

class cISeek {
public:
    virtual ~cISeek() = default;
    // position kSeekEnd means the end of the stream.
    virtual int32_t Seek(uint32_t position, uint32_t* newPosition) = 0;
    virtual int32_t GetSize(uint32_t* size) = 0;
};

}  // namespace Whorl
