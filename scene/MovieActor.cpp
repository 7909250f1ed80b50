/*
 * Shows a movie as the actor's own surface. Draw replaces a stale surface and asks the player to
 * render; the player hands the pixels to FrameCallback, which converts them into that surface
 * before Actor::Draw runs. PlayMovie sets started_, and StopMovie cues and clears it, whether it
 * is reached from a command, from Update at the end of the movie or from CloseMovie. A null
 * player_ means that no movie is open, and the playback methods then do nothing or return a
 * default.
 */
#include "scene/MovieActor.h"

#include <unistd.h>

#include "platform/flash/Flash.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/ImageData.h"
#include "shell/Log.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"

namespace {

// The process's communicator: asked for once, the attempt marked before it
// starts so that a failure is never retried.
bool gBindingTried = false;
flash::FlashCommunicator* gCommunicator = nullptr;

flash::FlashCommunicator* Communicator() {
    if (!gBindingTried) {
        gBindingTried = true;
        gCommunicator = CreateFlashCommunicator(101);
    }
    // A null left by a failed attempt is returned again, so OpenMovie keeps failing until
    // ResetLibraryBinding.
    return gCommunicator;
}

// Longest current-directory text put before a movie's path.
constexpr size_t kMaxDirectory = 512;

}  // namespace

void MovieActor::ResetLibraryBinding() {
    gBindingTried = false;
    gCommunicator = nullptr;
}

MovieActor::MovieActor() { SetName(L"MovieActor"); }

// Closing goes through StopMovie, so destroying an actor whose movie is still started cues the
// target too.
MovieActor::~MovieActor() { CloseMovie(); }

// The player is resized at once, but the surface is only marked stale: the next Draw or PlayMovie
// replaces it.
void MovieActor::SetDimension(const ts::Point& dimension) {
    if (player_) player_->Resize(dimension.x, dimension.y);
    dimension_ = dimension;
    surfaceStale_ = true;
}

void MovieActor::SetSurfaceFormat(int format) {
    surfaceFormat_ = format;
    surfaceStale_ = true;
}

// Needs dimension_ beforehand, since the player is opened at that size. Without a communicator it
// returns before touching a movie that is already open.
bool MovieActor::OpenMovie(const std::wstring& path) {
    flash::FlashCommunicator* communicator = Communicator();
    if (!communicator) return false;
    if (player_) CloseMovie();
    player_ = communicator->CreatePlayer();
    if (!player_) return false;

    // The path is made absolute from the current directory: "/game" and "intro.swf" give
    // "/game/intro.swf". When getcwd fails, for instance because the directory does not fit the
    // buffer, the path is passed as given.
    char directory[kMaxDirectory + 1] = {};
    std::wstring full;
    if (::getcwd(directory, sizeof directory)) full = ts::ToWide(directory) + L"/";
    full += path;
    if (!player_->Open(0, dimension_.x, dimension_.y, full.c_str(), 0, &MovieActor::FrameCallback, this)) {
        // Releases the player that failed to open, so that HasPlayer does not report a movie.
        CloseMovie();
        return false;
    }
    SetPlayerBackColor(ts::Color(0, 0, 0, 255));
    if (!communicator->IsReady()) return false;
    player_->SetQuality(1);
    SetPlayerFlag(GetPlayerFlag() ? 1 : 0);
    // Cues nobody: started_ is still false for a player that was just created.
    StopMovie();
    return true;
}

// Closes first, so the previous movie is gone even when the new one cannot be opened.
bool MovieActor::LoadMovie(const std::wstring& path) {
    CloseMovie();
    return OpenMovie(path);
}

void MovieActor::CloseMovie() {
    if (!player_) return;
    // Must come before the release: StopMovie does nothing once player_ is null, and the cue would
    // be lost.
    StopMovie();
    player_->Release();
    player_ = nullptr;
}

bool MovieActor::PlayMovie() {
    if (!player_) return false;
    player_->Play();
    // Each play turns the end check back on; a caller that wants it off must disable it after this
    // call.
    SetEndCheckEnabled(true);
    started_ = true;
    // The surface has to exist before the frame is rendered, because FrameCallback drops a frame
    // that has no surface to go to.
    if (surfaceStale_) ReCreateSurface();
    RenderFrame();
    return true;
}

void MovieActor::StopMovie() {
    if (!player_) return;
    player_->Stop();
    // This guard keeps the cue to one per play: a second stop, or a stop before any play, only
    // stops the player.
    if (!started_) return;
    const std::wstring& cue = GetCue();
    if (!cue.empty()) {
        // The cue is kept as a name and looked up only now, so a target deleted during the movie
        // ends in the log line below.
        Item* target = gRootItem ? gRootItem->FindItem(cue) : nullptr;
        if (target) {
            ts::WriteLog(L"--> " + GetName() + L" is cuing " + target->GetName());
            target->OnCue(this, 0, 0);
        } else {
            ts::WriteLog(L"Cue target not found! " + GetName() + L" is trying to cue " + cue);
        }
    }
    started_ = false;
}

