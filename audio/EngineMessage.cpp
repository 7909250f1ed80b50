#include "audio/EngineMessage.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Whorl {

namespace {

// The formatted text is held in a 1024-byte buffer; longer texts are cut.
constexpr int kMessageBufferSize = 1024;

std::atomic<EngineMessageSink> g_sink{nullptr};

void Emit(const char* prefix, const char* format, va_list args) {
    char buffer[kMessageBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (EngineMessageSink sink = g_sink.load(std::memory_order_acquire)) {
        sink(buffer);
        return;
    }
    size_t len = std::strlen(buffer);
    std::fprintf(stderr, "%s%s%s", prefix, buffer, (len == 0 || buffer[len - 1] != '\n') ? "\n" : "");
}

}  // namespace

void ShowEngineMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit("Whorl Framework Message: ", format, args);
    va_end(args);
}

void LogEngineLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit("VelaAPI: ", format, args);
    va_end(args);
}

void SetEngineMessageSink(EngineMessageSink sink) { g_sink.store(sink, std::memory_order_release); }

}  // namespace Whorl
