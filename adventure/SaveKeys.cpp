/*
 * Sorts a root's child elements into an index and answers look-ups by binary search. The
 * constructor's sort and both searches in Named must agree on one order, hash first and then name,
 * or stored elements would be missed. Elements sharing a name end up adjacent, so one span covers
 * them.
 */
#include "adventure/SaveKeys.h"

#include <algorithm>
#include <functional>

namespace {

size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

} // namespace

SaveKeys::SaveKeys(TiXmlNode* root)
{
    if (!root)
        return;
    // The order is found over small pairs of numbers, the hash and the
    // place, with the names compared only where two hashes are equal; the
    // entries then follow it.
    struct Place {
        size_t hash;
        size_t place;
    };
    size_t count = 0;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        ++count;
    std::vector<Entry> found;
    std::vector<Place> order;
    found.reserve(count);
    order.reserve(count);
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string_view name(e->ValueStr());
        // The size is taken before the push, so place is also the entry's position in found, which
        // the sort and the final copy index by.
        found.push_back(Entry{HashOf(name), name, e, found.size()});
        order.push_back(Place{found.back().hash, found.back().place});
    }
    std::sort(order.begin(), order.end(), [&found](const Place& a, const Place& b) {
        if (a.hash != b.hash)
            return a.hash < b.hash;
        const int names = found[a.place].name.compare(found[b.place].name);
        // std::sort is not stable, so place decides between equal names: duplicates at places 2
        // and 5 stay in that order.
        return names != 0 ? names < 0 : a.place < b.place;
    });
    entries_.reserve(found.size());
    for (const Place& p : order)
        entries_.push_back(found[p.place]);
}

std::span<const SaveKeys::Entry> SaveKeys::Named(std::string_view key) const
{
    struct Wanted {
        size_t hash;
        std::string_view name;
    };
    const Wanted wanted{HashOf(key), key};
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), wanted, [](const Entry& e, const Wanted& w) {
        return e.hash != w.hash ? e.hash < w.hash : e.name < w.name;
    });
    // For an absent key both searches stop at the same entry, giving an empty span.
    const auto last = std::upper_bound(first, entries_.end(), wanted, [](const Wanted& w, const Entry& e) {
        return w.hash != e.hash ? w.hash < e.hash : w.name < e.name;
    });
    return {first, last};
}
