// cUnhasher: the process-wide symbol table from name hash back to name,
// used for the engine's messages.
#pragma once

#include <cstdint>

#include "audio/String.h"

namespace Whorl {

class cUnhasher {
public:
    // Registers name under hash (the first name registered stays); returns hash.
    static uint32_t AddSymbol(uint32_t hash, const cString& name);
    // Registers name under its own HashSymbolName; returns that hash.
    static uint32_t AddName(const cString& name);
    static bool Contains(uint32_t hash);
    static cString Lookup(uint32_t hash);  // empty when not registered
    static void Clear();
    static size_t Size();
    // Fills the property type registry and the symbol table (PropertyKeys.cpp).
    static void RegisterPropertyNames();
};

}  // namespace Whorl
