// Counts the allocations through operator new made on the calling thread
// while a counter is alive (the test executable replaces operator new).
#pragma once

#include <cstddef>

namespace audiotest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long Count() const;
    std::size_t Largest() const;  // bytes of the largest allocation seen
};

}  // namespace audiotest
