// Reading the data archive: directory through minizip, entries opened raw,
// decrypted (traditional zip encryption) and inflated here.
#include "shell/ZipArchive.h"

#include "shell/TextUtils.h"

#include "shell/DebugStream.h"
#include "shell/ZipCrypto.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>


namespace {

// Bits of the flag field in an entry's directory record. Below them are the two compression
// methods that TakePacked lets through.
constexpr std::uint32_t kFlagEncrypted = 0x0001;
// Decides which value the encryption header is checked against, see Unpack.
constexpr std::uint32_t kFlagDataDescriptor = 0x0008;
constexpr std::uint32_t kFlagStrongEncryption = 0x0040;
constexpr std::uint32_t kMethodStored = 0;
constexpr std::uint32_t kMethodDeflated = 8;
// Deflate cannot expand data by more than about 1032 to 1; a stated size
// beyond that is a lie and would only make us allocate for nothing.
constexpr std::uint64_t kMaxDeflateRatio = 1040;
// minizip reads take an unsigned count; read in slices well below it.
constexpr unsigned kReadSlice = 1u << 24;

// The class keeps the handle as void*, so its header needs no minizip include; this restores the
// type.
unzFile Handle(void* h) { return static_cast<unzFile>(h); }

void Log(const std::string& line)
{
    ts::DebugStream() << line;
}

void LogEntry(const char* what, const std::string& name)
{
    Log(std::string(what) + ": '" + name + "'");
}

} // namespace

// An archive read from memory: minizip reads it through these functions.
struct ZipArchive::MemoryArchive {
    // minizip holds a pointer to this object, so it has to outlive the open handle; Close keeps
    // that order.
    std::vector<std::uint8_t> bytes;
    // The read position. Seek keeps it within 0 and bytes.size().
    std::uint64_t at = 0;

    // The opaque pointer is the MemoryArchive itself. Returning it as the stream is what lets the
    // functions below cast their stream argument back. A mode other than reading gets null, which
    // minizip takes as a failed open.
    static voidpf OpenFile(voidpf opaque, const void*, int mode)
    {
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
            return nullptr;
        static_cast<MemoryArchive*>(opaque)->at = 0;
        return opaque;
    }
    static uLong Read(voidpf, voidpf stream, void* buffer, uLong size)
    {
        auto* m = static_cast<MemoryArchive*>(stream);
        // Behaves like a file near its end: with 10 bytes left, a request for 16 gives 10, and at
        // the end it gives 0.
        const std::uint64_t left = m->at < m->bytes.size() ? m->bytes.size() - m->at : 0;
        const uLong n = static_cast<uLong>(std::min<std::uint64_t>(left, size));
        if (n > 0)
            std::memcpy(buffer, m->bytes.data() + m->at, n);
        m->at += n;
        return n;
    }
    // Reports nothing written, as the archive is for reading only.
    static uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }
    static ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<MemoryArchive*>(stream)->at; }
    static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        auto* m = static_cast<MemoryArchive*>(stream);
        std::uint64_t base = 0;
        if (origin == ZLIB_FILEFUNC_SEEK_CUR)
            base = m->at;
        else if (origin == ZLIB_FILEFUNC_SEEK_END)
            base = m->bytes.size();
        else if (origin != ZLIB_FILEFUNC_SEEK_SET)
            return -1;
        // Compared by subtraction so that base + offset can't overflow: with 100 bytes, base 90
        // and offset 20, 90 > 80 refuses the move. Standing exactly at the end is allowed, and
        // since offset is unsigned, 0 is the one offset accepted from the end.
        if (offset > m->bytes.size() || base > m->bytes.size() - offset)
            return -1;
        m->at = base + offset;
        return 0;
    }
    // Nothing to free here: memory_ owns the bytes and Close releases them.
    static int CloseFile(voidpf, voidpf) { return 0; }
    static int Error(voidpf, voidpf) { return 0; }
};

ZipArchive::ZipArchive()
    : handle_(nullptr), password_{}, fileSize_(0), entryOpen_(false)
{
}

