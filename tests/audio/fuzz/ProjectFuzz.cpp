// Feeds arbitrary bytes to the XML reading of property sets and projects.
#include <cstdint>
#include <cstring>

#include "audio/EngineMessage.h"
#include "audio/PropertySet.h"
#include "audio/Reader.h"
#include "audio/Unhasher.h"
#include "audio/WhorlProject.h"
#include "audio/XmlProjectReader.h"
#include "audio/XmlPropertyHandler.h"
#include "audio/XmlReader.h"

namespace {

void Quiet(const char*) {}

class BytesReader : public Whorl::cIReader {
public:
    BytesReader(const uint8_t* d, size_t n) : m_data(d), m_size(n) {}
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
        size_t n = count < m_size - m_pos ? count : m_size - m_pos;
        if (n) std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        *got = static_cast<uint32_t>(n);
        return 0;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        Whorl::SetEngineMessageSink(Quiet);
        Whorl::cUnhasher::RegisterPropertyNames();
        return true;
    }();
    (void)once;
    Whorl::cPropertySet set;
    BytesReader source(data, size);
    Whorl::cXmlReader reader;
    Whorl::cXmlPropertyHandler handler(&reader, &set);
    reader.PushHandler(&handler);
    reader.Parse(&source);

    Whorl::cWhorlProject project;
    BytesReader projectSource(data, size);
    Whorl::cXmlReader projectXml;
    Whorl::cXmlProjectReader projectReader(&projectXml, &project);
    projectXml.Parse(&projectSource);
    return 0;
}
