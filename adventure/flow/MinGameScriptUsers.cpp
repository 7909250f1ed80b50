// The latest player and the player profiles: "Saved Games\LatestUser.xml"
// names who played last with the program-wide options of that run, and
// "Saved Games\Profiles.xml" lists every player with their own options.
// Both are read from the program's data first, then from the user folder;
// a players list with no good copy left is made again from the saves.
#include <algorithm>
#include <string>

#include "adventure/SaveChecks.h"
#include "adventure/SaveDocument.h"
#include "adventure/SaveFiles.h"
#include "adventure/SaveKeyName.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"

namespace {

constexpr const wchar_t* kUsersLatestUserFile = L"LatestUser.xml";
constexpr const wchar_t* kUsersProfilesFile = L"Profiles.xml";

// The file's root when it (or, for a damaged file, its backup) reads sound,
// and its index in keys; null otherwise.  A damaged file is noted for the player.
TiXmlNode* UsersReadSaveRoot(MinGameScript& script, const wchar_t* file, const SaveDocumentCheck& check,
                             MinGameScript::DamagedFile kind, TiXmlDocument& doc, SaveKeys& keys) {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    TiXmlNode* root = nullptr;
    if (!fs) return nullptr;
    const SaveReadOutcome outcome =
        SaveFiles::ReadChecked(*fs, std::wstring(SaveFiles::kFolder) + file, check, doc, root, keys);
    if (outcome == SaveReadOutcome::kRestored || outcome == SaveReadOutcome::kLost)
        script.NoteDamagedFile(kind, outcome == SaveReadOutcome::kRestored);
    return root;
}

// The display mode switch, only once the display is open.
void UsersApplyFullScreen(bool fullScreen) {
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting();
    if (app && app->GetWindowHandle() && app->IsFullScreen() != fullScreen) app->SetFullScreen(fullScreen);
}

SaveKeyName UsersProfileKey(int index, const char* field) { return SaveKeyName("_playerProfiles", index, field); }

// The latest player as the list names her: a name that cannot name a saved
// game is no current player (her game would never be saved), and one that
// differs from a listed name only in case is that player.
void UsersMatchLatestPlayer(MinGameScript& script) {
    if (script.playerName.empty()) return;
    if (!SaveFiles::IsSafePlayerName(script.playerName)) {
        ts::WriteLog(L"The latest player's name cannot name a saved game: no player is chosen\n");
        script.playerName.clear();
        return;
    }
    for (const auto& profile : script.profiles) {
        if (profile && SaveFiles::SamePlayerName(profile->name, script.playerName)) {
            script.playerName = profile->name;
            return;
        }
    }
}

}  // namespace

void MinGameScript::LoadLatestUser() {
    TiXmlDocument doc;
    SaveKeys keys;
    TiXmlNode* root =
        UsersReadSaveRoot(*this, kUsersLatestUserFile, savecheck::SoundLatestUser, DamagedFile::kLatestUser, doc, keys);
    if (!root) {
        playerName.clear();
        musicVolume = environmentsVolume = sfxVolume = 0.5;
        toolTipsEnabled = true;
        return;
    }
    playerName = ReadStringData(keys, "_playerName");
    // The checked file holds values in range; the clamps keep them there.
    ReadIntData(keys, "_hintsLevel", hintsLevel);
    hintsLevel = std::clamp(hintsLevel, 0, savecheck::kMaxUpgradeLevel);
    latestUserFullScreen = ReadBoolData(keys, "FullScreen", true);
    UsersApplyFullScreen(latestUserFullScreen);
    toolTipsEnabled = ReadBoolData(keys, "_toolTipsEnabled", toolTipsEnabled);
    // One value carries over: a missing volume takes the one read before it.
    int volume = 0;
    const auto percent = [&volume] { return std::clamp(volume, 0, savecheck::kMaxVolume) / 100.0; };
    ReadIntData(keys, "_optionsMusicVolume", volume);
    musicVolume = percent();
    ReadIntData(keys, "_optionsEnvironmentVolume", volume);
    environmentsVolume = percent();
    ReadIntData(keys, "_optionsSFXVolume", volume);
    sfxVolume = percent();
}

