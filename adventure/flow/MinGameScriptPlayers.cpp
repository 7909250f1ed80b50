// The main menu's player list: five clickable rows from the profiles at the
// scroll offset, and the arrows that can scroll; the name entry's refusal of
// a name the game's own files have, or that names a listed player's file.
#include "adventure/SaveFiles.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/GuiScriptText.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/NameEntryMessage.h"

namespace {

// The name entry's line for a name that differs from a listed one only in
// case, around the listed name, when the script's texts cannot be read.
constexpr const wchar_t* kSameFilePreFallback = L"";
constexpr const wchar_t* kSameFilePostFallback = L" is a player already (capitals do not count).";

std::wstring RowText(int row, const std::wstring& name) {
    return L"{click=" + std::to_wstring(ClickId::kPlayerLine1 + row) + L"}" + name + L"{/click}";
}

void ShowArrow(MyButton* arrow, bool shown) {
    if (!arrow) return;
    arrow->SetVisible(shown);
    if (shown) arrow->SetEnabled(true);
}

}  // namespace

void MinGameScript::RefreshPlayerList() {
    const int n = int(profiles.size());
    ShowArrow(playerListArrowUp.get(), false);
    ShowArrow(playerListArrowDown.get(), false);
    if (n < 6 || playerListTop < 0) playerListTop = 0;
    if (playerListTop > 0) ShowArrow(playerListArrowUp.get(), true);
    for (int row = 0; row < kPlayerRowCount; ++row) {
        TextBlock* text = playerSlots[size_t(row)].get();
        if (!text) continue;
        // A row past the list's end (an offset beyond n - 5) stays empty.
        const int index = playerListTop + row;
        const PlayerProfile* profile = index < n ? profiles[size_t(index)].get() : nullptr;
        text->SetText(profile ? RowText(row, profile->name) : std::wstring());
    }
    if (n - playerListTop > 5) ShowArrow(playerListArrowDown.get(), true);
}

bool MinGameScript::RefuseEnteredPlayerName(const std::wstring& name) {
    std::wstring refusal = SaveFiles::PlayerNameRefusal(name);
    // A listed name that differs only in case names the same saved game:
    // the line says whose (the very same name is simply taken).
    for (const auto& profile : profiles) {
        if (!refusal.empty()) break;
        if (profile && profile->name != name && SaveFiles::SamePlayerName(profile->name, name))
            refusal = GuiScriptText(L"nameEntryRefusals", L"sameFile", L"pre", kSameFilePreFallback) +
                      profile->name +
                      GuiScriptText(L"nameEntryRefusals", L"sameFile", L"post", kSameFilePostFallback);
    }
    if (refusal.empty()) return false;
    if (auto* edit = dynamic_cast<TextBlock*>(playerDialogItem2.get())) edit->SetText(L"|");
    ShowNameEntryMessage(*this, refusal);
    return true;
}
