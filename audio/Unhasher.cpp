/*
 * Keeps one process-wide map from hash to name, which the static methods fill, query and empty.
 */
#include "audio/Unhasher.h"

#include <map>

#include "audio/EngineMessage.h"
#include "audio/Hash.h"

namespace Whorl {

namespace {
// A function-local static is built on first use, so names can be registered even while other
// static objects are still being constructed.
std::map<uint32_t, cString>& Table() {
    static std::map<uint32_t, cString> table;
    return table;
}
}  // namespace

uint32_t cUnhasher::AddSymbol(uint32_t hash, const cString& name) {
    // emplace leaves an existing entry alone, so registering the same pair twice is silent.
    auto [it, inserted] = Table().emplace(hash, name);
    if (!inserted && it->second != name) ShowEngineMessage("Multiply-defined symbol\n");
    return hash;
}

uint32_t cUnhasher::AddName(const cString& name) { return AddSymbol(HashSymbolName(name), name); }

bool cUnhasher::Contains(uint32_t hash) { return Table().count(hash) != 0; }

cString cUnhasher::Lookup(uint32_t hash) {
    auto it = Table().find(hash);
    return it == Table().end() ? cString() : it->second;
}

void cUnhasher::Clear() { Table().clear(); }

size_t cUnhasher::Size() { return Table().size(); }

}  // namespace Whorl
