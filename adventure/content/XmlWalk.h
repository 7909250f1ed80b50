// Walking the child elements of a game data document: each child in
// document order as its own element object, the way the game's readers of
// level, hidden-object and scrolling-screen files read them.
#pragma once

#include <memory>
#include <string>

#include "scene/XmlData.h"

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

// The attribute as a point "x,y", or `def` when it is absent or empty (the
// point getter alone would give 0,0).
inline ts::Point PointAttribute(const XmlData& element, const wchar_t* name, const ts::Point& def) {
    std::wstring text;
    if (!element.GetString(name, text, L"")) return def;
    ts::Point value = def;
    element.GetPoint(name, value, def);
    return value;
}
