// cVstPluginLoader: finds a plug-in's main function for cVstPlugin.
//
// Project data names a plug-in by a library path ("Url"), and handing that
// text to the system loader would run whatever code the data points at
// (a relative name goes through the system's library search order).  This
// build therefore loads no library named by data: LoadLibrary logs that the
// plug-in is not loaded and fails, and the effect is left out of its chain.
// A loader that supplies an entry point from code already linked in (tests)
// derives from this class.
#pragma once

#include "audio/String.h"
#include "audio/VstEffect.h"

namespace WhorlVst {

struct cVstPluginLoader {
    cVstPluginLoader() = default;
    cVstPluginLoader(const cVstPluginLoader&) = delete;
    cVstPluginLoader& operator=(const cVstPluginLoader&) = delete;
    // Frees the module when one was loaded.
    virtual ~cVstPluginLoader();

    // Whether a module was loaded for path.  Here: never (see above).
    virtual bool LoadLibrary(const Whorl::cString& path);
    // The module's "VSTPluginMain", else its "main"; null without a module.
    virtual VstPluginMain GetEntryPoint();

    void* module = nullptr;  // the loaded module (dlopen handle); none in this build
};

}  // namespace WhorlVst
