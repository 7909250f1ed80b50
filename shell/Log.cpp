#include "shell/Log.h"

#include <SDL.h>

#include "platform/win32/Win32MessageBox.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Mutex.h"
#include "shell/TextUtils.h"

namespace ts {

namespace {

// Both live until the process ends (never destroyed), so a thread that logs
// during exit still finds them; both are made on first use, so code that
// logs during static initialisation works too.
Mutex& LogMutex() {
    static Mutex* mutex = [] {
        auto* m = new Mutex;
        m->Create();
        return m;
    }();
    return *mutex;
}

// The most recent lines, oldest first from `next` once the ring is full.
// Each slot keeps its room from line to line, so once the ring has gone round
// a line costs no allocation (one longer than any before it in its slot takes
// a larger one and frees the old).
struct History {
    std::array<std::wstring, kLogHistoryLines> lines;
    size_t next = 0;   // the slot the next line takes
    size_t count = 0;  // lines held, at most kLogHistoryLines
};

History& TheHistory() {
    static auto* history = new History;
    return *history;
}

// Takes the log lock before main, as the program expects it to exist.
const bool gLogReady = (LogMutex(), TheHistory(), true);

// The debugger output: with no debugger attached it is silent, so a player's
// terminal stays quiet.  A developer asks for every line on standard error
// with KX_LOG_TERMINAL=1 (read once, at the first line).
bool EveryLineToTerminal() {
    static const bool on = LogTerminalWanted(std::getenv("KX_LOG_TERMINAL"));
    return on;
}

// Keeps the line in the history, then writes it on standard error when
// asked, outside the lock.
void Write(const std::wstring& line, bool toTerminal) {
    Mutex& mutex = LogMutex();
    mutex.Lock();
    History& history = TheHistory();
    history.lines[history.next].assign(line);
    history.next = (history.next + 1) % kLogHistoryLines;
    if (history.count < kLogHistoryLines) ++history.count;
    mutex.Unlock();

    if (toTerminal) {
        const std::string narrow = ToNarrow(line);
        std::fwrite(narrow.data(), 1, narrow.size(), stderr);
    }
}

}  // namespace

bool LogTerminalWanted(const char* value) { return value != nullptr && std::strcmp(value, "1") == 0; }

void WriteLog(const std::wstring& line) { Write(line, EveryLineToTerminal()); }

std::vector<std::wstring> GetLogHistory() {
    Mutex& mutex = LogMutex();
    mutex.Lock();
    const History& history = TheHistory();
    std::vector<std::wstring> copy;
    copy.reserve(history.count);
    const size_t first = (history.next + kLogHistoryLines - history.count) % kLogHistoryLines;
    for (size_t i = 0; i < history.count; ++i) copy.push_back(history.lines[(first + i) % kLogHistoryLines]);
    mutex.Unlock();
    return copy;
}

// Errors and warnings told to the player always reach the terminal too.
int FatalError(const std::wstring& text) {
    Write(text, true);
    const std::string narrow = ToNarrow(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", narrow.c_str(), nullptr) == 0) {
        return 1;
    }
    return 0;
}

// A notice is told once: in its box, or on standard error where no box can
// be shown (the box's own stand-in prints it there), never both.
void NoticeBox(const std::wstring& caption, const std::wstring& text, bool error) {
    Write(text + L"\n", EveryLineToTerminal());
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | (error ? MB_ICONERROR : MB_ICONWARNING));
}

}  // namespace ts
