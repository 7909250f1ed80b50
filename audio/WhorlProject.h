// cWhorlProject: one loaded audio project, a set of named patches.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "audio/PropertySet.h"
#include "audio/String.h"

namespace Whorl {

class cWhorlProject {
public:
    cWhorlProject() = default;
    cWhorlProject(const cWhorlProject&) = delete;
    cWhorlProject& operator=(const cWhorlProject&) = delete;
    virtual ~cWhorlProject() = default;

    // Takes the set; 0, or 9 (with a message) when the name is already used.
    int32_t AddPatch(std::unique_ptr<cPropertySet> patch);
    // 0 and the set, or 2.
    int32_t FindPatchSet(uint32_t hash, cPropertySet** patch) const;
    // "LoadPriority" of the patch "Project Settings"; 0 when absent.
    int32_t GetLoadPriority() const;

    // Name from the entry path: the part after the last "\" (else "/"); the
    // folder is the part up to it and the resource folder its "Resources/".
    void SetEntryName(const cString& entryName);

    cString name;
    cString folder;
    cString resourceFolder;
    std::map<uint32_t, std::unique_ptr<cPropertySet>> patches;
    std::map<uint32_t, std::unique_ptr<cPropertySet>> queryDefinitions;
};

}  // namespace Whorl
