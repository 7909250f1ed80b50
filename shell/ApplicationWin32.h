// The application singleton: it owns the display (and with it the main
// window), the image loader, the input queue and the file system, turns
// window messages into input events and runs the frame loop around the game.
//
// Threads: everything here belongs to the main thread, except the getters
// of the display, the image loader and the file system, which loading
// threads use (those objects guard themselves).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/Application2.h"
#include "shell/DisplayDX.h"
#include "shell/Exception.h"
#include "shell/FileSystemWin32.h"
#include "shell/FrameCap.h"
#include "shell/ImageLoaderDX.h"
#include "shell/InputQueue.h"
#include "shell/Point.h"
#include "shell/SingleInstance.h"

namespace ts {

class Game;

// The window procedure of the main window's class.
intptr_t WindowProc(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam);

// The timer that wakes a waiting loop, and its period.
constexpr uintptr_t kLoopTimerId = 1231;
constexpr unsigned kLoopTimerMs = 40;

class ApplicationWin32 : public Application2 {
public:
    // The singleton; the first call makes it and registers its destruction
    // at process exit.
    static ApplicationWin32* GetInstance();
    // The singleton when it has been made, else null (makes nothing).
    static ApplicationWin32* GetExisting();
    // Ends the singleton as the program's exit does: its display and window
    // close, its queues and settings go; the next GetInstance makes a new one.
    static void DestroyInstance();

    ~ApplicationWin32() override;

    // Runs the game: Initialize, Start, the loop; then Shutdown and
    // DeleteSelf on every path.  A ts::Exception ends the first part and is
    // reported.  Returns 1.
    int Run(Game* game, const char* commandLine);
    // The process's exit status after Run: 0 when the game ended normally
    // (the player's quit, the window's end), 1 when an error ended it (a
    // second start, no display).
    int GetExitStatus() const { return exitStatus_; }

    // ---- Application2 ----
    void SingleInstance(const char* name) override;
    void InitDisplay(int width, int height, bool fullScreen, bool fitToMonitor) override;
    void InitFileSystem(const wchar_t* root, const wchar_t* archive, const char* password) override;
    void SetUserFolder(const wchar_t* distributor, const wchar_t* game) override;
    Display* GetDisplay() override { return &display_; }
    Game* GetGame() override { return game_; }
    ImageLoader* GetImageLoader() override { return &imageLoader_; }
    InputQueue* GetInputQueue() override { return &inputQueue_; }
    FileSystem* GetFileSystem() override { return &fileSystem_; }
    uint32_t GetMainThreadId() override { return mainThreadId_; }
    const char* GetCommandLine() override { return commandLine_; }
    bool IsFullScreen() override { return display_.IsFullScreen(); }
    void GetCursorPos(int* x, int* y) override;
    void SetDebugOverlay(bool on) override;
    void SetTargetFps(int fps) override { targetFps_ = fps; }
    void SetFullScreen(bool fullScreen) override;
    // Whether the game's window would fit the screen: where it does not, the
    // game stays full screen.
    bool WindowFitsScreen() const { return display_.WindowFitsScreen(); }
    void SetScreenMode(int width, int height, bool fullScreen) override;
    void SetTitle(const wchar_t* title) override;
    void SetMouseConfined(bool confined) override;
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    void OpenUrl(const wchar_t* url) override;
    void SetCursorMode(int mode) override { cursorMode_ = mode; }
    [[noreturn]] void Quit() override;
    void PostQuit() override;

    // ShellExecuteW's results up to this one are failures.
    static constexpr intptr_t kShellExecuteFailureLimit = 32;

    // ---- the window and the cursor ----
    HWND GetWindowHandle() const { return display_.GetWindowHandle(); }
    // Screen position of the centre of the window rectangle.
    Point GetWindowCenter() const;
    Point GetVirtualCursor() const { return Point(virtualX_, virtualY_); }
    // Clamped to 0 .. the logical screen width and height, both included.
    void SetVirtualCursor(const Point& point);
    bool IsVirtualCursorActive() const;
    void RecenterCursor();

    // The window procedure's work for the main window.
    intptr_t HandleMessage(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam);

    // The frame loop, until WM_QUIT has been seen in an iteration.
    void RunLoop();

    DisplayDX& GetDisplayDX() { return display_; }
    FileSystemWin32& GetFileSystemWin32() { return fileSystem_; }
    bool IsActive() const { return active_; }
    bool IsMouseConfined() const { return mouseConfined_; }
    bool IsCursorVisible() const { return cursorVisible_; }
    int GetCursorMode() const { return cursorMode_; }
    int GetTargetFps() const { return targetFps_; }
    // The pace of a loop without a frame rate of its own; a test gives one
    // on a clock it steps.
    void SetFrameCap(FrameCap cap) { frameCap_ = std::move(cap); }
    bool IsDebugOverlayOn() const { return debugOverlay_; }
    // Tells the person of a link whose opener, started by OpenUrl, found no
    // browser (the loop calls it after each frame).
    void ReportFailedLinks();

private:
    ApplicationWin32();

    // The message-box and log report of a caught exception.
    void Report(const Exception& exception);
    // Posts the input event of a mouse message at its pointer position.
    Point PointerPosition(unsigned int message, intptr_t lParam);
    void UpdateAndRender();
    void RenderFrame();
    void DrawOverlayFrame();
    // The once-a-run box (and a log line) for a link that was not opened.
    void TellLinkNotOpened(const std::wstring& address, const std::wstring& why, const char* logged);

    DisplayDX display_;
    ImageLoaderDX imageLoader_;
    InputQueue inputQueue_;
    FileSystemWin32 fileSystem_;
    bool mouseConfined_ = false;
    int virtualX_ = 0;
    int virtualY_ = 0;
    bool cursorVisible_ = true;
    int cursorMode_ = 0;  // 0 the system arrow, 1 the device's cursor
    bool active_ = true;
    bool closing_ = false;
    bool debugOverlay_ = false;
    const char* commandLine_ = nullptr;
    Game* game_ = nullptr;
    int targetFps_ = 0;
    int exitStatus_ = 0;
    FrameCap frameCap_;
    bool linkFailureShown_ = false;
    uint32_t mainThreadId_ = 0;
    ts::SingleInstance instanceLock_;
    void* arrowCursor_ = nullptr;
};

// The singleton's game.
Game* GetGame();
void SetCursorVisible(bool visible);
// The input queue's last mouse position; (0, 0) before the first mouse event.
Point GetMousePos();

// The ANSI code page of the keyboard layout's language (GetACP when the
// query fails).
unsigned GetKeyboardCodePage();
// The one character a key makes with the key state, in `buffer` (room for
// 2); the number of wide characters written, 0 when it makes none or more.
int TranslateKeyToChar(unsigned virtualKey, unsigned scanCode, const uint8_t* keyState, wchar_t* buffer);
// A window pixel position as a logical one.
Point WindowToLogical(Display* display, int x, int y);

}  // namespace ts
