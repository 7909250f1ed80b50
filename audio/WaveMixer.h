// The sources and mixers of the mixing graph (namespace WhorlMix): every
// source reports a state for the coming block (0 nothing, 1 a static value,
// 2 audio) and mixes by adding into a float buffer.  cWaveMixer sums its
// inputs.  Depends on: the wave format record, the effect plug-in stand-in.
// All calls run under the engine lock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "audio/VstPlugin.h"
#include "audio/WaveFormat.h"

namespace WhorlMix {

// A flag of Mix: the destination holds nothing of this block yet, so the
// source writes the whole length (silence past what it produced) instead of
// adding into it.  Only a mixer whose one input writes whole blocks asks it.
constexpr uint32_t kMixReplace = 1;

using Whorl::tWaveFormat;

enum eSourceState : int32_t {
    kStateNone = 0,    // nothing to contribute
    kStateStatic = 1,  // a static value (a controller)
    kStateAudio = 2,
};

class cIWaveSource {
public:
    virtual ~cIWaveSource() = default;
    virtual int32_t Prepare() = 0;
    virtual int32_t GetState() = 0;
    // Adds length bytes of floats into destination (unless said otherwise).
    virtual int32_t Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) = 0;
    // 0 and a value, or 3 when the source has none.
    virtual int32_t GetValue(float* value, uint32_t frames) = 0;
    virtual int32_t Skip(uint32_t frames) = 0;
    // A hint before Mix: the source may ask the caches for the samples its
    // next block of `length` bytes will read.  Changes nothing else.
    virtual void PrefetchBlock(uint32_t length) { (void)length; }
};

// Told when a mixer starts sample-exactly, with the start time.
class cIMixNotify {
public:
    virtual ~cIMixNotify() = default;
    virtual int32_t OnMixNotify(int64_t time) = 0;
};

// A controller value: state 1 once the value differs from the initial one.
class cStaticValueWaveSource : public cIWaveSource {
public:
    explicit cStaticValueWaveSource(float initial) : m_initial(initial), m_current(initial) {}
    int32_t Prepare() override { return 0; }
    int32_t GetState() override { return m_current != m_initial ? kStateStatic : kStateNone; }
    int32_t Mix(float*, uint32_t, uint32_t*, float, uint32_t) override { return 3; }
    int32_t GetValue(float* value, uint32_t frames) override;
    int32_t Skip(uint32_t frames) override { return 0; }
    virtual int32_t SetValue(float value);
    float Current() const { return m_current; }

private:
    float m_initial;
    float m_current;
};

// The plug-ins of a mixer, run in list order over the mixer's own buffer.
class cEffectsChain {
public:
    void Clear() { m_plugins.clear(); }
    void Append(Whorl::cVstPlugin* plugin) { m_plugins.push_back(plugin); }
    void Remove(Whorl::cVstPlugin* plugin) { std::erase(m_plugins, plugin); }
    bool HasPlugins() const { return !m_plugins.empty(); }
    // Processes a stereo float buffer of length bytes in place.
    void Process(float* buffer, uint32_t length);

private:
    std::vector<Whorl::cVstPlugin*> m_plugins;  // not owned: each belongs to its program
    std::vector<float> m_buffers[2][2];         // two pairs of channel buffers
};

class cWaveMixer : public cIWaveSource, public Whorl::cWaveFormatHolder {
public:
    cWaveMixer(const tWaveFormat& format, bool master);
    cWaveMixer(const cWaveMixer&) = delete;
    cWaveMixer& operator=(const cWaveMixer&) = delete;
    ~cWaveMixer() override = default;

    int32_t Prepare() override;
    int32_t GetState() override;
    int32_t Mix(float* destination, uint32_t length, uint32_t* produced, float gain, uint32_t flags) override;
    int32_t GetValue(float* value, uint32_t frames) override;
    int32_t Skip(uint32_t frames) override;

    // 9 when already present.
    virtual int32_t AddInput(cIWaveSource* input);
    // 2 when absent.
    virtual int32_t RemoveInput(cIWaveSource* input);
    virtual bool HasInput(cIWaveSource* input) const { return m_inputs.count(input) != 0; }
    virtual int32_t AddMixNotifyListener(cIMixNotify* listener);
    virtual int32_t RemoveMixNotifyListener(cIMixNotify* listener);

    bool IsMaster() const { return m_master; }
    cEffectsChain& EffectsChain() { return m_effects; }
    const std::set<cIWaveSource*>& Inputs() const { return m_inputs; }

protected:
    // The active inputs add into a destination that the caller has cleared
    // (or filled); the largest length an input produced.
    uint32_t MixInputs(float* destination, uint32_t length, float gain, uint32_t flags);

    bool m_master;
    int32_t m_state = kStateNone;  // never falls once raised by Prepare
    float m_value = 1.0f;          // the product of the static inputs
    std::set<cIWaveSource*> m_inputs;  // not owned
    cEffectsChain m_effects;
    std::set<cIMixNotify*> m_listeners;
    // Rebuilt by Prepare every block, in the inputs' order; vectors keep
    // their capacity, so the rebuild allocates only when the graph grows.
    std::vector<cIWaveSource*> m_staticInputs;
    std::vector<cIWaveSource*> m_activeInputs;
    std::vector<cIWaveSource*> m_mixing;      // the active inputs of the block being mixed
    std::vector<cIMixNotify*> m_notifying;    // the listeners being told of a start
};

}  // namespace WhorlMix
