// Writers of the saved-data files and the player-save file names.
#include "adventure/SaveFiles.h"

#include "adventure/SaveChecks.h"
#include "adventure/SaveKeyName.h"
#include "host/HostPlayerName.h"
#include "shell/DebugStream.h"
#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The name box's texts for a name that cannot be a player's.
constexpr const wchar_t* kReservedNameRefusal = L"The game keeps a file of that name. Please choose another.";
constexpr const wchar_t* kUnsafeNameRefusal = L"That name cannot name a saved game. Please choose another.";

int Percent(double volume)
{
    const double p = volume * 100.0;
    if (!(p > -2147483648.0 && p < 2147483648.0))
        return 0; // not a number or out of range: nothing sensible to store
    return static_cast<int>(p);
}

SaveKeyName ProfileKey(std::size_t index, const char* field)
{
    return SaveKeyName("_playerProfiles", static_cast<int>(index), field);
}

} // namespace

void SaveFiles::FillLatestUser(SaveDocument& doc, const LatestUserState& state)
{
    WriteStringData(doc, "_playerName", state.playerName);
    WriteIntData(doc, "_hintsLevel", state.hintsLevel);
    WriteBoolData(doc, "FullScreen", state.fullScreen);
    WriteBoolData(doc, "_toolTipsEnabled", state.toolTipsEnabled);
    WriteIntData(doc, "_optionsMusicVolume", Percent(state.musicVolume));
    WriteIntData(doc, "_optionsEnvironmentVolume", Percent(state.environmentVolume));
    WriteIntData(doc, "_optionsSFXVolume", Percent(state.sfxVolume));
}

void SaveFiles::FillProfiles(SaveDocument& doc, const ProfileList& profiles)
{
    WriteIntData(doc, "_playerProfiles", static_cast<int>(profiles.size()));
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const PlayerProfile& p = *profiles[i];
        WriteStringData(doc, ProfileKey(i, "name").c_str(), p.name);
        WriteBoolData(doc, ProfileKey(i, "fullscreen").c_str(), p.fullScreen);
        WriteBoolData(doc, ProfileKey(i, "toolTipsOn").c_str(), p.toolTipsOn);
        WriteIntData(doc, ProfileKey(i, "optionsMusicVolume").c_str(),
                     p.musicVolume);
        WriteIntData(doc, ProfileKey(i, "optionsEnvironmentVolume").c_str(),
                     p.environmentVolume);
        WriteIntData(doc, ProfileKey(i, "optionsSFXVolume").c_str(),
                     p.sfxVolume);
    }
}

