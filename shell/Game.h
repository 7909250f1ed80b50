// The interface the game object implements.  The application calls it from
// the main thread only: Initialize and Start once, then per loop iteration
// OnEvent for each handed-over event, Update and Render, and at the end
// Shutdown and DeleteSelf.  The application never deletes the game.
#pragma once

#include <cstdint>
#include <string>

class GameProfile;
class InputEvent;
struct HWND__;
typedef HWND__* HWND;

namespace ts {

class Application2;
class Display;

class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game() = default;

    virtual GameProfile* GetSettings() = 0;
    virtual void Update() = 0;
    // The result is not read.
    virtual int Initialize(Application2* application) = 0;
    virtual int Render(Display* display) = 0;
    // A copy owned by the loop; the game may change it.
    virtual int OnEvent(InputEvent* event) = 0;
    virtual void Shutdown() = 0;
    // Deletes the object.
    virtual void DeleteSelf() = 0;
    virtual void Start() = 0;
    // Every window message the window procedure does not swallow.
    virtual intptr_t OnWindowMessage(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam) = 0;
    // A text for an id the resource manager does not hold; empty for none.
    virtual std::wstring GetInfoText(const std::wstring& id)
    {
        (void)id;
        return std::wstring();
    }
};

}  // namespace ts