void MinGameScript::LoadProfiles() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (!fs) return;
    TiXmlDocument doc;
    TiXmlNode* root = nullptr;
    SaveKeys keys;
    const SaveReadOutcome outcome = SaveFiles::ReadChecked(
        *fs, std::wstring(SaveFiles::kFolder) + kUsersProfilesFile, savecheck::SoundProfiles, doc, root, keys);
    if (outcome == SaveReadOutcome::kLost) {
        // No good copy: the players are found again from their saves.
        if (RebuildProfiles() == 0) {
            NoteDamagedFile(DamagedFile::kProfiles, false);
        } else {
            if (profilesRebuiltText.empty()) LoadDamageNotices();
            ts::WriteLog(L"The damaged list of players was made again from the saved games: " + profilesRebuiltText +
                         L"\n");
            if (!pendingNotice.empty() && !profilesRebuiltText.empty()) pendingNotice += L" ";
            pendingNotice += profilesRebuiltText;
        }
        UsersMatchLatestPlayer(*this);
        return;
    }
    if (outcome == SaveReadOutcome::kRestored) NoteDamagedFile(DamagedFile::kProfiles, true);
    if (!root) {
        UsersMatchLatestPlayer(*this);
        return;
    }
    int count = 0;
    ReadIntData(keys, "_playerProfiles", count);
    // The stored count is only believed as far as the file holds keys.
    const int held = keys.ElementCount();
    if (count > held) count = held;
    bool leftOut = false;
    std::vector<std::wstring> unusable;
    for (int i = 0; i < count; ++i) {
        auto profile = std::make_unique<PlayerProfile>();
        profile->name = ReadStringData(keys, UsersProfileKey(i, "name").c_str());
        profile->fullScreen = ReadBoolData(keys, UsersProfileKey(i, "fullscreen").c_str(), profile->fullScreen);
        profile->toolTipsOn = ReadBoolData(keys, UsersProfileKey(i, "toolTipsOn").c_str(), profile->toolTipsOn);
        ReadIntData(keys, UsersProfileKey(i, "optionsMusicVolume").c_str(), profile->musicVolume);
        ReadIntData(keys, UsersProfileKey(i, "optionsEnvironmentVolume").c_str(), profile->environmentVolume);
        ReadIntData(keys, UsersProfileKey(i, "optionsSFXVolume").c_str(), profile->sfxVolume);
        for (int* volume : {&profile->musicVolume, &profile->environmentVolume, &profile->sfxVolume})
            *volume = std::clamp(*volume, 0, savecheck::kMaxVolume);
        // A name that cannot name a saved game (written by hand, or kept from
        // a version that took longer names) would play a game that is never
        // saved; one that names the same file as a name before it (the file
        // names ignore case) would share that player's save.  Neither is
        // kept, and the player is told.
        if (!SaveFiles::IsSafePlayerName(profile->name)) {
            unusable.push_back(profile->name);
            leftOut = true;
            continue;
        }
        const auto twin = std::find_if(profiles.begin(), profiles.end(), [&](const auto& kept) {
            return kept && SaveFiles::SamePlayerName(kept->name, profile->name);
        });
        if (twin != profiles.end()) {
            NoteSameFileListName(profile->name, (*twin)->name);
            leftOut = true;
            continue;
        }
        profiles.push_back(std::move(profile));
    }
    NoteUnusableListNames(unusable);
    UsersMatchLatestPlayer(*this);
    // The list as kept, so that the note is told once.
    if (leftOut && !SaveProfiles()) ts::WriteLog(L"The list of players without the names left out was not written\n");
}

int MinGameScript::RebuildProfiles() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    std::vector<std::wstring> files;
    if (fs) fs->ListUserFolder(SaveFiles::kFolder, files);
    std::vector<std::wstring> names;
    const auto add = [&names](const std::wstring& name) {
        if (!SaveFiles::IsSafePlayerName(name)) return;
        for (const std::wstring& known : names)
            if (SaveFiles::SamePlayerName(known, name)) return;
        names.push_back(name);
    };
    for (const std::wstring& file : files) {
        // A player's save or its backup; the game's own files are no player.
        std::wstring stem;
        for (const std::wstring ending : {std::wstring(L".xml"), std::wstring(L".xml") + ts::kBackupSuffix}) {
            if (file.size() > ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
                stem = file.substr(0, file.size() - ending.size());
        }
        bool ownFile = false;
        for (const wchar_t* own : {L"LatestUser", L"Profiles", L"highScores"})
            ownFile = ownFile || SaveFiles::SamePlayerName(stem, own);
        if (!stem.empty() && !ownFile) add(stem);
    }
    std::sort(names.begin(), names.end());
    if (!playerName.empty()) add(playerName);
    for (const std::wstring& name : names) {
        auto profile = std::make_unique<PlayerProfile>();
        profile->name = name;
        profile->fullScreen = latestUserFullScreen;
        profile->toolTipsOn = true;
        profile->musicVolume = std::clamp(int(musicVolume * 100), 0, savecheck::kMaxVolume);
        profile->environmentVolume = std::clamp(int(environmentsVolume * 100), 0, savecheck::kMaxVolume);
        profile->sfxVolume = std::clamp(int(sfxVolume * 100), 0, savecheck::kMaxVolume);
        profiles.push_back(std::move(profile));
    }
    if (!names.empty() && !SaveProfiles())
        ts::WriteLog(L"The list of players made again from the saved games could not be written\n");
    return int(names.size());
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
    const bool written = SaveFiles::SaveLatestUser(*fs, state);
    if (!playerName.empty()) NoteSaveResult(written);
    return written;
}

bool MinGameScript::SaveProfiles() {
    ts::FileSystem* fs = ts::ActiveFileSystem();
    if (!fs) return false;
    const bool written = SaveFiles::SaveProfiles(*fs, profiles);
    NoteSaveResult(written);
    return written;
}
