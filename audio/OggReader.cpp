#include "audio/OggReader.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "audio/EngineMessage.h"
#include "audio/FileReader.h"
#include "audio/VelFile.h"

namespace Whorl {

namespace {

// A stream of no file (one in memory): told each time, as nothing names it.
constexpr const char* kUnnamedStream = "a sound stream";

// The stream's name for the log: a file by its path, an entry of a
// container by its place in it.
std::string StreamName(cIReader* source) {
    if (auto* entry = dynamic_cast<cVelReader*>(source)) {
        const cVelFile* file = entry->File();
        return "the entry at byte " + std::to_string(entry->Start()) + " of container " +
               (file ? std::string(file->Path().c_str()) : std::string("?"));
    }
    if (auto* file = dynamic_cast<cFileReader*>(source)) return "file " + std::string(file->Path().c_str());
    return kUnnamedStream;
}

// A stream that cannot be decoded is opened again each time its sound
// plays: the engine's message is shown once per stream, and a diagnostic
// line names the stream.
void TellOnce(cIReader* source, const char* message) {
    static std::mutex lock;
    static std::set<std::string> told;
    const std::string name = StreamName(source);
    if (name != kUnnamedStream) {
        std::lock_guard<std::mutex> guard(lock);
        if (!told.insert(name + message).second) return;
    }
    ShowEngineMessage("%s", message);
    std::string trouble(message);
    while (!trouble.empty() && trouble.back() == '\n') trouble.pop_back();
    LogEngineLine("%s cannot be played: %s", name.c_str(), trouble.c_str());
}

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    return static_cast<cOggReader*>(source)->SourceRead(ptr, size * count);
}

int CloseCallback(void* source) {
    static_cast<cOggReader*>(source)->SourceRewind();
    return 0;
}

const ov_callbacks kCallbacks = {ReadCallback, nullptr, CloseCallback, nullptr};

// A single vorbisfile request is served by one source read.
constexpr uint32_t kMaxSourceRead = 0xFFFFFFFFu;
// Totals are measured in reads of this many bytes.
constexpr uint32_t kMeasureChunk = 100;

}  // namespace

cOggReader::cOggReader(cIReader* source, bool seekable)
    : m_source(source),
      m_sourceSeek(dynamic_cast<cISeek*>(source)),
      m_vorbis(std::make_unique<OggVorbis_File>()),
      m_seekable(seekable) {
    std::memset(m_vorbis.get(), 0, sizeof(OggVorbis_File));
    Open();
}

cOggReader::~cOggReader() {
    if (m_vorbisReady) ov_clear(m_vorbis.get());
    m_vorbisReady = false;
}

size_t cOggReader::SourceRead(void* buffer, size_t bytes) {
    uint32_t got = 0;
    uint32_t want = bytes > kMaxSourceRead ? kMaxSourceRead : static_cast<uint32_t>(bytes);
    if (m_source->Read(buffer, want, &got) != kOk) return 0;
    if (got > want) got = want;
    m_sourcePosition += got;
    return got;
}

void cOggReader::SourceRewind() {
    if (!m_opened || !m_sourceSeek) return;
    m_sourceSeek->Seek(0, &m_sourcePosition);
}

int32_t cOggReader::OpenVorbis() {
    int rc = ov_open_callbacks(this, m_vorbis.get(), nullptr, 0, kCallbacks);
    switch (rc) {
        case 0:
            break;
        case OV_EVERSION:
            TellOnce(m_source, "Vorbis Version Mismatch (OV_EVERSION)\n");
            return kOggVersion;
        case OV_EBADHEADER:
            TellOnce(m_source, "Bad Ogg Vorbis Header (OV_EBADHEADER)\n");
            return kOggBadHeader;
        case OV_ENOTVORBIS:
            TellOnce(m_source, "Not a Vorbis File (OV_ENOTVORBIS)\n");
            return kOggNotVorbis;
        case OV_EFAULT:
            TellOnce(m_source, "Ogg Vorbis caused an exception (OV_EFAULT)");
            return kOggFault;
        case OV_EREAD:
        default:
            TellOnce(m_source, "Ogg Vorbis Read Error (OV_EREAD)\n");
            return kOggReadError;
    }
    vorbis_info* info = ov_info(m_vorbis.get(), 0);
    if (!info || info->channels < 1 || info->channels > kMaxStreamChannels || info->rate < kMinStreamRate ||
        info->rate > kMaxStreamRate) {
        // The mixer adds mono or stereo 16-bit frames and sizes its reads
        // from the rate: a stream outside that is refused like a bad
        // header and stays silent.
        ov_clear(m_vorbis.get());
        TellOnce(m_source, "Bad Ogg Vorbis Header (OV_EBADHEADER)\n");
        return kOggBadHeader;
    }
    m_vorbisReady = true;
    m_format.formatTag = 0;
    m_format.channels = static_cast<uint16_t>(info->channels);
    m_format.samplesPerSec = static_cast<uint32_t>(info->rate);
    m_format.bitsPerSample = 16;
    m_format.blockAlign = static_cast<uint16_t>(m_format.channels * 2);
    m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;  // at most 1,536,000
    m_format.extraSize = 0;
    return kOk;
}

