// Feeds arbitrary bytes to the game script's two player readers as both
// "Saved Games\LatestUser.xml" and "Saved Games\Profiles.xml": no crash, no
// hang, volumes are what a whole percent gives, and the profiles read never
// outnumber the keys the file holds.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/support/FuzzSupport.h"

namespace {

const std::string& PlayersFolder() {
    static const std::string folder = kxtest::MakeSaveFuzzFolder("playersfuzz");
    return folder;
}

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
    const std::string& folder = PlayersFolder();
    static ts::FileSystemWin32* files = [&] {
        auto* f = new ts::FileSystemWin32;
        f->SetDataRoot(ts::ToWide(folder + "/data"));
        f->SetUserRoot(ts::ToWide(folder + "/user").c_str());
        ts::SetActiveFileSystem(f);
        return f;
    }();
    (void)files;
    static MinGameScript* script = new MinGameScript();
    kxtest::PutFuzzFile(folder + "/user/Saved Games/LatestUser.xml", data, size);
    kxtest::PutFuzzFile(folder + "/user/Saved Games/Profiles.xml", data, size);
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