namespace {

bool ParsesSound(const ts::ByteVector& bytes, const SaveDocumentCheck& check, TiXmlDocument& doc,
                 TiXmlNode*& root, SaveKeys& keys)
{
    keys = SaveKeys();
    doc.Clear();
    root = SaveDocument::Parse(bytes, doc);
    if (root) {
        keys = SaveKeys(root);
        if (!check || check(root, keys))
            return true;
    }
    keys = SaveKeys();
    root = nullptr;
    return false;
}

// Moves whatever stands at path (a damaged file, a folder) aside; true when
// something was moved.
bool MoveAside(ts::FileSystem& fs, const std::wstring& path)
{
    const std::wstring aside = SaveFiles::DamagedPath(path);
    for (int n = 1; n <= 50; ++n) {
        const std::wstring name = n == 1 ? aside : aside + L"-" + std::to_wstring(n);
        if (fs.MoveUserFile(path, name)) {
            ts::DebugStream() << "moved a damaged file aside: '" << name << "'";
            return true;
        }
        // Only a name already taken (by a file or by a folder moved aside
        // before it) is worth another try.
        if (!fs.UserPathExists(name, false))
            return false;
    }
    return false;
}

// What a failed write meant to store, held while the program runs: it is
// newer than the file it was to replace, so it is read in the file's place
// and written again once a write succeeds.  It holds only while that file
// is as the failed write found it (on that file system); a file written or
// removed since is newer, and the held text goes.
struct HeldSave {
    ts::FileSystem* fs = nullptr;
    std::wstring userRoot;  // the folder it was to be written in
    std::wstring path;
    std::string text;
    bool priorPresent = false;
    ts::ByteVector prior;
    SaveDocumentCheck check;
};

std::vector<HeldSave>& HeldSaves()
{
    static std::vector<HeldSave> held;
    return held;
}

std::wstring UserRootOf(ts::FileSystem& fs)
{
    const auto* files = dynamic_cast<const ts::FileSystemWin32*>(&fs);
    return files ? files->UserRoot() : std::wstring();
}

bool SameFolder(const HeldSave& held, ts::FileSystem& fs)
{
    return held.fs == &fs && held.userRoot == UserRootOf(fs);
}

std::vector<HeldSave>::iterator FindHeld(ts::FileSystem& fs, const std::wstring& path)
{
    std::vector<HeldSave>& held = HeldSaves();
    return std::find_if(held.begin(), held.end(), [&](const HeldSave& h) {
        return SameFolder(h, fs) && SaveFiles::SamePlayerName(h.path, path);
    });
}

void DropHeld(ts::FileSystem& fs, const std::wstring& path)
{
    const auto it = FindHeld(fs, path);
    if (it != HeldSaves().end())
        HeldSaves().erase(it);
}

// The file as it stands: whether something is there, and its bytes.
bool FileNow(ts::FileSystem& fs, const std::wstring& path, ts::ByteVector& bytes)
{
    bytes.clear();
    return fs.ReadUserFile(bytes, path, true) || fs.UserPathExists(path, true);
}

// The held text for path, while the file is still as the failed write
// found it; a stale one is dropped.
const HeldSave* CurrentHeld(ts::FileSystem& fs, const std::wstring& path)
{
    const auto it = FindHeld(fs, path);
    if (it == HeldSaves().end())
        return nullptr;
    ts::ByteVector now;
    const bool present = FileNow(fs, path, now);
    if (present != it->priorPresent || now != it->prior) {
        ts::DebugStream() << "the unwritten save of '" << path << "' is older than the file now there: dropped";
        HeldSaves().erase(it);
        return nullptr;
    }
    return &*it;
}

void Hold(ts::FileSystem& fs, const std::wstring& path, const std::string& text, const SaveDocumentCheck& check)
{
    HeldSave save;
    save.fs = &fs;
    save.userRoot = UserRootOf(fs);
    save.path = path;
    save.text = text;
    save.check = check;
    // An earlier held text for the file found it as it still is.
    const auto it = FindHeld(fs, path);
    if (it != HeldSaves().end()) {
        save.priorPresent = it->priorPresent;
        save.prior = it->prior;
        HeldSaves().erase(it);
    } else {
        save.priorPresent = FileNow(fs, path, save.prior);
    }
    ts::DebugStream() << "the save of '" << path << "' is held until a write succeeds";
    HeldSaves().push_back(std::move(save));
}

bool gRetryingHeld = false;

} // namespace

std::wstring SaveFiles::DamagedPath(const std::wstring& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return path + L".damaged-" + stamp;
}

SaveReadOutcome SaveFiles::ReadChecked(ts::FileSystem& fs, const std::wstring& path,
                                       const SaveDocumentCheck& check, TiXmlDocument& doc,
                                       TiXmlNode*& root, SaveKeys& keys)
{
    root = nullptr;
    keys = SaveKeys();
    ts::ByteVector bytes;
    // A save that could not be written is newer than the file.
    if (const HeldSave* held = CurrentHeld(fs, path)) {
        bytes.assign(held->text.begin(), held->text.end());
        if (ParsesSound(bytes, check, doc, root, keys))
            return SaveReadOutcome::kSound;
    }
    // The program's own data is never written, so never moved.
    if (fs.ReadAll(bytes, path) && ParsesSound(bytes, check, doc, root, keys))
        return SaveReadOutcome::kSound;
    const bool read = fs.ReadUserFile(bytes, path, true);
    if (read && ParsesSound(bytes, check, doc, root, keys))
        return SaveReadOutcome::kSound;
    // A file that is simply not there is no damage.
    if (!read && !fs.UserPathExists(path, true))
        return SaveReadOutcome::kMissing;
    // Unreadable (a folder in its place, no permission) or unsound: it is
    // kept as it is, moved aside when it can be.
    const bool movedAside = MoveAside(fs, path);
    const std::wstring backup = path + ts::kBackupSuffix;
    if (!fs.ReadUserFile(bytes, backup, true) || !ParsesSound(bytes, check, doc, root, keys))
        return SaveReadOutcome::kLost;
    // The backup takes the file's place on disk too, so the next run reads
    // it; never over a file that could not be moved aside.
    if (!movedAside) {
        ts::DebugStream() << "the backup of '" << path << "' is used, but not put in its place: what stands there "
                          << "could not be read or moved aside";
        return SaveReadOutcome::kRestored;
    }
    FileRef file;
    bool ok = fs.OpenForWrite(file, path, 0, true) && file.Write(bytes.data(), bytes.size());
    if (!ok)
        file.Reset();
    if (!(ok && file.Close()))
        ts::DebugStream() << "can't put back the backup of: '" << path << "'";
    return SaveReadOutcome::kRestored;
}

