/*
 * Plans when one clip of a track starts and stops its sound in mix time, through the loops and
 * jumps of the track. SetUpClipEntry turns timeline positions into the next play and stop times:
 * NextClipStart picks the position and FramesBetween gives the distance to it. Update advances the
 * position, hands the planned times to the sound and plans again once an occurrence is under way.
 * The m_next fields hold the plan and the m_scheduled fields what was handed over; Update compares
 * the two to see what is still to be sent.
 */
#include "audio/ClipEntry.h"

#include <algorithm>

#include "audio/MixTime.h"
#include "audio/Sound.h"
#include "audio/TrackPlayer.h"

namespace Whorl {

namespace {
// Times compared as unsigned: "none" (-1) is later than any time.
bool NotAfter(int64_t a, int64_t b) { return static_cast<uint64_t>(a) <= static_cast<uint64_t>(b); }
}  // namespace

cClipEntry::cClipEntry(cTrackPlayer* track, cSound* sound) : m_sound(sound), m_track(track) { (void)m_lastStoppedOffset; }

void cClipEntry::SetClipWindow(uint32_t start, bool hasStart, uint32_t end, bool hasEnd, int32_t priority) {
    m_clipStart = hasStart ? start : kNoPosition;
    m_clipEnd = hasEnd ? end : kNoPosition;
    m_hasStart = hasStart;
    m_hasEnd = hasEnd;
    m_priority = priority;
}

void cClipEntry::SetTimeline(uint32_t start, uint32_t end, uint32_t loopStart, uint32_t loopEnd, bool loopEnabled) {
    m_timeLineStart = start;
    m_timeLineEnd = end;
    m_loopStart = loopStart;
    m_loopEnd = loopEnd;
    m_loopEnabled = loopEnabled;
}

// Finds where the clip can next start from position a. With a loop of 100..500 and a at 120, a
// clip 200..300 gives 200, a clip 50..300 gives 100 and a clip 50..80 gives nothing. Inside the
// loop a clip start behind a can be returned too, as the loop leads back to it.
std::optional<uint32_t> cClipEntry::NextClipStart(uint32_t a) const {
    if (m_loopEnabled && a < m_loopEnd) {
        if (m_loopStart >= m_clipEnd && m_clipStart < a) return std::nullopt;  // passed, and the loop never returns
        if (a >= m_clipStart && m_clipStart < m_loopStart) return m_loopStart;  // the loop re-enters mid-clip
        if (m_clipStart < m_loopEnd) return m_clipStart;
        return std::nullopt;
    }
    if (a < m_clipStart) return m_clipStart;
    return std::nullopt;
}

std::optional<uint32_t> cClipEntry::FramesFromPending(uint32_t b) const {
    // Only asked with the loop enabled: from p on, through the loop end when
    // b lies behind it.
    const uint32_t p = m_pendingPosition;
    if (p >= m_loopEnd) return std::nullopt;
    if (b >= p) return b - p;
    // With a loop of 100..500, p = 400 and b = 150 give 100 + 50 = 150 frames.
    return (m_loopEnd - p) + (b - m_loopStart);
}

std::optional<uint32_t> cClipEntry::FramesBetween(uint32_t a, uint32_t b, bool fromPending) const {
    uint32_t d = b - a;
    if (!m_loopEnabled) return d;
    if (m_loopEnd < a || m_loopEnd < b) {
        if (m_loopEnd < a && b >= a) return d;
        return std::nullopt;
    }
    const bool jump = m_playRequest != kNoTime;
    // A request already in the past wraps to a huge value here, so it does not cut the way short.
    const uint64_t untilJump = jump ? static_cast<uint64_t>(m_playRequest - MixTimeNow()) : 0;
    if (b < a) {
        // Through the loop end and on from the loop start.
        d = (m_loopEnd - a) + (b - m_loopStart);
        if (jump && untilJump < d) {
            std::optional<uint32_t> rest = FramesFromPending(b);
            if (!rest) return std::nullopt;
            return static_cast<uint32_t>(untilJump) + *rest;
        }
        return d;
    }
    // With fromPending set, a is already the jump's target, so the jump is not counted again.
    if (jump && untilJump < d && !fromPending) {
        std::optional<uint32_t> rest = FramesFromPending(b);
        if (!rest) return std::nullopt;
        return static_cast<uint32_t>(untilJump) + *rest;
    }
    return d;
}

int32_t cClipEntry::Play(int64_t time) {
    m_playTime = time;
    // A stop at or after the new start is dropped; an earlier one stands.
    if (m_stopRequest != 0 && m_stopRequest >= time) m_stopRequest = 0;
    m_playRequest = time;
    // While the track stands still, the time since the last update must not move the entry
    // position.
    if (!m_track || !m_track->IsPlaying()) m_lastUpdate = MixTimeNow();
    return SetUpClipEntry();
}

// Only brings times forward: a later stop is moved up to time, and a play due at or after it is
// called off.
int32_t cClipEntry::Stop(int64_t time) {
    m_stopRequest = time;
    if (m_scheduledStop > time) {
        m_scheduledStop = time;
        if (m_sound) m_sound->Stop(time);
    }
    if (m_scheduledPlay != 0 && m_scheduledPlay >= time) {
        if (m_sound) m_sound->CancelPendingPlay();
    }
    if (m_nextStopTime > time) m_nextStopTime = time;
    if (m_nextPlayTime != kNoTime && m_nextPlayTime >= time) m_nextPlayTime = kNoTime;
    if (m_lastStoppedTime > time) m_lastStoppedTime = time;
    return 0;
}

int32_t cClipEntry::SetUpClipEntry() {
    const int64_t now = MixTimeNow();
    m_nextPlayTime = kNoTime;

    // The track's coming jump cuts the occurrence that plays now.
    if (m_lastPlayedTime <= now && now < m_lastStoppedTime && m_playRequest != kNoTime &&
        m_playRequest < m_lastStoppedTime) {
        if (m_sound) m_sound->Stop(m_playRequest);
        m_nextStopTime = 0;
        m_scheduledStop = 0;
        m_lastStoppedTime = m_playRequest;
    }
    if (m_scheduledPlay > now) {
        if (m_sound) m_sound->CancelPendingPlay();
        m_nextPlayTime = kNoTime;
    }
    // A clip that starts beyond the loop is never reached again.
    if (m_loopEnabled && m_entryPosition < m_loopEnd && m_clipStart >= m_loopEnd) return 0;

    std::optional<uint32_t> d = 0u;
    if (m_hasStart) {
        d = NextClipStart(m_entryPosition);
        if (d && m_track && m_track->IsPlaying()) {
            if (std::optional<uint32_t> f = FramesBetween(m_entryPosition, *d, false)) {
                m_nextPlayTime = now + *f;
                m_playOffset = *d - m_clipStart;
            }
        }
        if (m_playRequest != kNoTime) {
            if (m_pendingPosition == kNoPosition) m_pendingPosition = m_timeLineStart;
            const uint32_t p = m_pendingPosition;
            // A jump to 250 in a clip 200..300 plays from offset 50 at the time of the jump
            // itself.
            if (NotAfter(m_playRequest, m_nextPlayTime) && (p < m_clipStart || p >= m_clipEnd))
                d = NextClipStart(p);
            else
                d = p;  // a jump into the clip starts it there
            if (!d) {
                m_nextPlayTime = kNoTime;
            } else if (std::optional<uint32_t> f = FramesBetween(p, *d, true)) {
                const int64_t u = m_playRequest + *f;
                if (NotAfter(u, m_nextPlayTime)) {
                    m_nextPlayTime = u;
                    m_playOffset = *d - m_clipStart;
                    // 0 makes Update hand over this play even when it falls on the same time as
                    // the one before.
                    m_scheduledPlay = 0;
                }
            }
        }
    }
    if (m_hasEnd && !(m_hasStart && m_nextPlayTime == kNoTime)) {
        const uint32_t from = d.value_or(0);
        uint32_t length = m_clipEnd - from;
        // The loop end cuts the clip: from 250 in a clip 200..300, with the loop end at 280, the
        // length is 30 and not 50.
        if (m_loopEnabled && m_loopEnd < m_clipEnd) length = m_loopEnd - from;
        m_nextStopTime = m_hasStart ? m_nextPlayTime + length : now + length;
        if (m_playRequest != kNoTime && m_nextPlayTime < m_playRequest)
            m_nextStopTime = std::min(m_nextStopTime, m_playRequest);
        m_endOffset = static_cast<uint32_t>(m_nextStopTime - m_nextPlayTime + from);
    }
    return 0;
}

int32_t cClipEntry::Update() {
    const int64_t now = MixTimeNow();
    const int64_t last = m_lastUpdate;
    m_lastUpdate = now;
    if (m_stopRequest != 0 && m_stopRequest < now) m_stopRequest = 0;

    // Judged before the position moves, so a position already beyond the loop end runs on and is
    // not wrapped.
    const bool looping = m_loopEnabled && m_entryPosition < m_loopEnd;
    m_entryPosition += static_cast<uint32_t>(now - last);
    if (m_playRequest != kNoTime && now >= m_playRequest) {
        // The overrun is kept: a jump to 400 due at 1000 and seen at 1010 gives 410.
        m_entryPosition = m_pendingPosition + static_cast<uint32_t>(now - m_playRequest);
        m_playRequest = kNoTime;
    } else if (looping && m_entryPosition >= m_loopEnd) {
        m_entryPosition = m_loopStart + (m_entryPosition - m_loopEnd);
    }

    const bool playReached = m_nextPlayTime != kNoTime && now >= m_nextPlayTime;
    // For a clip with a start, the stop is handed over only once the play time is reached. This
    // step stands before the play below, so a play given in this update gets its stop in a later
    // one.
    if ((playReached || !m_hasStart) && (m_scheduledPlay != 0 || !m_hasStart) &&
        m_nextStopTime != m_scheduledStop) {
        if (m_sound) m_sound->Stop(m_nextStopTime);
        m_scheduledStop = m_lastStoppedTime = m_nextStopTime;
        m_lastStoppedOffset = m_endOffset;
        m_lastPlayedTime = m_scheduledPlay;
        m_lastPlayedOffset = m_endOffset;
    }

    // A play handed over for a time still ahead holds back any other until that time comes.
    if (m_nextPlayTime != kNoTime && now >= m_scheduledPlay && m_nextPlayTime != m_scheduledPlay) {
        if (m_stopRequest != 0 && m_stopRequest <= m_nextPlayTime) {
            // Stopped before it would have started: the play is skipped.
        } else {
            if (m_sound) m_sound->SetPendingPlayPosition(m_playOffset);
            if (m_nextPlayTime < now) m_nextPlayTime = now;  // found in the past: start now
            if (m_sound) m_sound->Play(m_sampleExact ? m_nextPlayTime : kNow);
            m_scheduledPlay = m_nextPlayTime;
            if (m_nextPlayTime == now) {
                m_lastPlayedTime = now;
                m_lastPlayedOffset = m_endOffset;
            }
        }
    }

    // This occurrence is under way: plan the next one (a loop brings it back).
    if (m_nextPlayTime != kNoTime && m_nextPlayTime == m_scheduledPlay && m_scheduledStop == m_nextStopTime &&
        now > m_scheduledPlay)
        SetUpClipEntry();
    return 0;
}

}  // namespace Whorl
