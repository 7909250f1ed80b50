/*
 * Runs a game from a shared library inside a scene item. StartGame takes over a library opened
 * ahead or loads one, binds its entry points and starts the game; from then on Update runs its
 * frames and copies its picture to the item's surface. Input goes the other way: Forward turns an
 * event into an SDL record with BuildSdlEvent and hands it over through PushSdlEvent. Frames and
 * input both depend on instance_->started, and host events come back through a callback that
 * carries the item as its context.
 */
#include "scene/FrameworkGameItem.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cwctype>

#include "scene/EventManager.h"
#include "scene/SharedLibraryFile.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/HugeSurface.h"
#include "shell/InputEvent.h"
#include "shell/InputQueue.h"
#include "shell/Log.h"
#include "shell/Matrix4.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KX_SANITIZED_BUILD 1
#endif
#endif

#ifdef KX_SANITIZED_BUILD
// The sanitizer runtimes do not work with RTLD_DEEPBIND, so these builds go without it.
const int FrameworkGameItem::kLibraryOpenFlags = RTLD_NOW | RTLD_LOCAL;
#else
// RTLD_DEEPBIND makes the library find its own symbols before the program's of the same name.
// RTLD_NOW makes an unresolved function fail the load instead of a later call.
const int FrameworkGameItem::kLibraryOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

namespace {

// The library calls back with the item as context.
void HostEventThunk(void* context, int event, intptr_t value1, intptr_t value2) {
    if (!context) return;
    static_cast<FrameworkGameItem*>(context)->OnHostEvent(event, value1, value2);
}

template <class Fn>
Fn Bind(void* module, const char* name) {
    // A name the library does not export gives null, so each entry point is tested before it is
    // called.
    return reinterpret_cast<Fn>(::dlsym(module, name));
}

// A library the item does not use: its started game shut down, the handle
// closed.
void ShutAndClose(void* module, bool started) {
    // The shutdown function lives in the library and has to run before the handle is closed.
    if (started) {
        if (auto shutdown = Bind<FrameworkGameShutdownFn>(module, "FrameworkGame_Shutdown")) shutdown();
    }
    ::dlclose(module);
}

// Pointer coordinates truncated into the event's 16-bit fields.
uint16_t Word16(int v) { return static_cast<uint16_t>(v); }

// The product of this item's and its ancestors' transforms, this item's
// first: from the item's pixels to the screen.
Matrix4 ItemToScreen(const Item* item) {
    Matrix4 m = item->GetTransform();
    for (const Item* up = item->GetParent(); up; up = up->GetParent()) m.Multiply(m, up->GetTransform());
    return m;
}

int Truncate(float v) {
    // Converting a float outside the range of int is undefined, so infinities and NaN become 0 and
    // large values are clamped first. The cast cuts toward zero: -2.7 gives -2.
    if (!std::isfinite(v)) return 0;
    if (v > 1e9f) return 1000000000;
    if (v < -1e9f) return -1000000000;
    return static_cast<int>(v);
}

}  // namespace

FrameworkGameItem::FrameworkGameItem() = default;

FrameworkGameItem::~FrameworkGameItem() {
    // A library that was handed over but never taken by StartGame is still owned here and is
    // closed first.
    DropAdopted();
    if (instance_) {
        if (instance_->shutdown) instance_->shutdown();
        if (instance_->module) ::dlclose(instance_->module);
        instance_.reset();
    }
}

std::string FrameworkGameItem::ExecutableFolder() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure the folder is empty, which makes LibraryPath return an empty path and no library is
    // loaded.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, size_t(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FrameworkGameItem::LibraryPath(const std::string& folder, const std::wstring& libraryName) {
    std::wstring base = libraryName;
    // "Puzzle.DLL" in the folder /opt/game becomes /opt/game/libPuzzle.so: the ending is compared
    // in lower case and dropped, the rest keeps its case. A bare ".dll" leaves nothing and gives
    // an empty path.
    if (base.size() >= 4) {
        std::wstring ext = base.substr(base.size() - 4);
        for (wchar_t& c : ext) c = wchar_t(std::towlower(c));
        if (ext == L".dll") base.resize(base.size() - 4);
    }
    if (base.empty() || folder.empty()) return std::string();
    // Only ASCII letters, digits, underscore, hyphen and dot may appear; with no slash among them,
    // the name cannot point outside the folder.
    for (wchar_t c : base) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                        c == L'_' || c == L'-' || c == L'.';
        if (!ok) return std::string();
    }
    if (base == L"." || base == L"..") return std::string();
    return folder + "/lib" + ts::ToNarrow(base) + ".so";
}

void FrameworkGameItem::AdoptOpenedAhead(const std::string& path, void* module, bool gameStarted) {
    // Ownership of the module passes to the item with this call, whether it is used later or not.
    // To be of use, the call must come before StartGame.
    if (!module) return;
    if (instance_ || adoptedModule_) {
        // Too late, or a second hand-over: the item never uses it.
        ShutAndClose(module, gameStarted);
        return;
    }
    adoptedPath_ = path;
    adoptedModule_ = module;
    adoptedStarted_ = gameStarted;
}

