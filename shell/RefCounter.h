// The reference-count base of the shell's shared objects (surfaces above
// all).  A new object has count 0 and belongs to the first holder that adds a
// reference; the Release that brings the count back to 0 deletes it.
// Counting is not atomic: an object is used by one thread at a time.
#pragma once

#include <cstdint>

class RefCounter {
public:
    RefCounter() = default;
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;
    virtual ~RefCounter() = default;

    virtual void AddRef();
    // Deletes the object when the count reaches 0.
    virtual void Release();

    int32_t GetRefCount() const { return refCount_; }

private:
    int32_t refCount_ = 0;
    int32_t reserved_ = 0;  // kept for layout; nothing reads it
};
