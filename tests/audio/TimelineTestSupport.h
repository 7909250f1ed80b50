// Helpers of the timeline tests: project XML builders and a stand-in sound
// that records the times it is played and stopped at.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/Sound.h"
#include "audio/WhorlSoundSystem.h"

namespace timelinetest {

using audiotest::H;
using audiotest::kBlock;
using audiotest::List;
using audiotest::Now;
using audiotest::Patch;
using audiotest::Tag;

inline std::string Points(const std::vector<std::pair<uint32_t, float>>& points) {
    std::string s = "<AutomationPoints><FloatMap>";
    for (const auto& p : points)
        s += "<FloatMapEntry><FloatMapKey>" + std::to_string(p.first) + "</FloatMapKey><FloatMapValue>" +
             std::to_string(p.second) + "</FloatMapValue></FloatMapEntry>";
    return s + "</FloatMap></AutomationPoints>";
}
inline std::string Frames(uint64_t n) { return std::to_string(n); }

// Plays from Play until its latest stop time; records every request.
class StubSound : public Whorl::cSound {
public:
    int32_t Play(int64_t t) override {
        plays.push_back(t == Whorl::kNow ? Now() : t);
        offsets.push_back(pending);
        playing = true;
        stopAt = 0;
        return 0;
    }
    int32_t Stop(int64_t t) override {
        stops.push_back(t);
        if (t == Whorl::kNow || t <= Now()) playing = false;
        else stopAt = t;
        return 0;
    }
    int32_t Kill() override {
        ++kills;
        playing = false;
        return 0;
    }
    int32_t SetPendingPlayPosition(uint32_t p) override {
        pending = p;
        return 0;
    }
    int32_t CancelPendingPlay() override {
        ++cancels;
        if (!plays.empty() && plays.back() > Now()) playing = false;
        return 0;
    }
    // Whether a play or stop was asked for in [from, to).
    bool RequestedIn(int64_t from, int64_t to) const {
        for (int64_t t : plays)
            if (t >= from && t < to) return true;
        for (int64_t t : stops)
            if (t >= from && t < to) return true;
        return false;
    }
    bool IsPlaying() override {
        if (playing && stopAt != 0 && stopAt <= Now()) playing = false;
        return playing;
    }
    int32_t GetCurrentPosition(uint32_t* p) override {
        if (p) *p = position;
        return 0;
    }
    int32_t HandleParameterChange(uint32_t key, const Whorl::tVariant& value, bool propagate) override {
        changes.emplace_back(key, value);
        return Whorl::cSound::HandleParameterChange(key, value, propagate);
    }

    std::vector<int64_t> plays, stops;
    std::vector<uint32_t> offsets;
    std::vector<std::pair<uint32_t, Whorl::tVariant>> changes;
    uint32_t pending = 0, position = 0;
    int kills = 0, cancels = 0;
    bool playing = false;
    int64_t stopAt = 0;
};

// Puts a stub in the engine's cache under a loaded patch's name, so that
// every sound that names it reaches the stub.
inline StubSound* CacheStub(Whorl::cWhorlSoundSystem* engine, const char* name) {
    auto* stub = new StubSound();
    Whorl::cPropertySet* patch = nullptr;
    engine->FindPatchData(Whorl::cString(name), &patch);
    if (engine->CachePatch(H(name), stub) != 0) {
        delete stub;
        return nullptr;
    }
    stub->SetPatch(patch);
    return stub;
}

}  // namespace timelinetest
