/*
 * Feeds a patch's properties one by one to HandleParameterChange and keeps the links between
 * holders symmetric. SetPatch brackets the pass with OnBeginSetPatch and OnEndSetPatch, even for a
 * null patch, while ApplyPatchValue repeats the step for one key. Links are stored in both
 * objects' sets, so UnlinkAll can reach each partner.
 */
#include "audio/PatchHolder.h"

#include <vector>

#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"

namespace Whorl {

namespace {
const uint32_t kTagListKey = HashSymbolName("TagList");
}  // namespace

cPatchHolder::~cPatchHolder() { UnlinkAll(); }

void cPatchHolder::LinkTo(cPatchHolder* other) {
    if (!other || other == this) return;
    m_links.insert(other);
    other->m_links.insert(this);
}

void cPatchHolder::UnlinkAll() {
    std::set<cPatchHolder*> links;
    // Emptying m_links first means that a ForgetLinked handler which links or unlinks this object
    // cannot disturb the loop.
    links.swap(m_links);
    for (cPatchHolder* other : links) {
        other->m_links.erase(this);
        other->ForgetLinked(this);
    }
}

int32_t cPatchHolder::SetPatch(cPropertySet* patch) {
    // Runs before m_patch changes, so an override still sees the previous patch through GetPatch.
    OnBeginSetPatch(patch);
    m_patch = patch;
    if (patch) {
        // Ascending key order: the property map is ordered by key hash.  A
        // copy of the keys guards against a handler that changes the patch.
        std::vector<uint32_t> keys;
        keys.reserve(patch->Size());
        for (const auto& entry : patch->Values()) keys.push_back(entry.first);
        for (uint32_t key : keys) {
            if (key == kTagListKey || key == kNameKey || key == kPlayerTypeKey || IsSkippedKey(key)) continue;
            const tVariant* value = patch->Find(key);
            // An earlier handler may have removed this key. The value is copied below for the same
            // reason: the handler may change or remove the stored one.
            if (!value) continue;
            tVariant copy(*value);
            HandleParameterChange(key, copy, false);
        }
    }
    OnEndSetPatch();
    return 0;
}

int32_t cPatchHolder::ApplyPatchValue(uint32_t key, bool propagate) {
    const tVariant* value = m_patch ? m_patch->Find(key) : nullptr;
    if (!value) return HandleParameterChange(key, tVariant(), propagate);
    tVariant copy(*value);
    return HandleParameterChange(key, copy, propagate);
}

float NumericFloat(const tVariant& value) {
    switch (value.Kind()) {
        case kVariantFloat:
            return value.AsFloat();
        case kVariantInt:
        case kVariantInt3:
            // Integers beyond 16777216 may be rounded, as a float holds 24 significant bits:
            // 16777217 becomes 16777216.
            return static_cast<float>(value.AsInt());
        case kVariantBool:
            return value.AsBool() ? 1.0f : 0.0f;
        default:
            return 0.0f;
    }
}

}  // namespace Whorl
