// Walking the child elements of a game data document: each child in
// document order as its own element object, the way the game's readers of
// level, hidden-object and scrolling-screen files read them.
#pragma once

#include <cerrno>
#include <cwchar>
#include <memory>
#include <string>

#include "scene/XmlData.h"
#include "shell/Log.h"

// Calls visit(name, element) for each child element of `parent`.
template <class Visit>
void ForEachChildElement(XmlData& parent, Visit&& visit) {
    std::unique_ptr<XmlData> child(parent.CreateFromFirstChild(L""));
    while (child) {
        visit(child->GetElementName(), *child);
        child.reset(parent.CreateFromNextChild());
    }
}

// The attribute's text, or `def` when it is absent or empty.
inline std::wstring TextAttribute(const XmlData& element, const wchar_t* name, const std::wstring& def) {
    std::wstring value;
    element.GetString(name, value, def);
    return value;
}

// The attribute as a decimal integer (no number reads as 0), or `def` when
// it is absent or empty.
inline int IntAttribute(const XmlData& element, const wchar_t* name, int def) {
    int value = def;
    element.GetInt(name, value, def);
    return value;
}

// The attribute as a whole decimal number from low to high, or `def` when it
// is absent or empty.  Any other text is refused with a log line naming the
// file, the element, the attribute and the text, and `refused` is used.
inline int RangedIntAttribute(const XmlData& element, const wchar_t* file, const wchar_t* name, int def, int low,
                              int high, int refused) {
    std::wstring text;
    if (!element.GetString(name, text, L"")) return def;
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == L'\0' && errno == 0 && value >= low && value <= high) return int(value);
    ts::WriteLog(std::wstring(file) + L": <" + element.GetElementName() + L"> " + name + L"=\"" + text +
                 L"\" is refused (a whole number from " + std::to_wstring(low) + L" to " + std::to_wstring(high) +
                 L" is needed); " + std::to_wstring(refused) + L" is used\n");
    return refused;
}

// The attribute as a point "x,y", or `def` when it is absent or empty (the
// point getter alone would give 0,0).
inline ts::Point PointAttribute(const XmlData& element, const wchar_t* name, const ts::Point& def) {
    std::wstring text;
    if (!element.GetString(name, text, L"")) return def;
    ts::Point value = def;
    element.GetPoint(name, value, def);
    return value;
}
