#include "adventure/flow/NameEntryMessage.h"

#include "adventure/flow/MinGameScript.h"

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text) {
    Item* line = script.playerDialogItem3.get();
    if (auto* block = dynamic_cast<TextBlock*>(line)) block->SetText(text);
    if (line) line->SetVisible(true);
}
