/*
 * Stores a project's property sets under the hash of their names and looks them up again. AddPatch
 * sorts each set by its player type into ordinary patches or query definitions; FindPatchSet
 * searches only the former, and the load priority is read through it.
 */
#include "audio/WhorlProject.h"

#include "audio/EngineMessage.h"
#include "audio/Hash.h"
#include "audio/Reader.h"
#include "audio/Unhasher.h"

namespace Whorl {

int32_t cWhorlProject::AddPatch(std::unique_ptr<cPropertySet> patch) {
    tVariant& type = (*patch)[HashSymbolName("PlayerType")];
    tVariant& patchName = (*patch)[HashSymbolName("Name")];
    // The key is copied out before the set is moved into a map. On a duplicate the set is
    // destroyed with the parameter.
    uint32_t key = patchName.Value();
    if (patches.count(key)) {
        ShowEngineMessage("Duplicate Patch:\nA Patch with the name '%s' already exists", patchName.text.c_str());
        return kAlreadyPresent;
    }
    if (patchName.Kind() == kVariantString && !cUnhasher::Contains(key)) cUnhasher::AddSymbol(key, patchName.text);
    if (type.Value() == HashSymbolName("QueryDef"))
        queryDefinitions[key] = std::move(patch);
    else
        patches[key] = std::move(patch);
    return kOk;
}

int32_t cWhorlProject::FindPatchSet(uint32_t hash, cPropertySet** patch) const {
    auto it = patches.find(hash);
    if (it == patches.end()) {
        if (patch) *patch = nullptr;
        return kNotFound;
    }
    if (patch) *patch = it->second.get();
    return kOk;
}

int32_t cWhorlProject::GetLoadPriority() const {
    cPropertySet* settings = nullptr;
    if (FindPatchSet(HashSymbolName("Project Settings"), &settings) != kOk) return 0;
    return static_cast<int32_t>(settings->GetValue(HashSymbolName("LoadPriority"), 0));
}

void cWhorlProject::SetEntryName(const cString& entryName) {
    // "Sounds\Main" gives the name "Main", the folder "Sounds\" and the resource folder
    // "Sounds\Resources/"; a plain "Main" gives "Resources/".
    size_t cut = entryName.rfind('\\');
    if (cut == std::string::npos) cut = entryName.rfind('/');
    if (cut == std::string::npos) {
        name = entryName;
        folder.clear();
    } else {
        name = entryName.substr(cut + 1);
        folder = entryName.substr(0, cut + 1);
    }
    resourceFolder = folder + "Resources/";
}

}  // namespace Whorl
