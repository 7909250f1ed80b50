// The plain pointer behind a field that is either a plain pointer or an
// owning std::unique_ptr, so effect code reads the game-flow object's items
// the same way whichever way it holds them.
#pragma once

#include <memory>

template <class T>
T* RawPtr(T* pointer) {
    return pointer;
}

template <class T>
T* RawPtr(const std::unique_ptr<T>& pointer) {
    return pointer.get();
}
