/*
 * Turns a plug-in name from project data into a loaded module and its main function.
 * ResolvePluginLibrary first checks the name as text, then checks the real path on disk, and
 * LoadLibrary opens only the path it returns. A refusal is logged with its reason and reported as
 * false. GetEntryPoint relies on the module that LoadLibrary left open.
 */
#include "audio/VstPluginLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "audio/EngineMessage.h"
#include "audio/PathResolve.h"
#include "audio/Persist.h"

namespace WhorlVst {

namespace {

bool IsAbsolute(const std::string& name) {
    if (!name.empty() && name[0] == '/') return true;
    // A drive letter ("C:..."), absolute or relative to that drive's folder.
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Compares whole path steps, so "fx/../a.so" matches at its second step while "fx..a.so" does not.
// The loop also looks at the last step, which has no slash after it.
bool HasParentStep(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

std::string ResolvePluginLibrary(const std::string& dataFolder, const std::string& name, std::string* why) {
    std::string reason;
    std::string real;
    std::string relative = name;
    // Separators are unified before any check, so "..\a.so" is seen as "../a.so" and found by
    // HasParentStep.
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (relative.empty()) {
        reason = "names no library";
    } else if (IsAbsolute(relative)) {
        reason = "is an absolute path";
    } else if (HasParentStep(relative)) {
        reason = "steps out of the audio folder (\"..\")";
    } else if (dataFolder.empty()) {
        reason = "has no audio folder to lie in";
    } else {
        const std::string base = RealPath(dataFolder);
        std::string folder = dataFolder;
        if (folder.back() != '/') folder += '/';
        // Links are resolved on both sides before comparing, and the resolved path is also the one
        // returned for loading.
        real = RealPath(Whorl::ResolveDataPath(folder + relative));
        struct stat st;
        if (base.empty() || real.empty()) {
            // The slash added to base ends the folder's name: with base "/g/audio",
            // "/g/audio2/a.so" does not match but "/g/audio/a.so" does.
            reason = "does not exist";
        } else if (real.compare(0, base.size() + 1, base + "/") != 0) {
            // A link inside the folder that leads out of it.
            reason = "lies outside the audio folder";
        } else if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            reason = "is not a file";
        }
    }
    if (reason.empty()) return real;
    if (why) *why = reason;
    return std::string();
}

bool cVstPluginLoader::LoadLibrary(const Whorl::cString& path) {
    std::string why;
    const std::string real = ResolvePluginLibrary(Whorl::cPersist::DataFolder(), path, &why);
    if (real.empty()) {
        Whorl::LogEngineLine("effect plug-in \"%s\" is not loaded: the name %s; the effect is left out", path.c_str(),
                             why.c_str());
        return false;
    }
    // A refused name has returned by now and leaves an earlier module open. From here on the old
    // handle is gone, and a failed dlopen leaves module null, which GetEntryPoint and the
    // destructor both accept.
    if (module) dlclose(module);
    // RTLD_NOW makes an unresolved function fail here, where it can be logged, and not at its
    // first call on the output thread.
    module = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        Whorl::LogEngineLine("effect plug-in \"%s\" is not loaded: %s; the effect is left out", path.c_str(),
                             error ? error : "the library does not load");
        return false;
    }
    return true;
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
