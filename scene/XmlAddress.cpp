/*
 * Cuts an address at its first colon; later colons stay in the path, so "a.xml:b:c" gives "a.xml"
 * and "b:c".
 */
#include "scene/XmlAddress.h"

XmlAddress XmlAddress::Split(const std::wstring& address)
{
    XmlAddress result;
    const size_t colon = address.find(L':');
    if (colon == std::wstring::npos) {
        result.file = address;
    } else {
        result.file = address.substr(0, colon);
        result.elementPath = address.substr(colon + 1);
    }
    return result;
}
