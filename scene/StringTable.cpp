/*
 * Keeps texts by id in a map, each method holding the one mutex for its whole body; Get copies the
 * text out under it.
 */
#include "scene/StringTable.h"

void StringTable::Set(const std::wstring& id, const std::wstring& text)
{
    std::lock_guard<std::mutex> guard(lock_);
    entries_[id] = text;
}

bool StringTable::Get(const std::wstring& id, std::wstring& out) const
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = entries_.find(id);
    // On a miss `out` keeps its old value.
    if (it == entries_.end())
        return false;
    out = it->second;
    return true;
}

bool StringTable::Has(const std::wstring& id) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.count(id) != 0;
}

void StringTable::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
}
