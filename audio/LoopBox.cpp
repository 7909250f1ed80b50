// cLoopBox: the resource player, its positions and its preload.
#include "audio/LoopBox.h"

#include "audio/BusSound.h"
#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
const uint32_t kStreamKey = HashSymbolName("Stream");
const uint32_t kPreloadKey = HashSymbolName("Preload");
const uint32_t kStartKey = HashSymbolName("ResourceStartPosition");
const uint32_t kEndKey = HashSymbolName("ResourceEndPosition");
const uint32_t kResourceLoopEnabledKey = HashSymbolName("ResourceLoopEnabled");
const uint32_t kOffsetKey = HashSymbolName("Offset");
const uint32_t kMixerHash = HashSymbolName("Mixer");

// The send index of "SendLevel0".."SendLevel9", or -1.
int SendIndex(uint32_t key) {
    // The array position is the send index, so a match on the hash of "SendLevel3" gives 3.
    static const uint32_t kSends[10] = {
        HashSymbolName("SendLevel0"), HashSymbolName("SendLevel1"), HashSymbolName("SendLevel2"),
        HashSymbolName("SendLevel3"), HashSymbolName("SendLevel4"), HashSymbolName("SendLevel5"),
        HashSymbolName("SendLevel6"), HashSymbolName("SendLevel7"), HashSymbolName("SendLevel8"),
        HashSymbolName("SendLevel9")};
    for (int i = 0; i < 10; ++i)
        if (kSends[i] == key) return i;
    return -1;
}

// A frame number or flag of a property: integers as their 32 bits, floats
// truncated, bools 0 or 1.
uint32_t FrameValue(const tVariant& value) {
    if (value.Kind() == kVariantFloat) {
        float f = value.AsFloat();
        // Written as a negation so that NaN, which fails every ordered comparison, becomes 0
        // together with zero and the negative values.
        if (!(f > 0.0f)) return 0;
        // The float constant rounds up to 4294967296, so values from there upward are capped here;
        // casting them to 32 bits would be undefined.
        if (f >= 4294967295.0f) return 0xFFFFFFFFu;
        return static_cast<uint32_t>(f);
    }
    if (value.Kind() == kVariantBool) return value.AsBool() ? 1u : 0u;
    return value.Value();
}
}  // namespace

// The product is formed in 64 bits so that overflow shows before narrowing. 44100 frames give
// 176400 bytes; 0x3FFFFFFF frames still fit, while 0x40000000 frames, or the open end 0xFFFFFFFF,
// give 0.
uint32_t PreloadBytesOfFrames(uint32_t frames) {
    const uint64_t bytes = static_cast<uint64_t>(frames) * 4u;
    return bytes > 0xFFFFFFFFull ? 0u : static_cast<uint32_t>(bytes);
}

cLoopBox::cLoopBox() { m_enabled = true; }

cLoopBox::~cLoopBox() {
    if (m_player && m_preload) m_player->ReleasePreload();
    // The patch cache drops its objects in any order: the clips may be gone
    // already, so only the own player is killed here.
    m_clips.clear();
    // A virtual call in a destructor stays in this class, so this runs cLoopBox::Kill: with the
    // clips cleared it only undoes a PreparePlay and stops the player.
    Kill();
    m_player.reset();
}

// These three keys are applied by OnEndSetPatch, in its own order, once the others are known.
bool cLoopBox::IsSkippedKey(uint32_t key) {
    return key == kStreamKey || key == kPreloadKey || key == kResourceNameKey;
}

void cLoopBox::OnEndSetPatch() {
    // The positions and flags are known now: the player is made last.
    ApplyPatchValue(kStreamKey, false);
    ApplyPatchValue(kPreloadKey, false);
    // The name comes last because it may create the player, and CreatePlayer reads m_stream for
    // the constructor and m_preload to decide whether to acquire a preload.
    ApplyPatchValue(kResourceNameKey, false);
    cSound::OnEndSetPatch();
}

