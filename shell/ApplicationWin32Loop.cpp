// Run and the frame loop: drain the window messages, hand the queued events
// to the game, update, render, cap the frame rate.  One Update and one
// Render each iteration, whatever the window's state.
#include "shell/ApplicationWin32.h"

#include <cstdio>

#include "platform/win32/Win32Ending.h"

#include "shell/Clock.h"
#include "shell/DebugStream.h"
#include "shell/DisplayDXPlatform.h"
#include "shell/Game.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace ts {

namespace {

// The overlay's one-second frame count.
int gFrameCount = 0;
uint32_t gFpsWindowStart = 0;
int gFps = 0;

// The X server is gone and the loop cannot go on: the game is told as by a
// window close (it saves a game in progress) before the process ends.
void CloseGameForLostDisplay()
{
    ApplicationWin32* app = ApplicationWin32::GetExisting();
    Game* game = app ? app->GetGame() : nullptr;
    if (!game)
        return;
    InputEvent event;
    event.SetType(kEventQuitRequest);
    // The game's quit unwinds as an exception, which must not cross the X
    // library that called this: the process ends after the save anyway.
    try {
        game->OnEvent(&event);
    } catch (const Exception&) {
    }
}

}  // namespace

int ApplicationWin32::Run(Game* game, const char* commandLine)
{
    mainThreadId_ = GetCurrentThreadId();
    commandLine_ = commandLine;
    game_ = game;
    exitStatus_ = 0;
    if (!game)
        return 1;
    win32::SetDisplayGoneHook(&CloseGameForLostDisplay);
    try {
        game->Initialize(this);
        game->Start();
        RunLoop();
    } catch (const Exception& exception) {
        Report(exception);
    }
    game->Shutdown();
    game->DeleteSelf();
    game_ = nullptr;  // deleted: nothing may reach it any more
    return 1;
}

void ApplicationWin32::Report(const Exception& exception)
{
    // The player's quit ends the game normally; an error ends it with a
    // non-zero status.
    if (exception.kind != kExceptionUser && exception.kind != kExceptionQuit)
        exitStatus_ = 1;
    const std::string text = exception.Describe();
    if (exception.WantsMessageBox()) {
        // The loop runs no more while the box waits: an end signal ends the
        // program there and then (nothing is left to save).
        win32::ReleaseEndSignals();
        MessageBoxA(nullptr, text.c_str(), "error", MB_ICONERROR);
    }
    DebugStream() << "exception: " << text;
}

void ApplicationWin32::RunLoop()
{
    const HWND window = GetWindowHandle();
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetTimer(window, kLoopTimerId, kLoopTimerMs, nullptr);
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
        TrackMouseEvent(&track);
    }
    uint32_t lastFrame = 0;
    bool quitSeen = false;
    for (;;) {
        // In the background the loop waits for a message; the loop timer
        // wakes it.
        if (!active_ && GetForegroundWindow() != window)
            WaitMessage();

        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }

        RecenterCursor();
        // In the background a frame is drawn only when it changed.
        display_.SetInBackground(!active_ && GetForegroundWindow() != window);

        // Only the events queued now: those the game posts while handling
        // them wait for the next iteration.
        const size_t count = inputQueue_.GetSize();
        for (size_t i = 0; i < count && !inputQueue_.IsEmpty(); ++i) {
            InputEvent event;
            inputQueue_.TakeFirst(event);
            game_->OnEvent(&event);
        }

        UpdateAndRender();
        ReportFailedLinks();

        if (targetFps_ > 0) {
            const uint32_t due = uint32_t(1000 / targetFps_) + lastFrame;
            const uint32_t now = uint32_t(GetTimeMs());
            if (due > now)
                SleepMs(int(due - now));
            lastFrame = uint32_t(GetTimeMs());
        } else {
            // No frame rate of the game's own.  Where the swap waits for the
            // display this adds nothing; where it does not (no swap interval
            // from the driver or the compositor, a software renderer), the
            // loop would otherwise spin a processor core at full load.
            frameCap_.Pace();
        }

        if (quitSeen)
            return;
    }
}

// The game draws each frame once.  The device first only notes what it is
// asked to draw: a picture that is the one shown already is neither drawn
// nor presented, and one that changed is drawn from the notes.
void ApplicationWin32::RenderFrame()
{
    if (display_.BeginFrameCheck(true)) {
        game_->Render(&display_);
        if (display_.EndFrameCheck())
            display_.DrawCheckedFrame();
        return;
    }
    game_->Render(&display_);
}

void ApplicationWin32::UpdateAndRender()
{
    if (!debugOverlay_) {
        game_->Update();
        RenderFrame();
        return;
    }
    ++gFrameCount;
    const uint32_t now = GetTickCount();
    if (now - gFpsWindowStart > 1000) {
        gFpsWindowStart = now;
        gFps = gFrameCount;
        gFrameCount = 0;
    }
    wchar_t line[256];
    std::swprintf(line, 256, L"fps: %d cursor: %d %d", gFps, virtualX_, virtualY_);
    const uint32_t updateStart = GetTickCount();
    game_->Update();
    const uint32_t renderStart = GetTickCount();
    RenderFrame();
    const uint32_t renderEnd = GetTickCount();
    int x = 0, y = 0;
    GetCursorPos(&x, &y);
    std::wstring text = line;
    text += L"\n Cycle time ms: " + IntToString(int(renderStart - updateStart));
    text += L"\n Render time ms: " + IntToString(int(renderEnd - renderStart));
    text += L"\n cursor pos: " + IntToString(x) + L", " + IntToString(y);
    display_.SetDebugText(text);
}

}  // namespace ts
