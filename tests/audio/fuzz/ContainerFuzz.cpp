// Opens arbitrary bytes as a container and reads every entry it accepts.
// The bytes live in an anonymous memory file, so nothing touches the disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/Persist.h"
#include "audio/VelFile.h"

namespace {
void Quiet(const char*) {}
uint32_t Word(const uint8_t* d, size_t n, size_t at) {
    if (at + 4 > n) return 0;
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int fd = [] {
        Whorl::SetEngineMessageSink(Quiet);
        return ::memfd_create("vel-fuzz", MFD_CLOEXEC);
    }();
    if (fd < 0) return 0;
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    if (Whorl::cPersist::AddVelFile(path) != 0) return 0;
    Whorl::cVelFile* file = Whorl::cPersist::Container(0);
    // Probe the hashes named in the directory, as far as it lies in the input.
    uint32_t n = Word(data, size, 12);
    char buffer[512];
    for (uint32_t i = 0; i < n && 32 + 16ull * i + 16 <= size && i < 64; ++i) {
        Whorl::cVelReader* raw = nullptr;
        if (file->OpenEntryReader(Word(data, size, 32 + 16 * i), &raw) != 0) continue;
        std::unique_ptr<Whorl::cVelReader> reader(raw);
        uint32_t got = 0, pos = 0;
        reader->Seek(Word(data, size, 32 + 16 * i + 4), &pos);
        do reader->Read(buffer, sizeof buffer, &got);
        while (got > 0);
    }
    uint32_t got = 0, pos = 0;
    file->Seek(0, &pos);
    do file->Read(buffer, sizeof buffer, &got);
    while (got > 0);
    Whorl::cPersist::Shutdown();
    return 0;
}