bool MovieActor::RewindMovie() {
    if (!player_) return false;
    player_->Rewind();
    return true;
}

void MovieActor::SetPlayerFlag(int flag) {
    if (player_) player_->SetLoop(flag);
}

bool MovieActor::GetPlayerFlag() { return player_ ? player_->GetLoop() : false; }

void MovieActor::SetPlayerBackColor(const ts::Color& color) {
    if (player_) player_->SetBackgroundColor(color.r, color.g, color.b);
}

ts::Color MovieActor::GetPlayerBackColor() {
    if (!player_) return ts::Color(0, 0, 0, 255);
    int r = 0, g = 0, b = 0;
    player_->GetBackgroundColor(&r, &g, &b);
    return ts::Color(uint8_t(r), uint8_t(g), uint8_t(b), 255);
}

int MovieActor::GetPlayerValue() { return player_ ? player_->GetCurrentFrame() : -1; }

int MovieActor::GetPlayerCount() { return player_ ? player_->GetFrameCount() : -1; }

void MovieActor::GoForward() {
    if (player_) player_->StepForward();
}

void MovieActor::GoBackward() {
    if (player_) player_->StepBackward();
}

void MovieActor::GotoFrame(int frame) {
    if (player_) player_->GotoFrame(frame);
}

bool MovieActor::IsPlaying() { return player_ ? player_->IsPlaying() : false; }

void MovieActor::RenderFrame() {
    if (player_) player_->Render();
}

// The old surface is dropped first. If there is no display or the creation fails, surfaceStale_
// stays true and the next Draw tries again. The item takes its size from the surface actually
// made, not from dimension_.
void MovieActor::ReCreateSurface() {
    SetSurface(RefPtr<ts::Surface>());
    ts::Display* display = ts::gDisplay;
    if (!display) return;
    RefPtr<ts::Surface> surface =
        display->CreateManagedSurface(dimension_.x, dimension_.y, display->GetSupportedFormat(surfaceFormat_));
    if (!surface) return;
    surface->SetName(L"MovieActor::ReCreateSurface");
    SetSurface(surface);
    SetWidth(surface->GetWidth());
    SetHeight(surface->GetHeight());
    surfaceStale_ = false;
}

// The context is the actor that OpenMovie passed to the player. The frame is wrapped without
// copying, and the const_cast only serves the ImageData constructor: the pixels are the source of
// the conversion.
void MovieActor::FrameCallback(const uint8_t* pixels, int width, int height, int bytesPerPixel, int pitch,
                               void* context) {
    auto* self = static_cast<MovieActor*>(context);
    if (!self || !pixels) return;
    RefPtr<ts::Surface> surface = self->GetSurface();
    if (!surface) return;
    ImageData target;
    if (!ts::LockImageData(target, surface.Get(), nullptr, false, true)) return;
    const ImageData frame(width, height, bytesPerPixel, pitch, ts::kFormatBGRA, const_cast<uint8_t*>(pixels));
    ts::ConvertPixels(frame, target);
    surface->Unlock();
}

void MovieActor::Update() {
    Item::Update();
    // Only a started movie is stopped here, so one that was opened but not yet played does not
    // count as ended.
    if (player_ && endCheck_ && started_ && !IsPlaying() && stopAtEnd_) StopMovie();
}

void MovieActor::Draw(const DrawContext& context) {
    if (surfaceStale_) ReCreateSurface();
    RenderFrame();
    Actor::Draw(context);
}

bool MovieActor::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"movie") return LoadMovie(value);
    if (name == L"dimension") {
        SetDimension(ts::ParsePoint(value));
        return true;
    }
    if (name == L"backcolor") {
        SetBackColor(ts::ParseColor(value));
        return true;
    }
    return Actor::SetProperty(name, value);
}

bool MovieActor::HandleCommand(const std::wstring& command, XmlData& element) {
    if (command == L"FlashPlay") {
        // When no target is resolved, the cue set earlier stays in force.
        if (Item* target = ResolveTarget(element, L"cue", nullptr)) SetCue(target->GetName());
        PlayMovie();
        return true;
    }
    if (command == L"FlashStop") {
        StopMovie();
        return true;
    }
    if (command == L"FlashRewind") {
        RewindMovie();
        return true;
    }
    if (command == L"FlashGoBackward") {
        GoBackward();
        return true;
    }
    if (command == L"FlashGoForward") {
        GoForward();
        return true;
    }
    if (command == L"FlashGotoFrame") {
        int frame = 0;
        element.GetInt(L"framenum", frame, 0);
        GotoFrame(frame);
        return true;
    }
    return Actor::HandleCommand(command, element);
}
