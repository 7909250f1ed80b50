// Where the board library keeps a player's settings and saved games.
#include "adventure/BoardPlayerFiles.h"

#include <unistd.h>

#include <filesystem>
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
// The board's saved-game records: a folder of "Saved Games" and their
// names' endings, one per game mode.
constexpr const char* kRecordFolder = "/Saved Games/Tovo/KestrelCrossIII/";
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

std::vector<std::string> BoardPlayerFiles::PathsOf(const std::wstring& player) {
    std::vector<std::string> paths;
    if (!SaveFiles::IsSafePlayerName(player)) return paths;
    const std::string name = ts::ToNarrow(player);
    const std::string folder = WriteFolder();
    // The board's own settings are no player's: a player of that name (from
    // before such names were refused) leaves them in place.
    if (!SaveFiles::IsBoardOwnName(player))
        for (const char* ending : kSettingsEndings) paths.push_back(folder + name + ending);
    for (const char* ending : kRecordEndings) paths.push_back(DataHome() + kRecordFolder + name + ending);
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
    for (const std::string& folder : {WriteFolder(), DataHome() + kRecordFolder}) {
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

void BoardPlayerFiles::SetFoldersForTest(const std::string& dataHome, const std::string& writeFolder) {
    gTestDataHome = dataHome;
    gTestWriteFolder = writeFolder;
}
