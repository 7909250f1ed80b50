/*
 * Gives a parameter's value block by block, either from points on a timeline or from an event
 * argument. The patch parameters choose the source and whether the result is squared. Play and
 * Stop mostly just note times; GetValue and Skip then call Advance, which carries out a due start
 * or stop and moves the position. The position therefore keeps time only if one of the two is
 * called once for each block, with that block's frames.
 */
#include "audio/AutomationClip.h"

#include <iterator>
#include <string>

#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kPointsKey = HashSymbolName("AutomationPoints");


// True for the volume and for SendLevel0 to SendLevel9, whose values GetValue squares.
bool IsSquaredController(uint32_t controller) {
    static const uint32_t kVolume = HashSymbolName("Volume");
    if (controller == kVolume) return true;
    for (int i = 0; i < 10; ++i)
        if (controller == HashSymbolName(("SendLevel" + std::to_string(i)).c_str())) return true;
    return false;
}
}  // namespace

int32_t cAutomationClip::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    if (key == kParameterListKey) {
        // Cleared first, so an empty list puts the clip back on its points. Only the first name of
        // a list is used.
        m_parameterPatch = nullptr;
        const cStringSet* names = value.ObjectAs<cStringSet>();
        cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
        if (names && !names->empty() && engine) engine->FindPatchData(*names->begin(), &m_parameterPatch);
    } else if (key == kPointsKey) {
        if (const tFloatMap* points = value.ObjectAs<tFloatMap>(); points && *points != m_points) m_points = *points;
    } else if (key == kControllerKey) {
        m_squared = value.Kind() != kVariantEmpty && IsSquaredController(value.Value());
    }
    return 0;
}

int32_t cAutomationClip::SetPendingPlayPosition(uint32_t position) {
    m_pendingPosition = position;
    return 0;
}

int32_t cAutomationClip::Play(int64_t time) {
    // A start now is made at the next block, like the start of the player
    // the clip drives: its position goes back to the pending position.
    m_startTime = time;
    if (!m_clipActive && m_startTime == MixTimeNow()) m_clipActive = true;
    return 0;
}

int32_t cAutomationClip::Stop(int64_t time) {
    // A later stop is left for Advance, which can end the clip partway through a block.
    if (time > MixTimeNow()) {
        m_stopTime = time;
        return 0;
    }
    return Kill();
}

int32_t cAutomationClip::CancelPendingPlay() {
    // Only a start still ahead of the clock is dropped; one asked for as "now" (-1) stays and is
    // made at the next block.
    if (m_startTime > MixTimeNow()) m_startTime = 0;
    return 0;
}

int32_t cAutomationClip::Kill() {
    m_stopTime = 0;
    m_clipActive = false;
    return 0;
}

int32_t cAutomationClip::GetCurrentPosition(uint32_t* position) {
    if (position) *position = m_position;
    return 0;
}

float cAutomationClip::PointsValue(uint32_t position) const {
    if (m_points.empty()) return 1.0f;
    auto after = m_points.lower_bound(position);  // first point at or after position
    // Positions up to the first point hold its value. This also keeps std::prev below from
    // stepping before the start of the map.
    if (after == m_points.begin()) return after->second;
    if (after == m_points.end()) return m_points.rbegin()->second;
    if (after->first == position) {
        // a < position <= b with b the point itself: the interpolation ends at y.
        return after->second;
    }
    auto before = std::prev(after);
    const double a = before->first, b = after->first;
    const float x = before->second, y = after->second;
    if (x == y) return x;
    // With points 0.2 at 100 and 0.6 at 300, position 150 is a quarter of the way and gives 0.3.
    return static_cast<float>(x + (position - a) / (b - a) * (y - x));
}

int32_t cAutomationClip::GetValue(float* value, uint32_t frames) {
    float v;
    if (m_parameterPatch) {
        const uint32_t index = m_parameterPatch->GetValue(kIndexKey, 0);
        const tVariant* argument = m_argumentSet ? m_argumentSet->Find(index) : nullptr;
        // A missing argument, or one that is not a float, leaves the last value in force, 0.0
        // before the first.
        if (argument && argument->Kind() == kVariantFloat) m_argumentValue = argument->AsFloat();
        v = m_argumentValue;
    } else {
        v = PointsValue(m_position);
    }
    // Squared after the interpolation, so halfway between 0 and 1 gives 0.25.
    if (m_squared) v *= v;
    m_currentValue = v;
    if (value) *value = v;
    // Moves on only after the reading, so a block gets the value at its first frame.
    Advance(frames);
    return 0;
}

int32_t cAutomationClip::Skip(uint32_t frames) {
    Advance(frames);
    return 0;
}

void cAutomationClip::Advance(uint32_t frames) {
    const int64_t now = MixTimeNow();
    const int64_t n = frames;
    // A stop goes before a start due in the same block, which then waits for the next call. At
    // clock 1000 with 256 frames, a stop at 1101 moves the position by 100 and ends the clip.
    if (m_stopTime != 0 && m_stopTime <= now + n + 1) {
        const int64_t until = m_stopTime - now - 1;  // a stop already passed moves nothing
        if (until > 0) m_position += static_cast<uint32_t>(until);
        m_stopTime = 0;
        m_clipActive = false;
    } else if (m_startTime != 0 && m_startTime < now + n) {
        // The start counts the whole block, wherever in it the start time falls, and the old
        // position is discarded.
        m_position = m_pendingPosition + frames;
        m_startTime = 0;
        m_clipActive = true;
    } else if (m_clipActive) {
        m_position += frames;
    }
}

int32_t cAutomationClip::SetPoints(const tPoints& points) {
    m_points = points;
    return 0;
}

int32_t cAutomationClip::GetPoints(tPoints* points) const {
    if (points) *points = m_points;
    return 0;
}

int32_t cAutomationClip::SetClipPosition(uint32_t position) {
    m_position = position;
    return 0;
}

int32_t cAutomationClip::SetArgumentSet(cPropertySet* arguments) {
    cSound::SetArgumentSet(arguments);
    return 0;
}

void cAutomationClip::ForgetPatchData(const std::set<const cPropertySet*>& sets) {
    // The patch is not owned; once it is dropped, GetValue reads the points instead.
    if (sets.count(m_parameterPatch)) m_parameterPatch = nullptr;
    cSound::ForgetPatchData(sets);
}

}  // namespace Whorl
