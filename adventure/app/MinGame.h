// The adventure's game object: the shell's game interface.  It creates and
// owns the scene's process-wide singletons (the factories, the main root,
// the resource manager), a second root that carries the loading screen, and
// the one MinGameScript that runs every screen.  Each frame goes either to
// the loading root (while a loading thread builds into the main root) or to
// the main root; the window's keyboard messages are queued for the web view.
//
// Depends on the shell's application, the scene framework and the web core.
// Main thread only, except the loading flag, which the loading threads clear.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/Game.h"
#include "shell/GameProfile.h"

class Actor;
class MinGameScript;
class MyCursorActor;
class ProgressBar;
class RootItem;
class TiXmlElement;
namespace ts {
class Thread;
}

class MinGame : public ts::Game {
public:
    // What Start writes into the started marker; Update routes to the
    // loading root only while it holds this value.
    static constexpr int kStartedMarker = 5436;

    MinGame();
    ~MinGame() override;

    // ---- the shell's game interface -------------------------------------
    GameProfile* GetSettings() override { return &settings_; }
    void Update() override;
    int Initialize(ts::Application2* application) override;
    int Render(ts::Display* display) override;
    int OnEvent(InputEvent* event) override;
    void Shutdown() override;
    void DeleteSelf() override;
    void Start() override;
    intptr_t OnWindowMessage(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam) override;
    // The game's three added slots.
    virtual void Unused() {}
    // Whether the display opens full screen: the "FullScreen" entry of the
    // latest user's file; true when there is no readable file or entry.
    virtual bool ReadFullScreenSetting();
    // The first child of `parent` named `name` with an attribute "data":
    // whether that value is exactly "true"; `def` when there is none.
    virtual bool ReadDataAttribute(TiXmlElement* parent, const char* name, bool def);

    // ---- the loading screen ---------------------------------------------
    // Raised by the states that start a loading thread, cleared when its
    // work is done (release on set, acquire on read).
    bool IsLoading() const { return loading_.load(std::memory_order_acquire); }
    virtual void SetLoading(bool loading) { loading_.store(loading, std::memory_order_release); }
    int GetLoadingStep() const { return loadingStep_.load(std::memory_order_acquire); }
    // Any thread (the loading threads advance it).
    virtual void SetLoadingStep(int step) { loadingStep_.store(step, std::memory_order_release); }
    // Level loading thread: asks the main thread to start the loading
    // screen's fade-out; the next Update takes the request before it
    // updates the loading root, so only the main thread changes the
    // loading screen's modifiers.
    void RequestLoadingFadeOut() { fadeOutRequested_.store(true, std::memory_order_release); }
    bool IsLoadingFadeOutRequested() const { return fadeOutRequested_.load(std::memory_order_acquire); }
    int GetStartedMarker() const { return startedMarker_; }
    // Starts a loading thread.  Inside the main root's update the start
    // waits for the end of this frame's Update: the run builds into the main
    // tree, which the rest of that update still walks and whose deletion and
    // event queues it still empties.  Outside it the thread starts at once.
    void StartLoadingThread(ts::Thread* thread);
    // Forgets a thread whose start still waits (it is about to be freed).
    void CancelLoadingThreadStart(ts::Thread* thread);
    RootItem* GetLoadingRoot() const { return loadingRoot_.get(); }
    MinGameScript* GetScript() const { return script_.get(); }

    // The five loading-screen items: made and placed by the game script's
    // constructor, owned (and deleted at shutdown) by this object.
    ProgressBar* GetLoadingBar() const { return loadingBar_.get(); }
    MyCursorActor* GetLoadingCursor() const { return loadingCursor_.get(); }
    Actor* GetLoadingCoin() const { return loadingCoin_.get(); }
    Actor* GetLoadingBack() const { return loadingBack_.get(); }
    Actor* GetLoadingFrame() const { return loadingFrame_.get(); }
    void SetLoadingBar(std::unique_ptr<ProgressBar> bar);
    void SetLoadingCursor(std::unique_ptr<MyCursorActor> cursor);
    void SetLoadingCoin(std::unique_ptr<Actor> coin);
    void SetLoadingBack(std::unique_ptr<Actor> back);
    void SetLoadingFrame(std::unique_ptr<Actor> frame);

    // The window title: the game's name and its subtitle.
    static const wchar_t* Title();

private:
    void DeleteLoadingScreen();
    // A screen the game cannot build from its own data (a damaged or
    // missing file that the resource manager noted) ends the game as a
    // damaged data archive does: one box in plain words naming the file,
    // and a failure status (thrown to the application's run).  Main thread.
    void EndIfDataDamaged();

    std::atomic<bool> loading_{false};
    std::unique_ptr<RootItem> loadingRoot_;
    std::atomic<int> loadingStep_{0};
    std::atomic<bool> fadeOutRequested_{false};
    std::unique_ptr<ProgressBar> loadingBar_;
    std::unique_ptr<MyCursorActor> loadingCursor_;
    std::unique_ptr<Actor> loadingCoin_;
    std::unique_ptr<Actor> loadingBack_;
    std::unique_ptr<Actor> loadingFrame_;
    int startedMarker_ = 0;
    bool updatingMainRoot_ = false;
    // A close whose save failed: the game ends at this tick (0: none), once
    // the player has read why in the window.
    uint32_t quitDueMs_ = 0;
    std::vector<ts::Thread*> pendingThreadStarts_;
    GameProfile settings_;
    std::unique_ptr<MinGameScript> script_;
    ts::Application2* application_ = nullptr;
};

// A new game object for the shell's entry point.
ts::Game* CreateGame();
// Asks the application to leave its loop (its Quit).
void QuitApplication();
