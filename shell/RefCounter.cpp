#include "shell/RefCounter.h"

void RefCounter::AddRef()
{
    refCount_.fetch_add(1, std::memory_order_relaxed);
}

void RefCounter::Release()
{
    // What every holder did with the object happens before its deletion.
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
