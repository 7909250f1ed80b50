// The base of every resource the resource manager owns: an id, the perm flag
// (a permanent resource survives the unload operations that spare permanent
// ones) and one owned data object whose type depends on the class.
#pragma once

#include <string>

#include "scene/Base.h"
#include "scene/ResourceDescriptor.h"
#include "scene/TypeIds.h"

class XmlData;

class Res : public Base {
public:
    // Frees an owned data object with its own type.
    using DataDeleter = void (*)(void*);

    Res();
    Res(const Res&) = delete;
    Res& operator=(const Res&) = delete;
    ~Res() override;

    bool IsA(int typeId) const override { return typeId == kTypeRes || typeId == kTypeBase; }

    virtual const std::wstring& GetId() const { return id_; }
    virtual bool IsPerm() const { return perm_; }
    virtual void* GetData() const { return data_; }
    // Takes ownership of `data` (the previous object is freed); `deleter`
    // frees it with the resource.
    virtual void SetData(void* data, DataDeleter deleter);
    virtual void SetId(const std::wstring& id) { id_ = id; }
    virtual void SetPerm(bool perm) { perm_ = perm; }
    // Builds the resource from a definition; the base has nothing to build.
    virtual bool Load(const ResourceDescriptor& descriptor) { return true; }

    // Owns `object` as the data, freed with its own type.
    template <class T>
    void SetOwnedData(T* object)
    {
        SetData(object, [](void* p) { delete static_cast<T*>(p); });
    }

private:
    std::wstring id_;
    bool perm_ = false;
    void* data_ = nullptr;
    DataDeleter deleter_ = nullptr;
};

// A cached XML document: its data is one XmlData.
class ResXml : public Res {
public:
    XmlData* GetXml() const { return static_cast<XmlData*>(GetData()); }
};
