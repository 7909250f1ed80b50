// An XML address: a file path relative to the data root, optionally followed
// by ":" and an element path of names separated by "/".  The element path is
// walked from the document's root element, which is never named itself:
// "xml/Resources.xml:appResources" is the element appResources directly under
// the root element of "xml/Resources.xml".
#pragma once

#include <string>

struct XmlAddress {
    std::wstring file;
    std::wstring elementPath;  // empty: the root element

    // Splits at the first ":"; an address without one has no element path.
    static XmlAddress Split(const std::wstring& address);
};
