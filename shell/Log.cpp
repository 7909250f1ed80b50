#include "shell/Log.h"

#include <SDL.h>

#include "platform/win32/Win32MessageBox.h"

#include <cstdio>
#include <deque>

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

std::deque<std::wstring>& History() {
    static auto* history = new std::deque<std::wstring>;
    return *history;
}

// Takes the log lock before main, as the program expects it to exist.
const bool gLogReady = (LogMutex(), History(), true);

}  // namespace

void WriteLog(const std::wstring& line) {
    Mutex& mutex = LogMutex();
    mutex.Lock();
    std::deque<std::wstring>& history = History();
    history.push_back(line);
    while (history.size() > kLogHistoryLines) history.pop_front();
    mutex.Unlock();

    // The debugger output, outside the lock.
    const std::string narrow = ToNarrow(line);
    std::fwrite(narrow.data(), 1, narrow.size(), stderr);
}

std::vector<std::wstring> GetLogHistory() {
    Mutex& mutex = LogMutex();
    mutex.Lock();
    std::vector<std::wstring> copy(History().begin(), History().end());
    mutex.Unlock();
    return copy;
}

int FatalError(const std::wstring& text) {
    WriteLog(text);
    const std::string narrow = ToNarrow(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", narrow.c_str(), nullptr) == 0) {
        return 1;
    }
    return 0;
}

void NoticeBox(const std::wstring& caption, const std::wstring& text, bool error) {
    WriteLog(text + L"\n");
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | (error ? MB_ICONERROR : MB_ICONWARNING));
}

}  // namespace ts
