/*
 * Stores one property value as a kind tag beside 32 value bits, a pointer and a text. Assigning a
 * plain value clears the old content first, so an owned object is freed and no stale text stays.
 * Only kVariantObject owns its pointer: a copy clones that object, a move hands it over.
 */
#include "audio/Variant.h"

#include <cstring>

#include "audio/Hash.h"

namespace Whorl {

// These constructors delegate to the assignments; kind already starts as kVariantEmpty, so the
// Clear inside them deletes nothing.
tVariant::tVariant(const char* t) : pointer(nullptr) { *this = t; }
tVariant::tVariant(const cString& t) : pointer(nullptr) { *this = t; }
tVariant::tVariant(int32_t v) : pointer(nullptr) { *this = v; }
tVariant::tVariant(const cSharedPtrBase& o) : pointer(nullptr) { SetObject(o); }

tVariant::tVariant(const tVariant& other) : pointer(nullptr) { *this = other; }

tVariant::tVariant(tVariant&& other) noexcept
    : value(other.value), pointer(other.pointer), text(std::move(other.text)), kind(other.kind) {
    // Emptying the source keeps both destructors from deleting the same object.
    other.pointer = nullptr;
    other.kind = kVariantEmpty;
}

tVariant::~tVariant() { ReleaseObject(); }

// The union also holds references that are not owned, so kind decides whether to delete. It is
// left unchanged here, and a caller that lives on must set it next.
void tVariant::ReleaseObject() {
    if (kind == kVariantObject) delete object;
    pointer = nullptr;
}

void tVariant::Clear() {
    ReleaseObject();
    value = 0;
    text.clear();
    kind = kVariantEmpty;
}

tVariant& tVariant::operator=(const tVariant& other) {
    if (this == &other) return *this;
    // Cloning before the release means a Clone that throws leaves this variant as it was.
    cSharedPtrBase* clone = (other.kind == kVariantObject && other.object) ? other.object->Clone() : nullptr;
    ReleaseObject();
    value = other.value;
    text = other.text;
    kind = other.kind;
    if (kind == kVariantObject)
        object = clone;
    else
        pointer = other.pointer;
    return *this;
}

tVariant& tVariant::operator=(tVariant&& other) noexcept {
    if (this == &other) return *this;
    ReleaseObject();
    value = other.value;
    pointer = other.pointer;
    text = std::move(other.text);
    kind = other.kind;
    other.pointer = nullptr;
    other.kind = kVariantEmpty;
    return *this;
}

tVariant& tVariant::operator=(bool v) {
    Clear();
    value = v ? 1u : 0u;
    kind = kVariantBool;
    return *this;
}

tVariant& tVariant::operator=(int32_t v) {
    Clear();
    value = static_cast<uint32_t>(v);
    kind = kVariantInt;
    return *this;
}

tVariant& tVariant::operator=(float v) {
    Clear();
    // Keeps the bit pattern, not a rounded number: 1.0f is stored as 0x3F800000, and AsFloat
    // reverses the copy.
    std::memcpy(&value, &v, sizeof value);
    kind = kVariantFloat;
    return *this;
}

tVariant& tVariant::operator=(double v) { return *this = static_cast<float>(v); }

tVariant& tVariant::operator=(const char* t) { return *this = cString(t); }

tVariant& tVariant::operator=(const cString& t) {
    cString copy(t);  // t may be our own text
    Clear();
    text = std::move(copy);
    // The hash lets a string equal an integer that holds it, see operator==.
    value = HashSymbolName(text);
    kind = kVariantString;
    return *this;
}

void tVariant::SetReference(void* o) {
    Clear();
    pointer = o;
    kind = kVariantReference;
}

void tVariant::SetObject(const cSharedPtrBase& o) {
    // o may be the object this variant owns, which Clear deletes, so the clone comes first.
    cSharedPtrBase* clone = o.Clone();
    Clear();
    object = clone;
    kind = kVariantObject;
}

void tVariant::SetKind3(uint32_t v) {
    Clear();
    value = v;
    kind = kVariantInt3;
}

float tVariant::AsFloat() const {
    float f;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

cString tVariant::ToString() const { return kind == kVariantString ? text : cString(); }

// Strings compare with each other by text, so two texts with colliding hashes stay different, but
// with an integer by hash. Floats compare as numbers: 0.0 equals -0.0 and NaN equals nothing.
// Empty, reference and object variants reach the default and equal nothing, not even themselves.
bool tVariant::operator==(const tVariant& o) const {
    switch (kind) {
        case kVariantBool:
            return o.kind == kVariantBool && (value & 0xFFu) == (o.value & 0xFFu);
        case kVariantInt:
            return (o.kind == kVariantInt || o.kind == kVariantString) && value == o.value;
        case kVariantInt3:
            return o.kind == kVariantInt3 && value == o.value;
        case kVariantFloat:
            return o.kind == kVariantFloat && AsFloat() == o.AsFloat();
        case kVariantString:
            if (o.kind == kVariantInt) return value == o.value;
            if (o.kind == kVariantString) return text == o.text;
            return false;
        default:
            return false;
    }
}

}  // namespace Whorl
