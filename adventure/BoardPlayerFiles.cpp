// Where the board library keeps a player's settings and saved games.
#include "adventure/BoardPlayerFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "adventure/SaveFiles.h"
#include "host/HostedTempFileName.h"
#include "shell/ConfigSection.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"

namespace {

constexpr const wchar_t* kDistributorFile = L"cfg/distributor.cfg";
constexpr const wchar_t* kDefaultDistributor = L"Tovo";
// The board's saved-game records: their folder under the write folder and
// their names' endings, one per game mode.
constexpr const char* kRecordFolder = "Saved Games/KestrelCrossIII/";
// Where earlier versions kept them, below the user's data home.
constexpr const char* kFormerRecordFolder = "/Saved Games/Tovo/KestrelCrossIII/";
constexpr const char* kRecordEndings[] = {" (Quest Mode).KX3SaveGame", " (Tournament Mode).KX3SaveGame"};
// The settings file, its scrambled copy and their backups.
constexpr const char* kSettingsEndings[] = {".cfg", ".cfge", ".cfgb", ".cfgeb"};

// Folders below the board's two folders that are searched for them.
constexpr int kLeftoverSearchDepth = 3;

std::string gTestDataHome, gTestWriteFolder;

// A folder name as the library makes it: no separators, never "." or "..".
std::string FolderName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name.empty() || name == "." || name == ".." ? "_" : name;
}

// The program's file name up to its first '.', as the library names its folder.
std::string ProgramName() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, size_t(n)) : std::string();
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    return base.empty() ? "game" : base;
}

std::string DataHome() {
    if (!gTestDataHome.empty()) return gTestDataHome;
    std::string home = ts::UserFolder::DataHome();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

}  // namespace

std::string BoardPlayerFiles::WriteFolder() {
    if (!gTestWriteFolder.empty()) return gTestWriteFolder;
    ts::ConfigSection distributor(kDistributorFile);
    std::wstring folder;
    if (distributor.Load(L"distributor")) folder = distributor.GetString(L"folder", L"");
    if (folder.empty()) folder = kDefaultDistributor;
    return DataHome() + "/" + FolderName(ts::ToNarrow(folder)) + "/" + FolderName(ProgramName()) + "/";
}

std::string BoardPlayerFiles::RecordFolder() { return WriteFolder() + kRecordFolder; }

std::string BoardPlayerFiles::FormerRecordFolder() { return DataHome() + kFormerRecordFolder; }

std::vector<std::string> BoardPlayerFiles::PathsOf(const std::wstring& player) {
    std::vector<std::string> paths;
    if (!SaveFiles::IsSafePlayerName(player)) return paths;
    const std::string name = ts::ToNarrow(player);
    const std::string folder = WriteFolder();
    // The board's own settings are no player's: a player of that name (from
    // before such names were refused) leaves them in place.
    if (!SaveFiles::IsBoardOwnName(player))
        for (const char* ending : kSettingsEndings) paths.push_back(folder + name + ending);
    for (const char* ending : kRecordEndings) paths.push_back(RecordFolder() + name + ending);
    return paths;
}

int BoardPlayerFiles::Remove(const std::wstring& player) {
    int removed = 0;
    for (const std::string& path : PathsOf(player)) {
        std::error_code error;
        // Only files: a folder of that name is not the board's.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) continue;
        if (std::filesystem::remove(path, error)) {
            ++removed;
        } else if (error) {
            ts::DebugStream() << "can't delete the board's file of a deleted player: '" << path << "' ("
                              << error.message() << ")";
        }
    }
    return removed;
}

int BoardPlayerFiles::RemoveLeftoverTemps() {
    namespace fs = std::filesystem;
    int removed = 0;
    for (const std::string& folder : {WriteFolder(), DataHome() + kFormerRecordFolder}) {
        std::error_code error;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it.depth() >= kLeftoverSearchDepth) it.disable_recursion_pending();
            std::error_code entryError;
            if (!it->is_regular_file(entryError) || !IsHostedTempFileName(it->path().filename().string())) continue;
            if (fs::remove(it->path(), entryError)) {
                ++removed;
                ts::DebugStream() << "removed the board's leftover temporary file '" << it->path().string() << "'";
            }
        }
    }
    return removed;
}

namespace {

bool IsLaterThan(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the file at `from` in the place of `to` whole, or leaves both as
// they were: a rename, else (another file system) a synced copy put in
// place by a rename and given the file's time, then the file's removal.
bool MoveWhole(const std::string& from, const std::string& to, const struct stat& fromStat) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof()) return false;
    if (bytes.size() != size_t(fromStat.st_size) || !ts::UserFolder::WriteFile(to, bytes.data(), bytes.size()))
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, fromStat.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    return ::unlink(from.c_str()) == 0;
}

}  // namespace

int BoardPlayerFiles::MoveFormerRecords() {
    namespace fs = std::filesystem;
    const std::string former = FormerRecordFolder(), folder = RecordFolder();
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(former, error))) return 0;
    if (!ts::UserFolder::CreateFolders(folder)) {
        ts::DebugStream() << "can't make the folder of the board's saved games '" << folder << "'; they stay in '"
                          << former << "'";
        return 0;
    }
    int moved = 0;
    for (fs::directory_iterator it(former, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string from = it->path().string(), to = folder + name;
        struct stat fromStat, toStat;
        if (::lstat(from.c_str(), &fromStat) != 0 || !S_ISREG(fromStat.st_mode) || IsHostedTempFileName(name))
            continue;
        if (::lstat(to.c_str(), &toStat) == 0 && !IsLaterThan(fromStat, toStat)) {
            // The record in the game's folder is the later one: the former
            // one is what it replaced.
            if (S_ISREG(toStat.st_mode) && ::unlink(from.c_str()) == 0)
                ts::DebugStream() << "the board's saved game '" << from << "' was older than '" << to
                                  << "' and was removed";
            continue;
        }
        if (MoveWhole(from, to, fromStat)) {
            ++moved;
            ts::DebugStream() << "moved the board's saved game '" << from << "' to '" << to << "'";
        } else {
            ts::DebugStream() << "can't move the board's saved game '" << from << "' to '" << to
                              << "'; it stays where it is";
        }
    }
    SyncFolder(folder);
    SyncFolder(former);
    // The former folders go once nothing is left in them.
    const fs::path formerPath(former);
    for (const fs::path& empty : {formerPath.parent_path(), formerPath.parent_path().parent_path(),
                                  formerPath.parent_path().parent_path().parent_path()})
        if (!fs::remove(empty, error)) break;
    return moved;
}

void BoardPlayerFiles::SetFoldersForTest(const std::string& dataHome, const std::string& writeFolder) {
    gTestDataHome = dataHome;
    gTestWriteFolder = writeFolder;
}
