// The abstract application: what the game and the framework ask of the
// program's shell.  ApplicationWin32 is the implementation.
#pragma once

#include <cstdint>

class InputQueue;

namespace ts {

class Display;
class FileSystem;
class Game;
class ImageLoader;

class Application2 {
public:
    Application2() = default;
    Application2(const Application2&) = delete;
    Application2& operator=(const Application2&) = delete;
    virtual ~Application2() = default;

    // Throws the single-instance exception when another copy runs.
    virtual void SingleInstance(const char* name) = 0;
    // Throws "display initialization failed" when the display cannot open.
    virtual void InitDisplay(int width, int height, bool fullScreen, bool fitToMonitor) = 0;
    virtual void InitFileSystem(const wchar_t* root, const wchar_t* archive, const char* password) = 0;
    virtual void SetUserFolder(const wchar_t* distributor, const wchar_t* game) = 0;
    virtual Display* GetDisplay() = 0;
    virtual Game* GetGame() = 0;
    virtual ImageLoader* GetImageLoader() = 0;
    virtual InputQueue* GetInputQueue() = 0;
    virtual FileSystem* GetFileSystem() = 0;
    virtual uint32_t GetMainThreadId() = 0;
    virtual const char* GetCommandLine() = 0;
    virtual bool IsFullScreen() = 0;
    // The pointer in logical screen coordinates.
    virtual void GetCursorPos(int* x, int* y) = 0;
    virtual void SetDebugOverlay(bool on) = 0;
    // 0 or less: no frame cap.
    virtual void SetTargetFps(int fps) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void SetScreenMode(int width, int height, bool fullScreen) = 0;
    virtual void SetTitle(const wchar_t* title) = 0;
    virtual void SetMouseConfined(bool confined) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // Opens a web address (http: or https:) in the user's browser.
    virtual void OpenUrl(const wchar_t* url) = 0;
    virtual void SetCursorMode(int mode) = 0;
    // Leaves the main loop at once (throws the quit exception).
    virtual void Quit() = 0;
    // Ends the main loop after the current iteration.
    virtual void PostQuit() = 0;
};

}  // namespace ts
