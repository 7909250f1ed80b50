// cPropertySet: the properties of one project object, by key hash; and the
// two list values a property can hold (float maps and string lists).
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "audio/Pointers.h"
#include "audio/String.h"
#include "audio/Variant.h"

namespace Whorl {

using tFloatMap = std::map<uint32_t, float>;
using tFloatMapPtr = cSharedPtr<tFloatMap>;

struct tUnsignedLess {
    bool operator()(const cString& a, const cString& b) const;
};

class cStringSet : public std::set<cString, tUnsignedLess> {
public:
    virtual ~cStringSet() = default;
};
using tStringSetPtr = cSharedPtr<cStringSet>;

class cPropertySet {
public:
    cPropertySet() = default;
    cPropertySet(const cPropertySet&) = default;
    cPropertySet& operator=(const cPropertySet&) = default;
    virtual ~cPropertySet() = default;

    tVariant& operator[](uint32_t key) { return m_values[key]; }
    const tVariant* Find(uint32_t key) const;
    bool Contains(uint32_t key) const { return m_values.count(key) != 0; }
    float GetFloat(uint32_t key, float fallback) const;
    uint32_t GetValue(uint32_t key, uint32_t fallback) const;
    // Sets the value under the hash of key unless an entry exists already.
    void Set(const char* key, const tVariant& value);
    size_t Size() const { return m_values.size(); }
    const std::map<uint32_t, tVariant>& Values() const { return m_values; }

private:
    std::map<uint32_t, tVariant> m_values;
};

// The value of key in set: null when the set is null, lacks the key or
// holds it empty.
const tVariant* FindValue(const cPropertySet* set, uint32_t key);

}  // namespace Whorl
