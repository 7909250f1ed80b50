// The check made before a library is loaded, over copies of a real library
// (the hosting tests' stand-in) cut or damaged in the ways a broken copy or
// a full disk leaves them.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "scene/SharedLibraryFile.h"
#include "tests/support/TempDir.h"

namespace {

// Reads in binary through the stream buffer, so every byte is kept. A path that cannot be opened
// gives an empty string, which the size assertion in the test then catches.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SharedLibraryFile, AWholeLibraryPassesAndADamagedOneIsRefused) {
    const std::string whole = ReadAll(std::string(KX_TEST_BINARY_DIR) + "/libFakeGame.so");
    // Must hold before the header is copied out, and it makes the 1024-byte case a real cut.
    ASSERT_GT(whole.size(), 4096u);
    Elf64_Ehdr header;
    std::memcpy(&header, whole.data(), sizeof header);

    // Works on fresh copies of the bytes and the header each time, so one case's change does not
    // leak into the next. The length stays the same; only header fields differ.
    auto withHeader = [&](auto change) {
        std::string bytes = whole;
        Elf64_Ehdr h = header;
        change(h);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // The wrapping offset is 2^64 - 17: adding a 64-byte entry in 64 bits gives 47, which a plain
    // end-of-table comparison would accept.
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"as built", whole, true},
        {"with bytes after it", whole + std::string(100, '\0'), true},
        {"cut to half", whole.substr(0, whole.size() / 2), false},
        {"cut by one byte", whole.substr(0, whole.size() - 1), false},
        {"cut past its program headers", whole.substr(0, 1024), false},
        {"only its header", whole.substr(0, sizeof(Elf64_Ehdr)), false},
        {"shorter than a header", whole.substr(0, 20), false},
        {"empty", "", false},
        {"random bytes", std::string(8192, '\x5a'), false},
        {"a text", "#!/bin/sh\necho not a library\n", false},
        {"program headers past the end", withHeader([&](Elf64_Ehdr& h) { h.e_phoff = whole.size() - 8; }), false},
        {"a huge program header count", withHeader([](Elf64_Ehdr& h) { h.e_phnum = 0xffff; }), false},
        {"no program headers", withHeader([](Elf64_Ehdr& h) { h.e_phnum = 0; }), false},
        {"section headers past the end", withHeader([&](Elf64_Ehdr& h) { h.e_shoff = whole.size(); }), false},
        {"an offset that wraps around", withHeader([](Elf64_Ehdr& h) { h.e_shoff = ~uint64_t(0) - 16; }), false},
        {"32-bit", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; }), false},
        {"a program, not a library", withHeader([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }), false},
    };
    kxtest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "libCase.so";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the check opens the path. The path is reused, and truncating drops the tail of a
        // longer earlier case.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        std::string why;
        EXPECT_EQ(SharedLibraryFile::IsWhole(path, &why), c.whole) << c.what << ": " << why;
        // A refusal has to give its reason as well.
        if (!c.whole) EXPECT_FALSE(why.empty()) << c.what;
    }
    // The reason pointer may be left out.
    EXPECT_FALSE(SharedLibraryFile::IsWhole(dir / "missing.so"));
    EXPECT_FALSE(SharedLibraryFile::IsWhole(dir.path())) << "a folder";
}

}  // namespace
