// Feeds arbitrary bytes to the saved-data readers: the files found as the
// game finds them ("Saved Games\LatestUser.xml" and a player's own save,
// plain and as the scrambled copy), the document parsed and every value read
// as each kind.  A string read, written and read again must come back
// unchanged: a player's name must survive a save.
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>

#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/support/FuzzSupport.h"

namespace {

constexpr int kMaxKeys = 64;

const std::string& Folder() {
    static const std::string folder = [] {
        const std::string f = kxtest::MakeFuzzFolder("savefuzz");
        ::mkdir((f + "/data").c_str(), 0700);
        ::mkdir((f + "/user").c_str(), 0700);
        ::mkdir((f + "/user/Saved Games").c_str(), 0700);
        return f;
    }();
    return folder;
}

void Put(const std::string& path, const ts::ByteVector& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void ReadEverything(const ts::ByteVector& bytes) {
    TiXmlDocument doc;
    TiXmlNode* root = SaveDocument::Parse(bytes, doc);
    if (!root)
        return;
    std::set<std::string> keys = {"_playerName", "_hintsLevel", "FullScreen", "_toolTipsEnabled",
                                  "_playerProfiles", "_playerProfiles0__name"};
    for (TiXmlElement* e = root->FirstChildElement(); e && keys.size() < kMaxKeys; e = e->NextSiblingElement())
        keys.insert(e->Value());
    for (const std::string& key : keys) {
        ReadBoolData(root, key.c_str(), false);
        ReadIntDataOrDefault(root, key.c_str(), -1);
        const std::wstring text = ReadStringData(root, key.c_str());
        if (key.empty())
            continue;
        SaveDocument again;
        WriteStringData(again.Root(), key.c_str(), text);
        const std::string printed = again.Print();
        TiXmlDocument back;
        TiXmlNode* backRoot = SaveDocument::Parse(ts::ByteVector(printed.begin(), printed.end()), back);
        if (backRoot && ReadStringData(backRoot, key.c_str()) != ts::ToWide(ts::ToNarrow(text)))
            std::abort();  // the value did not survive a save
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string& folder = Folder();
    static ts::FileSystemWin32* files = [&] {
        auto* f = new ts::FileSystemWin32;
        f->SetDataRoot(ts::ToWide(folder + "/data"));
        f->SetUserRoot(ts::ToWide(folder + "/user").c_str());
        return f;
    }();
    const ts::ByteVector bytes(data, data + size);
    ts::ByteVector scrambled = bytes;
    ts::ScrambleBytes(scrambled.data(), scrambled.size(), scrambled.data());
    // Odd inputs come as the scrambled copy, even ones plain.
    const bool asScrambled = size % 2 == 1;
    const std::string saves = folder + "/user/Saved Games/";
    ::unlink((saves + "LatestUser.xml").c_str());
    ::unlink((saves + "LatestUser.xmle").c_str());
    ::unlink((saves + "Ann.xml").c_str());
    ::unlink((saves + "Ann.xmle").c_str());
    Put(saves + (asScrambled ? "LatestUser.xmle" : "LatestUser.xml"), asScrambled ? scrambled : bytes);
    Put(saves + (asScrambled ? "Ann.xmle" : "Ann.xml"), asScrambled ? scrambled : bytes);

    ts::ByteVector read;
    if (SaveFiles::ReadSaveFile(*files, L"Saved Games\\LatestUser.xml", read)) {
        if (read != bytes)
            std::abort();  // the reader must hand back the file's own bytes
        ReadEverything(read);
    }
    if (SaveFiles::ReadPlayerSave(*files, L"Ann", read))
        ReadEverything(read);
    ReadEverything(bytes);
    return 0;
}