void FrameworkGameItem::DropAdopted() {
    if (!adoptedModule_) return;
    ShutAndClose(adoptedModule_, adoptedStarted_);
    adoptedModule_ = nullptr;
    adoptedStarted_ = false;
    adoptedPath_.clear();
}

bool FrameworkGameItem::StartGame(int width, int height) {
    // The answer is true on every path and does not tell whether a game runs; instance_->started
    // does. A failed load is not tried again either, because instance_ stays set.
    if (instance_) return true;
    SetIsOnIgnoresTrans(true);
    instance_ = std::make_unique<FrameworkGameInstanceData>();
    FrameworkGameInstanceData& d = *instance_;

    // A missing library fails quietly: the item stays empty.  A damaged one
    // is not loaded at all (the loader would fault on a file cut short).
    const std::string path = LibraryPath(ExecutableFolder(), GetLibraryName());
    bool startedAhead = false;
    // Taken only when it is the very file this item would load. Clearing the members moves
    // ownership to the instance, so that the DropAdopted below closes only a library that did not
    // match.
    if (adoptedModule_ && !path.empty() && adoptedPath_ == path) {
        d.module = adoptedModule_;
        startedAhead = adoptedStarted_;
        adoptedModule_ = nullptr;
        adoptedStarted_ = false;
        adoptedPath_.clear();
    }
    DropAdopted();
    if (!d.module && !path.empty() && ::access(path.c_str(), F_OK) == 0) {
        std::string why;
        if (SharedLibraryFile::IsWhole(path, &why)) {
            d.module = ::dlopen(path.c_str(), kLibraryOpenFlags);
        } else {
            d.libraryDamaged = true;
            ts::DebugStream() << "the game library '" << path << "' is damaged (" << why << "): it is not loaded";
        }
    }
    if (!d.module) return true;

    d.startup = Bind<FrameworkGameStartupFn>(d.module, "FrameworkGame_Startup");
    d.doIt = Bind<FrameworkGameDoItFn>(d.module, "FrameworkGame_DoIt");
    d.shutdown = Bind<FrameworkGameShutdownFn>(d.module, "FrameworkGame_Shutdown");
    d.displayUpdated = Bind<FrameworkGameDisplayUpdatedFn>(d.module, "FrameworkGame_DisplayUpdated");
    d.blitDisplaySurface = Bind<FrameworkGameBlitDisplaySurfaceFn>(d.module, "FrameworkGame_BlitDisplaySurface");
    d.sdlPushEvent = Bind<FrameworkGameSdlPushEventFn>(d.module, "FrameworkGame_SDL_PushEvent");
    d.setSendHostEventCallback =
        Bind<FrameworkGameSetSendHostEventCallbackFn>(d.module, "FrameworkGame_SetSendHostEventCallback");

    // A game started ahead must not be started twice, so its startup is skipped.
    if (d.startup && (startedAhead || d.startup())) {
        d.started = true;
        if (ts::Display* display = ts::gDisplay) {
            // Without a display or a positive size no surface is made here, and CopyDisplay has
            // nothing to do when the item has none.
            if (width > 0 && height > 0) {
                RefPtr<ts::Surface> surface(new ts::HugeSurface(
                    width, height, 4, display->GetSupportedFormat(ts::kFormatBGRX), display));
                SetSurface(surface);
            }
        }
        SetRotationPoint(ts::Point(GetWidth() / 2, GetHeight() / 2));
        // Registered only after startup, so the game's startup itself cannot send this item a host
        // event.
        if (d.setSendHostEventCallback) d.setSendHostEventCallback(this, &HostEventThunk);
    }
    return true;
}

void FrameworkGameItem::Update() {
    // Without a started game nothing of the library runs: a game that did
    // not start has nothing to run a frame on.
    if (!instance_ || !instance_->started) {
        Item::Update();
        return;
    }
    FrameworkGameInstanceData& d = *instance_;
    const int32_t now = GetTime();
    const int interval = GetMinFrameInterval();
    // With an interval of 33 and the last frame at 1000, an update at 1020 is skipped and one at
    // 1033 runs. A last time of 0 counts as no frame yet, and an interval of 0 or less sets no
    // limit.
    const bool tooSoon = interval > 0 && d.lastFrameTime != 0 && now - d.lastFrameTime < interval;
    if (!tooSoon) {
        d.lastFrameTime = now;
        if (d.doIt) d.doIt(now);
        // The host events of that frame have reached OnHostEvent by now.
        if (!d.displayUpdated || d.displayUpdated() != 0) CopyDisplay();
    }
    Item::Update();
}

void FrameworkGameItem::CopyDisplay() {
    // Reads instance_ unchecked; Update calls this only with a started game.
    FrameworkGameInstanceData& d = *instance_;
    RefPtr<ts::Surface> surface = GetSurface();
    if (!d.blitDisplaySurface || !surface) return;
    picture_.Copy(d.blitDisplaySurface, *surface);
}

bool FrameworkGameItem::PushSdlEvent(const HostSdlEvent& event) {
    // The filter is asked first and can hold back any event, user events included. True means the
    // event was handed over; the library's own answer is not passed on.
    if (!FilterEvent(event) || !instance_ || !instance_->started || !instance_->sdlPushEvent) return false;
    instance_->sdlPushEvent(&event);
    return true;
}

