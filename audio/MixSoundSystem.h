// WhorlMix::cWhorlSoundSystem: the mixing graph's one process-wide object,
// holding the master bus mixer (into which every other bus mixer adds by
// default) and the source format of the reader sources.  Made by the
// engine's Init and deleted by its Shutdown.
#pragma once

#include <memory>

#include "audio/BusMixer.h"
#include "audio/WaveFormat.h"

namespace WhorlMix {

// The formats of the graph (tags are carried, never consulted).
inline constexpr tWaveFormat kMasterFormat = Whorl::MakeWaveFormat(2, 44100, 32, Whorl::kWaveFormatIeeeFloat);
inline constexpr tWaveFormat kBusFormat = Whorl::MakeWaveFormat(2, 44100, 32, Whorl::kWaveFormatPcm);
inline constexpr tWaveFormat kSourceFormat = Whorl::MakeWaveFormat(2, 44100, 32, Whorl::kWaveFormatPcm);
inline constexpr tWaveFormat kOutputFormat = Whorl::MakeWaveFormat(2, 44100, 16, Whorl::kWaveFormatPcm);

class cWhorlSoundSystem {
public:
    static void Init();
    static void Shutdown();
    static cWhorlSoundSystem* Get();

    cWhorlSoundSystem(const cWhorlSoundSystem&) = delete;
    cWhorlSoundSystem& operator=(const cWhorlSoundSystem&) = delete;
    virtual ~cWhorlSoundSystem();

    cBusMixer* MasterBus() const { return m_master.get(); }
    const tWaveFormat& SourceFormat() const { return m_sourceFormat; }

private:
    cWhorlSoundSystem();

    std::unique_ptr<cBusMixer> m_master;
    tWaveFormat m_sourceFormat = kSourceFormat;
};

}  // namespace WhorlMix
