// cClipEntry: one clip on a track's timeline.  It follows the track
// position (with the track's loop and its pending jumps) and schedules its
// sound sample-exactly: the next start of the clip, the play offset into it
// and the stop at its end, planned again after each occurrence so that a
// looping track replays it once per loop.  Times are global mix time
// frames; positions are track frames.  Run by its track under the engine
// lock.
#pragma once

#include <cstdint>
#include <optional>

namespace Whorl {

class cSound;
class cTrackPlayer;

class cClipEntry {
public:
    static constexpr uint32_t kNoPosition = 0xFFFFFFFFu;
    static constexpr int64_t kNoTime = -1;

    cClipEntry(cTrackPlayer* track, cSound* sound);
    cClipEntry(const cClipEntry&) = delete;
    cClipEntry& operator=(const cClipEntry&) = delete;
    virtual ~cClipEntry() = default;

    int32_t Play(int64_t time);
    int32_t Stop(int64_t time);
    // Plans the next start and stop of the sound from the entry position
    // and the track's pending play request.
    int32_t SetUpClipEntry();
    // The per-block step (from the track's update).
    int32_t Update();

    // The clip's window on the track (from its patch).
    void SetClipWindow(uint32_t start, bool hasStart, uint32_t end, bool hasEnd, int32_t priority);
    void SetSampleExact(bool exact) { m_sampleExact = exact; }
    // Copies of the track's timeline settings.
    void SetTimeline(uint32_t start, uint32_t end, uint32_t loopStart, uint32_t loopEnd, bool loopEnabled);
    void SetTimeLineStart(uint32_t v) { m_timeLineStart = v; }
    void SetTimeLineEnd(uint32_t v) { m_timeLineEnd = v; }
    void SetLoopStart(uint32_t v) { m_loopStart = v; }
    void SetLoopEnd(uint32_t v) { m_loopEnd = v; }
    void SetLoopEnabled(bool v) { m_loopEnabled = v; }
    void SetPendingPlayPosition(uint32_t position) { m_pendingPosition = position; }

    cSound* Sound() const { return m_sound; }
    // The track's sound went first: the entry plays nothing from now on.
    void ForgetSound() { m_sound = nullptr; }
    int64_t NextPlayTime() const { return m_nextPlayTime; }
    int64_t NextStopTime() const { return m_nextStopTime; }
    uint32_t PlayOffset() const { return m_playOffset; }
    uint32_t EntryPosition() const { return m_entryPosition; }
    bool IsSampleExact() const { return m_sampleExact; }

private:
    // The next track position at which the clip starts, from position a.
    std::optional<uint32_t> NextClipStart(uint32_t a) const;
    // Frames the track needs from position a to b, through the loop and a
    // pending jump; fromPending says the count starts at the pending position.
    std::optional<uint32_t> FramesBetween(uint32_t a, uint32_t b, bool fromPending) const;
    // Frames from the pending play position to b (after a jump).
    std::optional<uint32_t> FramesFromPending(uint32_t b) const;

    uint32_t m_pendingPosition = kNoPosition;
    bool m_sampleExact = true;
    uint32_t m_timeLineStart = 0;
    uint32_t m_timeLineEnd = kNoPosition;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = kNoPosition;
    bool m_loopEnabled = false;
    uint32_t m_clipStart = kNoPosition;
    uint32_t m_clipEnd = kNoPosition;
    bool m_hasStart = false;
    bool m_hasEnd = false;
    int32_t m_priority = 0;  // read and kept
    cSound* m_sound;         // not owned
    cTrackPlayer* m_track;   // not owned
    int64_t m_nextPlayTime = kNoTime;
    int64_t m_nextStopTime = 0;
    uint32_t m_playOffset = 0;
    uint32_t m_endOffset = 0;
    int64_t m_scheduledPlay = 0;
    int64_t m_scheduledStop = 0;
    int64_t m_lastPlayedTime = 0;
    uint32_t m_lastPlayedOffset = 0;
    int64_t m_lastStoppedTime = 0;
    uint32_t m_lastStoppedOffset = 0;
    int64_t m_stopRequest = 0;         // 0: none
    int64_t m_playRequest = kNoTime;   // -1: none
    int64_t m_playTime = kNoTime;      // the last Play's time
    int64_t m_lastUpdate = 0;
    uint32_t m_entryPosition = 0;
};

}  // namespace Whorl
