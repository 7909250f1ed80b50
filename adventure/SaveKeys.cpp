#include "adventure/SaveKeys.h"

#include <algorithm>
#include <functional>

namespace {

size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// Hashes first: names are compared only where two hashes are equal.
bool Before(const SaveKeys::Entry& a, const SaveKeys::Entry& b)
{
    if (a.hash != b.hash)
        return a.hash < b.hash;
    const int order = a.name.compare(b.name);
    return order != 0 ? order < 0 : a.place < b.place;
}

struct Wanted {
    size_t hash;
    std::string_view name;
};

bool EntryBefore(const SaveKeys::Entry& e, const Wanted& w)
{
    return e.hash != w.hash ? e.hash < w.hash : e.name < w.name;
}

bool WantedBefore(const Wanted& w, const SaveKeys::Entry& e)
{
    return w.hash != e.hash ? w.hash < e.hash : w.name < e.name;
}

} // namespace

SaveKeys::SaveKeys(TiXmlNode* root)
{
    if (!root)
        return;
    size_t count = 0;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        ++count;
    entries_.reserve(count);
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string_view name(e->ValueStr());
        entries_.push_back(Entry{HashOf(name), name, e, entries_.size()});
    }
    std::sort(entries_.begin(), entries_.end(), Before);
}

std::span<const SaveKeys::Entry> SaveKeys::Named(std::string_view key) const
{
    const Wanted wanted{HashOf(key), key};
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), wanted, EntryBefore);
    const auto last = std::upper_bound(first, entries_.end(), wanted, WantedBefore);
    return {first, last};
}
