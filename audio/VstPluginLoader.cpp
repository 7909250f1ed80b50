#include "audio/VstPluginLoader.h"

#include <dlfcn.h>

#include "audio/EngineMessage.h"

namespace WhorlVst {

bool cVstPluginLoader::LoadLibrary(const Whorl::cString& path) {
    Whorl::LogEngineLine("effect plug-in \"%s\" is not loaded: this build runs no library named by project data; "
                         "the effect is left out",
                         path.c_str());
    return false;
}

cVstPluginLoader::~cVstPluginLoader() {
    if (module) dlclose(module);
}

VstPluginMain cVstPluginLoader::GetEntryPoint() {
    if (!module) return nullptr;
    void* entry = dlsym(module, "VSTPluginMain");
    if (!entry) entry = dlsym(module, "main");
    return reinterpret_cast<VstPluginMain>(entry);
}

intptr_t HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    (void)effect, (void)index, (void)value, (void)ptr, (void)opt;
    switch (opcode) {
        case audioMasterVersion:
            return kHostVersion;
        case audioMasterIdle:
        case audioMasterAutomate:  // the change is not passed on
        default:
            return 0;
    }
}

}  // namespace WhorlVst
