/*
 * Holds one web core and one queue of keyboard messages for the process. Messages gather between
 * two pumps, readers see them through a const reference, and the pump empties the queue after the
 * core's update, or without a core too.
 */
#include "adventure/app/WebCore.h"

#include "platform/webview/WebView.h"
#include "shell/FileSystem.h"
#include "shell/TextUtils.h"

webview::WebCore* gWebCore = nullptr;

namespace {
std::vector<KeyMessage> gKeyMessages;
}

void CreateWebCore(ts::FileSystem* fileSystem) {
    if (gWebCore) return;
    gWebCore = new webview::WebCore(0, true, 0);
    if (fileSystem) {
        wchar_t root[1024] = {};
        if (fileSystem->GetDataRoot(root, sizeof root / sizeof root[0]) == 0) {
            // Ends the text even if the root filled the whole buffer.
            root[sizeof root / sizeof root[0] - 1] = L'\0';
            gWebCore->setBaseDirectory(ts::ToNarrow(root));
        }
    }
}

void DestroyWebCore() {
    delete gWebCore;
    // Null again, so a later CreateWebCore makes a new core.
    gWebCore = nullptr;
}

void PumpWebCore() {
    if (gWebCore) gWebCore->update();
    gKeyMessages.clear();
}

void QueueKeyMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message < kFirstKeyMessage || message > kLastKeyMessage) return;
    if (gKeyMessages.size() >= kMaxQueuedKeyMessages) return;
    if (gKeyMessages.capacity() == 0) gKeyMessages.reserve(kMaxQueuedKeyMessages);
    gKeyMessages.push_back(KeyMessage{window, message, wParam, lParam});
}

const std::vector<KeyMessage>& GetKeyMessages() { return gKeyMessages; }
