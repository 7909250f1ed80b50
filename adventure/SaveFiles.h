// The files of "Saved Games" in the user folder: the writers of
// "LatestUser.xml" and "Profiles.xml", and the safe naming, writing, reading
// and deleting of each player's own saved game ("Saved Games\<name>.xml").
// Every file is replaced atomically by the file system, so a failed write
// keeps the previous file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/PlayerProfile.h"
#include "adventure/SaveDocument.h"
#include "shell/FileSystem.h"

// What "LatestUser.xml" records of the game flow and the application.
struct LatestUserState {
    std::wstring playerName;
    int hintsLevel = 0;
    bool fullScreen = true;
    bool toolTipsEnabled = true;
    double musicVolume = 0.5;        // 0 to 1
    double environmentVolume = 0.5;  // 0 to 1
    double sfxVolume = 0.5;          // 0 to 1
};

using ProfileList = std::vector<std::unique_ptr<PlayerProfile>>;

class SaveFiles {
public:
    static constexpr const wchar_t* kFolder = L"Saved Games\\";

    // Builds the documents the writers print.
    static void FillLatestUser(SaveDocument& doc, const LatestUserState& state);
    static void FillProfiles(SaveDocument& doc, const ProfileList& profiles);

    // Does nothing (and returns false) for an empty player name; otherwise
    // replaces "LatestUser.xml".  True only when the file was written.
    static bool SaveLatestUser(ts::FileSystem& fs, const LatestUserState& state);
    // An empty list deletes "Profiles.xml"; otherwise it is replaced.
    static bool SaveProfiles(ts::FileSystem& fs, const ProfileList& profiles);

    // Prints doc into the user-root file at path, replacing it atomically.
    static bool WriteDocument(ts::FileSystem& fs, const std::wstring& path,
                              const SaveDocument& doc);
    // The program's data first, then the user folder (scrambled copy first).
    static bool ReadSaveFile(ts::FileSystem& fs, const std::wstring& path, ts::ByteVector& out);

    // Whether a player name may name a file in "Saved Games": not empty, no
    // '/', '\', "..", NUL or control characters, and short enough for a file
    // name.  Other names are refused, never rewritten.
    static bool IsSafePlayerName(const std::wstring& name);
    // "Saved Games\<name>.xml"; false (and logged) for a refused name.
    static bool PlayerSavePath(const std::wstring& name, std::wstring& path);

    static bool WritePlayerSave(ts::FileSystem& fs, const std::wstring& name,
                                const SaveDocument& doc);
    static bool ReadPlayerSave(ts::FileSystem& fs, const std::wstring& name, ts::ByteVector& out);
    static bool RemovePlayerSave(ts::FileSystem& fs, const std::wstring& name);
};
