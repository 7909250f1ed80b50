#include "adventure/flow/NameEntryMessage.h"

#include "adventure/flow/MinGameScript.h"

namespace {

// The line starts 10 px inside the panel's left edge; it is centred in a box
// that leaves the same margin on the right of the 420 px panel, so a message
// stands in the middle under the title instead of against the panel's edge.
constexpr int kMessageWidth = 400;
constexpr int kMessageHeight = 20;
constexpr int kCentred = 2;

}  // namespace

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text) {
    Item* line = script.playerDialogItem3.get();
    if (auto* block = dynamic_cast<TextBlock*>(line)) {
        block->SetAlign(kCentred);
        block->SetSize(ts::Point(kMessageWidth, kMessageHeight));
        block->SetText(text);
    }
    if (line) line->SetVisible(true);
}
