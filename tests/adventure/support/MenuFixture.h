// The menu tests' fixture: the adventure fixture with the main menu's player
// texts, the player list's five lines, arrows and highlight, a "Saved Games"
// folder in the private user folder, and helpers that post a button click
// or an input event through the script's own input handling in a chosen
// state.  Scripts that a click runs are seen as the script machines left
// under their script item until the next frame.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/MyButton.h"
#include "scene/StateMachineXml.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace adventuretest {

// A click (kind 24) with the id, handled by the script in the state (made
// current without its entry).
inline void ClickInState(MinGameScript& script, int state, int clickId) {
    script.MakeStateCurrent(state);
    InputEvent event;
    event.SetType(24);
    event.w1 = clickId;
    script.HandleEvent(event);
}
// The state asked for at once, else -1.
inline int RequestedNow(const MinGameScript& script) { return script.IsChangePending() ? script.GetNextState() : -1; }
// Whether a script of this address was started under the item and has not
// run yet.
inline bool RanOn(const Item& item, const std::wstring& address) {
    for (Item* child : item.GetChildren())
        if (child->IsA(kTypeStateMachineXml) && child->GetName() == address) return true;
    return false;
}

class MenuTest : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        std::filesystem::create_directories(SavedGames());
        for (size_t i = 0; i < script->playerSlots.size(); ++i) {
            script->playerSlots[i] = std::make_unique<TextBlock>();
            script->playerSlots[i]->SetPosition(ts::Point(100, 200 + 40 * int(i)));
        }
        script->playerListArrowUp = std::make_unique<MyButton>();
        script->playerListArrowDown = std::make_unique<MyButton>();
        script->playerListHighlight = std::make_unique<Actor>();
        script->playerDialogItem1 = std::make_unique<TextBlock>();
        script->playerDialogItem2 = std::make_unique<TextBlock>();
        script->playerDialogItem3 = std::make_unique<TextBlock>();
    }

    // A click (kind 24) with the id, handled in the state.
    void Click(int state, int clickId) { ClickInState(*script, state, clickId); }
    // Any input event handled in the state.
    void Send(int state, InputEvent event) {
        script->MakeStateCurrent(state);
        script->HandleEvent(event);
    }
    static InputEvent Pointer(int kind, int x, int y) {
        InputEvent event;
        event.SetType(kind);
        event.SetPoint(8, ts::Point(x, y));
        return event;
    }

    void SetProfiles(std::initializer_list<const wchar_t*> names) {
        script->profiles.clear();
        for (const wchar_t* name : names) {
            auto profile = std::make_unique<PlayerProfile>();
            profile->name = name;
            script->profiles.push_back(std::move(profile));
        }
    }
    std::vector<std::wstring> ProfileNames() const {
        std::vector<std::wstring> names;
        for (const auto& profile : script->profiles) names.push_back(profile->name);
        return names;
    }
    static std::wstring TextOf(const std::unique_ptr<Item>& item) {
        auto* text = dynamic_cast<TextBlock*>(item.get());
        return text ? text->GetText() : std::wstring(L"<none>");
    }
    static void SetTextOf(const std::unique_ptr<Item>& item, const std::wstring& text) {
        if (auto* block = dynamic_cast<TextBlock*>(item.get())) block->SetText(text);
    }
    // The addresses of the scripts started under the item and not yet run.
    static std::vector<std::wstring> ScriptsOn(const Item& item) {
        std::vector<std::wstring> names;
        for (Item* child : item.GetChildren())
            if (child->IsA(kTypeStateMachineXml)) names.push_back(child->GetName());
        return names;
    }
    static bool Ran(const Item& item, const std::wstring& address) { return RanOn(item, address); }
    int Requested() const { return RequestedNow(*script); }

    std::filesystem::path SavedGames() const { return dataFolder() / "user" / "Saved Games"; }
};

}  // namespace adventuretest