ZipArchive::~ZipArchive()
{
    Close();
}

std::string ZipArchive::LowerName(std::string name)
{
    for (char& c : name) {
        // Plain ranges instead of tolower, so the result does not depend on the locale and the
        // bytes of UTF-8 letters outside ASCII stay as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

void ZipArchive::Close()
{
    // The order matters: the entry is closed while the handle is still open, and the handle before
    // memory_ is released, because minizip reads through it.
    CloseEntry();
    if (handle_) {
        unzClose(Handle(handle_));
        handle_ = nullptr;
    }
    memory_.reset();
    index_.clear();
    fileSize_ = 0;
    // BuildIndex leaves the buffer alone when it gets no password, so without this the last
    // archive's password would carry over to the next one.
    std::memset(password_, 0, sizeof password_);
}

bool ZipArchive::Open(const char* password, const char* path)
{
    // Closing first means that every early return below leaves a closed archive with an empty
    // index.
    Close();
    if (!path)
        return false;
    struct stat st;
    if (::stat(path, &st) != 0)
        return false; // no archive: reads fall back to loose files, silently
    // TakePacked refuses entries whose stated compressed size exceeds this, before memory is
    // reserved for them.
    fileSize_ = static_cast<std::uint64_t>(st.st_size);
    handle_ = unzOpen64(path);
    return BuildIndex(password, path);
}

bool ZipArchive::OpenBytes(const char* password, const std::uint8_t* bytes, std::size_t size, const char* what)
{
    Close();
    // A null pointer is accepted with size 0 alone; the copy below then makes an empty archive,
    // which is left to minizip to judge.
    if (!bytes && size > 0)
        return false;
    memory_ = std::make_unique<MemoryArchive>();
    memory_->bytes.assign(bytes, bytes + size);
    fileSize_ = size;
    zlib_filefunc64_def functions = {};
    functions.zopen64_file = &MemoryArchive::OpenFile;
    functions.zread_file = &MemoryArchive::Read;
    functions.zwrite_file = &MemoryArchive::Write;
    functions.ztell64_file = &MemoryArchive::Tell;
    functions.zseek64_file = &MemoryArchive::Seek;
    functions.zclose_file = &MemoryArchive::CloseFile;
    functions.zerror_file = &MemoryArchive::Error;
    // Points at the heap object that memory_ owns, so the address holds until Close resets it.
    functions.opaque = memory_.get();
    handle_ = unzOpen2_64(what ? what : "memory", &functions);
    return BuildIndex(password, what ? what : "memory");
}

// After the archive was opened into handle_: keeps the password and reads
// the directory into the index.
bool ZipArchive::BuildIndex(const char* password, const char* path)
{
    if (password && *password) {
        // strncpy writes no terminator when the password fills all 63 characters, hence the next
        // line. Longer passwords are cut.
        std::strncpy(password_, password, kMaxPassword);
        password_[kMaxPassword] = '\0';
    }
    if (!handle_) {
        Log(std::string("can't open zip archive (damaged or not a zip): '") + path + "'");
        memory_.reset();
        return false;
    }

    int rc = unzGoToFirstFile(Handle(handle_));
    // The end of the list is the normal way for the walk to stop. Other codes mean damage and are
    // logged.
    if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE)
        Log(std::string("zip archive directory is damaged: '") + path + "'");
    while (rc == UNZ_OK) {
        unz_file_info64 info;
        // Zero-filled and one byte longer than the 255 that minizip is told of: minizip adds no
        // terminator when a name fills its buffer, and the last byte then ends the string.
        char name[kMaxName + 2] = {};
        if (unzGetCurrentFileInfo64(Handle(handle_), &info, name, kMaxName + 1, nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            Log(std::string("zip archive directory is damaged: '") + path + "'");
            break;
        }
        unz_file_pos pos;
        if (unzGetFilePos(Handle(handle_), &pos) != UNZ_OK)
            break;
        // A name of 300 bytes is indexed by its first 254, so Locate has to be given the same cut
        // form.
        const std::size_t len = std::min<std::size_t>(info.size_filename, kMaxName);
        // Locate compares names as they come, so callers must lower-case and set slashes in the
        // same way to find an entry.
        const std::string key = ts::ForwardSlashes(LowerName(std::string(name, ::strnlen(name, len))));
        // Keeps the place of the directory record, which lets Locate jump to it without walking
        // the list. When two entries give the same key the later one replaces the earlier, and
        // EntryCount counts them once.
        index_[key] = {static_cast<std::uint32_t>(pos.pos_in_zip_directory),
                       static_cast<std::uint32_t>(pos.num_of_file)};
        rc = unzGoToNextFile(Handle(handle_));
        if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE)
            Log(std::string("zip archive directory is damaged: '") + path + "'");
    }
    // Damage met during the walk does not fail the opening: entries indexed before it can still be
    // read.
    return true;
}

// Does nothing when no entry is open, so callers need not check. The values in located_ stay
// behind and mean nothing once entryOpen_ is false.
void ZipArchive::CloseEntry()
{
    if (entryOpen_ && handle_)
        unzCloseCurrentFile(Handle(handle_));
    entryOpen_ = false;
}

bool ZipArchive::Locate(const std::string& name)
{
    // The handle has one current entry, so an earlier one is closed even when the new name turns
    // out to be absent.
    CloseEntry();
    if (!handle_)
        return false;
    // An absent name is not logged; the failures after this point are.
    const auto it = index_.find(name);
    if (it == index_.end())
        return false;
    unz_file_pos pos;
    pos.pos_in_zip_directory = it->second.first;
    pos.num_of_file = it->second.second;
    unz_file_info64 info;
    if (unzGoToFilePos(Handle(handle_), &pos) != UNZ_OK
        || unzGetCurrentFileInfo64(Handle(handle_), &info, nullptr, 0, nullptr, 0, nullptr, 0)
               != UNZ_OK) {
        LogEntry("can't read zip directory entry", name);
        return false;
    }
    int method = 0;
    int level = 0;
    // The last argument asks for raw reading: minizip then hands out the stored bytes without
    // decrypting or inflating them.
    if (unzOpenCurrentFile2(Handle(handle_), &method, &level, 1) != UNZ_OK) {
        LogEntry("can't open zip entry", name);
        return false;
    }
    entryOpen_ = true;
    located_.name = name;
    located_.compressedSize = info.compressed_size;
    located_.uncompressedSize = info.uncompressed_size;
    located_.crc = static_cast<std::uint32_t>(info.crc);
    located_.flags = static_cast<std::uint32_t>(info.flag);
    located_.method = static_cast<std::uint32_t>(info.compression_method);
    located_.dosDate = static_cast<std::uint32_t>(info.dosDate);
    return true;
}

std::uint32_t ZipArchive::LocatedSize() const
{
    // Gives 0 both when no entry is open and when the size does not fit in 32 bits.
    if (!entryOpen_ || located_.uncompressedSize > UINT32_MAX)
        return 0;
    return static_cast<std::uint32_t>(located_.uncompressedSize);
}

bool ZipArchive::GetEntrySize(const std::string& name, std::uint32_t& size)
{
    size = 0;
    if (!Locate(name))
        return false;
    // Tested separately because LocatedSize gives 0 for an oversized entry, which would look like
    // an empty one.
    const bool fits = located_.uncompressedSize <= UINT32_MAX;
    size = LocatedSize();
    CloseEntry();
    if (!fits)
        LogEntry("zip entry too large", name);
    return fits;
}

// Reads the entry's stored bytes exactly as the directory sizes them.
bool ZipArchive::ReadRaw(std::vector<std::uint8_t>& raw)
{
    // Relies on TakePacked having checked compressedSize against the archive's size, so a damaged
    // record can't ask for more memory than that.
    raw.resize(static_cast<std::size_t>(located_.compressedSize));
    std::size_t done = 0;
    while (done < raw.size()) {
        // A slice is 16 MiB, which also fits the int that minizip returns. An entry of 40 MiB is
        // read as 16, 16 and 8.
        const unsigned want =
            static_cast<unsigned>(std::min<std::size_t>(raw.size() - done, kReadSlice));
        const int got = unzReadCurrentFile(Handle(handle_), raw.data() + done, want);
        // 0 means the data ended and a negative value is an error; both leave done short, which is
        // reported below.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done != raw.size()) {
        LogEntry("zip entry is truncated or damaged", located_.name);
        return false;
    }
    return true;
}

// Works on its arguments alone and touches no member, which is what lets several threads unpack
// different entries at once. Encrypted bytes are decrypted in place in raw, so a second call with
// the same raw would decrypt them twice and fail.
bool ZipArchive::Unpack(const Located& located, const char* password, std::vector<std::uint8_t>& raw,
                        std::vector<std::uint8_t>& out)
{
    std::size_t start = 0;
    if (located.flags & kFlagEncrypted) {
        if (password[0] == '\0') {
            LogEntry("zip entry is encrypted and no password is set", located.name);
            return false;
        }
        // DecryptHeader reads and writes 12 bytes, which a shorter buffer does not have.
        if (raw.size() < ts::ZipCrypto::kHeaderSize) {
            LogEntry("zip entry is truncated or damaged", located.name);
            return false;
        }
        ts::ZipCrypto crypto(password);
        const std::uint8_t check = crypto.DecryptHeader(raw.data());
        // With a data descriptor the CRC follows the data, so the header is checked against the
        // entry's time instead. A CRC of 0xA1B2C3D4 expects 0xA1; a dosDate of 0x5A217B40 expects
        // 0x7B.
        const std::uint8_t expected = (located.flags & kFlagDataDescriptor)
                                          ? static_cast<std::uint8_t>(located.dosDate >> 8)
                                          : static_cast<std::uint8_t>(located.crc >> 24);
        if (check != expected) {
            LogEntry("wrong password for zip entry", located.name);
            return false;
        }
        // Has to follow DecryptHeader on the same object, as the key stream runs on from the
        // header into the data.
        crypto.Decrypt(raw.data() + ts::ZipCrypto::kHeaderSize,
                       raw.size() - ts::ZipCrypto::kHeaderSize);
        start = ts::ZipCrypto::kHeaderSize;
    }
    // The password check byte passes one wrong password in 256; what the
    // wrong key then decodes fails to inflate or its CRC check, so those
    // failures of an encrypted entry name the password as a likely cause.
    const bool encrypted = (located.flags & kFlagEncrypted) != 0;
    const auto fail = [&](const char* what, const std::string& name) {
        LogEntry(encrypted ? (std::string(what) + " (or a wrong password for zip entry)").c_str() : what, name);
    };
    // Can't wrap: start is 0, or 12 once raw is known to hold at least 12 bytes.
    const std::size_t payload = raw.size() - start;
    const std::size_t size = static_cast<std::size_t>(located.uncompressedSize);

    if (located.method == kMethodStored) {
        // An encrypted stored entry of 10 bytes has 22 raw bytes, of which 10 are payload.
        if (payload != size) {
            LogEntry("zip entry size does not match its data", located.name);
            return false;
        }
        out.assign(raw.begin() + static_cast<std::ptrdiff_t>(start), raw.end());
    } else {
        // One spare byte shows data that runs past the stated size.
        out.resize(size + 1);
        z_stream zs{};
        // Negative window bits select bare deflate data: zip entries carry no zlib header or
        // checksum, so the CRC is checked separately below.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
            LogEntry("can't start inflating zip entry", located.name);
            return false;
        }
        const std::uint8_t* in = raw.data() + start;
        std::size_t inLeft = payload;
        std::uint8_t* dst = out.data();
        std::size_t outLeft = out.size();
        int rc = Z_OK;
        while (rc == Z_OK) {
            // zlib counts in uInt, so both sides are handed over in slices, and the pointers move
            // by what inflate really used and made.
            const uInt inSlice = static_cast<uInt>(std::min<std::size_t>(inLeft, kReadSlice));
            const uInt outSlice = static_cast<uInt>(std::min<std::size_t>(outLeft, kReadSlice));
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = inSlice;
            zs.next_out = dst;
            zs.avail_out = outSlice;
            rc = inflate(&zs, Z_NO_FLUSH);
            const std::size_t usedIn = inSlice - zs.avail_in;
            const std::size_t madeOut = outSlice - zs.avail_out;
            in += usedIn;
            inLeft -= usedIn;
            dst += madeOut;
            outLeft -= madeOut;
            // A round that neither reads nor writes would repeat for ever.
            if (rc == Z_OK && usedIn == 0 && madeOut == 0)
                rc = Z_BUF_ERROR; // no progress: input ended early
        }
        const std::size_t made = out.size() - outLeft;
        inflateEnd(&zs);
        // For a stated size of 100 the buffer holds 101. If all 101 were filled, the data runs
        // past its size; otherwise it broke off or is damaged.
        if (rc != Z_STREAM_END) {
            fail(made > size ? "zip entry size does not match its data"
                                 : "zip entry is truncated or damaged",
                     located.name);
            return false;
        }
        // The stream ended properly but at another length, for example 90 or 101 bytes where 100
        // were stated.
        if (made != size) {
            fail("zip entry size does not match its data", located.name);
            return false;
        }
        // Drops the spare byte, which must not go into the CRC.
        out.resize(size);
    }
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    // crc32 also takes a uInt length, hence the slices. An empty entry skips the loop and has to
    // have a CRC of 0.
    for (std::size_t off = 0; off < out.size(); off += kReadSlice) {
        const uInt n = static_cast<uInt>(std::min<std::size_t>(out.size() - off, kReadSlice));
        crc = static_cast<std::uint32_t>(crc32(crc, out.data() + off, n));
    }
    if (crc != located.crc) {
        fail("zip entry fails its CRC check", located.name);
        return false;
    }
    return true;
}

