// cXmlReader: reads an XML stream through Expat and hands its elements to a
// stack of handlers.  A handler pushed while an element starts receives that
// element's children; the element's own end goes back to the handler below.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/Reader.h"

namespace Whorl {

class cIXmlHandler {
public:
    virtual ~cIXmlHandler() = default;
    virtual void StartElement(const char* name, const char** attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    virtual void CharacterData(const char* bytes, int length) = 0;
};

class cXmlReader {
public:
    // Elements nest at most this deep; a deeper document stops the parse
    // (what was read before stays).
    static constexpr int kMaxDepth = 64;
    // The stream is read in chunks of this many bytes.
    static constexpr uint32_t kChunkSize = 2000;

    cXmlReader() = default;
    cXmlReader(const cXmlReader&) = delete;
    cXmlReader& operator=(const cXmlReader&) = delete;
    virtual ~cXmlReader() = default;

    void PushHandler(cIXmlHandler* handler);
    void PopHandler();
    cIXmlHandler* CurrentHandler() const { return m_current; }

    // Reads the whole stream and drives the handlers; returns 0.
    virtual int32_t Parse(cIReader* reader);

    // Expat callbacks (public for the C trampolines).
    void OnStart(const char* name, const char** attributes);
    void OnEnd(const char* name);
    void OnText(const char* bytes, int length);

private:
    std::vector<cIXmlHandler*> m_handlers;  // top at the back
    std::vector<int32_t> m_depths;          // one per handler
    cIXmlHandler* m_current = nullptr;
    void* m_parser = nullptr;               // the Expat parser during Parse
    int m_depth = 0;                        // open elements overall
    bool m_stopped = false;
};

}  // namespace Whorl
