// cVstPlugin: one effect plug-in instance of a bus's effects chain.  Load
// obtains the plug-in's effect record through a loader, opens it at 44100 Hz
// on program 0 and indexes its parameter names; Process runs it on a block
// of channel buffers.  Without an effect (a library that was refused or
// does not load, see VstPluginLoader.h) every call does nothing.
// Created by its cVstProgram under the engine lock and run by the effects
// chain on the output thread under the same lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "audio/Pointers.h"
#include "audio/String.h"
#include "audio/VstEffect.h"
#include "audio/VstPluginLoader.h"

namespace WhorlVst {

class cVstPlugin {
public:
    cVstPlugin() = default;
    cVstPlugin(const cVstPlugin&) = delete;
    cVstPlugin& operator=(const cVstPlugin&) = delete;
    // Suspends and closes the effect, then frees the loader.
    virtual ~cVstPlugin();

    // 0, or 2 when the library, its entry point or its effect cannot be had.
    int32_t Load(const Whorl::cString& path);
    // The same through a given loader, which replaces the previous one.
    int32_t Load(const Whorl::cString& path, std::unique_ptr<cVstPluginLoader> loader);
    // Selects a program, then indexes the parameter names again; returns 0.
    int32_t SetProgram(int32_t program);
    int32_t SetParameter(int32_t index, float value);
    // 0 and the index of the parameter whose name hashes to nameHash, or 2.
    int32_t GetParameterIndex(uint32_t nameHash, int32_t* index) const;
    // Runs the effect on frames samples per channel, replacing outputs.
    int32_t Process(float** inputs, float** outputs, uint32_t frames);

    bool IsLoaded() const { return m_effect != nullptr; }
    AEffect* Effect() const { return m_effect; }
    int32_t AnnouncedBlockSize() const { return m_blockSize; }

private:
    void ListParameters();
    // Suspends and closes the effect, if any, and forgets it.
    void CloseEffect();

    Whorl::cAutoPtr<cVstPluginLoader> m_loader;
    AEffect* m_effect = nullptr;
    VstPluginMain m_entryPoint = nullptr;
    int32_t m_unused1 = 0;
    std::map<uint32_t, int32_t> m_parameterIndex;  // name hash -> index
    Whorl::cString m_names[4];                     // set by an owner, empty here
    int32_t m_blockSize = 0;                       // announced; 0 until the first Process
    int32_t m_unused2 = 0;
};

}  // namespace WhorlVst

namespace Whorl {
using WhorlVst::cVstPlugin;
}