bool SaveFiles::RemoveWithBackup(ts::FileSystem& fs, const std::wstring& path)
{
    // One step first, that cannot be half done: the file leaves its name
    // for a temporary one (which the next start removes, should the program
    // end here).  Without the file its backup is never read, so a file
    // deleted here never comes back.
    DropHeld(fs, path);
    const std::wstring parked = ParkedPath(path);
    fs.RemoveFile(parked);
    bool removed = fs.MoveUserFile(path, parked);
    if (!removed)
        removed = fs.RemoveFile(path);
    fs.RemoveFile(path + ts::kBackupSuffix);
    if (removed)
        fs.RemoveFile(parked);
    return removed;
}

std::wstring SaveFiles::ParkedPath(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    // A leftover temporary file as the start-up's sweep knows them: a
    // hidden name ending in the temporary files' suffix.
    return path.substr(0, start) + L"." + path.substr(start) + L".gone" + ts::ToWide(ts::UserFolder::kTempSuffix);
}

namespace {

// Writes the whole text over the user file at path, atomically.
bool WriteWhole(ts::FileSystem& fs, const std::wstring& path, const std::string& text)
{
    FileRef file;
    bool ok = fs.OpenForWrite(file, path, 0, true);
    if (ok && !file.Write(text.data(), text.size())) {
        file.Reset();
        ok = false;
    }
    return ok && file.Close();
}

// Whether bytes are exactly text.
bool HoldsText(const ts::ByteVector& bytes, const std::string& text)
{
    return bytes.size() == text.size() &&
           (text.empty() || std::memcmp(bytes.data(), text.data(), text.size()) == 0);
}

} // namespace

bool SaveFiles::WriteDocument(ts::FileSystem& fs, const std::wstring& path,
                              const SaveDocument& doc, const SaveDocumentCheck& check)
{
    const std::string text = doc.Print();
    if (!WriteText(fs, path, text, check)) {
        Hold(fs, path, text, check);
        return false;
    }
    DropHeld(fs, path);
    // A write went through: the saves held since a failed one are written
    // now, each once.
    if (!gRetryingHeld)
        WriteHeldSaves(fs);
    return true;
}

bool SaveFiles::WriteText(ts::FileSystem& fs, const std::wstring& path, const std::string& text,
                          const SaveDocumentCheck& check)
{
    bool backupHoldsText = false;
    if (check) {
        ts::ByteVector previous;
        TiXmlDocument parsed;
        TiXmlNode* root = nullptr;
        SaveKeys keys;
        const bool read = fs.ReadUserFile(previous, path, true);
        // A file that already holds these very bytes loses nothing when they
        // are written again (the high scores are rewritten unchanged at
        // every save), so it needs no reading as a document.
        const bool same = read && HoldsText(previous, text);
        // Its backup, a copy of the file, then needs no writing either when
        // it holds them too.
        if (same) {
            ts::ByteVector backup;
            backupHoldsText = fs.ReadUserFile(backup, path + ts::kBackupSuffix, true) && HoldsText(backup, text);
        }
        const bool sound = same || (read && ParsesSound(previous, check, parsed, root, keys));
        // Damage (or a file that cannot be read, or a folder) is kept, never
        // written over: moved aside, or the save is refused.
        if (!sound && fs.UserPathExists(path, true) && !MoveAside(fs, path)) {
            ts::DebugStream() << "can't save file: '" << path
                              << "': what stands there could not be read or moved aside, and is not written over";
            return false;
        }
    }
    if (!WriteWhole(fs, path, text)) {
        ts::DebugStream() << "can't save file: '" << path << "'";
        return false;
    }
    // The backup is a second copy of the same save, written once the save
    // is in place: it is never older than the file it backs.
    if (check && !backupHoldsText && !WriteWhole(fs, path + ts::kBackupSuffix, text))
        ts::DebugStream() << "can't write the backup of file: '" << path << "'";
    return true;
}

int SaveFiles::WriteHeldSaves(ts::FileSystem& fs)
{
    gRetryingHeld = true;
    int written = 0;
    std::vector<HeldSave> held;
    held.swap(HeldSaves());
    for (HeldSave& save : held) {
        if (!SameFolder(save, fs)) {
            HeldSaves().push_back(std::move(save));
            continue;
        }
        ts::ByteVector now;
        const bool present = FileNow(fs, save.path, now);
        if (present != save.priorPresent || now != save.prior)
            continue;  // written or removed since: the held text is older
        if (WriteText(fs, save.path, save.text, save.check)) {
            ++written;
            ts::DebugStream() << "the held save of '" << save.path << "' is written";
        } else {
            HeldSaves().push_back(std::move(save));
        }
    }
    gRetryingHeld = false;
    return written;
}

