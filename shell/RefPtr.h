// A pointer that holds one reference of a RefCounter object.  Assigning adds
// a reference to the new object before releasing the old one, so assigning
// an object to itself is safe; destruction releases the held object.
#pragma once

#include <utility>

#include "shell/RefCounter.h"

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) { Reset(object); }  // NOLINT: implicit, as raw assignment
    RefPtr(const RefPtr& other) { Assign(other.ptr_); }
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) { Assign(other.Get()); }
    ~RefPtr()
    {
        if (ptr_)
            ptr_->Release();
    }

    RefPtr& operator=(const RefPtr& other)
    {
        Assign(other.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
            if (old)
                old->Release();
        }
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        Reset(object);
        return *this;
    }

    // Holds `object` (a reference is added first, then the old one dropped).
    void Assign(T* object)
    {
        if (object)
            object->AddRef();
        T* old = ptr_;
        ptr_ = object;
        if (old)
            old->Release();
    }
    void Reset(T* object = nullptr) { Assign(object); }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& other) const { return ptr_ == other.ptr_; }
    bool operator==(const T* other) const { return ptr_ == other; }

private:
    T* ptr_ = nullptr;
};
