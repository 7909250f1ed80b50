// cWhorlDirectSoundSystem: the sound output.  It owns the output device, the
// update list that holds the output player while it plays, and the 20 ms
// timer whose thread runs that list under the engine lock.  One exists per
// process while the engine runs; it registers itself as the engine's
// renderer.  Depends on platform/dsound.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioRenderer.h"
#include "audio/OutputTimer.h"
#include "audio/UpdateList.h"
#include "audio/WaveFormat.h"
#include "platform/dsound/DirectSound.h"

namespace Whorl {

// Output device results.
constexpr int32_t kOutputNoPrimaryBuffer = 12;
constexpr int32_t kOutputNoDevice = 13;

// The output timer's period and its time-out-free second value.
constexpr uint32_t kOutputTickMs = 20;
constexpr uint32_t kOutputTickSecondValue = 10;

// The process-wide output format: PCM, 2 channels, 44100 Hz, 16 bits.
dsound::WAVEFORMATEX OutputWaveFormat();

class cWhorlDirectSoundSystem : public cIUpdate, public cIAudioRenderer {
public:
    // Creates the output system when none exists; 1 when it has no device,
    // 0 when it has one.  window may be null.
    static int32_t Init(void* window);
    // Deletes the output system (its timer is stopped first).
    static void Shutdown();
    static cWhorlDirectSoundSystem* Get();

    // Opens the default device, sets the cooperative level and the primary
    // format (failures of both are ignored) and registers as the renderer.
    explicit cWhorlDirectSoundSystem(void* window);
    cWhorlDirectSoundSystem(const cWhorlDirectSoundSystem&) = delete;
    cWhorlDirectSoundSystem& operator=(const cWhorlDirectSoundSystem&) = delete;
    ~cWhorlDirectSoundSystem() override;

    // 13 without a device, 12 when the primary buffer cannot be made, else
    // the result of setting its format.
    int32_t CreatePrimaryBuffer();

    // Makes (once) and starts the timer thread; its result on failure.
    int32_t Start() override;
    // Stops and deletes the timer; no tick runs after it returns.
    int32_t Stop() override;
    // One tick: a pass of the update list under the engine lock.  Called by
    // the timer thread and once by the engine when rendering starts.
    int32_t Update() override;

    dsound::IDirectSound8* Device() const { return m_device; }
    cUpdateList& Updates() { return m_updates; }
    bool TimerRunning() const { return m_timer && m_timer->IsRunning(); }

private:
    std::unique_ptr<cCallbackTimer> m_timer;
    cUpdateList m_updates;
    dsound::IDirectSound8* m_device = nullptr;
};

}  // namespace Whorl