bool ZipArchive::ReadEntry(std::vector<std::uint8_t>& out)
{
    out.clear();
    PackedEntry packed;
    // The entry stays open but has been read to its end, so reading it again takes a new Locate.
    return TakePacked(packed) && UnpackEntry(packed, out);
}

bool ZipArchive::UnpackEntry(PackedEntry& packed, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (!Unpack(packed.located, packed.password.c_str(), packed.raw, out)) {
        // Unpack may have left partly inflated or unverified bytes in out; the caller must not see
        // them.
        out.clear();
        return false;
    }
    return true;
}

bool ZipArchive::TakePacked(PackedEntry& packed)
{
    packed.raw.clear();
    // This failure is not logged here: either nothing was located or Locate has failed before.
    if (!entryOpen_ || !handle_)
        return false;
    if (located_.flags & kFlagStrongEncryption) {
        LogEntry("zip entry uses an unsupported encryption", located_.name);
        return false;
    }
    if (located_.method != kMethodStored && located_.method != kMethodDeflated) {
        LogEntry("zip entry uses an unsupported compression method", located_.name);
        return false;
    }
    // Checked before ReadRaw reserves memory. The compressed size is held to the file's size
    // before it is multiplied, which keeps the product within 64 bits. Ten compressed bytes allow
    // at most 10 * 1040 + 64 = 10464 bytes.
    if (located_.uncompressedSize > kMaxEntrySize || located_.compressedSize > fileSize_
        || (located_.method == kMethodDeflated
            && located_.uncompressedSize > located_.compressedSize * kMaxDeflateRatio + 64)) {
        LogEntry("zip entry states an impossible size", located_.name);
        return false;
    }
    if (!ReadRaw(packed.raw))
        return false;
    // Copies, because another thread may go on to Locate or Close while this entry is still being
    // unpacked.
    packed.located = located_;
    packed.password = password_;
    return true;
}
