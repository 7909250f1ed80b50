/*
 * Turns the elements of a property set into entries of a cPropertySet, keyed by the hash of a
 * name. Text gathers in a buffer and is read when an element ends, so values are stored on end
 * tags. A FloatMap or StringList element gets a handler of its own, pushed on the reader, which
 * fills a container that the set holds; once that element ends, control returns here.
 */
#include "audio/XmlPropertyHandler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "audio/Hash.h"
#include "audio/PropertyKeys.h"

namespace Whorl {

namespace {
const uint32_t kPropertyHash = HashSymbolName("Property");
const uint32_t kFloatMapHash = HashSymbolName("FloatMap");
const uint32_t kStringListHash = HashSymbolName("StringList");
const uint32_t kKeyHash = HashSymbolName("Key");
const uint32_t kValueHash = HashSymbolName("Value");
}  // namespace

void cXmlTextBuffer::Append(const char* bytes, int length) {
    // One byte stays reserved for the terminator that Trimmed writes. With 1990 bytes held, room
    // is 9, so a 20-byte piece is cut to 9.
    int room = kCapacity - 1 - m_fill;
    if (length > room) length = room;
    if (length <= 0) return;
    std::memcpy(m_text + m_fill, bytes, static_cast<size_t>(length));
    m_fill += length;
}

const char* cXmlTextBuffer::Trimmed() {
    m_text[m_fill] = '\0';
    // The handlers empty the buffer on end tags, so the indentation before a child's start tag
    // lands in front of the child's text. Without this skip the comparison with "false" would fail
    // on it.
    const char* p = m_text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The pair is stored when FloatMapEntry closes, so key and value must end before it; an entry
// lacking one reuses the previous entry's.
void cFloatMapXmlHandler::EndElement(const char* name) {
    const char* text = m_text.Trimmed();
    if (std::strcmp(name, "FloatMapKey") == 0)
        m_key = static_cast<uint32_t>(AtoL32(text));
    else if (std::strcmp(name, "FloatMapValue") == 0)
        m_value = static_cast<float>(std::atof(text));
    else if (std::strcmp(name, "FloatMapEntry") == 0)
        (*m_target)[m_key] = m_value;
    m_text.Clear();
}

void cStringListXmlHandler::EndElement(const char* name) {
    const char* text = m_text.Trimmed();
    if (std::strcmp(name, "String") == 0) m_target->insert(cString(text));
    m_text.Clear();
}

void cXmlPropertyHandler::StartElement(const char* name, const char** attributes) {
    // Read before the push: in a FloatMap inside Curve, the map is stored under the hash of Curve.
    cString parent = m_names.empty() ? cString() : m_names.back();
    m_names.emplace_back(name);
    uint32_t hash = HashSymbolName(name);
    if (hash == kPropertyHash) {
        m_inProperty = true;
    } else if (hash == kFloatMapHash) {
        tFloatMapPtr map(new tFloatMap);
        // The reader keeps a plain pointer, so this object owns the handler. The one replaced here
        // has already been popped, since start tags do not reach this method while it is on top.
        m_floatMapHandler.Reset(new cFloatMapXmlHandler(m_reader, map.Get()));
        m_reader->PushHandler(m_floatMapHandler.Get());
        (*m_target)[HashSymbolName(parent)].SetObject(map);
    } else if (hash == kStringListHash) {
        tStringSetPtr list(new cStringSet);
        m_stringListHandler.Reset(new cStringListXmlHandler(m_reader, list.Get()));
        m_reader->PushHandler(m_stringListHandler.Get());
        (*m_target)[HashSymbolName(parent)].SetObject(list);
    }
}

void cXmlPropertyHandler::EndElement(const char* name) {
    const char* text = m_text.Trimmed();
    uint32_t hash = HashSymbolName(name);
    if (IsPropertyKey(hash)) {
        tVariant& value = (*m_target)[hash];
        switch (GetPropertyKind(hash)) {
            case kVariantBool:
                // Text other than exactly "false" counts as true, even "0" or an empty element.
                value = std::strcmp(text, "false") != 0;
                break;
            case kVariantInt:
                if (name[0] == '0' && name[1] == 'x') {
                    size_t len = std::strlen(text);
                    value = static_cast<int32_t>(StrToU32(len >= 2 ? text + 2 : text + len, 16));
                } else {
                    value = AtoL32(text);
                }
                break;
            case kVariantFloat:
                value = static_cast<float>(std::atof(text));
                break;
            default:
                value = text;
                break;
        }
    } else if (hash == kKeyHash) {
        // Held until the enclosing Property ends, so Key and Value may come in either order.
        m_key = text;
    } else if (hash == kValueHash) {
        m_value = text;
    } else if (hash == kPropertyHash) {
        (*m_target)[HashSymbolName(m_key)] = m_value;
        // Emptied so that a later Property without a Key or Value does not inherit this one's.
        m_key.clear();
        m_value.clear();
        m_inProperty = false;
    }
    m_text.Clear();
    if (!m_names.empty()) m_names.pop_back();
}

}  // namespace Whorl
