// The process's web core and the queue of keyboard messages that the web
// view receives.  The game object creates the core at start-up, pumps it
// once a frame after the scene's update and destroys it at shutdown; its
// window-message hook queues the keyboard messages, which the web-view item
// injects during the update and the pump then drops.
//
// Depends on the web-view library (platform/webview) and the file system.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace webview {
class WebCore;
}
namespace ts {
class FileSystem;
}

// One window message of keyboard input.
struct KeyMessage {
    void* window = nullptr;
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// WM_KEYDOWN up to the last keyboard message: the ones that are queued.
constexpr unsigned kFirstKeyMessage = 256;
constexpr unsigned kLastKeyMessage = 264;
// Messages kept between two pumps; a frame never sees more from a player,
// so more means the pump is not running and the rest are dropped.
constexpr size_t kMaxQueuedKeyMessages = 256;

// The core; null before CreateWebCore and after DestroyWebCore.
extern webview::WebCore* gWebCore;

// Creates the core once (no log, plug-ins on, pixel format 0) with the file
// system's data root as its base directory (none without a file system).
void CreateWebCore(ts::FileSystem* fileSystem);
void DestroyWebCore();
// The core's update, then the key-message queue is emptied.
void PumpWebCore();
// Queues messages 256 to 264; others are not queued.
void QueueKeyMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
// The messages queued since the last pump, oldest first.
const std::vector<KeyMessage>& GetKeyMessages();
