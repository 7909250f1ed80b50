// cVstPlugin: one effect plug-in of the sound tree's effects chains.  This
// build has no plug-in host: every plug-in reports itself absent (Load
// fails), so chains stay empty and programs keep their settings unused.
#pragma once

#include <cstdint>

#include "audio/String.h"

namespace Whorl {

class cVstPlugin {
public:
    cVstPlugin() = default;
    cVstPlugin(const cVstPlugin&) = delete;
    cVstPlugin& operator=(const cVstPlugin&) = delete;
    virtual ~cVstPlugin() = default;

    // 0 when the plug-in at path loaded; 2 here (no host).
    virtual int32_t Load(const cString& path) { return 2; }
    virtual bool IsLoaded() const { return false; }
    virtual int32_t SetProgram(int32_t program) { return 2; }
    virtual int32_t SetParameter(int32_t index, float value) { return 2; }
    // The index of a parameter by its name's hash, or -1.
    virtual int32_t FindParameter(uint32_t nameHash) { return -1; }
    // Processes two channel buffers of frames samples from in to out.
    virtual void Process(float** in, float** out, uint32_t frames) {}
};

}  // namespace Whorl
