// The note under a jewel-board shard on its way to the side panel: every
// other find of the list adds to the scene's score, a shard adds nothing (it
// goes to the level's board instead), so the player is told so while the
// shard flies, in place of a score figure that would never come.
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"
#include "scene/TextBlock.h"
#include "scene/XmlData.h"

namespace {

constexpr const wchar_t* kPieceNoteScript = L"xml/scripts/guiScript.xml";
constexpr const wchar_t* kPieceNoteElement = L"shardFound";
// What the note says when the game's own text cannot be read.
constexpr const wchar_t* kPieceNoteFallback =
    L"A jewel-board shard! Shards score no points: they make up the level's jewel board.";
constexpr const wchar_t* kPieceNoteFont = L"WayfarerFontWShadow";
// Centred over the scene's picture (x 153 to 794), near its foot: clear
// of the dragonfly's and the shard's paths across the middle.
constexpr int kPieceNoteCentreX = 473;
constexpr int kPieceNoteTop = 530;
constexpr int kPieceNoteWidth = 520;
// Over the scene's items and the flying shard, under the tooltips.
constexpr int kPieceNotePriority = 32000;
constexpr int kPieceNoteFadeMs = 300;
constexpr int kPieceNoteCentred = 2;
const ts::Color kPieceNoteIvory(0xFA, 0xF3, 0xE0, 0xFF);
const ts::Color kPieceNoteInk(0x2B, 0x2A, 0x33, 0xFF);

std::wstring PieceNoteText() {
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kPieceNoteScript) : nullptr;
    if (!document || !document->IsValid()) return kPieceNoteFallback;
    std::unique_ptr<XmlData> entry(document->CreateFromFirstChild(L""));
    while (entry) {
        if (entry->GetElementName() == kPieceNoteElement) {
            std::wstring text;
            entry->GetString(L"text", text, L"");
            return text.empty() ? std::wstring(kPieceNoteFallback) : text;
        }
        entry.reset(document->CreateFromNextChild());
    }
    return kPieceNoteFallback;
}

}  // namespace

void MinGameScript::ShowPieceNote() {
    if (!pieceNote) {
        pieceNote = std::make_unique<TextBlock>();
        pieceNote->SetFontByName(kPieceNoteFont);
        pieceNote->SetColor(kPieceNoteIvory);
        pieceNote->SetOutlineColor(kPieceNoteInk);
        pieceNote->SetAlign(kPieceNoteCentred);
        pieceNote->SetWidth(kPieceNoteWidth);
        pieceNote->SetText(PieceNoteText());
        pieceNote->SetPosition(ts::Point(kPieceNoteCentreX - kPieceNoteWidth / 2, kPieceNoteTop));
        pieceNote->SetPriority(kPieceNotePriority);
    }
    if (sceneNode && pieceNote->GetParent() != sceneNode.get()) {
        if (Item* parent = pieceNote->GetParent()) parent->RemoveChild(pieceNote.get());
        sceneNode->AddChild(pieceNote.get());
    }
    pieceNote->StopModifiers();
    pieceNote->SetVisible(true);
    pieceNote->SetAlpha(0);
    pieceNote->AddModifier(new Fader(kPieceNoteFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::HidePieceNote() {
    if (!pieceNote) return;
    pieceNote->StopModifiers();
    pieceNote->SetVisible(false);
    if (Item* parent = pieceNote->GetParent()) parent->RemoveChild(pieceNote.get());
}
