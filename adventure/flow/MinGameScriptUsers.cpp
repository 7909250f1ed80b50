// The latest player and the player profiles: "Saved Games\LatestUser.xml"
// names who played last with the program-wide options of that run, and
// "Saved Games\Profiles.xml" lists every player with their own options.
// Both are read from the program's data first, then from the user folder.
#include <string>

#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystem.h"

namespace {

constexpr const wchar_t* kUsersLatestUserFile = L"LatestUser.xml";
constexpr const wchar_t* kUsersProfilesFile = L"Profiles.xml";

// The file's root (its first node, whatever its name), or null when it is
// missing, does not parse or is empty.
TiXmlNode* UsersReadSaveRoot(const wchar_t* file, TiXmlDocument& doc) {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    ts::ByteVector bytes;
    if (!fs || !SaveFiles::ReadSaveFile(*fs, std::wstring(SaveFiles::kFolder) + file, bytes)) return nullptr;
    return SaveDocument::Parse(bytes, doc);
}

// The display mode switch, only once the display is open.
void UsersApplyFullScreen(bool fullScreen) {
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    if (app && app->GetWindowHandle() && app->IsFullScreen() != fullScreen) app->SetFullScreen(fullScreen);
}

// The number of child elements of the root: every stored key is one.
int UsersCountKeys(TiXmlNode* root) {
    int count = 0;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) ++count;
    return count;
}

std::string UsersProfileKey(int index, const char* field) {
    return "_playerProfiles" + std::to_string(index) + "__" + field;
}

}  // namespace

void MinGameScript::LoadLatestUser() {
    TiXmlDocument doc;
    TiXmlNode* root = UsersReadSaveRoot(kUsersLatestUserFile, doc);
    if (!root) {
        playerName.clear();
        musicVolume = environmentsVolume = sfxVolume = 0.5;
        toolTipsEnabled = true;
        return;
    }
    playerName = ReadStringData(root, "_playerName");
    ReadIntData(root, "_hintsLevel", hintsLevel);
    latestUserFullScreen = ReadBoolData(root, "FullScreen", true);
    UsersApplyFullScreen(latestUserFullScreen);
    toolTipsEnabled = ReadBoolData(root, "_toolTipsEnabled", toolTipsEnabled);
    // One value carries over: a missing volume takes the one read before it.
    int volume = 0;
    ReadIntData(root, "_optionsMusicVolume", volume);
    musicVolume = volume / 100.0;
    ReadIntData(root, "_optionsEnvironmentVolume", volume);
    environmentsVolume = volume / 100.0;
    ReadIntData(root, "_optionsSFXVolume", volume);
    sfxVolume = volume / 100.0;
}

void MinGameScript::LoadProfiles() {
    TiXmlDocument doc;
    TiXmlNode* root = UsersReadSaveRoot(kUsersProfilesFile, doc);
    if (!root) return;
    int count = 0;
    ReadIntData(root, "_playerProfiles", count);
    // The stored count is only believed as far as the file holds keys.
    const int keys = UsersCountKeys(root);
    if (count > keys) count = keys;
    for (int i = 0; i < count; ++i) {
        auto profile = std::make_unique<PlayerProfile>();
        profile->name = ReadStringData(root, UsersProfileKey(i, "name").c_str());
        profile->fullScreen = ReadBoolData(root, UsersProfileKey(i, "fullscreen").c_str(), profile->fullScreen);
        profile->toolTipsOn = ReadBoolData(root, UsersProfileKey(i, "toolTipsOn").c_str(), profile->toolTipsOn);
        ReadIntData(root, UsersProfileKey(i, "optionsMusicVolume").c_str(), profile->musicVolume);
        ReadIntData(root, UsersProfileKey(i, "optionsEnvironmentVolume").c_str(), profile->environmentVolume);
        ReadIntData(root, UsersProfileKey(i, "optionsSFXVolume").c_str(), profile->sfxVolume);
        profiles.push_back(std::move(profile));
    }
}

bool MinGameScript::SaveLatestUser() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (!fs) return false;
    LatestUserState state;
    state.playerName = playerName;
    state.hintsLevel = hintsLevel;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    state.fullScreen = app && app->GetWindowHandle() ? app->IsFullScreen() : latestUserFullScreen;
    state.toolTipsEnabled = toolTipsEnabled;
    state.musicVolume = musicVolume;
    state.environmentVolume = environmentsVolume;
    state.sfxVolume = sfxVolume;
    return SaveFiles::SaveLatestUser(*fs, state);
}

bool MinGameScript::SaveProfiles() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    return fs && SaveFiles::SaveProfiles(*fs, profiles);
}
