// cIPatchHolder and cPatchHolder: every object the sound factory makes is
// created from one patch (a property set that its project owns) and reacts
// to each of that patch's properties.  All calls run under the engine lock.
#pragma once

#include <cstdint>

#include "audio/PropertySet.h"

namespace Whorl {

class cIPatchHolder {
public:
    virtual ~cIPatchHolder() = default;
    // Attaches a patch and applies all its properties; returns 0.
    virtual int32_t SetPatch(cPropertySet* patch) = 0;
    // The attached patch (not owned), null before SetPatch.
    virtual cPropertySet* GetPatch() const = 0;
    // Applies the attached patch's value of one key (an empty value when the
    // patch lacks it); returns what HandleParameterChange returns.
    virtual int32_t ApplyPatchValue(uint32_t key, bool propagate) = 0;
    // Reacts to one property value; returns 0.
    virtual int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) = 0;
};

class cPatchHolder : public cIPatchHolder {
public:
    int32_t SetPatch(cPropertySet* patch) override;
    cPropertySet* GetPatch() const override { return m_patch; }
    int32_t ApplyPatchValue(uint32_t key, bool propagate) override;

    // Keys that SetPatch passes over (besides "TagList", "Name", "PlayerType").
    virtual bool IsSkippedKey(uint32_t key) { return false; }
    virtual void OnBeginSetPatch(cPropertySet* patch) { m_settingPatch = true; }
    virtual void OnEndSetPatch() { m_settingPatch = false; }

    bool IsSettingPatch() const { return m_settingPatch; }

protected:
    cPropertySet* m_patch = nullptr;  // not owned
    bool m_settingPatch = false;      // true while SetPatch applies the properties
};

// A property value as a number: floats as they are, integers and bools
// converted (a bool false reads 0.0, true 1.0), anything else 0.0.
float NumericFloat(const tVariant& value);

}  // namespace Whorl
