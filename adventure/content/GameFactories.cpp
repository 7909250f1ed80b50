/*
 * Maps type names in XML elements to new objects, trying the game's own names first and falling
 * back to the Blocks factories. A missing type attribute ends the lookup with null before the
 * fallback is tried, while an empty one still goes to the base. The menu background created here
 * treats one of its properties as a command.
 */
#include "adventure/content/GameFactories.h"

#include <vector>

#include "adventure/content/BezierMoveModifier.h"
#include "adventure/content/MyButton.h"
#include "scene/Rotator.h"
#include "scene/XmlData.h"

namespace {

// The attribute's text; false when the element has no such attribute (an
// empty one is present).
bool ReadTypeAttribute(XmlData& element, const wchar_t* name, std::wstring& out) {
    // GetString with its default would give the same empty text for a missing and an empty
    // attribute, so the names are searched first.
    std::vector<std::wstring> names;
    element.GetAttributeNames(names);
    bool present = false;
    for (const std::wstring& n : names) present = present || n == name;
    if (!present) return false;
    element.GetString(name, out, L"");
    return true;
}

}  // namespace

MinGameItemFactory::MinGameItemFactory() { SetName(L"MinGameItemFactory"); }

Item* MinGameItemFactory::Create(XmlData& element) {
    std::wstring type;
    if (!ReadTypeAttribute(element, L"itemType", type)) return nullptr;
    // Names must match exactly, including case: "mybutton" would go on to the base factory.
    if (type == L"MyButton") return new MyButton;
    if (type == L"MainMenuBackground") return new MainMenuBackgroundItem;
    return BlocksItemFactory::Create(element);
}

MinGameModifierFactory::MinGameModifierFactory() { SetName(L"MinGameModifierFactory"); }

Modifier* MinGameModifierFactory::CreateModifier(XmlData& element) {
    std::wstring type;
    if (!ReadTypeAttribute(element, L"type", type)) return nullptr;
    if (type == L"BezierMoveTo") return new BezierMoveModifier(element);
    if (type == L"Rotator") return new Rotator(element);
    return BlocksModifierFactory::CreateModifier(element);
}

TimeShift* MinGameModifierFactory::CreateTimeShift(const std::wstring& name) {
    return BlocksModifierFactory::CreateTimeShift(name);
}

bool MainMenuBackgroundItem::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"transitionScript") {
        // The value is used at once and not stored, and Actor never sees this property.
        RunScript(value, L"");
        return true;
    }
    return Actor::SetProperty(name, value);
}
