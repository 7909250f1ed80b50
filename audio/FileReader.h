// cFileReader: a reader over a loose file, opened on Open.
#pragma once

#include "audio/AutoFile.h"
#include "audio/Pointers.h"
#include "audio/Reader.h"
#include "audio/String.h"

namespace Whorl {

class cFileReader : public cIReader, public cISeek {
public:
    // Stores the path and mode only; the file is not touched until Open.
    cFileReader(const cString& path, const char* mode) : m_path(path), m_mode(mode) {}
    int32_t Open() override;
    int32_t Close() override;
    int32_t Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    int32_t Seek(uint32_t position, uint32_t* newPosition) override;
    // Leaves *size unwritten, so callers must check the result before using it.
    int32_t GetSize(uint32_t* size) override { return kNotSupported; }
    const cString& Path() const { return m_path; }

private:
    cString m_path;
    cString m_mode;
    cAutoPtr<cAutoFile> m_file;
    // Must follow each read and seek, since Seek compares against it to decide whether to move the
    // stream.
    uint32_t m_position = 0;
};

}  // namespace Whorl
