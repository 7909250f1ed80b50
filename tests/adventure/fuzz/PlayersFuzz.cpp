// Feeds arbitrary bytes to the game script's two player readers as both
// "Saved Games\LatestUser.xml" and "Saved Games\Profiles.xml": no crash, no
// hang, volumes are what a whole percent gives, and the profiles read never
// outnumber the keys the file holds.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "shell/TextUtils.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

// Child elements of the file's first node, counted as the reader does.
size_t KeysIn(const uint8_t* data, size_t size) {
    TiXmlDocument doc;
    TiXmlNode* root = SaveDocument::Parse(ts::ByteVector(data, data + size), doc);
    size_t keys = 0;
    if (root)
        for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) ++keys;
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    kxtest::MemoryFileSystem& files = kxtest::InstallMemoryFileSystem();
    static MinGameScript* script = new MinGameScript();
    files.ClearUser();
    files.PutUser(L"Saved Games\\LatestUser.xml", data, size);
    files.PutUser(L"Saved Games\\Profiles.xml", data, size);
    script->LoadLatestUser();
    for (double volume : {script->musicVolume, script->environmentsVolume, script->sfxVolume}) {
        const double percent = volume * 100.0;
        if (std::fabs(percent - std::round(percent)) > 1e-6) std::abort();
    }
    script->profiles.clear();
    script->LoadProfiles();
    if (script->profiles.size() > KeysIn(data, size)) std::abort();
    script->profiles.clear();
    return 0;
}
