// Item: the debug texts.
#include "scene/Item.h"
#include "scene/Modifier.h"
#include "shell/DebugStream.h"

std::wstring Item::Describe(bool withModifiers) const {
    std::wstring text = Base::Describe(false);
    // GetX and GetY cut fractions toward zero, so a position of 12.9, -0.5 prints as 12,0.
    text += L" [Item] pri=" + std::to_wstring(priority_) + L" pos=" + std::to_wstring(GetX()) + L"," +
            std::to_wstring(GetY()) + L" vis=" + (visible_ ? L"1" : L"0") + L" size=" + std::to_wstring(GetWidth()) +
            L"x" + std::to_wstring(GetHeight());
    if (modal_) text += L" MODAL";
    if (withModifiers && !modifiers_.empty()) {
        text += L" _modifiers[ " + std::to_wstring(modifiers_.size()) + L" ]{";
        // Every entry ends in a comma and a space, the last one too: two modifiers give
        // "_modifiers[ 2 ]{a, b, }".
        for (const Modifier* modifier : modifiers_) text += modifier->Describe(true) + L", ";
        text += L"}";
    }
    return text;
}

// Pre-order, one "> " per level: at depth 2 a line starts with "> > ". Modifiers get lines of
// their own one level deeper, before the children, which is why the item's own line is made with
// Describe(false).
void Item::DumpTree(ts::DebugStream& out, int depth, bool withModifiers) const {
    for (int i = 0; i < depth; ++i) out << L"> ";
    out << Describe(false) << L"\n";
    out.Flush();
    if (withModifiers) {
        for (const Modifier* modifier : modifiers_) modifier->DumpTree(out, depth + 1, true);
    }
    for (const Item* child : children_) child->DumpTree(out, depth + 1, withModifiers);
}

void Item::PrintAncestors(ts::DebugStream& out) const {
    out << L"Ancestors of " << GetName() << L"\n";
    out.Flush();
    // Starts at the parent, nearest first; the item itself appears only in the heading.
    for (const Item* item = parent_; item; item = item->GetParent()) {
        out << L" <> " << item->Describe(false) << L"\n";
        out.Flush();
    }
    out << L"End Ancestor list.\n";
    out.Flush();
}
