// Helpers shared by the audio engine tests: name hashes, the global mix time
// and its output block, an in-memory reader, a capture of the engine's
// messages, and temporary folders.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/Reader.h"

namespace audiotest {

inline constexpr uint32_t kBlock = 882;  // frames of one 20 ms output block

inline uint32_t H(const char* name) { return Whorl::HashSymbolName(name); }
inline int64_t Now() { return static_cast<int64_t>(Whorl::GetGlobalMixTime()); }

class MemoryReader : public Whorl::cIReader {
public:
    explicit MemoryReader(std::string bytes) : m_bytes(std::move(bytes)) {}
    int32_t Open() override {
        m_pos = 0;
        return Whorl::kOk;
    }
    int32_t Close() override { return Whorl::kOk; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
        size_t n = std::min<size_t>(count, m_bytes.size() - m_pos);
        if (n) std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        *got = static_cast<uint32_t>(n);
        return Whorl::kOk;
    }

private:
    std::string m_bytes;
    size_t m_pos = 0;
};

// Collects every engine message while alive.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    const std::vector<std::string>& Messages() const;
    bool Contains(const std::string& fragment) const;
};

// A fresh empty folder under the test binary folder; removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

}  // namespace audiotest
