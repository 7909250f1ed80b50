// The resource manager's lists, look-ups, loading by id and unloading.
#include "scene/ResourceManager.h"

#include <algorithm>
#include <atomic>

#include "scene/Res.h"
#include "scene/ResAnim.h"
#include "scene/ResFont.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/Game.h"
#include "shell/Log.h"

ResourceManager* gResourceManager = nullptr;

namespace {

// Shared by all managers and read without the manager's lock, hence atomic. Null means that
// GetString has no second source.
std::atomic<ResourceManager::InfoTextLookup> gInfoTextLookup{nullptr};

}  // namespace

// Holds the manager's lock for one scope.
class ResourceManager::Guard {
public:
    // The same thread may take the lock twice: CloneDefinition holds a Guard while it calls
    // FindDefinition and AppendDefinition, which make their own. The code therefore relies on the
    // mutex being recursive.
    explicit Guard(ts::Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~Guard() { mutex_.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    ts::Mutex& mutex_;
};

ResourceManager::ResourceManager(ts::ImageLoader* imageLoader, ts::Display* display, ts::FileSystem* fileSystem)
    : Base(L"ResourceManager"), imageLoader_(imageLoader), display_(display), fileSystem_(fileSystem)
{
    // Has to come before the first Guard, since the list methods lock it.
    lock_.Create();
    loaded_.reserve(kReservedEntries);
    definitions_.reserve(kReservedEntries);
}

ResourceManager::~ResourceManager()
{
    // Forced, so permanent resources go too. It needs the lock, so it runs before lock_ is closed.
    UnloadAll(true);
    {
        Guard guard(lock_);
        // The index holds plain pointers into definitions_, so it is emptied before the objects
        // they point to are freed.
        definitionIndex_.clear();
        definitions_.clear();
    }
    lock_.Close();
    strings_.Clear();
}

void ResourceManager::SetInfoTextLookup(InfoTextLookup lookup)
{
    // The release store pairs with the acquire load in GetString, so a thread that sees the new
    // function also sees what was written before it was set.
    gInfoTextLookup.store(lookup, std::memory_order_release);
}

std::wstring ResourceManager::RunningGameInfoText(const std::wstring& id)
{
    ts::Game* game = ts::GetGame();
    // When this serves as the lookup, the empty text of a missing game makes GetString fall back
    // to its default.
    return game ? game->GetInfoText(id) : std::wstring();
}

// --- lists ------------------------------------------------------------------

ResourceDescriptor* ResourceManager::AppendDefinition(std::unique_ptr<ResourceDescriptor> descriptor)
{
    Guard guard(lock_);
    ResourceDescriptor* raw = descriptor.get();
    // The raw pointer is taken before the move empties `descriptor`. It stays valid while the
    // vector grows, because the vector moves the unique_ptrs and not the objects they own.
    definitions_.push_back(std::move(descriptor));
    definitionIndex_[raw->id].push_back(raw);
    return raw;
}

Res* ResourceManager::AppendLoaded(std::unique_ptr<Res> resource)
{
    Guard guard(lock_);
    Res* raw = resource.get();
    loaded_.push_back(std::move(resource));
    // The entry is filed under the id of this moment. Calling SetId later would leave it under the
    // old key, where neither a look-up by the new id nor DetachLoaded would find it.
    loadedIndex_[raw->GetId()].push_back(raw);
    return raw;
}

namespace {

// Removes one entry from an index; the caller holds the lock. A list that becomes empty is erased
// with its key, and this keeps the rule the look-ups depend on: a key that exists has at least one
// entry, so front() is valid.
template <class T>
void EraseFromIndex(std::unordered_map<std::wstring, std::vector<T*>>& index, const std::wstring& id, T* entry)
{
    const auto it = index.find(id);
    if (it == index.end())
        return;
    auto& entries = it->second;
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
    if (entries.empty())
        index.erase(it);
}

}  // namespace

// Takes a resource out of the list and the index and hands its ownership to the caller. The search
// compares addresses alone, so a pointer that is null or not in the list gives null without being
// dereferenced.
std::unique_ptr<Res> ResourceManager::DetachLoaded(Res* resource)
{
    Guard guard(lock_);
    const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                                 [resource](const std::unique_ptr<Res>& r) { return r.get() == resource; });
    if (it == loaded_.end())
        return nullptr;
    std::unique_ptr<Res> owned = std::move(*it);
    loaded_.erase(it);
    EraseFromIndex(loadedIndex_, owned->GetId(), owned.get());
    return owned;
}

// The caller holds the lock. Going through loaded_ in order keeps the oldest resource of an id at
// the front, as AppendLoaded does.
void ResourceManager::RebuildLoadedIndex()
{
    loadedIndex_.clear();
    for (const auto& r : loaded_)
        loadedIndex_[r->GetId()].push_back(r.get());
}

// When several resources share an id, the one appended first is returned. The lock is released on
// return, so the pointer is good only until that resource is unloaded.
Res* ResourceManager::FindLoaded(const std::wstring& id)
{
    Guard guard(lock_);
    const auto it = loadedIndex_.find(id);
    return it == loadedIndex_.end() ? nullptr : it->second.front();
}

ResourceDescriptor* ResourceManager::FindDefinition(const std::wstring& id)
{
    Guard guard(lock_);
    const auto it = definitionIndex_.find(id);
    return it == definitionIndex_.end() ? nullptr : it->second.front();
}

bool ResourceManager::HasDefinition(const std::wstring& id)
{
    return FindDefinition(id) != nullptr;
}

bool ResourceManager::IsLoaded(const std::wstring& id)
{
    return FindLoaded(id) != nullptr;
}

// Appends a copy of the first definition named `source` under a new id and reports that id in
// `out`, which stays empty when there is no such definition. `out` is cleared first, so it must
// not be the same string as `source` or `requested`.
void ResourceManager::CloneDefinition(std::wstring& out, const std::wstring& source, const std::wstring& requested)
{
    out.clear();
    // One unit under the lock, so a generated id stays unused until the
    // clone is in the list.
    Guard guard(lock_);
    const ResourceDescriptor* original = FindDefinition(source);
    if (!original)
        return;
    auto clone = std::make_unique<ResourceDescriptor>();
    clone->kind = original->kind;
    clone->file = original->file;
    clone->perm = original->perm;
    std::copy(std::begin(original->options), std::end(original->options), std::begin(clone->options));
    if (!requested.empty()) {
        // A requested id is taken without a check for duplicates; if it is already defined,
        // FindDefinition goes on returning the earlier definition.
        clone->id = requested;
    } else {
        // Takes the first free number: with "hero-1" already defined, cloning "hero" gives
        // "hero-2".
        for (int n = 1;; ++n) {
            std::wstring candidate = source + L"-" + std::to_wstring(n);
            if (definitionIndex_.count(candidate) == 0) {
                clone->id = std::move(candidate);
                break;
            }
        }
    }
    // Has to be read before the move, after which `clone` is null.
    out = clone->id;
    AppendDefinition(std::move(clone));
}

// --- loading ----------------------------------------------------------------

ResAnim* ResourceManager::LoadAnim(const std::wstring& id)
{
    // The quick way out, without touching the decoding claim. An id loaded as another type gives
    // null, because the cast below it would be invalid.
    if (Res* found = FindLoaded(id))
        return found->IsA(kTypeResAnim) ? static_cast<ResAnim*>(found) : nullptr;
    const ResourceDescriptor* definition = FindDefinition(id);
    if (!definition)
        return nullptr;
    // One decode per id: wait while another thread decodes it, then take
    // what it made; otherwise claim the id until this decode is in the list.
    {
        std::unique_lock<std::mutex> claim(decodingLock_);
        // The wait gives up decodingLock_ while it sleeps and tests the id again after each
        // wake-up, since a notification may concern another id.
        decodingDone_.wait(claim, [&] { return decoding_.count(id) == 0; });
        // Looked up again because the thread waited for may have added it. This takes lock_ while
        // decodingLock_ is held, so code that holds lock_ must not call LoadAnim: the two locks
        // would be taken in opposite orders.
        if (Res* found = FindLoaded(id))
            return found->IsA(kTypeResAnim) ? static_cast<ResAnim*>(found) : nullptr;
        decoding_.insert(id);
    }
    // Gives the claim back on every way out, failures included; otherwise threads waiting for this
    // id would sleep forever. On success it runs after AppendLoaded, so a woken thread finds the
    // resource. After a failure the next thread claims the id and tries for itself.
    struct Release {
        ResourceManager& manager;
        const std::wstring& id;
        ~Release() {
            {
                std::lock_guard<std::mutex> claim(manager.decodingLock_);
                manager.decoding_.erase(id);
            }
            manager.decodingDone_.notify_all();
        }
    } release{*this, id};
    // The definition may have been removed during the wait, so the earlier pointer is not used any
    // more.
    definition = FindDefinition(id);
    if (!definition)
        return nullptr;
    // Loading runs without the lock (it may take long); the definition is
    // copied first so that a concurrent removal cannot pull it away.
    const ResourceDescriptor descriptor = *definition;
    auto anim = std::make_unique<ResAnim>();
    if (!anim->Load(imageLoader_, fileSystem_, display_, descriptor)) {
        ts::WriteLog(L"LoadAnim(" + id + L") could not create resource.\n");
        return nullptr;
    }
    return static_cast<ResAnim*>(AppendLoaded(std::move(anim)));
}

ResAnim* ResourceManager::LoadImage(const std::wstring& file, const std::wstring& alphaSrc, int cels, int loops,
                                    const std::wstring& id, const std::wstring& format,
                                    const std::wstring& memoryMode)
{
    // If the id already loads, that image is returned and the other arguments have no effect.
    if (ResAnim* anim = LoadAnim(id))
        return anim;
    auto descriptor = std::make_unique<ResourceDescriptor>();
    descriptor->kind = L"IMAGE";
    descriptor->id = id;
    descriptor->file = file;
    descriptor->perm = L"no";
    // Numbers are stored as text because ResAnim::Load parses its options from text, just as it
    // does for definitions from a list.
    descriptor->Option(imageopt::kCels) = std::to_wstring(cels);
    descriptor->Option(imageopt::kLoops) = std::to_wstring(loops);
    descriptor->Option(imageopt::kAlphaSrc) = alphaSrc;
    descriptor->Option(imageopt::kSingleTexture) = L"0";
    descriptor->Option(imageopt::kFormat) = format;
    descriptor->Option(imageopt::kMemoryMode) = memoryMode;
    // Called before the append, because the move leaves `descriptor` null.
    OnDefinitionAdded(descriptor.get());
    AppendDefinition(std::move(descriptor));
    return LoadAnim(id);
}

ResAnim* ResourceManager::LoadImageFile(const std::wstring& file, const std::wstring& id)
{
    if (ResAnim* anim = LoadAnim(id))
        return anim;
    auto descriptor = std::make_unique<ResourceDescriptor>();
    descriptor->kind = L"IMAGE";
    descriptor->id = id;
    descriptor->file = file;
    descriptor->perm = L"no";
    // Makes ResAnim::Load use the whole image as one cel, so no cel or loop counts are given.
    descriptor->Option(imageopt::kSingleTexture) = L"1";
    OnDefinitionAdded(descriptor.get());
    AppendDefinition(std::move(descriptor));
    return LoadAnim(id);
}

ResFont* ResourceManager::LoadFont(const std::wstring& id)
{
    if (Res* found = FindLoaded(id))
        return found->IsA(kTypeResFont) ? static_cast<ResFont*>(found) : nullptr;
    const ResourceDescriptor* definition = FindDefinition(id);
    if (!definition)
        return nullptr;
    const ResourceDescriptor descriptor = *definition;
    auto font = std::make_unique<ResFont>();
    if (!font->Load(imageLoader_, fileSystem_, display_, descriptor)) {
        ts::WriteLog(L"LoadFont(" + id + L") could not create font from '" + descriptor.file + L"'.\n");
        return nullptr;
    }
    return static_cast<ResFont*>(AppendLoaded(std::move(font)));
}

// Builds a font without any definition. It does not look for a loaded one first, so each
// successful call adds another resource; among equal ids FindLoaded returns the oldest.
ResFont* ResourceManager::CreateFont(const std::wstring& file, int size, bool bold, bool italic, bool underline)
{
    auto font = std::make_unique<ResFont>();
    // The id names the font's cache files ("fonts/<id>.png"), so it is set
    // before the font is built: fonts of different files and sizes never
    // share a cache.  Folder separators of the file become "_", so the cache
    // files stay directly in the fonts folder.
    std::wstring name = file;
    std::replace_if(name.begin(), name.end(), [](wchar_t c) { return c == L'/' || c == L'\\' || c == L':'; }, L'_');
    // "fonts/a.ttf" in size 12 becomes "fonts_a.ttf_12_00".
    font->SetId(name + L"_" + std::to_wstring(size) + L"_00");
    if (!font->Create(imageLoader_, fileSystem_, display_, file, size, bold, italic, underline, 0.0f))
        return nullptr;
    return static_cast<ResFont*>(AppendLoaded(std::move(font)));
}

Res* ResourceManager::LoadSound(const std::wstring& id, int group, bool memory)
{
    // Without a factory the result is null even for an id that is already loaded.
    if (!soundFactory_)
        return nullptr;
    if (Res* found = FindLoaded(id))
        return found;
    const ResourceDescriptor* definition = FindDefinition(id);
    if (!definition) {
        ts::WriteLog(L"ResourceManager::LoadSound(" + id + L") did not find id.\n");
        return nullptr;
    }
    const ResourceDescriptor descriptor = *definition;
    // The unique_ptr takes ownership of what the factory returns and deletes it when Load fails.
    std::unique_ptr<Res> sound(soundFactory_());
    if (!sound || !sound->Load(descriptor)) {
        ts::WriteLog(L"ResourceManager::LoadSound(" + id + L") could not create resource.\n");
        return nullptr;
    }
    return AppendLoaded(std::move(sound));
}

void ResourceManager::SetSoundFactory(SoundFactory factory)
{
    soundFactory_ = factory;
}

// Returns the cached document of an address, reading it on first use. The result is not null: an
// unreadable file gives an empty document, which is cached too, so the read is not tried again
// until the resource is unloaded. The cache owns the document, so callers must not delete it.
XmlData* ResourceManager::GetXml(const std::wstring& address)
{
    // A dynamic_cast, because ResXml does not override IsA and so has no type id of its own to
    // test.
    if (auto* cached = dynamic_cast<ResXml*>(FindLoaded(address)); cached && cached->GetXml())
        return cached->GetXml();
    if (!FindDefinition(address)) {
        auto descriptor = std::make_unique<ResourceDescriptor>();
        descriptor->kind = L"XML";
        descriptor->id = address;
        descriptor->file = address;
        AppendDefinition(std::move(descriptor));
    }
    auto resource = std::make_unique<ResXml>();
    resource->SetId(address);
    auto xml = std::make_unique<XmlData>();
    if (!LoadDataXml(*xml, address))
        ts::WriteLog(L"Could not read XML '" + address + L"'; using an empty document.\n");
    // Kept for the return value, since release() hands the document over to the resource.
    XmlData* raw = xml.get();
    resource->SetOwnedData(xml.release());
    AppendLoaded(std::move(resource));
    return raw;
}

// --- strings ----------------------------------------------------------------

void ResourceManager::GetString(std::wstring& out, const std::wstring& id, const std::wstring& def)
{
    if (strings_.Get(id, out))
        return;
    const InfoTextLookup lookup = gInfoTextLookup.load(std::memory_order_acquire);
    std::wstring text = lookup ? lookup(id) : std::wstring();
    // An empty text from the lookup counts as not found. The order is therefore the string table,
    // then the lookup, then `def`.
    out = text.empty() ? def : std::move(text);
}

void ResourceManager::SetString(const std::wstring& id, const std::wstring& text)
{
    strings_.Set(id, text);
}

void ResourceManager::ResolveText(std::wstring& out, const std::wstring& text)
{
    // "#START" is replaced by the string with the id "START", or by an empty text when there is
    // none; a text without the "#" is copied unchanged. The global manager is asked first, so the
    // strings may come from a manager other than this one.
    if (!text.empty() && text[0] == L'#') {
        ResourceManager* manager = gResourceManager ? gResourceManager : this;
        manager->GetString(out, text.substr(1), std::wstring());
        return;
    }
    out = text;
}

// Each attribute of the document becomes one string, with its name as the id and its value as the
// text.
void ResourceManager::SetStringsFromXml(XmlData& xml)
{
    std::vector<std::wstring> names;
    xml.GetAttributeNames(names);
    for (const std::wstring& name : names) {
        std::wstring value;
        if (xml.GetString(name, value, std::wstring()))
            SetString(name, value);
    }
}

void ResourceManager::LoadStringsFromPath(const std::wstring& address)
{
    // Dereferenced without a test because GetXml does not return null. The document stays cached
    // after its strings are taken.
    SetStringsFromXml(*GetXml(address));
}

// --- unloading --------------------------------------------------------------

void ResourceManager::Unload(Res* resource)
{
    // Deleted outside the lock: freeing surfaces may take the display's.
    std::unique_ptr<Res> owned = DetachLoaded(resource);
}

void ResourceManager::RemoveDefinition(ResourceDescriptor* descriptor)
{
    // Declared before the guard so that it is destroyed after it: the descriptor is freed once the
    // lock is released.
    std::unique_ptr<ResourceDescriptor> owned;
    Guard guard(lock_);
    const auto it = std::find_if(definitions_.begin(), definitions_.end(),
                                 [descriptor](const auto& d) { return d.get() == descriptor; });
    if (it == definitions_.end())
        return;
    owned = std::move(*it);
    definitions_.erase(it);
    // The id is read from `owned`, which still holds the object after its place in the list is
    // erased.
    EraseFromIndex(definitionIndex_, owned->id, owned.get());
}

void ResourceManager::UnloadIfNotPerm(Res* resource)
{
    if (resource && !resource->IsPerm())
        Unload(resource);
}

void ResourceManager::UnloadAndForget(Res* resource)
{
    if (!resource || resource->IsPerm())
        return;
    // Done before Unload, because the id belongs to the resource that Unload deletes. One
    // definition is removed; if the id was defined twice, the later one is found from then on.
    if (ResourceDescriptor* definition = FindDefinition(resource->GetId()))
        RemoveDefinition(definition);
    Unload(resource);
}

void ResourceManager::UnloadAll(bool force)
{
    // Taken out of the lists under the lock and deleted after it is left:
    // freeing a texture must not keep a loading thread waiting.
    std::vector<std::unique_ptr<Res>> doomed;
    {
        Guard guard(lock_);
        std::vector<std::unique_ptr<Res>> kept;
        // Permanent resources are kept unless `force` is set. Moving leaves null pointers in
        // loaded_, which is replaced as a whole before the lock is left.
        for (std::unique_ptr<Res>& r : loaded_)
            (force || !r->IsPerm() ? doomed : kept).push_back(std::move(r));
        loaded_ = std::move(kept);
        // The assignment brought in the smaller storage of `kept`, so the room reserved in the
        // constructor is asked for again.
        loaded_.reserve(kReservedEntries);
        // Must happen under the same lock as the swap, since the old index still points to the
        // resources about to be deleted.
        RebuildLoadedIndex();
    }
}

void ResourceManager::ReloadChangedImages()
{
    // Held for the whole loop, decoding included, so that no other thread changes loaded_ during
    // the walk. Threads that need the lists wait meanwhile.
    Guard guard(lock_);
    for (const auto& r : loaded_) {
        if (r->IsA(kTypeResAnim))
            static_cast<ResAnim*>(r.get())->ReloadIfChanged(imageLoader_, fileSystem_, display_);
    }
}
