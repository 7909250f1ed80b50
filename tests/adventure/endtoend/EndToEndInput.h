// Input for the end-to-end tests on the real loop: SDL events pushed to the
// game's window (pointer moves and clicks, typed text, the return key), the
// shown and enabled button of a click id and a click at its centre, and a
// file read whole.  Needs the application's window (after Run has opened it).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"

namespace e2etest {

inline Uint32 GameWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

inline void PushEvent(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A pointer move (SDL_MOUSEMOTION) or a left button press or release.
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = GameWindowId();
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = GameWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    PushEvent(event);
}

inline void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = GameWindowId();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    PushEvent(event);
}

inline void PushReturnKey() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = GameWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        PushEvent(event);
    }
}

// The shown, enabled item of that click id under `item`; null when none.
inline Item* FindButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = FindButton(child, clickId)) return found;
    return nullptr;
}

// A move to the button's centre, a press and a release there.
inline void ClickButton(MinGameScript& s, int clickId) {
    Item* button = FindButton(&s, clickId);
    ASSERT_NE(button, nullptr) << "no button " << clickId;
    const ts::Rect r = button->GetScreenRect();
    const ts::Point at(r.x + r.width / 2, r.y + r.height / 2);
    PushMouse(SDL_MOUSEMOTION, at.x, at.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}

// The state is current and nothing is asked for after it.
inline bool InState(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2etest
