/*
 * Holds the data folder and its open containers in one static state and finds named resources in
 * them. SetDataFolder drops the old containers and opens each file the "*.VEL" search finds.
 * OpenResource asks the containers in opening order, so the first one with the name wins, and
 * falls back to a loose file.
 */
#include "audio/Persist.h"

#include "audio/EngineMessage.h"
#include "audio/FileReader.h"
#include "audio/WhorlDir.h"

namespace Whorl {

namespace {

struct tPersistState {
    cString folder;
    std::vector<std::unique_ptr<cVelFile>> containers;  // in opening order
};

tPersistState& State() {
    static tPersistState state;
    return state;
}

}  // namespace

int32_t cPersist::Init(const char* folder) {
    SetDataFolder(folder);
    return kOk;
}

int32_t cPersist::SetDataFolder(const char* folder) {
    Shutdown();
    State().folder.clear();
    if (!folder) return kOk;
    cString& stored = State().folder;
    stored = folder;
    // "data" becomes "data/", so that names can simply be appended. An empty folder stays empty,
    // which leaves names relative to the working directory.
    if (!stored.empty() && stored.back() != '\\' && stored.back() != '/') stored += '/';
    cWhorlDir dir;
    cString name;
    for (int32_t rc = dir.FindFirst(stored + "*.VEL", name); rc == kOk; rc = dir.FindNext(name)) {
        // The result is ignored, so a corrupt container is reported but does not stop the scan.
        AddVelFile(stored + name);
    }
    return kOk;
}

int32_t cPersist::AddVelFile(const cString& path) {
    try {
        // The constructor throws before push_back runs, so a failed file leaves the list
        // unchanged.
        State().containers.push_back(std::make_unique<cVelFile>(path));
    } catch (const std::exception&) {
        ShowEngineMessage("Error: VEL File appears to be corrupt:\n%s", path.c_str());
        return kContainerFailed;
    }
    return kOk;
}

int32_t cPersist::OpenVelEntry(const tVariant& name, cIReader** reader) {
    *reader = nullptr;
    for (auto& file : State().containers) {
        cVelReader* r = nullptr;
        if (file->OpenEntryReader(name.Value(), &r) == kOk) {
            *reader = r;
            return kOk;
        }
    }
    return kNotFound;
}

int32_t cPersist::OpenDataFile(const cString& name, cIReader** reader) {
    *reader = new cFileReader(State().folder + name, "rb");
    return kOk;
}

int32_t cPersist::OpenResource(const tVariant& name, cIReader** reader) {
    if (OpenVelEntry(name, reader) == kOk) return kOk;
    return OpenDataFile(name.ToString(), reader);
}

// The folder is kept, so loose files can still be opened afterwards. Pointers obtained from
// Container become invalid.
void cPersist::Shutdown() { State().containers.clear(); }

const cString& cPersist::DataFolder() { return State().folder; }

size_t cPersist::ContainerCount() { return State().containers.size(); }

cVelFile* cPersist::Container(size_t index) {
    return index < State().containers.size() ? State().containers[index].get() : nullptr;
}

}  // namespace Whorl
