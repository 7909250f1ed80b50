// The replaced operator new of the audio test executable: plain malloc and
// free, counted on the thread of a live AllocationCounter.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// All counters on a thread share these three values and the constructor zeroes them, so keep one
// counter alive at a time. Allocations on other threads are not counted.
thread_local bool t_counting = false;
thread_local long t_count = 0;
thread_local std::size_t t_largest = 0;

void* CountedAllocation(std::size_t n) {
    if (t_counting) {
        ++t_count;
        if (n > t_largest) t_largest = n;
    }
    // malloc(0) may return null, which would look like a failure, so one byte is asked for
    // instead. A failed allocation has already been counted here.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return CountedAllocation(n); }
void* operator new[](std::size_t n) { return CountedAllocation(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // A noexcept function must not let bad_alloc out, so it becomes the null that nothrow callers
    // check for.
    try {
        return CountedAllocation(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace audiotest {

AllocationCounter::AllocationCounter() {
    t_count = 0;
    t_largest = 0;
    t_counting = true;
}
AllocationCounter::~AllocationCounter() { t_counting = false; }
long AllocationCounter::Count() const { return t_count; }
std::size_t AllocationCounter::Largest() const { return t_largest; }

}  // namespace audiotest
