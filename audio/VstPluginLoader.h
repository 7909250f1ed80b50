// cVstPluginLoader: loads the library of an effect plug-in and finds its
// main function for cVstPlugin.
//
// Project data names a plug-in by a library path ("Url").  The plug-in of
// the game's installed audio project is part of the game, as its sounds are,
// but a library is code: only one that lies inside the data folder (the
// game's "audio/" folder) is loaded.  A name that is absolute, that holds a
// ".." step, that leads out of the folder through a link, or that names
// nothing is refused with a diagnostic line, and the effect is left out of
// its chain.  A loader that supplies an entry point from code already linked
// in (tests) derives from this class.
#pragma once

#include <string>

#include "audio/String.h"
#include "audio/VstEffect.h"

namespace WhorlVst {

struct cVstPluginLoader {
    cVstPluginLoader() = default;
    cVstPluginLoader(const cVstPluginLoader&) = delete;
    cVstPluginLoader& operator=(const cVstPluginLoader&) = delete;
    // Frees the module when one was loaded.
    virtual ~cVstPluginLoader();

    // Whether a module was loaded for path, a name inside the data folder.
    virtual bool LoadLibrary(const Whorl::cString& path);
    // The module's "VSTPluginMain", else its "main"; null without a module.
    virtual VstPluginMain GetEntryPoint();

    void* module = nullptr;  // the loaded module (dlopen handle)
};

// The real path of the plug-in library that name denotes inside dataFolder
// ("\" separators and letter case as for every data file); "" when it is
// refused, with the reason in why.
std::string ResolvePluginLibrary(const std::string& dataFolder, const std::string& name, std::string* why);

}  // namespace WhorlVst
