// One text of the game's interface script ("xml/scripts/guiScript.xml"):
// an attribute of an element inside one of the root's blocks, for the texts
// that are read where they are needed rather than kept in the game flow.
#pragma once

#include <memory>
#include <string>

#include "scene/ResourceManager.h"
#include "scene/XmlData.h"

// The attribute's text, or `fallback` when the script cannot be read or
// holds no such element or attribute.
inline std::wstring GuiScriptText(const wchar_t* block, const wchar_t* element, const wchar_t* attribute,
                                  const wchar_t* fallback) {
    if (!gResourceManager) return fallback;
    XmlData* document = gResourceManager->GetXml(L"xml/scripts/guiScript.xml");
    if (!document || !document->IsValid()) return fallback;
    for (std::unique_ptr<XmlData> outer(document->CreateFromFirstChild(L"")); outer;
         outer.reset(document->CreateFromNextChild())) {
        if (outer->GetElementName() != block) continue;
        for (std::unique_ptr<XmlData> entry(outer->CreateFromFirstChild(L"")); entry;
             entry.reset(outer->CreateFromNextChild())) {
            if (entry->GetElementName() != element) continue;
            std::wstring text;
            entry->GetString(attribute, text, fallback);
            return text;
        }
    }
    return fallback;
}
