// Item: the XML-facing side.  Attributes become setter calls through the
// SetProperty chain, commands run through HandleCommand, and modifiers are
// made from elements by the process-wide modifier factory.
#include "scene/AttributeNumbers.h"
#include "scene/Item.h"
#include "scene/Modifier.h"
#include "scene/ModifierFactory.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/TimeShift.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

// A value of the form "=(name)" makes p the item it names, and the branches that consult p copy
// that item's property. For plain text p is null and the text is parsed. An expression that finds
// no item also leaves p null, so its raw text reaches the parser.
bool Item::SetProperty(const std::wstring& name, const std::wstring& value) {
    Item* p = ResolveExpression(value);
    if (name == L"clipRect") {
        SetClipRect(p ? ts::Rect(p->GetX(), p->GetY(), p->GetWidth(), p->GetHeight()) : ts::ParseRect(value));
    } else if (name == L"isOnIgnoresTrans") {
        SetIsOnIgnoresTrans(ts::ParseBool(value));
    } else if (name == L"modal") {
        SetModal(ts::ParseBool(value));
    } else if (name == L"size") {
        SetSize(p ? p->GetSize() : ts::ParsePoint(value));
    } else if (name == L"name") {
        SetName(value);
    } else if (name == L"x") {
        // Replaces one axis and reads the other back, so x and y may come in either order.
        SetPosition(ts::Point(p ? p->GetX() : ts::ParseInt(value), GetY()));
    } else if (name == L"y") {
        SetPosition(ts::Point(GetX(), p ? p->GetY() : ts::ParseInt(value)));
    } else if (name == L"position") {
        SetPosition(p ? p->GetPosition() : ts::ParsePoint(value));
    } else if (name == L"priority") {
        SetPriority(p ? p->GetPriority() : LeadingInt(value));
    } else if (name == L"visible") {
        SetVisible(p ? p->IsVisible() : ts::ParseBool(value));
    } else if (name == L"enabled") {
        SetEnabled(p ? p->IsEnabled() : ts::ParseBool(value));
    } else if (name == L"selected") {
        SetSelected(ts::ParseBool(value));
    } else if (name == L"clickID") {
        SetClickID(LeadingInt(value));
    } else if (name == L"height") {
        SetHeight(p ? p->GetHeight() : LeadingInt(value));
    } else if (name == L"width") {
        SetWidth(p ? p->GetWidth() : LeadingInt(value));
    } else if (name == L"verbose") {
        // Applied, yet answered false: callers ignore the answer.
        SetVerbose(ts::ParseInt(value));
        return false;
    } else {
        return false;
    }
    return true;
}

// Answers false for a command it does not know and leaves the item as it was.
bool Item::HandleCommand(const std::wstring& command, XmlData& element) {
    if (command == L"CenterInParent") {
        bool x = true;
        bool y = true;
        element.GetBool(L"x", x, true);
        element.GetBool(L"y", y, true);
        CenterInParent(x, y);
        return true;
    }
    if (command == L"RemoveItem") {
        Remove(true);
        return true;
    }
    if (command == L"StopModifiers") {
        StopModifiers();
        return true;
    }
    return false;
}

void Item::ApplyProperties(XmlData& element, Item* target) { ApplyPropertiesNested(element, target, 0); }

// Applies the attributes in the order GetAttributeNames lists them, so a later one can override an
// earlier one. A "properties" attribute names another XML resource, whose attributes are applied
// at that point by recursion. The outermost element has depth 0; an element at depth
// kMaxPropertiesDepth still gets its plain attributes applied, and only its own "properties" are
// refused. That bound ends a cycle of resources.
void Item::ApplyPropertiesNested(XmlData& element, Item* target, int depth) {
    if (!target) return;
    std::vector<std::wstring> names;
    element.GetAttributeNames(names);
    for (const std::wstring& name : names) {
        std::wstring value;
        if (name == L"properties") {
            if (!element.GetString(name, value, std::wstring())) continue;
            if (depth >= kMaxPropertiesDepth) {
                // One line per chain: the deeper levels are never entered.
                ts::DebugStream() << L"Properties nested deeper than " << kMaxPropertiesDepth << L" at " << value
                                  << L" (resources that name each other?): not applied";
                continue;
            }
            // Without a resource manager, or when the resource is not found, the attribute is
            // passed over silently.
            XmlData* properties = gResourceManager ? gResourceManager->GetXml(value) : nullptr;
            if (properties) ApplyPropertiesNested(*properties, target, depth + 1);
            continue;
        }
        if (element.GetString(name, value, std::wstring())) target->SetProperty(name, value);
    }
}

