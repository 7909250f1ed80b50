// The varying sounds: cRandomSelector plays one randomly chosen member of
// its child mixer, never the same one twice in a row; cRandomizer gives its
// child a random volume and pan on every play.  All calls run under the
// engine lock.
#pragma once

#include <cstdint>

#include "audio/Sound.h"

namespace Whorl {

class cRandomSelector : public cSound {
public:
    int32_t Play(int64_t time) override;
    void ForgetLinked(cPatchHolder* gone) override;

    cSound* LastPick() const { return m_lastPick; }

private:
    cSound* m_lastPick = nullptr;  // not owned
};

class cRandomizer : public cSound {
public:
    int32_t Play(int64_t time) override;
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;

    double VolumeVaryMin() const { return m_volumeVaryMin; }
    double VolumeVaryMax() const { return m_volumeVaryMax; }
    double PanVaryMin() const { return m_panVaryMin; }
    double PanVaryMax() const { return m_panVaryMax; }

private:
    double m_pitchVaryMin = 0.0;  // stored, not used
    double m_pitchVaryMax = 0.0;
    double m_volumeVaryMin = 1.0;
    double m_volumeVaryMax = 1.0;
    double m_panVaryMin = 0.5;
    double m_panVaryMax = 0.5;
};

}  // namespace Whorl
