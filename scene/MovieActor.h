// The actor that plays a movie through the process's movie-player library:
// it opens the movie at its dimension, renders and converts a frame into its
// own surface at every draw, and when a started movie stops (by itself or by
// command) cues its cue target once.
//
// The library is our linked stand-in (platform/flash); its communicator is
// asked for once per process.  Depends on the display for the render
// surface.  Main thread only; the frame callback runs inside RenderFrame.
#pragma once

#include <string>

#include "scene/Actor.h"
#include "shell/Color.h"
#include "shell/Point.h"

namespace flash {
class MoviePlayer;
}

class MovieActor : public Actor {
public:
    MovieActor();
    MovieActor(const MovieActor&) = delete;
    MovieActor& operator=(const MovieActor&) = delete;
    // CloseMovie, then the actor's destruction.
    ~MovieActor() override;

    bool IsA(int typeId) const override { return typeId == kTypeMovieActor || Actor::IsA(typeId); }
    // "movie", "dimension", "backcolor"; the rest to Actor.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void AddChild(Item* item) override { Item::AddChild(item); }
    // "FlashPlay", "FlashStop", "FlashRewind", "FlashGoBackward",
    // "FlashGoForward", "FlashGotoFrame"; the rest to Actor.
    bool HandleCommand(const std::wstring& command, XmlData& element) override;
    // The item's update, then the end check of a started movie.
    void Update() override;
    // Renders and converts the current frame, then draws like an actor.
    void Draw(const DrawContext& context) override;

    virtual ts::Point GetDimension() const { return dimension_; }
    virtual void SetStopAtEnd(bool stop) { stopAtEnd_ = stop; }
    virtual void SetDimension(const ts::Point& dimension);
    virtual void SetBackColor(const ts::Color& color) { backColor_ = color; }
    virtual void SetSurfaceFormat(int format);
    virtual bool IsEndCheckEnabled() const { return endCheck_; }
    virtual void SetEndCheckEnabled(bool enabled) { endCheck_ = enabled; }
    virtual bool EmptyHookA(int, int, int) { return false; }
    virtual bool PlayMovie();
    virtual void StopMovie();
    virtual void CloseMovie();
    virtual bool RewindMovie();
    virtual void SetPlayerFlag(int flag);
    virtual bool GetPlayerFlag();
    virtual void SetPlayerBackColor(const ts::Color& color);
    virtual ts::Color GetPlayerBackColor();
    virtual int GetPlayerValue();
    virtual int GetPlayerCount();
    virtual void GoForward();
    virtual void GoBackward();
    virtual void GotoFrame(int frame);
    virtual bool IsPlaying();
    virtual bool EmptyHookB(int, int) { return false; }
    virtual bool LoadMovie(const std::wstring& path);
    virtual void RenderFrame();
    virtual void ReCreateSurface();
    virtual bool OpenMovie(const std::wstring& path);

    bool GetStopAtEnd() const { return stopAtEnd_; }
    bool IsStarted() const { return started_; }
    bool IsSurfaceStale() const { return surfaceStale_; }
    ts::Color GetBackColor() const { return backColor_; }
    bool HasPlayer() const { return player_ != nullptr; }

    // Forgets the process's binding so that the next open asks again.  For
    // tests, which switch the library's absence.
    static void ResetLibraryBinding();

private:
    static void FrameCallback(const uint8_t* pixels, int width, int height, int bytesPerPixel, int pitch,
                              void* context);

    bool stopAtEnd_ = true;
    bool surfaceStale_ = true;
    ts::Point dimension_{150, 150};
    bool endCheck_ = true;
    bool started_ = false;
    flash::MoviePlayer* player_ = nullptr;
    ts::Color backColor_{0, 0, 0, 255};
    int surfaceFormat_ = 3;
};