// A linear search of a table built on the first call. The ignored keys are listed so that they
// count as handled instead of going on to cSound.
cLoopBox::tKeyHandler cLoopBox::HandlerOf(uint32_t key) {
    struct tEntry {
        uint32_t key;
        tKeyHandler handler;
    };
    static const tEntry kHandlers[] = {
        {kStartKey, &cLoopBox::ApplyStart},
        {kEndKey, &cLoopBox::ApplyEnd},
        {kResourceLoopStartKey, &cLoopBox::ApplyLoopStart},
        {kResourceLoopEndKey, &cLoopBox::ApplyLoopEnd},
        {kResourceLoopEnabledKey, &cLoopBox::ApplyLoopEnabled},
        {kOffsetKey, &cLoopBox::ApplyOffset},
        {kStreamKey, &cLoopBox::ApplyStream},
        {kPreloadKey, &cLoopBox::ApplyPreload},
        {kResourceNameKey, &cLoopBox::ApplyResourceName},
        {kSoundListKey, &cLoopBox::ApplySoundList},
        // Timeline keys, accepted without effect.
        {HashSymbolName("TimeLineStartPosition"), &cLoopBox::Ignore},
        {HashSymbolName("TimeLineEndPosition"), &cLoopBox::Ignore},
        {HashSymbolName("TimeLineLoopStartPosition"), &cLoopBox::Ignore},
        {HashSymbolName("TimeLineLoopEndPosition"), &cLoopBox::Ignore},
        {HashSymbolName("TimeLineLoopEnabled"), &cLoopBox::Ignore},
        {HashSymbolName("TimeUnitsType"), &cLoopBox::Ignore},
        {HashSymbolName("Tempo"), &cLoopBox::Ignore},
        {HashSymbolName("TempoEnabled"), &cLoopBox::Ignore},
        {HashSymbolName("RowNumber"), &cLoopBox::Ignore},
        {HashSymbolName("AutomationTarget"), &cLoopBox::Ignore},
        {HashSymbolName("AutomationController"), &cLoopBox::Ignore},
    };
    for (const tEntry& entry : kHandlers)
        if (entry.key == key) return entry.handler;
    return nullptr;
}

// For the loop box's own keys the result is 0 whatever the handler did, and propagate is not used.
int32_t cLoopBox::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    const tKeyHandler handler = HandlerOf(key);
    if (!handler) return cSound::HandleParameterChange(key, value, propagate);
    if (handler != &cLoopBox::Ignore) (this->*handler)(WithEngineDefault(key, value));
    return 0;
}

// The pattern of the position handlers: the field is stored in any case, so that a player made
// later starts with it, and an existing player gets the value at once through its buffer slot.
void cLoopBox::ApplyStart(const tVariant& v) {
    m_start = FrameValue(v);
    if (m_player) SetResourceStart(m_start);
}

void cLoopBox::ApplyLoopStart(const tVariant& v) {
    m_loopStart = FrameValue(v);
    if (m_player) SetResourceLoopStart(m_loopStart);
}

void cLoopBox::ApplyLoopEnd(const tVariant& v) {
    m_loopEnd = FrameValue(v);
    if (m_player) SetResourceLoopEnd(m_loopEnd);
}

void cLoopBox::ApplyLoopEnabled(const tVariant& v) {
    m_loopEnabled = v.AsBool();
    if (m_player) SetResourceLoopEnabled(m_loopEnabled);
}

void cLoopBox::ApplyEnd(const tVariant& v) {
    m_end = FrameValue(v);
    if (m_player) {
        SetResourceEnd(m_end);
        // The preload size is a byte count, like the one the player gets
        // when it is made.
        m_player->SetPreloadSize(PreloadBytesOfFrames(m_end));
    }
}

// The offset counts from the resource start: offset 1000 with start 500 puts the player at frame
// 1500.
void cLoopBox::ApplyOffset(const tVariant& v) {
    m_offset = FrameValue(v);
    if (m_player) m_player->SetPosition(m_offset + m_start);
}

void cLoopBox::ApplyStream(const tVariant& v) {
    m_stream = v.AsBool();
    if (m_player) m_player->SetStream(m_stream);
}

