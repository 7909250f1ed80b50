#include "adventure/flow/NameEntryMessage.h"

#include <algorithm>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

namespace {

// The line starts 10 px inside the panel's left edge; it is centred in a box
// that leaves the same margin on the right of the 420 px panel, so a message
// stands in the middle under the title instead of against the panel's edge.
constexpr int kMessageWidth = 400;
constexpr int kMessageHeight = 20;
constexpr int kCentred = 2;

// The name entry's own line that says what a name takes.
constexpr const wchar_t* kRuleLineName = L"name_entry_accepted";
// Said when the screen lacks its rule line.
constexpr const wchar_t* kRuleFallback = L"Letters A-Z and digits 0-9 only";

void SetMessageLine(MinGameScript& script, const std::wstring& text) {
    Item* line = script.playerDialogItem3.get();
    if (auto* block = dynamic_cast<TextBlock*>(line)) {
        block->SetAlign(kCentred);
        block->SetSize(ts::Point(kMessageWidth, kMessageHeight));
        block->SetText(text);
    }
    if (line) line->SetVisible(true);
}

}  // namespace

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text) {
    script.nameEntryRuleNoteUntil = 0;
    SetMessageLine(script, text);
}

void ShowNameEntryRuleNote(MinGameScript& script, int now) {
    std::wstring rule = kRuleFallback;
    if (auto* line = dynamic_cast<TextBlock*>(script.FindItem(kRuleLineName)); line && !line->GetText().empty())
        rule = line->GetText();
    SetMessageLine(script, rule);
    // 0 stands for no note: a note shown at time 0 still ends.
    script.nameEntryRuleNoteUntil = std::max(now + kNameEntryRuleNoteMs, 1);
}

void UpdateNameEntryRuleNote(MinGameScript& script, int now) {
    if (script.nameEntryRuleNoteUntil == 0) return;
    if (script.GetState() == State::kNameEntry && now < script.nameEntryRuleNoteUntil) return;
    script.nameEntryRuleNoteUntil = 0;
    if (script.playerDialogItem3) script.playerDialogItem3->SetVisible(false);
}
