// cSound: the tree of sounds, play and stop requests.
#include "audio/Sound.h"

#include <algorithm>

#include "audio/EventParameter.h"
#include "audio/MixTime.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

// The update list was given a plain pointer to this sound, so it must be taken out before the
// memory goes.
cSound::~cSound() {
    if (m_registered) UnregisterFromUpdates();
}

// For a disabled child A whose own child B is enabled, this gives B; if B is disabled too and has
// no child, it still gives B.
cSound* cSound::ChainSound() const {
    cSound* sound = m_child;
    while (sound && !sound->m_enabled && sound->m_child) sound = sound->m_child;
    return sound;
}

void cSound::SetChild(cSound* child) {
    m_child = child;
    if (child) {
        LinkTo(child);
        child->m_parent = this;
    }
}

// Duplicates are kept: a sound added twice is held twice and gets each request passed to the
// members twice.
void cSound::AddMember(cSound* member) {
    if (!member) return;
    m_members.push_back(member);
    LinkTo(member);
    member->m_parent = this;
}

// Sets only this side of the relation; the parent's child and member list stay as they are.
void cSound::SetParent(cSound* parent) {
    m_parent = parent;
    LinkTo(parent);
}

// Tracks the set's owner rather than the sound it came through. If B takes from A a set that A
// took from E, B links to E: deleting A leaves B's set in place, while deleting E clears it.
void cSound::TakeArgumentSet(cSound* from) {
    if (!from) return;
    m_argumentSet = from->GetArgumentSet();
    // A sound that hands on a set it did not take from another owns it.
    const bool handedOn = m_argumentSet == from->m_argumentSet && from->m_argumentOwner;
    m_argumentOwner = handedOn ? from->m_argumentOwner : from;
    // A set that came back to its own owner needs no link from the sound to itself.
    if (m_argumentOwner == this) m_argumentOwner = nullptr;
    LinkTo(m_argumentOwner);
}

void cSound::ForgetLinked(cPatchHolder* gone) {
    // Both sides are compared as cIPatchHolder pointers, because an object with several bases can
    // have a different address through each.
    auto same = [gone](const cIPatchHolder* p) { return p && p == static_cast<cIPatchHolder*>(gone); };
    if (same(m_child)) m_child = nullptr;
    if (same(m_parent)) m_parent = nullptr;
    std::erase_if(m_members, [&](cSound* s) { return same(s); });
    if (same(m_argumentOwner)) {
        // The set goes with its owner, so both pointers are cleared together.
        m_argumentSet = nullptr;
        m_argumentOwner = nullptr;
    }
    for (auto& target : m_automation) std::erase_if(target.second, [&](const auto& e) { return same(e.second); });
    // Targets that lost their last clip above are dropped as well.
    std::erase_if(m_automation, [](const auto& target) { return target.second.empty(); });
    // The event parameters of the list are referenced, not owned: an entry
    // whose parameter goes is emptied (the argument count stays).
    for (const auto& entry : m_parameterList.Values()) {
        if (auto* parameter = static_cast<cEventParameter*>(entry.second.Reference()); parameter && same(parameter))
            m_parameterList[entry.first] = tVariant();
    }
}

int32_t cSound::SetPendingPlayPosition(uint32_t position) {
    if (cSound* chain = ChainSound()) chain->SetPendingPlayPosition(position);
    for (cSound* member : m_members) member->SetPendingPlayPosition(position);
    return 0;
}

int32_t cSound::GetPendingPlayPosition(uint32_t* position) {
    uint32_t ignored = 0;
    if (cSound* chain = ChainSound()) chain->GetPendingPlayPosition(&ignored);
    for (cSound* member : m_members)
        if (member->GetPendingPlayPosition(position) == 0) return 0;
    if (position) *position = 0;
    return 2;
}

// The argument set is taken before anything is passed down, because each sound below takes its own
// set from its parent. A sound with a child plays only the child chain; the members are played
// only when there is no child.
int32_t cSound::Play(int64_t time) {
    // kNow is resolved once here, so all sounds below receive the same start time instead of each
    // reading the clock.
    m_playTime = time == kNow ? static_cast<int64_t>(GetGlobalMixTime()) : time;
    if (m_parent) TakeArgumentSet(m_parent);
    StartAutomation(m_playTime);
    if (m_child) {
        cSound* chain = ChainSound();
        return chain->Play(m_playTime);
    }
    for (cSound* member : m_members) member->Play(m_playTime);
    return 0;
}

int32_t cSound::StopNow() {
    if (cSound* chain = ChainSound()) chain->StopNow();
    for (cSound* member : m_members) member->StopNow();
    return 0;
}

// m_active is cleared at once, even when time lies later. Unlike Play, the request reaches both
// the child chain and the members.
int32_t cSound::Stop(int64_t time) {
    m_active = false;
    if (cSound* chain = ChainSound()) chain->Stop(time);
    for (cSound* member : m_members) member->Stop(time);
    return 0;
}

int32_t cSound::CancelPendingPlay() { return m_child ? m_child->CancelPendingPlay() : 2; }

int32_t cSound::Kill() {
    if (cSound* chain = ChainSound()) chain->Kill();
    for (cSound* member : m_members) member->Kill();
    return 0;
}

// Members are not asked: without a child, the answer rests on m_active alone.
bool cSound::IsPlaying() {
    if (m_active) return true;
    return m_child ? m_child->IsPlaying() : false;
}

// Adds the child's level to those of the members. A member that does not answer 0 adds nothing.
int32_t cSound::GetChannelLevel(int32_t channel, float* level, bool reset) {
    float total = 0.0f;
    if (m_child) m_child->GetChannelLevel(channel, &total, reset);
    for (cSound* member : m_members) {
        float part = 0.0f;
        if (member->GetChannelLevel(channel, &part, reset) == 0) total += part;
    }
    if (level) *level = total;
    return 0;
}

int32_t cSound::SetPosition(uint32_t position) {
    if (m_child) return m_child->SetPosition(position);
    for (cSound* member : m_members) member->SetPosition(position);
    return 0;
}

// A child answers alone. Otherwise the first member to return 0 supplies the position, and if none
// does the result is 2 with position 0.
int32_t cSound::GetCurrentPosition(uint32_t* position) {
    if (m_child) return m_child->GetCurrentPosition(position);
    for (cSound* member : m_members)
        if (member->GetCurrentPosition(position) == 0) return 0;
    if (position) *position = 0;
    return 2;
}

// Does not check for an earlier registration; callers test m_registered first, as cRepeater::Play
// does. The flag is set even when there is no engine.
int32_t cSound::RegisterForUpdates() {
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->SoundUpdateList().Add(this);
    m_registered = true;
    return 0;
}

int32_t cSound::UnregisterFromUpdates() {
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->SoundUpdateList().Remove(this);
    m_registered = false;
    return 0;
}

}  // namespace Whorl
