// The XML handlers that read a property set and its list values (float maps
// and string lists) from the elements inside the enclosing element.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/Pointers.h"
#include "audio/PropertySet.h"
#include "audio/String.h"
#include "audio/XmlReader.h"

namespace Whorl {

// One element's text; at most kCapacity - 1 bytes are kept, the rest is cut.
class cXmlTextBuffer {
public:
    static constexpr int kCapacity = 2000;
    void Append(const char* bytes, int length);
    // The text with leading white space skipped (trailing white space stays).
    const char* Trimmed();
    void Clear() { m_fill = 0; }

private:
    char m_text[kCapacity];
    int m_fill = 0;
};

class cFloatMapXmlHandler : public cIXmlHandler {
public:
    cFloatMapXmlHandler(cXmlReader* reader, tFloatMap* target) : m_reader(reader), m_target(target) {}
    void StartElement(const char* name, const char** attributes) override {}
    void EndElement(const char* name) override;
    void CharacterData(const char* bytes, int length) override { m_text.Append(bytes, length); }
    cXmlReader* Reader() const { return m_reader; }

private:
    cXmlReader* m_reader;
    tFloatMap* m_target;
    cXmlTextBuffer m_text;
    uint32_t m_key = 0;    // kept between entries
    float m_value = 0.0f;  // kept between entries
};

class cStringListXmlHandler : public cIXmlHandler {
public:
    cStringListXmlHandler(cXmlReader* reader, cStringSet* target) : m_reader(reader), m_target(target) {}
    void StartElement(const char* name, const char** attributes) override {}
    void EndElement(const char* name) override;
    void CharacterData(const char* bytes, int length) override { m_text.Append(bytes, length); }
    cXmlReader* Reader() const { return m_reader; }

private:
    cXmlReader* m_reader;
    cStringSet* m_target;
    cXmlTextBuffer m_text;
};

class cXmlPropertyHandler : public cIXmlHandler {
public:
    cXmlPropertyHandler(cXmlReader* reader, cPropertySet* target) : m_reader(reader), m_target(target) {}
    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* bytes, int length) override { m_text.Append(bytes, length); }

private:
    cXmlReader* m_reader;
    cPropertySet* m_target;
    cAutoPtr<cStringListXmlHandler> m_stringListHandler;
    cAutoPtr<cFloatMapXmlHandler> m_floatMapHandler;
    std::vector<cString> m_names;  // open elements, top at the back
    cString m_key;
    cString m_value;
    bool m_inProperty = false;
    cXmlTextBuffer m_text;
};

}  // namespace Whorl