int32_t cOggReader::Open() {
    if (m_opened) return kOk;
    int32_t rc = m_source->Open();
    if (rc != kOk) return rc;
    // Marked open before the attempt: a stream that fails stays silent.
    m_opened = true;
    rc = OpenVorbis();
    if (rc != kOk) return rc;
    m_seekable = ov_seekable(m_vorbis.get()) != 0;
    if (m_seekable && m_format.blockAlign) {
        ogg_int64_t frames = ov_pcm_total(m_vorbis.get(), -1);
        if (frames >= 0 && frames * m_format.blockAlign <= 0x7FFFFFFF) {
            m_totalFrames = static_cast<int32_t>(frames);
            m_totalBytes = static_cast<int32_t>(frames * m_format.blockAlign);
        }
    }
    return kOk;
}

int32_t cOggReader::Close() {
    if (m_vorbisReady) ov_clear(m_vorbis.get());
    m_vorbisReady = false;
    m_opened = false;
    m_sourcePosition = 0;
    m_bitstream = 0;
    m_totalBytes = -1;  // unknown until measured again
    m_totalFrames = -1;
    return m_source->Close();
}

int32_t cOggReader::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    uint32_t produced = 0;
    if (m_vorbisReady) {
        char* out = static_cast<char*>(buffer);
        while (produced < count) {
            uint32_t want = count - produced;
            if (want > 0x7FFFFFFFu) want = 0x7FFFFFFFu;
            long got = ov_read(m_vorbis.get(), out + produced, static_cast<int>(want), 0, 2, 1, &m_bitstream);
            if (got <= 0) break;  // end of stream, or a decoding error ends this read
            produced += static_cast<uint32_t>(got);
        }
    }
    if (bytesRead) *bytesRead = produced;
    return kOk;
}

int32_t cOggReader::Seek(uint32_t position, uint32_t* newPosition) {
    if (position != 0) return kNotSupported;
    if (m_vorbisReady) {
        ov_clear(m_vorbis.get());  // rewinds the source through the close callback
        m_vorbisReady = false;
        if (m_sourceSeek) m_sourceSeek->Seek(0, &m_sourcePosition);
        m_bitstream = 0;
        if (m_opened) OpenVorbis();
    }
    if (newPosition) *newPosition = 0;
    return kOk;
}

int32_t cOggReader::MeasureTotals() {
    Seek(0, nullptr);
    char chunk[kMeasureChunk];
    uint64_t total = 0;
    for (;;) {
        uint32_t got = 0;
        Read(chunk, kMeasureChunk, &got);
        total += got;
        if (got < kMeasureChunk) break;
    }
    if (total > 0x7FFFFFFF) total = 0x7FFFFFFF;
    m_totalBytes = static_cast<int32_t>(total);
    m_totalFrames = m_format.blockAlign ? static_cast<int32_t>(total / m_format.blockAlign) : 0;
    Seek(0, nullptr);
    return kOk;
}

int32_t cOggReader::GetSize(uint32_t* size) {
    if (m_totalBytes == -1) MeasureTotals();
    if (size) *size = static_cast<uint32_t>(m_totalBytes);
    return kOk;
}

int32_t cOggReader::GetLengthInFrames(uint32_t* frames) {
    if (m_totalFrames == -1) MeasureTotals();
    if (frames) *frames = static_cast<uint32_t>(m_totalFrames);
    return kOk;
}

}  // namespace Whorl
