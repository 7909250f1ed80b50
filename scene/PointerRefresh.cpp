#include "scene/PointerRefresh.h"

#include <thread>

#include "platform/win32/Win32.h"
#include "shell/ApplicationWin32.h"
#include "shell/InputQueue.h"

namespace {

SyntheticMouseMoveSink gSink = nullptr;
std::thread::id gSinkThread;

}  // namespace

void SetSyntheticMouseMoveSink(SyntheticMouseMoveSink sink) {
    gSink = sink;
    gSinkThread = std::this_thread::get_id();
}

void QueueSyntheticMouseMove() {
    if (gSink) {
        if (std::this_thread::get_id() == gSinkThread) gSink();
        return;
    }
    // Only a running application has a main thread and a queue to post to.
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    if (!app || app->GetMainThreadId() == 0 || GetCurrentThreadId() != app->GetMainThreadId()) return;
    if (InputQueue* queue = app->GetInputQueue()) queue->PostMouseMove();
}