// Playback stops first, clips included, even when the flag turns out unchanged. Acting only on a
// change keeps acquire and release in pairs; without a player just the flag is stored, and
// CreatePlayer acquires later.
void cLoopBox::ApplyPreload(const tVariant& v) {
    Stop(0);
    const bool preload = v.AsBool();
    if (preload == m_preload) return;
    m_preload = preload;
    if (!m_player) return;
    if (preload)
        m_player->AcquirePreload();
    else
        m_player->ReleasePreload();
}

// Naming the current resource again keeps the player and its state. m_resource starts at 0, so a
// hash of 0 creates nothing on a fresh loop box.
void cLoopBox::ApplyResourceName(const tVariant& v) {
    if (v.Value() != m_resource) CreatePlayer(v.Value());
}

// Replaces the whole member list. A name that finds no sound is skipped and the rest still join.
void cLoopBox::ApplySoundList(const tVariant& v) {
    m_members.clear();
    const cStringSet* names = v.ObjectAs<cStringSet>();
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (names && engine) {
        for (const cString& name : *names) {
            cSound* sound = nullptr;
            if (engine->FindSound(tVariant(name), &sound) != 0 || !sound) continue;
            AddMember(sound);
        }
    }
    HandleOutputBusChange();
}

// A player is made even when the resource or its "Url" is absent, with an empty path, so later
// calls find an object to work on. The hash is stored before the lookup, so giving the same name
// again does not retry a failed one.
void cLoopBox::CreatePlayer(uint32_t resourceHash) {
    m_resource = resourceHash;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    cPropertySet* resource = nullptr;
    if (engine) engine->FindPatchData(resourceHash, &resource);
    cString path;
    if (const tVariant* url = resource ? resource->Find(kUrlKey) : nullptr) path = url->ToString();
    if (!resource)
        LogEngineLine("loop box: its resource 0x%08x is not defined; it stays silent", resourceHash);
    else if (path.empty())
        LogEngineLine("loop box: its resource 0x%08x has no \"Url\"; it stays silent", resourceHash);

    // The old player goes with its preload; the new one is not prepared yet.
    if (m_player && m_preload) m_player->ReleasePreload();
    // Emptied first so that the old player is destroyed before the new one is constructed; plain
    // assignment would let both exist for a moment.
    m_player.reset();
    m_preparedByPlay = false;
    m_player = std::make_unique<WhorlMix::cSound>(path, m_stream);

    // Starts the new buffer from the loop box's own fields, discarding what the SetResource slots
    // had changed on the old player.
    m_bufferValues = tBufferValues{m_start, m_end, m_loopStart, m_loopEnd, m_loopEnabled};
    ApplyBufferValues();
    m_player->SetStream(m_stream);
    if (m_preload) {
        // The size follows the end frame of the resource patch; without one, 0 frames give 0
        // bytes, the whole resource. It is set before AcquirePreload so that the preload is taken
        // with it.
        const uint32_t endFrame = resource ? resource->GetValue(kEndKey, 0) : 0;
        m_player->SetPreloadSize(PreloadBytesOfFrames(endFrame));
        m_player->AcquirePreload();
    }
    SetUpAutomation();
    // A new player starts on the master bus: route it as the old one was.
    if (!m_settingPatch) HandleOutputBusChange();
}

// Sends all five values each time, so a slot changes one and resends the rest. The ends go out
// signed: 0xFFFFFFFF arrives as -1. Without a reader buffer the values just stay in m_bufferValues
// for the getters and the next call.
void cLoopBox::ApplyBufferValues() {
    cSoundReaderBuffer* buffer = m_player ? m_player->ReaderBuffer() : nullptr;
    if (!buffer) return;
    buffer->SetLoop(m_bufferValues.loopStart, static_cast<int32_t>(m_bufferValues.loopEnd), m_bufferValues.looping);
    buffer->SetStartFrame(m_bufferValues.start);
    buffer->SetEndFrame(static_cast<int32_t>(m_bufferValues.end));
}

