/*
 * Keeps a single pending path behind a mutex. A note is stored only while none is waiting; taking
 * it empties the slot, so the next note counts again.
 */
#include "shell/DamagedGameFiles.h"

#include <mutex>

namespace ts {

namespace {

struct DamagedFiles {
    std::mutex lock;
    std::wstring first;  // the first file noted and not taken yet
    bool news = false;
};

DamagedFiles& Record()
{
    // Created on the first call, whichever thread makes it.
    static DamagedFiles record;
    return record;
}

}  // namespace

void NoteDamagedGameFile(const std::wstring& path)
{
    DamagedFiles& r = Record();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.news)
        return;
    r.first = path;
    r.news = true;
}

bool TakeDamagedGameFiles(std::wstring& first)
{
    DamagedFiles& r = Record();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!r.news)
        return false;
    first = r.first;
    r.news = false;
    r.first.clear();
    return true;
}

}  // namespace ts
