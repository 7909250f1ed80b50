/*
 * Decides from the ELF headers alone whether a library file is complete. The tests run from the
 * file header to the program header table, then the segments and the section header table, and
 * each one establishes sizes the next relies on. The first failure ends the check with its reason,
 * and a file without section headers skips the last test.
 */
#include "scene/SharedLibraryFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Returns false so that a failing test can record its reason and leave in one statement.
bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Whether [offset, offset + size) lies inside a file of `fileSize` bytes,
// without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t fileSize) {
    // The subtraction cannot wrap because the first test has passed. With offset 90, size 20 and a
    // file of 100 bytes, 20 is compared with 10 and refused.
    return offset <= fileSize && size <= fileSize - offset;
}

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* to, size_t size, uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(to);
    size_t done = 0;
    while (done < size) {
        // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped; 0
        // means the file ended early.
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Owns the descriptor and closes it on every return of the check. Copying is barred because two
// owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool SharedLibraryFile::IsWhole(const std::string& path, std::string* why) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Refuse(why, "the file cannot be opened");
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(why, "it is not a file");
    const uint64_t fileSize = uint64_t(st.st_size);

    Elf64_Ehdr header;
    if (fileSize < sizeof header || !ReadAt(fd.get(), &header, sizeof header, 0))
        return Refuse(why, "it is shorter than its header");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return Refuse(why, "it is no library");
    // The byte order is settled before e_type and the later fields are read, as a foreign order
    // would scramble every number of more than one byte.
    const unsigned char ownOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ownOrder)
        return Refuse(why, "it is a library of another kind of machine");
    if (header.e_type != ET_DYN) return Refuse(why, "it is no shared library");
    // The count is bounded before it sizes the vector: 256 entries of 56 bytes are at most 14336
    // bytes.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > kMaxProgramHeaders)
        return Refuse(why, "its program headers are damaged");
    if (!Inside(header.e_phoff, uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), fileSize))
        return Refuse(why, "its program headers lie past its end");

    std::vector<Elf64_Phdr> programs(header.e_phnum);
    if (!ReadAt(fd.get(), programs.data(), programs.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return Refuse(why, "its program headers cannot be read");
    bool loads = false;
    for (const Elf64_Phdr& program : programs) {
        // Every part the loader reads from the file: the mapped segments and
        // the tables inside them.
        if (program.p_type == PT_NULL) continue;
        // The size in the file counts here, not the size in memory, since a segment may be larger
        // in memory and have its tail filled with zeros.
        if (!Inside(program.p_offset, program.p_filesz, fileSize)) return Refuse(why, "it is cut short");
        loads = loads || program.p_type == PT_LOAD;
    }
    if (!loads) return Refuse(why, "it maps nothing");
    // The section headers come last in the file: a cut that spares the
    // segments still loses them.
    if (header.e_shnum != 0 &&
        (header.e_shentsize != sizeof(Elf64_Shdr) ||
         !Inside(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), fileSize)))
        return Refuse(why, "it is cut short");
    return true;
}
