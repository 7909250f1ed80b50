// Records the game's sound events for one test's lifetime: every name sent,
// with its value when it carries one.
#pragma once

#include <string>
#include <vector>

#include "adventure/content/GameSound.h"

namespace adventuretest {

struct SoundEventRecord {
    std::string name;
    // Tells a plain event from one sent with the value 0.
    bool hasValue = false;
    double value = 0.0;
};

// Use one recorder at a time: all share a single list, a new one clears it, and destroying either
// removes the observers of both.
class SoundRecorder {
public:
    SoundRecorder() {
        Events().clear();
        SetGameSoundObserver(&RecordPlain, nullptr);
        SetGameSoundValueObserver(&RecordValue, nullptr);
    }
    ~SoundRecorder() {
        SetGameSoundObserver(nullptr, nullptr);
        SetGameSoundValueObserver(nullptr, nullptr);
    }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // This is the live list, so a later event can invalidate references to its elements.
    const std::vector<SoundEventRecord>& events() const { return Events(); }

private:
    static std::vector<SoundEventRecord>& Events() {
        static std::vector<SoundEventRecord> events;
        return events;
    }
    // The name is copied into a string, so the caller's buffer need not outlive the call.
    static void RecordPlain(void*, const char* name) { Events().push_back(SoundEventRecord{name, false, 0.0}); }
    static void RecordValue(void*, const char* name, double value) {
        Events().push_back(SoundEventRecord{name, true, value});
    }
};

}  // namespace adventuretest
