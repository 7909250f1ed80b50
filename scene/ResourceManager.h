// The main program's process-wide store of resources by id: definitions read
// from resource lists, the loaded images and animations, fonts and cached XML
// documents, and the string table (texts and script variables).  A resource
// is loaded on first request, or at once when its definition says "preload".
// The manager owns every resource and definition; callers never delete what
// it hands out and hold it only until it is unloaded.
//
// Ids are compared exactly and share one space across kinds.  Look-ups go
// through hash indexes that map an id to the entries with that id in list
// order, so the first definition or resource with an id wins, as in a
// search of the lists.
//
// Threads: the main thread and one loading thread at a time.  The manager's
// ts::Mutex guards both lists and their indexes; the string table has a lock
// of its own.  A load is not atomic: two threads asking for the same
// unloaded id may both load it (the first in the list wins later look-ups).
#pragma once

#include <memory>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/Base.h"
#include "scene/ResourceDescriptor.h"
#include "scene/StringTable.h"
#include "scene/TypeIds.h"
#include "shell/Mutex.h"

class Res;
class ResAnim;
class ResFont;
class XmlData;

namespace ts {
class Display;
class FileSystem;
class ImageLoader;
}  // namespace ts

class ResourceManager : public Base {
public:
    // Makes one new, empty sound resource per call.
    using SoundFactory = Res* (*)();
    // The running game's text for an id the string table lacks (the game's
    // GetInfoText); an empty answer means none.
    using InfoTextLookup = std::wstring (*)(const std::wstring& id);

    // Room reserved in each list.
    static constexpr size_t kReservedEntries = 100;

    ResourceManager(ts::ImageLoader* imageLoader, ts::Display* display, ts::FileSystem* fileSystem);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    // Deletes every resource and definition and clears the string table.
    ~ResourceManager() override;

    bool IsA(int typeId) const override { return typeId == kTypeResourceManager || typeId == kTypeBase; }

    // A copy of the source's definition under the requested id, or under
    // "<source>-<n>" (the first n from 1 that no definition uses) when the
    // requested id is empty.  `out` gets the new id, empty when the source
    // has no definition.
    virtual void CloneDefinition(std::wstring& out, const std::wstring& source, const std::wstring& requested);
    virtual void Unload(Res* resource);
    virtual void RemoveDefinition(ResourceDescriptor* descriptor);
    virtual Res* FindLoaded(const std::wstring& id);
    // "#id" becomes the string table's text for id (empty when none); any
    // other text is copied unchanged.
    virtual void ResolveText(std::wstring& out, const std::wstring& text);
    // The table's text for id; else the game's non-empty text; else `def`.
    virtual void GetString(std::wstring& out, const std::wstring& id, const std::wstring& def);
    virtual bool HasDefinition(const std::wstring& id);
    virtual bool IsLoaded(const std::wstring& id);
    virtual ResAnim* LoadAnim(const std::wstring& id);
    virtual ResAnim* LoadImage(const std::wstring& file, const std::wstring& alphaSrc, int cels, int loops,
                               const std::wstring& id, const std::wstring& format, const std::wstring& memoryMode);
    virtual ResAnim* LoadImageFile(const std::wstring& file, const std::wstring& id);
    // A new font every call, with the id "<file>_<size>_00" (folder
    // separators of the file written as "_").
    virtual ResFont* CreateFont(const std::wstring& file, int size, bool bold, bool italic, bool underline);
    virtual ResFont* LoadFont(const std::wstring& id);
    // Reads the resource list at the XML address.  Always true; a list
    // file that cannot be used is noted as damaged data (below).
    virtual bool LoadDefinitionsFile(const std::wstring& address);
    // Reads the child elements of `list`; new image definitions are also
    // appended to `added` when given.  Always true.
    virtual bool LoadDefinitions(XmlData& list, std::vector<ResourceDescriptor*>* added = nullptr);
    // Null while no sound factory is installed (the case in this program:
    // sounds play by name through the game's sound system).
    virtual Res* LoadSound(const std::wstring& id, int group, bool memory);
    // The cached document at the address, loaded on first use.  A file that
    // cannot be read gives a cached empty XmlData, and is noted as damaged
    // data (below).  Never null.
    virtual XmlData* GetXml(const std::wstring& address);
    virtual void ReloadChangedImages();
    virtual void SetSoundFactory(SoundFactory factory);
    virtual void SetString(const std::wstring& id, const std::wstring& text);
    virtual void LoadStringsFromPath(const std::wstring& address);
    // Every non-empty attribute of the current element becomes an entry
    // named after the attribute ("#" references resolved).
    virtual void SetStringsFromXml(XmlData& xml);
    // Deletes every loaded resource; without force the permanent ones stay.
    virtual void UnloadAll(bool force);
    virtual void UnloadIfNotPerm(Res* resource);
    // Unless permanent: forgets the definition of the resource's id too.
    virtual void UnloadAndForget(Res* resource);
    // Called before a new image definition is appended; nothing here.
    virtual void OnDefinitionAdded(ResourceDescriptor* descriptor) {}

