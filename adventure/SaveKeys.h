// The keys of a parsed saved-data document, indexed once: a reader that
// looks up every key of a file finds each by a search of the index, where a
// walk over the root's elements for every key would cost the square of the
// file's length.  The index points into the document, which must outlive
// it and not change while it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <tinyxml.h>

class SaveKeys {
public:
    struct Entry {
        size_t hash;  // of the name
        std::string_view name;
        TiXmlElement* element;
        size_t place;  // among the root's elements
    };

    // No elements.
    SaveKeys() = default;
    // The root's child elements (none for a null or element-less root).
    explicit SaveKeys(TiXmlNode* root);

    // The elements named key, in the file's order.
    std::span<const Entry> Named(std::string_view key) const;
    bool Has(std::string_view key) const { return !Named(key).empty(); }
    // How many elements the root holds (every stored key is one): no list
    // the file holds can be longer.
    int ElementCount() const { return entries_.size() > size_t(INT32_MAX) ? INT32_MAX : int(entries_.size()); }

private:
    // By the names' hashes, then by name and by place: a look-up compares
    // numbers until it reaches the names it wants.
    std::vector<Entry> entries_;
};
