/*
 * Reads a loose file through C stdio, keeping its own count of the position beside the stream.
 * Open must succeed first: Read and Seek return kNotFound without a file, and Close or a failed
 * Open drops it.
 */
#include "audio/FileReader.h"

namespace Whorl {

int32_t cFileReader::Open() {
    m_file.Reset(new cAutoFile(m_path, m_mode.c_str()));
    m_position = 0;
    if (!m_file->Get()) {
        m_file.Reset();
        return kNotFound;
    }
    return kOk;
}

int32_t cFileReader::Close() {
    m_file.Reset();
    m_position = 0;
    return kOk;
}

int32_t cFileReader::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    if (!m_file) return kNotFound;
    // A short read still returns kOk, so callers detect the end of the file from bytesRead.
    size_t got = std::fread(buffer, 1, count, m_file->Get());
    m_position += static_cast<uint32_t>(got);
    if (bytesRead) *bytesRead = static_cast<uint32_t>(got);
    return kOk;
}

int32_t cFileReader::Seek(uint32_t position, uint32_t* newPosition) {
    if (!m_file) return kNotFound;
    // A seek to the tracked position skips stdio altogether.
    if (position != m_position) {
        int rc = position == kSeekEnd ? std::fseek(m_file->Get(), 0, SEEK_END)
                                      : std::fseek(m_file->Get(), static_cast<long>(position), SEEK_SET);
        long told = std::ftell(m_file->Get());
        m_position = told < 0 ? 0 : static_cast<uint32_t>(told);
        if (rc != 0) {
            if (newPosition) *newPosition = m_position;
            return kSeekFailed;
        }
    }
    if (newPosition) *newPosition = m_position;
    return kOk;
}

}  // namespace Whorl