// Connects each "Mixer" entry to the player by what it can do: wave sources become controllers
// under the entry's key, mix listeners are registered, and one object may be both. Sounds are also
// recorded, since they must follow Play and Stop and be disconnected by ForgetLinked.
int32_t cLoopBox::SetUpAutomation() {
    cSound::SetUpAutomation();
    m_clips.clear();
    m_clipParts.clear();
    auto target = m_automation.find(kMixerHash);
    if (target == m_automation.end() || !m_player) return 0;
    for (const auto& entry : target->second) {
        auto* source = dynamic_cast<WhorlMix::cIWaveSource*>(entry.second);
        auto* notify = dynamic_cast<WhorlMix::cIMixNotify*>(entry.second);
        if (source) m_player->AddController(entry.first, source);
        if (notify) m_player->AddMixNotifyListener(notify);
        if (auto* clip = dynamic_cast<cSound*>(entry.second)) {
            m_clips.insert(clip);
            m_clipParts[clip] = tClipParts{entry.first, source, notify};
        }
    }
    return 0;
}

// m_clips loses the clip first, so no later Play or Stop reaches it. The player is then detached
// with the pointers stored when the clip was connected, which spares casting an object that is
// going away.
void cLoopBox::ForgetLinked(cPatchHolder* gone) {
    std::erase_if(m_clips, [gone](cSound* clip) { return AsHolder(clip) == gone; });
    if (auto parts = m_clipParts.find(gone); parts != m_clipParts.end()) {
        if (m_player) {
            if (parts->second.source) m_player->RemoveController(parts->second.key, parts->second.source);
            if (parts->second.notify) m_player->RemoveMixNotifyListener(parts->second.notify);
        }
        m_clipParts.erase(parts);
    }
    cSound::ForgetLinked(gone);
}

// Slots of the reader buffer.

int32_t cLoopBox::SetResourceStart(uint32_t frame) {
    if (!m_player) return 2;
    m_bufferValues.start = frame;
    ApplyBufferValues();
    return 0;
}

int32_t cLoopBox::SetResourceEnd(uint32_t frame) {
    if (!m_player) return 2;
    m_bufferValues.end = frame;
    ApplyBufferValues();
    return 0;
}

int32_t cLoopBox::SetResourceLoopStart(uint32_t frame) {
    if (!m_player) return 2;
    m_bufferValues.loopStart = frame;
    ApplyBufferValues();
    return 0;
}

int32_t cLoopBox::SetResourceLoopEnd(uint32_t frame) {
    if (!m_player) return 2;
    m_bufferValues.loopEnd = frame;
    ApplyBufferValues();
    return 0;
}

int32_t cLoopBox::SetResourceLoopEnabled(bool looping) {
    if (!m_player) return 2;
    m_bufferValues.looping = looping;
    ApplyBufferValues();
    return 0;
}

int32_t cLoopBox::GetResourceStart(uint32_t* frame) {
    if (!m_player) return 2;
    if (frame) *frame = m_bufferValues.start;
    return 0;
}

int32_t cLoopBox::GetResourceEnd(uint32_t* frame) {
    if (!m_player) return 2;
    if (frame) *frame = m_bufferValues.end;
    return 0;
}

int32_t cLoopBox::GetResourceLoopStart(uint32_t* frame) {
    if (!m_player) return 2;
    if (frame) *frame = m_bufferValues.loopStart;
    return 0;
}

int32_t cLoopBox::GetResourceLoopEnd(uint32_t* frame) {
    if (!m_player) return 2;
    if (frame) *frame = m_bufferValues.loopEnd;
    return 0;
}

int32_t cLoopBox::GetResourceLoopEnabled(bool* looping) {
    if (!m_player) return 2;
    if (looping) *looping = m_bufferValues.looping;
    return 0;
}

// Playing.

int32_t cLoopBox::SetPendingPlayPosition(uint32_t position) {
    // Clips get the position as given, even without a player. The player's own goes through
    // LoopPosition with the patch fields, not with values set through the SetResource slots.
    for (cSound* clip : m_clips) clip->SetPendingPlayPosition(position);
    if (!m_player) return 2;
    return m_player->SetPendingPlayPosition(LoopPosition(position, m_start, m_loopStart, m_loopEnd, true));
}

