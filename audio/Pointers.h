// Owning and shared pointers of the engine.  The shared pointers are the
// objects that variants of kind 7 own (float maps, string lists, patches).
// Counts are plain integers: every use runs under the engine lock.
#pragma once

#include <cstdint>

namespace Whorl {

template <class T>
class cAutoPtr {
public:
    cAutoPtr() = default;
    explicit cAutoPtr(T* p) : m_p(p) {}
    cAutoPtr(const cAutoPtr&) = delete;
    cAutoPtr& operator=(const cAutoPtr&) = delete;
    virtual ~cAutoPtr() { delete m_p; }
    virtual void Reset() {
        delete m_p;
        m_p = nullptr;
    }
    void Reset(T* p) {
        if (p == m_p) return;
        delete m_p;
        m_p = p;
    }
    T* Release() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

class cSharedRefCountBase {
public:
    cSharedRefCountBase() = default;
    cSharedRefCountBase(const cSharedRefCountBase&) = delete;
    cSharedRefCountBase& operator=(const cSharedRefCountBase&) = delete;
    virtual ~cSharedRefCountBase() = default;
    virtual void Retain() { ++m_count; }
    virtual void Release() {
        if (m_count-- == 1) delete this;
    }
    int32_t Count() const { return m_count; }

protected:
    int32_t m_count = 1;
};

template <class T>
class cSharedRefCount : public cSharedRefCountBase {
public:
    explicit cSharedRefCount(T* p) : m_object(p) {}
    ~cSharedRefCount() override { delete m_object; }
    T* Get() const { return m_object; }

private:
    T* m_object;
};

// The object a variant of kind 7 owns: cloning shares the referenced data.
class cSharedPtrBase {
public:
    cSharedPtrBase() = default;
    cSharedPtrBase(const cSharedPtrBase&) = delete;
    cSharedPtrBase& operator=(const cSharedPtrBase&) = delete;
    virtual void Assign(const cSharedPtrBase& other) = 0;
    virtual cSharedPtrBase* Clone() const = 0;
    virtual ~cSharedPtrBase() = default;
};

template <class T>
class cSharedPtr : public cSharedPtrBase {
public:
    cSharedPtr() = default;
    // Takes ownership of p with a count of 1 (no block for null).
    explicit cSharedPtr(T* p) : m_block(p ? new cSharedRefCount<T>(p) : nullptr) {}
    cSharedPtr(const cSharedPtr& other) : cSharedPtrBase(), m_block(other.m_block) {
        if (m_block) m_block->Retain();
    }
    cSharedPtr& operator=(const cSharedPtr& other) {
        Assign(other);
        return *this;
    }
    ~cSharedPtr() override {
        if (m_block) m_block->Release();
    }
    void Assign(const cSharedPtrBase& other) override {
        const auto* o = dynamic_cast<const cSharedPtr<T>*>(&other);
        cSharedRefCount<T>* block = o ? o->m_block : nullptr;
        if (block) block->Retain();
        if (m_block) m_block->Release();
        m_block = block;
    }
    cSharedPtrBase* Clone() const override { return new cSharedPtr<T>(*this); }
    T* Get() const { return m_block ? m_block->Get() : nullptr; }
    T* operator->() const { return Get(); }
    int32_t UseCount() const { return m_block ? m_block->Count() : 0; }

private:
    cSharedRefCount<T>* m_block = nullptr;
};

}  // namespace Whorl
