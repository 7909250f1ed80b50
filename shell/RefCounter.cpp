#include "shell/RefCounter.h"

void RefCounter::AddRef()
{
    ++refCount_;
}

void RefCounter::Release()
{
    if (--refCount_ == 0)
        delete this;
}