// PreparePlay runs once per player: the flag stays set through Stop, so a restart skips it, and
// only Kill or a new player clears it.
int32_t cLoopBox::Play(int64_t time) {
    for (cSound* clip : m_clips) clip->Play(time);
    if (!m_player) return 2;  // every loop box patch names a resource
    if (!m_preparedByPlay) {
        m_player->PreparePlay();
        m_preparedByPlay = true;
    }
    return m_player->Play(time);
}

int32_t cLoopBox::Stop(int64_t time) {
    for (cSound* clip : m_clips) clip->Stop(time);
    return m_player ? m_player->Stop(time) : 0;
}

int32_t cLoopBox::StopNow() {
    for (cSound* clip : m_clips) clip->StopNow();
    return m_player ? m_player->Stop(0) : 0;
}

int32_t cLoopBox::CancelPendingPlay() {
    for (cSound* clip : m_clips) clip->CancelPendingPlay();
    return m_player ? m_player->CancelPendingPlay() : 2;
}

// Goes further than Stop: it takes back the PreparePlay, so the next Play prepares again. The flag
// keeps a repeated Kill from unpreparing twice.
int32_t cLoopBox::Kill() {
    for (cSound* clip : m_clips) clip->Kill();
    if (!m_player) return 0;
    if (m_preparedByPlay) {
        m_player->UnpreparePlay();
        m_preparedByPlay = false;
    }
    return m_player->Stop(0);
}

bool cLoopBox::IsPlaying() { return m_player ? m_player->IsPlaying() : false; }

int32_t cLoopBox::GetChannelLevel(int32_t channel, float* level, bool reset) {
    if (!m_player) {
        if (level) *level = 0.0f;
        return 0;
    }
    return m_player->GetChannelLevel(channel, level, reset);
}

int32_t cLoopBox::SetPosition(uint32_t position) {
    if (!m_player) return 2;
    return m_player->SetPosition(position);
}

int32_t cLoopBox::GetCurrentPosition(uint32_t* position) {
    cSoundReaderBuffer* buffer = m_player ? m_player->ReaderBuffer() : nullptr;
    if (!buffer) {
        if (position) *position = 0;
        return 2;
    }
    return buffer->GetFramePosition(position);
}

int32_t cLoopBox::ApplyInheritedParameters() {
    SetPosition(m_start);
    return cSound::ApplyInheritedParameters();
}

// Mixing values and routing.

int32_t cLoopBox::ApplyMixParameter(uint32_t key) {
    // Without a player there is nothing to set and any key gives 0. Otherwise a key that is no
    // send, pan, volume, mute or output bus gives 2.
    if (!m_player) return 0;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    const float fallback = engine ? engine->MixParameterDefault(key) : 0.0f;
    const float value = EffectiveFloat(key, fallback);
    if (int send = SendIndex(key); send >= 0) {
        m_player->SetSendLevel(send, value);  // sends above 3 are ignored by the mixer
    } else if (key == kPanKey) {
        m_player->SetPan(value);
    } else if (key == kVolumeKey) {
        m_player->SetVolume(value);
    } else if (key == kMuteKey) {
        // Mute is read again with 1 as its fallback instead of the engine default used for the
        // others.
        m_player->SetParameter(kMuteKey, EffectiveFloat(key, 1.0f), true);
    } else if (key != kOutputBusKey) {
        return 2;
    }
    return 0;
}

// Each failed step, be it no insert bus, an unknown patch or a patch that is not a cBus, leaves
// the player's routing as it was and still gives 0.
int32_t cLoopBox::HandleOutputBusChange() {
    uint32_t busHash = 0;
    cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
    if (GetInsertBus(&busHash) != 0 || !engine || !m_player) return 0;
    cIPatchHolder* holder = nullptr;
    if (engine->FindPatch(busHash, &holder) != 0) return 0;
    if (auto* bus = dynamic_cast<cBus*>(holder)) m_player->SetOutputBus(bus->Mixer());
    return 0;
}

}  // namespace Whorl
