// cWhorlSoundSystem: the engine singleton.  It keeps the loaded projects in
// search order, makes patch objects on first use and caches them, holds the
// engine-wide default properties and fires events.  Every operation takes
// the engine lock (re-entrant).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "audio/AudioRenderer.h"
#include "audio/PatchHolder.h"
#include "audio/Pointers.h"
#include "audio/PropertySet.h"
#include "audio/Reader.h"
#include "audio/Sound.h"
#include "audio/String.h"
#include "audio/UpdateList.h"
#include "audio/WhorlProject.h"

namespace Whorl {

class cWhorlSoundSystem : public cIUpdate {
public:
    using tProjectList = std::vector<std::pair<cString, std::unique_ptr<cWhorlProject>>>;

    // Creates the mixing graph and the engine when they do not exist.
    static void Init();
    // Stops the renderer, then deletes the engine and the mixing graph
    // under the engine lock.
    static void Shutdown();
    static cWhorlSoundSystem* Get();

    cWhorlSoundSystem(const cWhorlSoundSystem&) = delete;
    cWhorlSoundSystem& operator=(const cWhorlSoundSystem&) = delete;
    ~cWhorlSoundSystem() override;

    // The per-block step, run on the output's thread.
    int32_t Update() override;
    int32_t SetRenderer(cIAudioRenderer* renderer);
    void StartRendering();
    void StopRendering();

    // Projects (in search order: load priority 0 first, then ascending).
    int32_t LoadProject(const cString& entryName, cIReader* reader);
    int32_t UnloadProject(cWhorlProject* project);
    void UnloadAllProjects();
    // Loads the project of every "*.VEL" container of the data folder.
    void LoadProjectsFromDataFolder();
    // Pushes the root mixer channel's values down and plays the master bus.
    void StartMasterBus();
    const tProjectList& Projects() const { return m_projects; }

    // Patches.
    int32_t FindPatch(uint32_t hash, cIPatchHolder** object);
    int32_t FindSound(const tVariant& name, cSound** sound);
    int32_t FindSoundByHash(uint32_t hash, cSound** sound);
    int32_t FindPatchData(uint32_t hash, cPropertySet** patch);
    int32_t FindPatchData(const cString& name, cPropertySet** patch);
    int32_t CreatePatch(uint32_t hash, cIPatchHolder** object);
    // Takes ownership of object when it returns 0; 9 leaves the cache as it was.
    int32_t CachePatch(uint32_t hash, cIPatchHolder* object);
    void RemoveCachedPatch(uint32_t hash);
    void ClearPatchCache();
    size_t CachedPatchCount() const { return m_patchCache.size(); }
    static bool IsMixParameter(uint32_t keyHash);
    // The value a mixing key plays with when nothing sets it: the engine
    // default as a number, except "Mute", a gain factor that is audible
    // (1.0) when unset although its stored default is the bool false.
    float MixParameterDefault(uint32_t keyHash);

    // References between patches, used by the sounds.
    cPropertySet* FindPatchDataByVariant(const tVariant& name);
    cPropertySet* FollowPatchReference(cPropertySet* set, uint32_t key);
    uint32_t GetReferencedValue(const tVariant& name, uint32_t key);

    cPropertySet* DefaultProperties() { return m_defaults.get(); }
    // The sounds updated once per rendered block.
    cUpdateList& SoundUpdateList() { return m_soundUpdates; }

    // Looks the named sound up, stores one argument per declared parameter
    // from args and plays it now.  Unknown names do nothing.
    void FireEvent(const char* name, va_list args);

private:
    cWhorlSoundSystem();

    std::map<uint32_t, cSharedPtr<cIPatchHolder>> m_patchCache;
    cIAudioRenderer* m_renderer = nullptr;  // not owned
    tProjectList m_projects;
    std::unique_ptr<cPropertySet> m_defaults;
    cUpdateList m_soundUpdates;
    int32_t m_unused = 0;
    // Patches whose objects are being made, innermost last: a patch that
    // appears twice names itself through its children or members.
    std::vector<uint32_t> m_creating;
    std::set<uint32_t> m_cyclic;   // found on a cycle while being made
    std::set<uint32_t> m_refused;  // refused for a cycle until unloaded
};

// A property value, or the engine-wide default of its key when the value
// is empty (and there is an engine that has one).
tVariant WithEngineDefault(uint32_t key, const tVariant& value);

// Fills a property set with the engine-wide defaults of the property keys.
void FillDefaultProperties(cPropertySet& set);

}  // namespace Whorl
