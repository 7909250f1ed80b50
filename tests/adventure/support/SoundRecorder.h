// Records the game's sound events for one test's lifetime: every name sent,
// with its value when it carries one.
#pragma once

#include <string>
#include <vector>

#include "adventure/app/SoundSystemVela.h"

namespace adventuretest {

struct SoundEventRecord {
    std::string name;
    bool hasValue = false;
    double value = 0.0;
};

class SoundRecorder {
public:
    SoundRecorder() {
        Events().clear();
        SetVelaEventSink(&Record);
    }
    ~SoundRecorder() { SetVelaEventSink(nullptr); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    const std::vector<SoundEventRecord>& events() const { return Events(); }

private:
    static std::vector<SoundEventRecord>& Events() {
        static std::vector<SoundEventRecord> events;
        return events;
    }
    static void Record(const char* name, bool hasValue, double value) {
        Events().push_back(SoundEventRecord{name, hasValue, value});
    }
};

}  // namespace adventuretest
