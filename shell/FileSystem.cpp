// Shared helpers of the file system: the byte scrambler, the text buffer and
// the write holder.
#include "shell/FileSystem.h"

#include "shell/ShellSettings.h"

#include <atomic>

namespace ts {

namespace {
std::atomic<FileSystem*> gActiveFileSystem{nullptr};
}

FileSystem* ActiveFileSystem()
{
    return gActiveFileSystem.load(std::memory_order_acquire);
}

// The release store pairs with the acquire load in ActiveFileSystem, so a thread that sees the
// pointer also sees what was written before it was set.
void SetActiveFileSystem(FileSystem* fileSystem)
{
    gActiveFileSystem.store(fileSystem, std::memory_order_release);
}

// XOR with one key byte undoes itself, so the same call scrambles and restores. Destination and
// source may be the same buffer.
void ScrambleBytes(std::uint8_t* destination, std::size_t count, const std::uint8_t* source)
{
    const std::uint8_t key = ShellSettings::Get().ScramblerKey();
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = source[i] ^ key;
}

std::uint8_t* PrepareTextBuffer(ByteVector& bytes, std::size_t n)
{
    if (n == 0) {
        bytes.clear();
        return nullptr;
    }
    bytes.resize(n + 1);
    bytes[n] = 0;
    return bytes.data();
}

} // namespace ts

bool FileRef::Close()
{
    if (!file_)
        return false;
    const bool ok = file_->Close();
    // Emptied even when closing failed, so a second call returns false.
    file_.reset();
    return ok;
}
