// The reference-count base of the shell's shared objects (surfaces above
// all).  A new object has count 0 and belongs to the first holder that adds a
// reference; the Release that brings the count back to 0 deletes it.
// Counting is atomic: an image's surfaces are held on the drawing thread and
// on a loading thread at once (the loading screen shows an image that the
// build on the loading thread takes too), and a reference lost between the
// two would free a surface still drawn.
#pragma once

#include <atomic>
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

    int32_t GetRefCount() const { return refCount_.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> refCount_{0};
    int32_t reserved_ = 0;  // kept for layout; nothing reads it
};
