// The user's own folders and the safe way files are written there: folders
// are made with mode 0700, files with mode 0600 through a temporary file in
// the same folder that is synced and renamed over the target, then the folder
// is synced, so a failed write or a power cut never loses the previous file.
// POSIX only; paths are UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace ts {

class UserFolder {
public:
    // Temporary files end in this; leftovers are removed at start-up.
    static constexpr const char* kTempSuffix = ".kxtmp";

    // $XDG_DATA_HOME when set and absolute, else $HOME/.local/share.
    static std::string DataHome();

    // Creates the folder and every missing parent with mode 0700.  True when
    // the folder exists afterwards.
    static bool CreateFolders(const std::string& path);

    // Opens a new temporary file beside target for writing (mode 0600).  Its
    // name is short (".kx<pid>-<n>" + kTempSuffix) whatever the target's.
    // Returns the descriptor (or -1) and fills tempPath.
    static int OpenTemp(const std::string& target, std::string& tempPath);

    // fsyncs and closes fd, renames tempPath over target and fsyncs the
    // folder.  On any failure the temporary file is removed, the target is
    // left as it was, and the result is false.  With a backup path, the
    // target being replaced first becomes the backup (a second link to it,
    // or a copy), so the folder always holds the previous file whole.
    static bool Commit(int fd, const std::string& tempPath, const std::string& target,
                       const std::string& backup = std::string());

    // Replaces backup by a link to (or a synced copy of) target, through a
    // temporary name.  False when target is not a regular file or nothing
    // could be made.
    static bool KeepBackup(const std::string& target, const std::string& backup);

    // Writes all count bytes to fd (resuming after signals); false on the
    // first failed write, with errno set.
    static bool WriteAll(int fd, const void* bytes, std::size_t count);

    // The whole safe replacement of target by the bytes: OpenTemp, WriteAll,
    // Commit (Discard on a failed write).
    static bool WriteFile(const std::string& target, const void* bytes, std::size_t count);

    // Closes fd and removes the temporary file.
    static void Discard(int fd, const std::string& tempPath);

    // Removes leftover temporary files in folder and its subfolders (to a
    // small depth).  Returns how many were removed.
    static int RemoveLeftoverTemps(const std::string& folder);
};

} // namespace ts
