/*
 * Keeps a resource's data pointer paired with its deleter and frees the old object only after the
 * new one is stored.
 */
#include "scene/Res.h"

#include "scene/XmlData.h"

Res::Res() : Base(L"Res") {}

Res::~Res()
{
    SetData(nullptr, nullptr);
}

void Res::SetData(void* data, DataDeleter deleter)
{
    // Setting the same pointer again must not free it, so just the deleter changes.
    if (data_ == data) {
        deleter_ = deleter;
        return;
    }
    void* old = data_;
    DataDeleter oldDeleter = deleter_;
    data_ = data;
    deleter_ = deleter;
    if (old && oldDeleter)
        oldDeleter(old);
}