bool SaveFiles::HasHeldSaves(ts::FileSystem& fs)
{
    const std::vector<HeldSave>& held = HeldSaves();
    return std::any_of(held.begin(), held.end(), [&](const HeldSave& h) { return SameFolder(h, fs); });
}

bool SaveFiles::HasHeldSave(ts::FileSystem& fs, const std::wstring& path)
{
    return CurrentHeld(fs, path) != nullptr;
}

bool SaveFiles::SaveExists(ts::FileSystem& fs, const std::wstring& path)
{
    return HasHeldSave(fs, path) || fs.UserPathExists(path, true);
}

void SaveFiles::ForgetHeldSaves()
{
    HeldSaves().clear();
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
    return WriteDocument(fs, std::wstring(kFolder) + L"LatestUser.xml", doc, savecheck::SoundLatestUser);
}

bool SaveFiles::SaveProfiles(ts::FileSystem& fs, const ProfileList& profiles)
{
    const std::wstring path = std::wstring(kFolder) + L"Profiles.xml";
    if (profiles.empty()) {
        RemoveWithBackup(fs, path);
        return true;
    }
    SaveDocument doc;
    FillProfiles(doc, profiles);
    return WriteDocument(fs, path, doc, savecheck::SoundProfiles);
}

bool SaveFiles::IsSafePlayerName(const std::wstring& name)
{
    // The hosted game keeps its own file under the same name: one rule.
    return IsHostPlayerNameSafe(name) && !IsSavedGamesOwnName(name);
}

bool SaveFiles::IsSavedGamesOwnName(const std::wstring& name)
{
    return IsMainProgramOwnName(name);
}

bool SaveFiles::IsBoardOwnName(const std::wstring& name)
{
    return IsHostedGameOwnName(name);
}

bool SaveFiles::IsReservedPlayerName(const std::wstring& name)
{
    return IsHostPlayerNameReserved(name);
}

std::wstring SaveFiles::PlayerNameRefusal(const std::wstring& name)
{
    if (IsReservedPlayerName(name))
        return kReservedNameRefusal;
    if (!IsHostPlayerNameSafe(name))
        return kUnsafeNameRefusal;
    return std::wstring();
}

bool SaveFiles::SamePlayerName(const std::wstring& a, const std::wstring& b)
{
    return IsSameHostPlayerName(a, b);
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
    // Any level count: the file was written by this game.
    return PlayerSavePath(name, path) &&
           WriteDocument(fs, path, doc, [](TiXmlNode* root, const SaveKeys& keys) {
               return savecheck::SoundGameSave(root, keys, 0);
           });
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
    return PlayerSavePath(name, path) && RemoveWithBackup(fs, path);
}

namespace {

constexpr const wchar_t* kFinishedEnding = L".xml.finished";

} // namespace

std::wstring SaveFiles::FinishedSavePath(const std::wstring& name)
{
    return std::wstring(kFolder) + L"." + name + kFinishedEnding;
}

std::wstring SaveFiles::FinishedSaveOwner(const std::wstring& fileName)
{
    const std::wstring ending = kFinishedEnding;
    if (fileName.size() <= ending.size() + 1 || fileName[0] != L'.'
        || fileName.compare(fileName.size() - ending.size(), ending.size(), ending) != 0)
        return std::wstring();
    const std::wstring name = fileName.substr(1, fileName.size() - ending.size() - 1);
    return IsSafePlayerName(name) ? name : std::wstring();
}

bool SaveFiles::ParkFinishedSave(ts::FileSystem& fs, const std::wstring& name)
{
    std::wstring path;
    if (!PlayerSavePath(name, path))
        return false;
    // The finished game is recorded from what the game holds: a save held
    // from before is of a game now over.
    DropHeld(fs, path);
    // A parked save of an earlier finish was settled at the start.
    fs.RemoveFile(FinishedSavePath(name));
    return fs.MoveUserFile(path, FinishedSavePath(name));
}

void SaveFiles::DropFinishedSave(ts::FileSystem& fs, const std::wstring& name)
{
    std::wstring path;
    if (!PlayerSavePath(name, path))
        return;
    fs.RemoveFile(path + ts::kBackupSuffix);
    fs.RemoveFile(FinishedSavePath(name));
}

bool SaveFiles::UnparkFinishedSave(ts::FileSystem& fs, const std::wstring& name)
{
    std::wstring path;
    return PlayerSavePath(name, path) && fs.MoveUserFile(FinishedSavePath(name), path);
}
