// The actor that hosts the plug-in library: it opens the library once, binds
// its seven entry points, starts the hosted game, runs one engine frame at
// most every 10 ms of its own clock, copies the hosted display into its
// surface, pushes the main program's input to the game as SDL 1.2 events and
// hands the game's host events to OnHostEvent.
//
// The library is opened only as "lib<name>.so" in the executable's folder,
// <name> being GetLibraryName without its ".dll": never through the loader's
// search path.  Depends on the host boundary types (FrameworkGameAbi.h),
// the display and surfaces.  Main thread only; the host-event callback runs
// inside FrameworkGame_DoIt, in the middle of Update.
#pragma once

#include <memory>
#include <string>

#include "scene/Actor.h"
#include "host/FrameworkGameAbi.h"
#include "scene/HostedPicture.h"

class InputEvent;

// A bound library: its handle, the entry points (null when not exported) and
// the item time of the last engine frame (0: none yet).
class FrameworkGameInstanceData {
public:
    FrameworkGameInstanceData() = default;
    FrameworkGameInstanceData(const FrameworkGameInstanceData&) = delete;
    FrameworkGameInstanceData& operator=(const FrameworkGameInstanceData&) = delete;
    virtual ~FrameworkGameInstanceData() = default;

    void* module = nullptr;
    FrameworkGameStartupFn startup = nullptr;
    FrameworkGameDoItFn doIt = nullptr;
    FrameworkGameShutdownFn shutdown = nullptr;
    FrameworkGameDisplayUpdatedFn displayUpdated = nullptr;
    FrameworkGameBlitDisplaySurfaceFn blitDisplaySurface = nullptr;
    FrameworkGameSdlPushEventFn sdlPushEvent = nullptr;
    FrameworkGameSetSendHostEventCallbackFn setSendHostEventCallback = nullptr;
    int32_t lastFrameTime = 0;
    // FrameworkGame_Startup answered true; without it no other entry point
    // but FrameworkGame_Shutdown is called.
    bool started = false;
    // The library's file is there but damaged (cut short): it was not
    // loaded, and the player is to be told to install the game again.
    bool libraryDamaged = false;
};

class FrameworkGameItem : public Actor {
public:
    FrameworkGameItem();
    FrameworkGameItem(const FrameworkGameItem&) = delete;
    FrameworkGameItem& operator=(const FrameworkGameItem&) = delete;
    // FrameworkGame_Shutdown when bound, then the library is closed.
    ~FrameworkGameItem() override;

    bool SetProperty(const std::wstring& name, const std::wstring& value) override {
        return Actor::SetProperty(name, value);
    }
    // At most one engine frame per GetMinFrameInterval of item time, the
    // display copied when the game reports a change (only the rectangle of
    // pixels that differ reaches the surface), then the item's own update.
    void Update() override;
    // Input for the game; events already handled go to the handlers.
    bool HandleEvent(InputEvent& event) override;

    // True: every event may be pushed.
    virtual bool FilterEvent(const HostSdlEvent& event) { return true; }
    // False when FilterEvent refuses it or no push entry point is bound.
    virtual bool PushSdlEvent(const HostSdlEvent& event);
    // The library's file name, such as "KestrelCross3.dll".
    virtual std::wstring GetLibraryName() = 0;
    // As HandleEvent, without looking at the handled mark.
    virtual bool ForwardInputEvent(InputEvent& event);
    // Opens and starts the library once per item; later calls return at once.
    // Always true.  A library handed over by AdoptOpenedAhead is not opened
    // again, and its game, started ahead, is not started again.
    virtual bool StartGame(int width, int height);
    // The library at `path`, opened (`module`) on another thread that has
    // been joined since, with its game started there when `gameStarted`
    // (FrameworkGame_Startup answered true): the item takes the handle as
    // its own.  StartGame uses it when `path` is the one it would open;
    // else, or when the item never starts, the item shuts the game down and
    // closes the handle.  Before StartGame only, once; a null module is
    // nothing.
    void AdoptOpenedAhead(const std::string& path, void* module, bool gameStarted);
    virtual void OnHostEvent(int event, intptr_t value1, intptr_t value2) {}
    // False: mouse events outside the item's rectangle stay in the scene.
    virtual bool ReceivesMouseOutside() { return false; }
    // Least item time between two engine frames, in milliseconds.
    virtual int GetMinFrameInterval() { return 10; }
    // A user event (type 24) with the code and the two data words, read by
    // the game in its next engine frame.  Nothing before StartGame.
    virtual void SendUserEvent(int code, intptr_t data1, intptr_t data2);

    FrameworkGameInstanceData* GetInstanceData() const { return instance_.get(); }

    // How the library is opened: resolved at once, its symbols kept to
    // itself, and its own dependencies (SDL 1.2) preferred to the host's
    // (SDL2).  The sanitizers' runtimes refuse RTLD_DEEPBIND (their malloc
    // must stay interposed), so sanitized builds open it without; their
    // tests use stand-ins that need no SDL.
    static const int kLibraryOpenFlags;

    // "lib<name>.so" in `folder` for a library name "<name>.dll" (the
    // extension is optional, any case); empty for a name that is empty or
    // holds anything but letters, digits, '_', '-' and '.'.
    static std::string LibraryPath(const std::string& folder, const std::wstring& libraryName);
    // The folder of the running executable; empty when it cannot be told.
    static std::string ExecutableFolder();

private:
    // Builds the SDL event for a main-program event; false for kinds the game
    // does not take and for pointers outside the item.
    bool BuildSdlEvent(const InputEvent& event, HostSdlEvent& out);
    bool Forward(InputEvent& event, bool honourHandled);
    void CopyDisplay();

    // Lets an adopted library go unused: its game shut down, its handle
    // closed.
    void DropAdopted();

    std::unique_ptr<FrameworkGameInstanceData> instance_;
    HostedPicture picture_;
    // What AdoptOpenedAhead handed over, until StartGame takes it.
    std::string adoptedPath_;
    void* adoptedModule_ = nullptr;
    bool adoptedStarted_ = false;
};
