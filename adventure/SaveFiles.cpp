// Writers of the saved-data files and the player-save file names.
#include "adventure/SaveFiles.h"

#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

#include <cstdio>

namespace {

// Longest file name (in UTF-8 bytes) the folder accepts, ".xml" included.
constexpr std::size_t kMaxFileNameBytes = 255;

int Percent(double volume)
{
    const double p = volume * 100.0;
    if (!(p > -2147483648.0 && p < 2147483648.0))
        return 0; // not a number or out of range: nothing sensible to store
    return static_cast<int>(p);
}

std::string IndexedKey(const char* format, std::size_t index)
{
    char key[96];
    std::snprintf(key, sizeof key, format, static_cast<int>(index));
    return key;
}

} // namespace

void SaveFiles::FillLatestUser(SaveDocument& doc, const LatestUserState& state)
{
    TiXmlElement* root = doc.Root();
    WriteStringData(root, "_playerName", state.playerName);
    WriteIntData(root, "_hintsLevel", state.hintsLevel);
    WriteBoolData(root, "FullScreen", state.fullScreen);
    WriteBoolData(root, "_toolTipsEnabled", state.toolTipsEnabled);
    WriteIntData(root, "_optionsMusicVolume", Percent(state.musicVolume));
    WriteIntData(root, "_optionsEnvironmentVolume", Percent(state.environmentVolume));
    WriteIntData(root, "_optionsSFXVolume", Percent(state.sfxVolume));
}

void SaveFiles::FillProfiles(SaveDocument& doc, const ProfileList& profiles)
{
    TiXmlElement* root = doc.Root();
    WriteIntData(root, "_playerProfiles", static_cast<int>(profiles.size()));
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const PlayerProfile& p = *profiles[i];
        WriteStringData(root, IndexedKey("_playerProfiles%d__name", i).c_str(), p.name);
        WriteBoolData(root, IndexedKey("_playerProfiles%d__fullscreen", i).c_str(), p.fullScreen);
        WriteBoolData(root, IndexedKey("_playerProfiles%d__toolTipsOn", i).c_str(), p.toolTipsOn);
        WriteIntData(root, IndexedKey("_playerProfiles%d__optionsMusicVolume", i).c_str(),
                     p.musicVolume);
        WriteIntData(root, IndexedKey("_playerProfiles%d__optionsEnvironmentVolume", i).c_str(),
                     p.environmentVolume);
        WriteIntData(root, IndexedKey("_playerProfiles%d__optionsSFXVolume", i).c_str(),
                     p.sfxVolume);
    }
}

bool SaveFiles::WriteDocument(ts::FileSystem& fs, const std::wstring& path,
                              const SaveDocument& doc)
{
    const std::string text = doc.Print();
    FileRef file;
    bool ok = fs.OpenForWrite(file, path, 0, true);
    if (ok && !file.Write(text.data(), text.size())) {
        file.Reset();
        ok = false;
    }
    ok = ok && file.Close();
    if (!ok)
        ts::DebugStream() << "can't save file: '" << path << "'";
    return ok;
}

bool SaveFiles::ReadSaveFile(ts::FileSystem& fs, const std::wstring& path, ts::ByteVector& out)
{
    return fs.ReadAll(out, path) || fs.ReadUserFile(out, path, true);
}

bool SaveFiles::SaveLatestUser(ts::FileSystem& fs, const LatestUserState& state)
{
    if (state.playerName.empty())
        return false;
    SaveDocument doc;
    FillLatestUser(doc, state);
    return WriteDocument(fs, std::wstring(kFolder) + L"LatestUser.xml", doc);
}

bool SaveFiles::SaveProfiles(ts::FileSystem& fs, const ProfileList& profiles)
{
    const std::wstring path = std::wstring(kFolder) + L"Profiles.xml";
    if (profiles.empty()) {
        fs.RemoveFile(path);
        return true;
    }
    SaveDocument doc;
    FillProfiles(doc, profiles);
    return WriteDocument(fs, path, doc);
}

bool SaveFiles::IsSafePlayerName(const std::wstring& name)
{
    if (name.empty() || name.find(L"..") != std::wstring::npos)
        return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return false;
    }
    return ts::ToNarrow(name).size() + 4 <= kMaxFileNameBytes;
}

bool SaveFiles::PlayerSavePath(const std::wstring& name, std::wstring& path)
{
    path.clear();
    if (!IsSafePlayerName(name)) {
        ts::DebugStream() << "refused a player name that can't name a saved game";
        return false;
    }
    path = std::wstring(kFolder) + name + L".xml";
    return true;
}

bool SaveFiles::WritePlayerSave(ts::FileSystem& fs, const std::wstring& name,
                                const SaveDocument& doc)
{
    std::wstring path;
    return PlayerSavePath(name, path) && WriteDocument(fs, path, doc);
}

bool SaveFiles::ReadPlayerSave(ts::FileSystem& fs, const std::wstring& name, ts::ByteVector& out)
{
    out.clear();
    std::wstring path;
    return PlayerSavePath(name, path) && fs.ReadUserFile(out, path, true);
}

bool SaveFiles::RemovePlayerSave(ts::FileSystem& fs, const std::wstring& name)
{
    std::wstring path;
    return PlayerSavePath(name, path) && fs.RemoveFile(path);
}
