/*
 * Feeds a byte stream to Expat in chunks and passes the start, end and text events to the handler
 * on top of a stack. Each handler has its own count of open elements, and the end tag that brings
 * it to zero pops the handler. Handlers are plain pointers that are not deleted here, so they must
 * outlive their time on the stack. Malformed XML does not show in the result of Parse; handlers
 * keep what they received before it.
 */
#include "audio/XmlReader.h"

#include <expat.h>

#include <cstring>

#include "audio/EngineMessage.h"

namespace Whorl {

namespace {

// Owns one Expat parser.
class cXmlParser {
public:
    cXmlParser() : m_parser(XML_ParserCreate(nullptr)) {}
    cXmlParser(const cXmlParser&) = delete;
    cXmlParser& operator=(const cXmlParser&) = delete;
    virtual ~cXmlParser() {
        if (m_parser) XML_ParserFree(m_parser);
    }
    XML_Parser Get() const { return m_parser; }

private:
    XML_Parser m_parser;
};

// The data pointer is the cXmlReader that Parse gave to XML_SetUserData.
void XMLCALL StartThunk(void* data, const XML_Char* name, const XML_Char** atts) {
    static_cast<cXmlReader*>(data)->OnStart(name, atts);
}
void XMLCALL EndThunk(void* data, const XML_Char* name) { static_cast<cXmlReader*>(data)->OnEnd(name); }
void XMLCALL TextThunk(void* data, const XML_Char* s, int len) { static_cast<cXmlReader*>(data)->OnText(s, len); }

}  // namespace

void cXmlReader::PushHandler(cIXmlHandler* handler) {
    m_handlers.push_back(handler);
    m_depths.push_back(0);
    m_current = handler;
}

void cXmlReader::PopHandler() {
    if (m_handlers.empty()) return;
    m_handlers.pop_back();
    m_depths.pop_back();
    m_current = m_handlers.empty() ? nullptr : m_handlers.back();
}

void cXmlReader::OnStart(const char* name, const char** attributes) {
    if (m_stopped) return;
    // Depth 64 still passes; the 65th open element stops the parse.
    if (++m_depth > kMaxDepth) {
        LogEngineLine("XML elements nest deeper than %d; the rest of the document is ignored", kMaxDepth);
        // Expat may still deliver some events after a stop; the callbacks return early on this
        // flag.
        m_stopped = true;
        XML_StopParser(static_cast<XML_Parser>(m_parser), XML_FALSE);
        return;
    }
    if (m_current) m_current->StartElement(name, attributes);
    // Counted after the handler ran, so an element whose start pushed a handler counts for the new
    // one: 0 to 1 here, 2 and back for a child, then 0 at its own end.
    if (!m_depths.empty()) ++m_depths.back();
}

void cXmlReader::OnEnd(const char* name) {
    if (m_stopped) return;
    --m_depth;
    // A handler pushed before Parse is popped by the root's end tag and does not receive that end
    // itself.
    if (!m_depths.empty() && --m_depths.back() == 0) PopHandler();
    if (m_current) m_current->EndElement(name);
}

// Expat may split one run of text over several calls, so handlers must append.
void cXmlReader::OnText(const char* bytes, int length) {
    if (m_stopped) return;
    if (m_current) m_current->CharacterData(bytes, length);
}

int32_t cXmlReader::Parse(cIReader* reader) {
    cXmlParser parser;
    XML_Parser p = parser.Get();
    if (!p) return kOk;
    m_parser = p;
    m_depth = 0;
    m_stopped = false;
    XML_SetUserData(p, this);
    XML_SetCharacterDataHandler(p, TextThunk);
    XML_SetElementHandler(p, StartThunk, EndThunk);

    char chunk[kChunkSize];
    bool first = true;
    bool failed = false;
    for (;;) {
        uint32_t got = 0;
        if (reader->Read(chunk, kChunkSize, &got) != kOk) break;
        // Keeps memchr and XML_Parse inside the chunk if a reader reports more than was asked for.
        if (got > kChunkSize) got = kChunkSize;
        // Only the bytes before a zero byte count; a zero byte ends the stream.
        const void* zero = std::memchr(chunk, 0, got);
        uint32_t used = zero ? static_cast<uint32_t>(static_cast<const char*>(zero) - chunk) : got;
        if (used == 0) break;
        const char* start = chunk;
        if (first) {
            first = false;
            unsigned char b0 = static_cast<unsigned char>(chunk[0]);
            if (b0 == 0xEF) {
                if (used >= 3 && static_cast<unsigned char>(chunk[1]) == 0xBB &&
                    static_cast<unsigned char>(chunk[2]) == 0xBF) {
                    // If the first chunk holds just the mark, used becomes 0, nothing is parsed
                    // and the loop reads on.
                    start += 3;
                    used -= 3;
                } else {
                    used = 0;  // a damaged byte-order mark: the first chunk is dropped
                }
            }
        }
        if (used > 0 && XML_Parse(p, start, static_cast<int>(used), XML_FALSE) != XML_STATUS_OK) {
            failed = true;
            break;
        }
        if (zero) break;
    }
    // The empty final call tells Expat that the document is over. It can still raise callbacks, so
    // m_parser is cleared after it.
    if (!failed && !m_stopped) XML_Parse(p, "", 0, XML_TRUE);
    m_parser = nullptr;
    return kOk;
}

}  // namespace Whorl
