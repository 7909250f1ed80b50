// cWhorlSoundSystem: projects, the patch cache and patch lookups.
#include <algorithm>
#include "audio/SyncSystem.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/Lock.h"
#include "audio/PatchPropertyKeys.h"
#include "audio/Persist.h"
#include "audio/SoundFactory.h"
#include "audio/VelFile.h"
#include "audio/WhorlDir.h"
#include "audio/WhorlSoundSystem.h"
#include "audio/XmlProjectReader.h"
#include "audio/XmlReader.h"

namespace Whorl {


int32_t cWhorlSoundSystem::LoadProject(const cString& entryName, cIReader* reader) {
    cAutoCriticalSection lock(&EngineLock());
    cXmlReader xml;
    auto project = std::make_unique<cWhorlProject>();
    {
        // The constructor pushes projectReader as a handler of xml, so it has to exist before
        // Parse runs.
        cXmlProjectReader projectReader(&xml, project.get());
        xml.Parse(reader);
    }
    // Done after parsing, so the name from the entry path replaces one that a "Name" element set.
    project->SetEntryName(entryName);
    // Projects of priority 0 stand first in load order; the others follow,
    // ascending by priority and in load order among equals.
    int32_t priority = project->GetLoadPriority();
    // The position matters because FindPatchData takes the first project that holds a hash. With
    // listed priorities 0, 0, 2, 5, a new 0 goes before the 2, and a new 2 goes between the listed
    // 2 and the 5.
    auto at = m_projects.begin();
    for (; at != m_projects.end(); ++at) {
        int32_t listed = at->second->GetLoadPriority();
        if (priority == 0 ? listed != 0 : (listed != 0 && listed > priority)) break;
    }
    m_projects.emplace(at, entryName, std::move(project));
    return kOk;
}

int32_t cWhorlSoundSystem::UnloadProject(cWhorlProject* project) {
    cAutoCriticalSection lock(&EngineLock());
    cSyncSystem::ClearLists();  // their entries may name the project's sounds
    cSound* root = nullptr;
    // The lookup goes through FindPatch, so a root channel that is not cached yet is made here
    // first.
    if (FindSoundByHash(HashSymbolName("Root Control Mixer Channel"), &root) == kOk && root) root->Kill();
    auto it = m_projects.begin();
    while (it != m_projects.end() && it->second.get() != project) ++it;
    if (it == m_projects.end()) return kNotFound;
    // The project's objects may be linked with those of other projects (a
    // root from one project over members from another): each is unlinked
    // while all are whole, then deleted, so the objects that stay keep no
    // pointer to them.
    std::vector<cSharedPtr<cIPatchHolder>> doomed;
    for (const auto& patch : project->patches) {
        // The cache is keyed by hash alone, so an object made from another project's patch of the
        // same hash goes too; the next lookup makes it again.
        auto cached = m_patchCache.find(patch.first);
        if (cached == m_patchCache.end()) continue;
        if (auto* holder = dynamic_cast<cPatchHolder*>(cached->second.Get())) holder->UnlinkAll();
        doomed.push_back(cached->second);
        m_patchCache.erase(cached);
    }
    // The objects were given their property sets through SetPatch, so they go before the project
    // that owns those sets.
    doomed.clear();
    // Objects of other projects may have looked patch data of this one up
    // by name: they drop those pointers before the data goes.
    std::set<const cPropertySet*> sets;
    for (const auto& patch : project->patches) sets.insert(patch.second.get());
    for (const auto& query : project->queryDefinitions) sets.insert(query.second.get());
    for (const auto& cached : m_patchCache)
        if (auto* holder = dynamic_cast<cPatchHolder*>(cached.second.Get())) holder->ForgetPatchData(sets);
    // Destroys the project with its property sets; the caller's pointer must not be used after
    // this.
    m_projects.erase(it);
    m_refused.clear();  // what remains loaded may form no cycle any more
    return kOk;
}

// Each pass removes the front project, which ends the loop. The final clear also drops objects
// cached under hashes that belonged to no project.
void cWhorlSoundSystem::UnloadAllProjects() {
    cAutoCriticalSection lock(&EngineLock());
    while (!m_projects.empty()) UnloadProject(m_projects.front().second.get());
    ClearPatchCache();
}

void cWhorlSoundSystem::LoadProjectsFromDataFolder() {
    cAutoCriticalSection lock(&EngineLock());
    const cString& folder = cPersist::DataFolder();
    cWhorlDir dir;
    cString file;
    // FindFirst returns names sorted and without their folder. The folder is therefore added again
    // to open each file, and among equal priorities the file name decides which project is
    // searched first.
    for (int32_t rc = dir.FindFirst(folder + "*.VEL", file); rc == kOk; rc = dir.FindNext(file)) {
        std::unique_ptr<cVelFile> container;
        try {
            container = std::make_unique<cVelFile>(folder + file);
        } catch (const std::exception&) {
            continue;  // already reported when the data folder was opened
        }
        cString entry = ProjectEntryName(file);
        cVelReader* raw = nullptr;
        if (container->OpenEntryReader(HashSymbolName(entry), &raw) != kOk) continue;
        // Declared after container, so in each pass the reader is released before the container it
        // came from.
        std::unique_ptr<cVelReader> reader(raw);
        LoadProject(entry, reader.get());
    }
}

// Parameters are pushed down before the bus plays, so it starts with them in place. Either sound
// may be missing; the other step still runs.
void cWhorlSoundSystem::StartMasterBus() {
    cAutoCriticalSection lock(&EngineLock());
    cSound* sound = nullptr;
    if (FindSoundByHash(HashSymbolName("Root Control Mixer Channel"), &sound) == kOk && sound)
        sound->PushParametersDown();
    sound = nullptr;
    if (FindSoundByHash(HashSymbolName("Master Bus Bus"), &sound) == kOk && sound) sound->Play(kNow);
}

// Returns the cached object or makes and caches a new one. The cache keeps ownership, so the
// pointer lasts only as long as its entry or another shared reference.
int32_t cWhorlSoundSystem::FindPatch(uint32_t hash, cIPatchHolder** object) {
    cAutoCriticalSection lock(&EngineLock());
    *object = nullptr;
    auto it = m_patchCache.find(hash);
    if (it != m_patchCache.end()) {
        *object = it->second.Get();
        return kOk;
    }
    cIPatchHolder* created = nullptr;
    int32_t rc = CreatePatch(hash, &created);
    if (rc != kOk) return rc;
    // Cached only once fully made: a lookup of the same hash during its own making misses the
    // cache and reaches the cycle check in CreatePatch.
    rc = CachePatch(hash, created);
    *object = created;
    return rc;
}

int32_t cWhorlSoundSystem::FindSound(const tVariant& name, cSound** sound) {
    return FindSoundByHash(name.Value(), sound);
}

// A patch that exists but is not a cSound gives kOk with a null sound, so callers test both.
int32_t cWhorlSoundSystem::FindSoundByHash(uint32_t hash, cSound** sound) {
    cIPatchHolder* object = nullptr;
    int32_t rc = FindPatch(hash, &object);
    *sound = dynamic_cast<cSound*>(object);
    return rc;
}

// Projects are asked in search order, so a patch in an earlier project hides one with the same
// hash in a later one. Query definitions are not searched.
int32_t cWhorlSoundSystem::FindPatchData(uint32_t hash, cPropertySet** patch) {
    cAutoCriticalSection lock(&EngineLock());
    for (const auto& entry : m_projects)
        if (entry.second->FindPatchSet(hash, patch) == kOk) return kOk;
    *patch = nullptr;
    return kNotFound;
}

int32_t cWhorlSoundSystem::FindPatchData(const cString& name, cPropertySet** patch) {
    return FindPatchData(HashSymbolName(name), patch);
}

// Makes a new object without caching it; on kOk the caller owns it. SetPatch can lead back here
// for children and members, which is why the hashes in progress are kept on a stack.
int32_t cWhorlSoundSystem::CreatePatch(uint32_t hash, cIPatchHolder** object) {
    cAutoCriticalSection lock(&EngineLock());
    *object = nullptr;
    cPropertySet* patch = nullptr;
    if (FindPatchData(hash, &patch) != kOk) return kNotFound;
    // Loading creates both entries empty when the patch lacks them.
    const tVariant* type = patch->Find(kPlayerTypeKey);
    const tVariant* name = patch->Find(kNameKey);
    if (!type || type->Kind() == kVariantEmpty || !name || name->Kind() == kVariantEmpty) return kNotFound;
    // Tested before the cycle search, so a patch already refused fails at once without being made
    // and logged again.
    if (m_refused.count(hash)) return kNotFound;
    // If A, B and C are being made and C names B, the search stops at B, and B and C are marked. A
    // only leads to the cycle and is still created.
    auto creating = std::find(m_creating.begin(), m_creating.end(), hash);
    if (creating != m_creating.end()) {
        // The patch names itself through its children or members: every
        // patch from its first appearance on is part of the cycle.  Each
        // is refused when its own making ends.
        m_cyclic.insert(creating, m_creating.end());
        LogEngineLine("sound '%s' names itself as a child or member; it is not created", name->ToString().c_str());
        return kNotFound;
    }
    cIPatchHolder* created = nullptr;
    int32_t rc = CreatePlayerObject(type->Value(), &created);
    if (rc != kFactoryCreated) return rc;
    if (!created) return kNotFound;
    // On the stack just while SetPatch runs, since that is where nested lookups start.
    m_creating.push_back(hash);
    created->SetPatch(patch);
    m_creating.pop_back();
    if (m_cyclic.erase(hash)) {
        // Unlinked while whole, so its destructor reaches none of the
        // sounds it named.
        if (auto* holder = dynamic_cast<cPatchHolder*>(created)) holder->UnlinkAll();
        delete created;
        // The refusal holds until a project is unloaded or the patch cache is cleared.
        m_refused.insert(hash);
        return kNotFound;
    }
    *object = created;
    return kOk;
}

int32_t cWhorlSoundSystem::CachePatch(uint32_t hash, cIPatchHolder* object) {
    cAutoCriticalSection lock(&EngineLock());
    // Checked before a cSharedPtr is built, so a rejected object is never adopted and stays with
    // the caller.
    if (m_patchCache.count(hash)) return kAlreadyPresent;
    m_patchCache.emplace(hash, cSharedPtr<cIPatchHolder>(object));
    return kOk;
}

void cWhorlSoundSystem::RemoveCachedPatch(uint32_t hash) {
    cAutoCriticalSection lock(&EngineLock());
    m_patchCache.erase(hash);
}

void cWhorlSoundSystem::ClearPatchCache() {
    cAutoCriticalSection lock(&EngineLock());
    m_patchCache.clear();
    m_refused.clear();
}

// Only an empty value is replaced; a stored 0 counts as set. Without an engine, or a default for
// the key, the empty value comes back.
tVariant WithEngineDefault(uint32_t key, const tVariant& value) {
    if (value.Kind() == kVariantEmpty) {
        cWhorlSoundSystem* engine = cWhorlSoundSystem::Get();
        if (const tVariant* fallback = engine ? engine->DefaultProperties()->Find(key) : nullptr) return *fallback;
    }
    return value;
}

float cWhorlSoundSystem::MixParameterDefault(uint32_t key) {
    static const uint32_t kMuteKey = HashSymbolName("Mute");
    if (key == kMuteKey) return 1.0f;
    const tVariant* value = m_defaults ? m_defaults->Find(key) : nullptr;
    // A key without a default gives 0.0.
    return value ? NumericFloat(*value) : 0.0f;
}

bool cWhorlSoundSystem::IsMixParameter(uint32_t key) {
    // The names are hashed once, on the first call; later calls only compare numbers.
    static const uint32_t kMixKeys[] = {
        HashSymbolName("Volume"),     HashSymbolName("Pan"),        HashSymbolName("Pitch"),
        HashSymbolName("Mute"),       HashSymbolName("SendLevel0"), HashSymbolName("SendLevel1"),
        HashSymbolName("SendLevel2"), HashSymbolName("SendLevel3"), HashSymbolName("SendLevel4"),
        HashSymbolName("SendLevel5"), HashSymbolName("SendLevel6"), HashSymbolName("SendLevel7"),
        HashSymbolName("SendLevel8"), HashSymbolName("SendLevel9")};
    for (uint32_t k : kMixKeys)
        if (k == key) return true;
    return false;
}

cPropertySet* cWhorlSoundSystem::FindPatchDataByVariant(const tVariant& name) {
    cPropertySet* patch = nullptr;
    FindPatchData(name.Value(), &patch);
    return patch;
}

// A null set or a missing key gives null, so calls can be chained without a test in between.
cPropertySet* cWhorlSoundSystem::FollowPatchReference(cPropertySet* set, uint32_t key) {
    if (!set) return nullptr;
    const tVariant* ref = set->Find(key);
    if (!ref) return nullptr;
    cPropertySet* patch = nullptr;
    FindPatchData(ref->Value(), &patch);
    return patch;
}

uint32_t cWhorlSoundSystem::GetReferencedValue(const tVariant& name, uint32_t key) {
    cPropertySet* patch = FindPatchDataByVariant(name);
    // A missing patch reads as 0, the same as a stored 0.
    return patch ? (*patch)[key].Value() : 0u;
}

}  // namespace Whorl
