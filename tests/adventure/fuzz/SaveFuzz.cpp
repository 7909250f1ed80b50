// Feeds arbitrary bytes to the saved-data readers: the files found as the
// game finds them ("Saved Games\LatestUser.xml" and a player's own save, in
// a file system held in memory), the document parsed and every value read as
// each kind.  A string read, written and read again must come back
// unchanged: a player's name must survive a save.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "shell/TextUtils.h"
#include "tests/adventure/fuzz/AdventureFuzzHost.h"

namespace {

constexpr int kMaxKeys = 64;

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
        WriteStringData(again, key.c_str(), text);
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
    kxtest::MemoryFileSystem& files = kxtest::InstallMemoryFileSystem();
    files.ClearUser();
    files.PutUser(L"Saved Games\\LatestUser.xml", data, size);
    files.PutUser(L"Saved Games\\Ann.xml", data, size);
    const ts::ByteVector bytes(data, data + size);

    ts::ByteVector read;
    if (SaveFiles::ReadSaveFile(files, L"Saved Games\\LatestUser.xml", read)) {
        if (read != bytes)
            std::abort();  // the reader must hand back the file's own bytes
        ReadEverything(read);
    }
    // The player's own save is found by name; the same bytes need no second
    // reading.
    if (SaveFiles::ReadPlayerSave(files, L"Ann", read) && read != bytes)
        std::abort();
    files.ClearUser();  // the input frees all it made
    return 0;
}
