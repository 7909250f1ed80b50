// The files of "Saved Games" in the user folder: the writers of
// "LatestUser.xml" and "Profiles.xml", and the safe naming, writing, reading
// and deleting of each player's own saved game ("Saved Games\<name>.xml").
// Every file is replaced atomically by the file system, so a failed write
// keeps the previous file.
#pragma once

#include <functional>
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

// How a player file was found by ReadChecked.
enum class SaveReadOutcome {
    kMissing,   // no file: nothing read
    kSound,     // the file read as a whole, sound document
    kRestored,  // the file was damaged; its backup was sound and took its place
    kLost,      // the file was damaged and no sound backup was left
};

// Whether a parsed document is a whole, sound file of its kind, read
// through the index of its root.
using SaveDocumentCheck = std::function<bool(TiXmlNode* root, const SaveKeys& keys)>;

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
    // With a check: once the file is in place, "<path>.bak" is replaced by
    // a second copy of it; a damaged or unreadable previous file is moved
    // aside first, never written over (the save is refused when it cannot
    // be moved).
    // A write that fails (a full disk) is held while the program runs: it
    // is read in place of the file (ReadChecked, SaveExists) while that file
    // stays as the failed write found it, and written at the next write that
    // succeeds.  A removed file's held write goes with it.
    static bool WriteDocument(ts::FileSystem& fs, const std::wstring& path,
                              const SaveDocument& doc,
                              const SaveDocumentCheck& check = SaveDocumentCheck());
    // Writes the held saves of fs that still stand; how many were written.
    static int WriteHeldSaves(ts::FileSystem& fs);
    // Whether a save of fs's user folder is held, unwritten.
    static bool HasHeldSaves(ts::FileSystem& fs);
    // Whether a held, unwritten save stands for the file at path.
    static bool HasHeldSave(ts::FileSystem& fs, const std::wstring& path);
    // A file at path, or a held save of it.
    static bool SaveExists(ts::FileSystem& fs, const std::wstring& path);
    // Drops every held save (a test's fresh start).
    static void ForgetHeldSaves();

    // Reads path as ReadSaveFile does and parses it into doc.  A user file
    // that does not read as a sound document (it cannot be read, does not
    // parse or fails check) is moved aside as "<path>.damaged-<date>" and
    // the backup, when sound, is read in its place and put back at path
    // (only where the damaged file could be moved away).
    // root is the document's root for kSound and kRestored, else null;
    // keys is the root's index, as the check read it (empty without a root).
    static SaveReadOutcome ReadChecked(ts::FileSystem& fs, const std::wstring& path,
                                       const SaveDocumentCheck& check, TiXmlDocument& doc,
                                       TiXmlNode*& root, SaveKeys& keys);
    // Deletes the user file at path and its backup.  The file goes first, in
    // one step (a rename to ParkedPath), so that a program ended midway
    // leaves neither the file nor a backup that would be read in its place.
    static bool RemoveWithBackup(ts::FileSystem& fs, const std::wstring& path);
    // The temporary name a deleted file takes on its way out (beside it).
    static std::wstring ParkedPath(const std::wstring& path);
    // "<path>.damaged-<YYYYMMDD-HHMMSS>" for now (local time).
    static std::wstring DamagedPath(const std::wstring& path);
    // The program's data first, then the user folder (scrambled copy first).
    static bool ReadSaveFile(ts::FileSystem& fs, const std::wstring& path, ts::ByteVector& out);

private:
    // WriteDocument's write of the printed text, without holding it.
    static bool WriteText(ts::FileSystem& fs, const std::wstring& path, const std::string& text,
                          const SaveDocumentCheck& check);
public:

    // Whether a player name may name a file in "Saved Games": not empty, no
    // '/', '\', "..", NUL or control characters, short enough for a file
    // name, and not the name of one of the game's own files there.  Other
    // names are refused, never rewritten.
    static bool IsSafePlayerName(const std::wstring& name);
    // The names, in any case, of the files the game keeps beside the
    // players' saves: "Profiles", "LatestUser" and "highScores".  A player of
    // such a name would write her save over the file.
    static bool IsSavedGamesOwnName(const std::wstring& name);
    // The names whose board profile would be one of the board's own files:
    // "game" ("game.cfg", its settings).  Her board files are never deleted.
    static bool IsBoardOwnName(const std::wstring& name);
    // Either of the two: a new player may not take the name.
    static bool IsReservedPlayerName(const std::wstring& name);
    // What the name box says of a name that cannot be a player's because of
    // the files (a reserved or unsafe name); empty for a name that can.
    static std::wstring PlayerNameRefusal(const std::wstring& name);
    // Whether two player names are one player: equal ignoring ASCII case,
    // as the user folder's file lookup compares them.
    static bool SamePlayerName(const std::wstring& a, const std::wstring& b);
    // "Saved Games\<name>.xml"; false (and logged) for a refused name.
    static bool PlayerSavePath(const std::wstring& name, std::wstring& path);

    // The end of a finished game, in steps that a program ended midway can
    // take up again: the player's save is parked, in one step, under a
    // hidden name that no Play resumes ("Saved Games\.<name>.xml.finished");
    // once the high scores hold the finished game the parked save and its
    // backup are dropped; when they cannot, the save is put back.
    static std::wstring FinishedSavePath(const std::wstring& name);
    static bool ParkFinishedSave(ts::FileSystem& fs, const std::wstring& name);
    static void DropFinishedSave(ts::FileSystem& fs, const std::wstring& name);
    static bool UnparkFinishedSave(ts::FileSystem& fs, const std::wstring& name);
    // The player name of a parked save's file name (empty for another file).
    static std::wstring FinishedSaveOwner(const std::wstring& fileName);

    static bool WritePlayerSave(ts::FileSystem& fs, const std::wstring& name,
                                const SaveDocument& doc);
    static bool ReadPlayerSave(ts::FileSystem& fs, const std::wstring& name, ts::ByteVector& out);
    static bool RemovePlayerSave(ts::FileSystem& fs, const std::wstring& name);
};