void Item::ApplyPropertiesFromPath(const std::wstring& path) {
    // Without a colon the whole path names the file and its root element
    // is applied.
    const size_t colon = path.find(L':');
    // Splits at the first colon: "ui.xml:panel" gives the file "ui.xml" and the element path
    // "panel". With no colon, find returns npos and substr copies the whole string.
    const std::wstring file = path.substr(0, colon);
    const std::wstring elementPath = colon == std::wstring::npos ? std::wstring() : path.substr(colon + 1);
    if (!gResourceManager) return;
    XmlData* xml = gResourceManager->GetXml(file);
    if (!xml) return;
    // The element from CreateFromPath is deleted here after use, while the document from GetXml is
    // left alone.
    if (XmlData* element = xml->CreateFromPath(elementPath)) {
        ApplyProperties(*element, this);
        delete element;
    }
}

void Item::ApplyPropertiesFromChild(XmlData& element, const std::wstring& path) {
    if (XmlData* child = element.CreateFromPath(path)) {
        ApplyProperties(*child, this);
        delete child;
    }
}

// A missing type attribute passes an empty command on. The target's answer is dropped, so an
// unknown command goes unnoticed by the caller.
void Item::CommandFromXml(XmlData& element, Item* target) {
    if (!target) return;
    std::wstring type;
    element.GetString(L"type", type, std::wstring());
    target->HandleCommand(type, element);
}

void Item::AddModifierFromXml(XmlData& element, Item* target, const std::wstring& cue) {
    if (!gModifierFactory) {
        ts::DebugStream() << L"No modifier factory: the modifier element is skipped";
        return;
    }
    Modifier* modifier = gModifierFactory->CreateModifier(element);
    if (!modifier) return;
    // Set before attaching, because AddModifier starts the modifier at once.
    modifier->SetCue(cue);
    std::wstring timeShift;
    element.GetString(L"timeShift", timeShift, std::wstring());
    if (!target) {
        // Nothing to attach it to: it would be lost.
        delete modifier;
        return;
    }
    target->AddModifier(modifier, timeShift);
}

// Makes the curve from its name and hands it to the pointer overload, which gives it to the
// modifier or deletes it when the modifier is null. Without a factory the modifier is still
// attached, with a null curve.
void Item::AddModifier(Modifier* modifier, const std::wstring& timeShiftName) {
    TimeShift* curve = nullptr;
    if (gModifierFactory)
        curve = gModifierFactory->CreateTimeShift(timeShiftName);
    else if (!timeShiftName.empty())
        ts::DebugStream() << L"No modifier factory: curve " << timeShiftName << L" not made";
    AddModifier(modifier, curve);
}

// Falls back to def when the attribute is missing or its name finds nothing. "$parent" does not
// fall back: on an item without a parent it answers null.
Item* Item::ResolveTarget(XmlData& element, const std::wstring& attribute, Item* def) {
    std::wstring value;
    if (!element.GetString(attribute, value, std::wstring())) return def;
    if (value == L"$this") return this;
    if (value == L"$parent") return GetParent();
    Item* found = LookUpItem(value);
    return found ? found : def;
}

Item* Item::ResolveExpression(const std::wstring& value) {
    // The size test comes first, so the indexing below stays in range; four characters is the
    // shortest form, as in "=(a)". For "=(box)", of size 6, substr(2, 3) yields "box".
    if (value.size() < 4 || value[0] != L'=' || value[1] != L'(' || value.back() != L')') return nullptr;
    const std::wstring name = value.substr(2, value.size() - 3);
    // This subtree, then the parent's with the name resolved from here, then
    // the same one level up, and last the whole main tree.
    if (Item* found = FindItem(name)) return found;
    if (Item* parent = GetParent()) {
        std::wstring resolved;
        ResolveName(resolved, name);
        if (Item* found = parent->FindItem(resolved)) return found;
        // The parent gets the original value, so "$this" and "$parent" are resolved afresh at each
        // level. The recursion ends at an item without a parent, which asks gRootItem.
        return parent->ResolveExpression(value);
    }
    return gRootItem ? gRootItem->FindItem(name) : nullptr;
}

// Turns the relative names into real ones, so that a search begun at the parent still means the
// item seen from here. For an item named "ok", "$this" becomes "ok".
void Item::ResolveName(std::wstring& out, const std::wstring& name) const {
    if (name == L"$this")
        out = GetName();
    else if (name == L"$parent" && GetParent())
        out = GetParent()->GetName();
    else
        out = name;  // also "$parent" at the top of a tree
}
