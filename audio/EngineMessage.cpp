#include "audio/EngineMessage.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "audio/EngineMessageBox.h"

namespace Whorl {

namespace {

// The formatted text is held in a 1024-byte buffer; longer texts are cut.
constexpr int kMessageBufferSize = 1024;
// Messages waiting for the starting thread, each a box the person closes: a
// flood from the output thread (every stream of a damaged project) keeps
// only the first ones, and a text already waiting is not queued again.
constexpr size_t kMaxQueuedMessages = 8;

std::atomic<EngineMessageSink> g_sink{nullptr};

struct tMessageQueue {
    std::mutex lock;
    bool begun = false;  // between BeginEngineMessages and EndEngineMessages
    std::thread::id owner;
    std::deque<std::string> waiting;
    std::atomic<bool> anyWaiting{false};  // read without the mutex by every event
};

tMessageQueue& Queue() {
    static tMessageQueue queue;
    return queue;
}

// True when the text was queued for the starting thread.
bool QueueMessage(const char* text) {
    tMessageQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.begun) return false;
    if (q.waiting.size() < kMaxQueuedMessages && std::find(q.waiting.begin(), q.waiting.end(), text) == q.waiting.end())
        q.waiting.emplace_back(text);
    q.anyWaiting.store(true, std::memory_order_release);
    return true;
}

}  // namespace

void ShowEngineMessage(const char* format, ...) {
    char buffer[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (EngineMessageSink sink = g_sink.load(std::memory_order_acquire)) {
        sink(buffer);
        return;
    }
    // Raised inside an entry point (under the engine lock) or on the output
    // thread: shown by the starting thread's next call, outside the lock.
    if (QueueMessage(buffer)) return;
    ShowEngineMessageBox(buffer);
}

void LogEngineLine(const char* format, ...) {
    char buffer[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (EngineMessageSink sink = g_sink.load(std::memory_order_acquire)) {
        sink(buffer);
        return;
    }
    size_t len = std::strlen(buffer);
    std::fprintf(stderr, "VelaAPI: %s%s", buffer, (len == 0 || buffer[len - 1] != '\n') ? "\n" : "");
}

void SetEngineMessageSink(EngineMessageSink sink) { g_sink.store(sink, std::memory_order_release); }

void BeginEngineMessages() {
    tMessageQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.begun = true;
    q.owner = std::this_thread::get_id();
}

namespace {
// Shows the queued messages in order on the calling thread; with ownerOnly,
// only when it is the starting thread.
void ShowQueued(bool ownerOnly) {
    tMessageQueue& q = Queue();
    if (!q.anyWaiting.load(std::memory_order_acquire)) return;
    for (;;) {
        std::string text;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (!q.begun || (ownerOnly && q.owner != std::this_thread::get_id())) return;
            if (q.waiting.empty()) {
                q.anyWaiting.store(false, std::memory_order_release);
                return;
            }
            text = std::move(q.waiting.front());
            q.waiting.pop_front();
        }
        // The box blocks; messages raised meanwhile join the queue.
        ShowEngineMessageBox(text.c_str());
    }
}
}  // namespace

void ShowQueuedEngineMessages() { ShowQueued(true); }

void EndEngineMessages() {
    ShowQueued(false);
    tMessageQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.begun = false;
    q.waiting.clear();
    q.anyWaiting.store(false, std::memory_order_release);
}

}  // namespace Whorl
