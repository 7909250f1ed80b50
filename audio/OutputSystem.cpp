/*
 * Keeps the single output object and drives its periodic refill. Init creates the object, whose
 * constructor opens the device and registers it with the engine if there is one. Start then sets
 * up a timer that calls Update, and Update runs the update list under the engine lock. Teardown
 * goes the other way: renderer, timer, device, list.
 */
#include "audio/OutputSystem.h"

#include <atomic>

#include "audio/Lock.h"
#include "audio/WhorlSoundSystem.h"

namespace Whorl {

namespace {
// Changed only by Init and Shutdown, which never run concurrently.
std::atomic<cWhorlDirectSoundSystem*> g_output{nullptr};
}  // namespace

dsound::WAVEFORMATEX OutputWaveFormat() {
    const tWaveFormat f = MakeWaveFormat(2, 44100, 16, kWaveFormatPcm);
    dsound::WAVEFORMATEX w{};
    w.wFormatTag = f.formatTag;
    w.nChannels = f.channels;
    w.nSamplesPerSec = f.samplesPerSec;
    w.nAvgBytesPerSec = f.avgBytesPerSec;
    w.nBlockAlign = f.blockAlign;
    w.wBitsPerSample = f.bitsPerSample;
    w.cbSize = 0;
    return w;
}

int32_t cWhorlDirectSoundSystem::Init(void* window) {
    // An object that failed to open its device is kept, so later calls return 1 without trying
    // again until Shutdown. A window passed to a later call is ignored.
    if (!g_output.load()) g_output.store(new cWhorlDirectSoundSystem(window));
    return g_output.load()->Device() ? 0 : 1;
}

// The pointer is taken out before the delete, so Get already returns null while the destructor
// runs.
void cWhorlDirectSoundSystem::Shutdown() { delete g_output.exchange(nullptr); }

cWhorlDirectSoundSystem* cWhorlDirectSoundSystem::Get() { return g_output.load(); }

cWhorlDirectSoundSystem::cWhorlDirectSoundSystem(void* window) {
    if (dsound::DirectSoundCreate8(&dsound::DSDEVID_DefaultPlayback, &m_device, nullptr) != dsound::DS_OK) {
        m_device = nullptr;
        return;
    }
    // The device here needs no window, so a null one is passed on as it is.
    (void)m_device->SetCooperativeLevel(window, dsound::DSSCL_PRIORITY);
    (void)CreatePrimaryBuffer();
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->SetRenderer(this);
}

cWhorlDirectSoundSystem::~cWhorlDirectSoundSystem() {
    if (cWhorlSoundSystem* engine = cWhorlSoundSystem::Get()) engine->SetRenderer(nullptr);
    // The thread has to end before the device and the list go, because a tick uses both. The
    // caller must not hold the engine lock here: a tick waiting for it would never finish.
    m_timer.reset();  // joins the timer thread
    if (m_device) m_device->Release();
    m_device = nullptr;
    m_updates.Clear();
}

int32_t cWhorlDirectSoundSystem::CreatePrimaryBuffer() {
    if (!m_device) return kOutputNoDevice;
    // A primary buffer is described without size or format, so those fields stay zero and
    // SetFormat sets the format afterwards.
    dsound::DSBUFFERDESC desc{};
    desc.dwSize = dsound::kDsBufferDescSize32;
    desc.dwFlags = dsound::DSBCAPS_PRIMARYBUFFER;
    dsound::IDirectSoundBuffer* primary = nullptr;
    if (m_device->CreateSoundBuffer(&desc, &primary, nullptr) != dsound::DS_OK || !primary)
        return kOutputNoPrimaryBuffer;
    const dsound::WAVEFORMATEX format = OutputWaveFormat();
    const int32_t rc = primary->SetFormat(&format);
    primary->Release();
    return rc;
}

int32_t cWhorlDirectSoundSystem::Start() {
    if (!m_timer) m_timer = std::make_unique<cCallbackTimer>();
    // The timer is kept if it exists, and its Start returns 1 while its thread is running.
    const int32_t rc = m_timer->Setup(this, kOutputTickMs, kOutputTickSecondValue);
    if (rc != 0) return rc;
    return m_timer->Start();
}

int32_t cWhorlDirectSoundSystem::Stop() {
    m_timer.reset();
    return 0;
}

int32_t cWhorlDirectSoundSystem::Update() {
    cAutoCriticalSection lock(&EngineLock());
    return m_updates.Run();
}

}  // namespace Whorl
