// tVariant: the value of one property (bool, integer, float, string with its
// hash, object reference or owned shared object).
#pragma once

#include <cstdint>

#include "audio/Pointers.h"
#include "audio/String.h"

namespace Whorl {

enum eVariantKind : int32_t {
    kVariantEmpty = 0,
    kVariantBool = 1,
    kVariantInt = 2,
    kVariantInt3 = 3,
    kVariantFloat = 4,
    kVariantString = 5,
    kVariantReference = 6,
    kVariantObject = 7,
};

struct tVariant {
    tVariant() = default;
    tVariant(const char* text);
    tVariant(const cString& text);
    tVariant(int32_t value);
    // Kind 7: stores a clone of the object (sharing its data).
    explicit tVariant(const cSharedPtrBase& object);
    tVariant(const tVariant& other);
    tVariant(tVariant&& other) noexcept;
    ~tVariant();

    tVariant& operator=(const tVariant& other);
    tVariant& operator=(tVariant&& other) noexcept;
    tVariant& operator=(bool value);
    tVariant& operator=(int32_t value);
    tVariant& operator=(float value);
    tVariant& operator=(double value);
    tVariant& operator=(const char* text);
    tVariant& operator=(const cString& text);

    void SetReference(void* object);   // kind 6, not owned
    void SetObject(const cSharedPtrBase& object);  // kind 7, a clone
    void SetKind3(uint32_t value);
    void Clear();                      // back to kind 0

    bool operator==(const tVariant& other) const;
    bool operator!=(const tVariant& other) const { return !(*this == other); }

    cString ToString() const;
    int32_t Kind() const { return kind; }
    uint32_t Value() const { return value; }
    int32_t AsInt() const { return static_cast<int32_t>(value); }
    bool AsBool() const { return (value & 0xFFu) != 0; }
    float AsFloat() const;
    void* Reference() const { return kind == kVariantReference ? pointer : nullptr; }
    cSharedPtrBase* Object() const { return kind == kVariantObject ? object : nullptr; }
    template <class T>
    T* ObjectAs() const {
        auto* p = dynamic_cast<cSharedPtr<T>*>(Object());
        return p ? p->Get() : nullptr;
    }

    // The 32 value bits; a pointer lives beside them (64-bit pointers).
    uint32_t value = 0;
    union {
        void* pointer;
        cSharedPtrBase* object;
    };
    cString text;
    int32_t kind = kVariantEmpty;

private:
    void ReleaseObject();
};

}  // namespace Whorl