void FrameworkGameItem::SendUserEvent(int code, intptr_t data1, intptr_t data2) {
    if (!instance_) return;
    HostSdlEvent e;
    // Clears the whole record, so that fields not set below reach the library as 0.
    std::memset(&e, 0, sizeof e);
    e.type = kHostSdlUserEvent;
    e.code = code;
    e.data1 = data1;
    e.data2 = data2;
    PushSdlEvent(e);
}

bool FrameworkGameItem::HandleEvent(InputEvent& event) { return Forward(event, true); }

bool FrameworkGameItem::ForwardInputEvent(InputEvent& event) { return Forward(event, false); }

bool FrameworkGameItem::Forward(InputEvent& event, bool honourHandled) {
    // Whatever the game cannot take goes to the plain item instead. ForwardInputEvent differs from
    // HandleEvent only in letting handled events through.
    if (!instance_ || !instance_->started || !instance_->sdlPushEvent || !IsVisible() || !IsEnabled() ||
        (honourHandled && event.handled))
        return Item::HandleEvent(event);
    HostSdlEvent sdl;
    if (!BuildSdlEvent(event, sdl)) return Item::HandleEvent(event);
    // An event the filter refuses ends here with false and is not offered to the plain item.
    return PushSdlEvent(sdl);
}

bool FrameworkGameItem::BuildSdlEvent(const InputEvent& event, HostSdlEvent& out) {
    std::memset(&out, 0, sizeof out);
    static const EventManager kClassifier;
    // An item with no event manager in reach uses a local one, which serves as well because the
    // classification keeps no state.
    const EventManager* manager = GetEventManager() ? GetEventManager() : &kClassifier;
    const int kind = event.GetType();

    ts::Point position;
    ts::Point motion;
    if (manager->IsMouseEvent(event)) {
        Matrix4 inverse;
        // The pointer arrives in screen coordinates; the inverse takes it back to the item's own
        // pixels through every scale, rotation and offset of its ancestors.
        Matrix4::Inverse(inverse, ItemToScreen(this));
        const ts::Point screen = event.GetPoint(16);
        Vector3 local;
        Matrix4::TransformPoint(local, Vector3(float(screen.x), float(screen.y), 0.0f), inverse);
        position = ts::Point(Truncate(local.x), Truncate(local.y));
        if (kind == kEventMouseMotion) {
            // A motion is a difference of two points: only the linear part
            // of the transform applies, never its translation.
            const ts::Point d = event.GetPoint(11);
            // For an item drawn at twice its size the inverse scale is 0.5, so a screen motion of
            // (10, -3) becomes (5, -1) after truncation.
            const float dx = float(d.x) * inverse.m[0][0] + float(d.y) * inverse.m[1][0];
            const float dy = float(d.x) * inverse.m[0][1] + float(d.y) * inverse.m[1][1];
            motion = ts::Point(Truncate(dx), Truncate(dy));
        }
        // A pointer event outside the item is not for the game, unless the item asks for those as
        // well.
        if (!ReceivesMouseOutside() && !GetLocalRect().Contains(position)) return false;
    }

    switch (kind) {
        case kEventKeyDown:
        case kEventKeyUp:
            out.type = kind == kEventKeyDown ? kHostSdlKeyDown : kHostSdlKeyUp;
            out.state = kind == kEventKeyDown ? 1 : 0;
            out.scanCode = uint32_t(event.GetInt(2));
            out.keys.key = uint32_t(event.GetInt(3));
            out.keys.modifiers = uint32_t(event.GetInt(4));
            out.character = uint32_t(event.GetInt(5));
            return true;
        case kEventMouseMotion: {
            out.type = kHostSdlMouseMotion;
            uint8_t mask = 0;
            // Button n sets bit n - 1, the SDL 1.2 layout; without an owning queue no button
            // counts as held.
            if (const InputQueue* queue = event.owner) {
                if (queue->IsButtonDown(1)) mask |= 1;
                if (queue->IsButtonDown(3)) mask |= 4;
                if (queue->IsButtonDown(2)) mask |= 2;
            }
            out.state = mask;
            // The fields are unsigned: a position left of or above the item wraps, so -1 is sent
            // as 65535.
            out.pos.x = Word16(position.x);
            out.pos.y = Word16(position.y);
            // The cast back to a signed type restores negative motion: -1 stays -1.
            out.motion.dx = int16_t(Word16(motion.x));
            out.motion.dy = int16_t(Word16(motion.y));
            return true;
        }
        case kEventButtonDown:
        case kEventButtonUp:
            // Every button reaches the game as its first.
            out.type = kind == kEventButtonDown ? kHostSdlButtonDown : kHostSdlButtonUp;
            out.state = 1;
            out.extra = kind == kEventButtonDown ? 1 : 0;
            out.pos.x = Word16(position.x);
            out.pos.y = Word16(position.y);
            return true;
        // Characters and double clicks have no record here, so Forward gives them to the plain
        // item.
        default:
            return false;
    }
}