    // The first definition with the id, or null.
    ResourceDescriptor* FindDefinition(const std::wstring& id);

    // ---- the game's own data ---------------------------------------------
    // Every screen is built from the game's XML files: one that is missing,
    // unreadable, empty or not well-formed leaves a broken screen, so it is
    // noted here, and the game ends on the first one with a box in plain
    // words (the game object takes it each frame).

    // A data file that could not be used, and why, in plain words.
    struct DataDamage {
        std::wstring file;
        std::wstring trouble;
    };

    // Reads the document at the XML address into `xml` the way
    // XmlData::LoadPath does (the same result); a file that is missing,
    // unreadable, empty or not well-formed is noted as damaged.  An
    // element that a well-formed file lacks is not damage: the caller
    // decides.
    bool LoadDataXml(XmlData& xml, const std::wstring& address);
    // Notes that a data file of the game cannot be used: one log line per
    // file (the first trouble found in it); the first file noted waits for
    // TakeDamagedData.  Any thread.
    void NoteDamagedData(const std::wstring& file, const std::wstring& trouble);
    // The first damaged file noted and not yet taken; false when none.
    // Any thread.
    bool TakeDamagedData(DataDamage& out);
    // Whether a damaged file is held for the game to end on (on by
    // default).  Off, it is only logged: for a test whose small data set
    // lacks the screens' files while its loading threads read them.
    void SetEndsOnDamagedData(bool ends);

    // Notes that the image of this id shows the placeholder of a picture
    // that could not be loaded (ResAnim::MakeMissingImage).  Any thread.
    void NotePlaceholder(const std::wstring& id);
    // Whether the animation shows such a placeholder.  Any thread.
    bool ShowsPlaceholder(const ResAnim* anim);

    // Where the game's texts come from (null, the default: no game texts).
    // The game's initialisation installs RunningGameInfoText; tests install
    // their own.
    static void SetInfoTextLookup(InfoTextLookup lookup);
    // The running game's GetInfoText (empty while no game runs).
    static std::wstring RunningGameInfoText(const std::wstring& id);

    ts::ImageLoader* GetImageLoader() const { return imageLoader_; }
    ts::Display* GetDisplay() const { return display_; }
    ts::FileSystem* GetFileSystem() const { return fileSystem_; }

private:
    class Guard;

    // Appends under the lock (the manager takes ownership).
    ResourceDescriptor* AppendDefinition(std::unique_ptr<ResourceDescriptor> descriptor);
    Res* AppendLoaded(std::unique_ptr<Res> resource);
    // Under the lock: takes the resource out of the list and its index.
    std::unique_ptr<Res> DetachLoaded(Res* resource);
    void RebuildLoadedIndex();
    // One child element of a resource list.
    void LoadDefinition(XmlData& entry, std::vector<ResourceDescriptor*>* added);

    std::vector<std::unique_ptr<Res>> loaded_;
    std::vector<std::unique_ptr<ResourceDescriptor>> definitions_;
    // Id -> entries with that id, in list order.
    std::unordered_map<std::wstring, std::vector<Res*>> loadedIndex_;
    std::unordered_map<std::wstring, std::vector<ResourceDescriptor*>> definitionIndex_;
    StringTable strings_;
    SoundFactory soundFactory_ = nullptr;
    ts::ImageLoader* imageLoader_;
    ts::Display* display_;
    ts::FileSystem* fileSystem_;
    ts::Mutex lock_;
    // The damaged data files: those told (lower-case, "/" separators) and
    // the first one noted, until taken.  Under a lock of their own, as
    // loading threads note them while the main thread takes them.
    // The ids of the images being decoded now, each by one thread: a second
    // request for one waits for that decode instead of decoding it again
    // (decode-ahead workers and the loading thread ask for the same ids).
    std::mutex decodingLock_;
    std::condition_variable decodingDone_;
    std::set<std::wstring> decoding_;
    std::mutex damageLock_;
    std::set<std::wstring> damagedFilesTold_;
    bool damagePending_ = false;
    bool endsOnDamage_ = true;
    DataDamage firstDamage_;
    // The ids of the images that show the placeholder (same lock).
    std::set<std::wstring> placeholderIds_;
};

// The process-wide manager: set by the game's initialisation, cleared at its
// shutdown.
extern ResourceManager* gResourceManager;
