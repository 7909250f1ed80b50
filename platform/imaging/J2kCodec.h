// The JPEG 2000 codec library that the image loader binds at start-up: the
// same four entry points, built here over OpenJPEG and always present.
//
// A handle owns its decoded picture; J2K_Close frees both.  Safe from any
// thread as long as one handle is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// The information record: the loader reads the 32-bit fields at byte
// offsets 4 (width), 8 (height) and 12 (components).
struct J2K_Info {
    std::int32_t size = sizeof(J2K_Info);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t components = 0;
    std::int32_t bitsPerComponent = 0;
    std::int32_t reserved[3] = {};
};
static_assert(offsetof(J2K_Info, width) == 4 && offsetof(J2K_Info, height) == 8 &&
                  offsetof(J2K_Info, components) == 12,
              "the loader reads the record by byte offset");

// Result codes of J2K_GetInfoEx and J2K_Decode.
constexpr int J2K_OK = 0;
constexpr int J2K_ERROR = 1;

// A handle for bytes that hold a JPEG 2000 codestream or JP2 file whose
// header reads; null for anything else.  The bytes must outlive the handle.
void* J2K_OpenMemory(const unsigned char* bytes, int count);
int J2K_GetInfoEx(void* handle, J2K_Info* info);
// Decodes the picture.  `buffer` receives the first pixel, `pitch` the bytes
// per row: one byte per pixel for one component, otherwise four, laid out
// B, G, R, A (alpha from a fourth component or of two components the second,
// else 255).  `size` receives the byte count.  Options are not read.  On
// failure the buffer is null, the pitch 0 and the result J2K_ERROR.
int J2K_Decode(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch);
void J2K_Close(void* handle);

// The entry points as bound by name.
struct J2kCodecApi {
    void* (*OpenMemory)(const unsigned char*, int);
    int (*GetInfoEx)(void*, J2K_Info*);
    int (*Decode)(void*, unsigned char**, int*, const char*, int*);
    void (*Close)(void*);
};

// "Loads" the library: its entry points, or null when the library is absent.
const J2kCodecApi* J2kCodecLoad();
