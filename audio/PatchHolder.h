// cIPatchHolder and cPatchHolder: every object the sound factory makes is
// created from one patch (a property set that its project owns) and reacts
// to each of that patch's properties.  All calls run under the engine lock.
#pragma once

#include <cstdint>
#include <set>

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
    cPatchHolder() = default;
    cPatchHolder(const cPatchHolder&) = delete;
    cPatchHolder& operator=(const cPatchHolder&) = delete;
    // Unlinks the object (see LinkTo), so nothing keeps pointing at it.
    ~cPatchHolder() override;

    int32_t SetPatch(cPropertySet* patch) override;
    cPropertySet* GetPatch() const override { return m_patch; }
    int32_t ApplyPatchValue(uint32_t key, bool propagate) override;

    // Keys that SetPatch passes over (besides "TagList", "Name", "PlayerType").
    virtual bool IsSkippedKey(uint32_t key) { return false; }
    virtual void OnBeginSetPatch(cPropertySet* patch) { m_settingPatch = true; }
    virtual void OnEndSetPatch() { m_settingPatch = false; }

    bool IsSettingPatch() const { return m_settingPatch; }

    // Links between patch objects.  The patch cache owns every object and
    // deletes them in any order (a project's objects when it is unloaded,
    // while those of other projects stay), so an object that keeps a
    // pointer to another (a child, a member, a parent, a clip, a bus, an
    // effect) links the two.  When either is deleted first, or unlinked
    // before its deletion, the other is told through ForgetLinked and drops
    // every pointer it keeps to it.  A link goes both ways and is made once
    // however many pointers it covers.
    void LinkTo(cPatchHolder* other);
    void UnlinkAll();
    bool IsLinkedTo(const cPatchHolder* other) const { return m_links.count(const_cast<cPatchHolder*>(other)) != 0; }
    // Drops every pointer to gone; gone may be partly destroyed already, so
    // it is only compared, never called.
    virtual void ForgetLinked(cPatchHolder* gone) {}
    // Drops every pointer into the property sets of a project that is being
    // unloaded (patches of other projects looked up by name).
    virtual void ForgetPatchData(const std::set<const cPropertySet*>& sets) {}

protected:
    cPropertySet* m_patch = nullptr;  // not owned
    bool m_settingPatch = false;      // true while SetPatch applies the properties

private:
    std::set<cPatchHolder*> m_links;  // the objects linked with this one
};

// The object seen as a patch holder, for comparing with a linked pointer
// (null stays null).
template <class T>
const cPatchHolder* AsHolder(T* object) {
    return object;
}

// A property value as a number: floats as they are, integers and bools
// converted (a bool false reads 0.0, true 1.0), anything else 0.0.
float NumericFloat(const tVariant& value);

}  // namespace Whorl
