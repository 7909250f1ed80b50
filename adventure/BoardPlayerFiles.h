// The files the jewel board keeps for one of the adventure's players, in
// the board library's own folders: its settings for the player
// ("<name>.cfg", with its scrambled copy and backups) in the library's
// write folder, and its saved-game records in that folder's "Saved Games".  A player
// deleted from the adventure takes them along.
#pragma once

#include <string>
#include <vector>

class BoardPlayerFiles {
public:
    // The library's write folder: <data home>/<its distributor folder>/
    // <program name>/, the distributor folder as the game folder's
    // "cfg/distributor.cfg" names it ("Tovo" when it does not).
    static std::string WriteFolder();
    // The folder of the board's saved-game records: "Saved Games/
    // KestrelCrossIII/" of the write folder, beside the adventure's own
    // saves.  Earlier versions kept them in <data home>/Saved Games/Tovo/
    // KestrelCrossIII/ (FormerRecordFolder).
    static std::string RecordFolder();
    static std::string FormerRecordFolder();
    // Moves the records of the former folder into RecordFolder, each whole
    // or not at all (a move cut off leaves every record in one place or the
    // other); a record there already is replaced only by a later one, and
    // an earlier one is removed.  The emptied former folders go.  How many
    // were moved.  At start, after RemoveLeftoverTemps.
    static int MoveFormerRecords();
    // Every path the board may have written for the player (those that
    // exist or not); none for a name that cannot name a file, and no
    // settings files for a name that is the board's own ("game").
    static std::vector<std::string> PathsOf(const std::wstring& player);
    // Deletes those that exist; how many were deleted.
    static int Remove(const std::wstring& player);
    // Deletes the temporary files that an interrupted write of the board
    // left in its write folder and its saved-game records' folder
    // ("<file>.kxtmp-XXXXXX"); how many were deleted.  At start, before any
    // board runs.
    static int RemoveLeftoverTemps();

    // The parts of the paths, set by tests (empty: the running program's).
    static void SetFoldersForTest(const std::string& dataHome, const std::string& writeFolder);
};
