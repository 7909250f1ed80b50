// cWhorlDirectSoundPlayer: the looping 32 KB secondary buffer and what fills
// it.  While it plays it sits in the output system's update list; each tick
// fills the part of the buffer played since the previous tick from its
// reader (the master reader), so output runs one buffer length (about
// 186 ms) ahead of what is heard.
#pragma once

#include <cstdint>

#include "audio/AudioRenderer.h"
#include "audio/Reader.h"
#include "audio/WaveFormat.h"
#include "platform/dsound/DirectSound.h"

namespace Whorl {

class cWhorlDirectSoundSystem;

// The engine's renderer of a reader into the sound output.
class cISoundReaderRenderer {
public:
    virtual ~cISoundReaderRenderer() = default;
    virtual int32_t SetReader(cIReader* reader, const cIWaveFormatHolder* format) = 0;
    virtual int32_t Play() = 0;
    virtual int32_t Pause() = 0;
};

// The secondary buffer's size: about 186 ms of output.
constexpr uint32_t kOutputBufferBytes = 32768;

class cWhorlDirectSoundPlayer : public cISoundReaderRenderer, public cIUpdate {
public:
    // system (not owned) supplies the device and the update list.
    explicit cWhorlDirectSoundPlayer(cWhorlDirectSoundSystem* system);
    cWhorlDirectSoundPlayer(const cWhorlDirectSoundPlayer&) = delete;
    cWhorlDirectSoundPlayer& operator=(const cWhorlDirectSoundPlayer&) = delete;
    // Leaves the update list, stops and releases the buffer.
    ~cWhorlDirectSoundPlayer() override;

    // Keeps the reader (not owned) and creates the secondary buffer in the
    // output format; returns the device's result (13 without a device).
    // The format holder is not consulted: the reader produces the output
    // format.
    int32_t SetReader(cIReader* reader, const cIWaveFormatHolder* format) override;
    // Plays the buffer looping from its position and joins the update list
    // (once more each call); 13 without a buffer.
    int32_t Play() override;
    // Leaves the update list (every entry), then stops the buffer, which
    // keeps its position; 13 without a buffer.
    int32_t Pause() override;
    // Fills from the write offset up to the play cursor; 0 or the failing
    // device result.  Runs on the timer thread under the engine lock.
    int32_t Update() override;

    uint32_t WriteOffset() const { return m_writeOffset; }
    dsound::IDirectSoundBuffer* Buffer() const { return m_buffer; }

private:
    // Reads region bytes into region; whatever the reader does not give is
    // written as silence, so a region never keeps an older lap's data.
    void Fill(void* region, uint32_t bytes);

    dsound::IDirectSoundBuffer* m_buffer = nullptr;
    cIReader* m_reader = nullptr;
    uint32_t m_writeOffset = 0;
    uint32_t m_bufferSize = kOutputBufferBytes;
    cWhorlDirectSoundSystem* m_system;
};

}  // namespace Whorl
