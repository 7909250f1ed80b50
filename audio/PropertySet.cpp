/*
 * Looks up and fills the hash-to-variant map of a property set; the getters go through Find, and a
 * missing key yields the caller's fallback.
 */
#include "audio/PropertySet.h"

#include <cstring>

#include "audio/Hash.h"

namespace Whorl {

bool tUnsignedLess::operator()(const cString& a, const cString& b) const {
    // std::string compares bytes as unsigned char through char_traits<char>.
    return static_cast<const std::string&>(a).compare(b) < 0;
}

const tVariant* cPropertySet::Find(uint32_t key) const {
    auto it = m_values.find(key);
    // The pointer leads into the map node, so it survives later insertions but not the removal of
    // its entry or the set's destruction.
    return it == m_values.end() ? nullptr : &it->second;
}

float cPropertySet::GetFloat(uint32_t key, float fallback) const {
    const tVariant* v = Find(key);
    return v ? v->AsFloat() : fallback;
}

uint32_t cPropertySet::GetValue(uint32_t key, uint32_t fallback) const {
    const tVariant* v = Find(key);
    return v ? v->Value() : fallback;
}

void cPropertySet::Set(const char* key, const tVariant& value) { m_values.emplace(HashSymbolName(key), value); }

const tVariant* FindValue(const cPropertySet* set, uint32_t key) {
    const tVariant* v = set ? set->Find(key) : nullptr;
    return v && v->Kind() != kVariantEmpty ? v : nullptr;
}

}  // namespace Whorl
