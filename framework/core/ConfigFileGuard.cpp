// ConfigFile: files that hold players' data.  A copy in the user's folder
// that does not read as a whole, sound file is moved aside, never written
// over, and its backup copy (name + "b") is read in its place; every write
// keeps the previous sound file as that backup, in the same atomic step.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "framework/core/AtomicFile.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/DamagedGameFiles.h"
#include "framework/core/File.h"
#include "framework/core/InputFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/OutputFile.h"
#include "framework/core/SaveWriter.h"

namespace {

// The whole of a regular file; false for anything else or a failed read.
bool ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char block[65536];
  while (ok) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

void SyncParentFolder(const std::string& path) {
  const std::string folder = NativePath::FolderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

std::wstring FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return NativePath::FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Line feeds in the data after the byte-order mark, and whether the data
// ends with one.
size_t CountLineFeeds(const std::string& bytes, Encoding encoding, bool& endsWithFeed) {
  size_t count = 0;
  endsWithFeed = false;
  if (encoding == ENCODING_UTF16) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      endsWithFeed = bytes[i] == '\n' && bytes[i + 1] == '\0';
      if (endsWithFeed) ++count;
    }
    return count;
  }
  for (size_t i = encoding == ENCODING_UTF8 ? 3 : 0; i < bytes.size(); ++i) {
    endsWithFeed = bytes[i] == '\n';
    if (endsWithFeed) ++count;
  }
  return count;
}

}  // namespace

std::string ConfigFile::DamagedName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return path + ".damaged-" + stamp;
}

std::wstring ConfigFile::ChosenName() const { return _encryption && !_plain ? _fileName + L"e" : _fileName; }

bool ConfigFile::ParseWhole(const std::string& bytes, bool scrambled, KeyMap& keys, Encoding& encoding) {
  keys.clear();
  if (bytes.empty()) return false;
  InputFile in(_fileName, ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.OpenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) return false;
  encoding = in.GetEncoding();
  bool endsWithFeed = false;
  const size_t feeds = CountLineFeeds(bytes, encoding, endsWithFeed);
  bool whole = endsWithFeed;
  size_t lines = 0;
  std::wstring line;
  std::wstring section;
  keys.swap(_keys);
  for (; in.ReadLine(line); ++lines) {
    if (scrambled) line = DecryptLine(line, static_cast<int>(lines));
    for (wchar_t c : line) {
      if ((c < 0x20 && c != L'\t') || c == 0x7f || c == L'\xFFFD') whole = false;
    }
    const bool shaped = line.empty() || line[0] == L'#' || line[0] == L';' ||
                        (line[0] == L'[' ? line.find(L']') != std::wstring::npos : line.find(L'=') != std::wstring::npos);
    whole = whole && shaped;
    ParseLine(line, section, false);
  }
  _keys.Seal();
  keys.swap(_keys);
  // A line the reader could not finish (a cut character) ends it early.
  return whole && lines == feeds;
}

ConfigFile::OnDisk ConfigFile::Examine(const std::string& native, std::string& bytes, KeyMap& keys,
                                       Encoding& encoding) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 && errno == ENOENT) return OnDisk::kMissing;
  if (!ReadRegularFile(native, bytes)) return OnDisk::kDamaged;
  const bool scrambled = _encryption && !_plain;
  return ParseWhole(bytes, scrambled, keys, encoding) && _soundCheck(keys) ? OnDisk::kSound : OnDisk::kDamaged;
}

std::string ConfigFile::MoveAside(const std::string& native) {
  const std::string base = DamagedName(native);
  for (int n = 1; n <= 50; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) continue;  // taken (a second damage this second)
    if (std::rename(native.c_str(), name.c_str()) != 0) break;
    SyncParentFolder(name);
    return name;
  }
  return std::string();
}

void ConfigFile::GuardAgainstDamage(SoundCheck check, const std::wstring& what) {
  _soundCheck = check;
  _guardWhat = what;
  _damage = Damage::kNone;
  const std::string native = NativePath::Narrow(File::GetWriteFolder() + ChosenName());
  std::string bytes;
  KeyMap keys;
  Encoding encoding = ENCODING_UNKNOWN;
  // Nothing in the user's folder: what was read (the copy beside the
  // program, or nothing) stands.
  if (Examine(native, bytes, keys, encoding) != OnDisk::kDamaged) return;

  const std::string aside = MoveAside(native);
  const std::wstring name = FileNameOf(native);
  const std::wstring asideText =
      aside.empty() ? L"it could not be moved aside and is left as it is" : L"it was moved aside as " + FileNameOf(aside);
  const std::string backup = native + "b";
  const OnDisk backupFound = Examine(backup, bytes, keys, encoding);
  if (backupFound == OnDisk::kSound) {
    _keys.swap(keys);
    _readEncoding = encoding;
    _damage = Damage::kRestored;
    DebugVar2(0, L"%ls %ls was damaged: %ls, and its last good copy %ls was read in its place.", what.c_str(),
              name.c_str(), asideText.c_str(), FileNameOf(backup).c_str());
    if (aside.empty()) return;
    // The good copy takes the file's place on disk too, so the next run reads it.
    AtomicFile put(native);
    bool ok = put.Open() && std::fwrite(bytes.data(), 1, bytes.size(), put.Stream()) == bytes.size();
    if (!(ok && put.Commit())) DebugVar2(0, L"The good copy could not be put back as %ls.", name.c_str());
    return;
  }
  _keys.clear();
  _damage = Damage::kLost;
  std::wstring backupText = L"there was no copy of it to go back to";
  if (backupFound == OnDisk::kDamaged) {
    const std::string backupAside = MoveAside(backup);
    backupText = L"its last copy " + FileNameOf(backup) + L" was damaged too" +
                 (backupAside.empty() ? std::wstring() : L" and was moved aside as " + FileNameOf(backupAside));
  }
  DebugVar2(0, L"%ls %ls was damaged: %ls; %ls, so it starts empty.", what.c_str(), name.c_str(), asideText.c_str(),
            backupText.c_str());
}

// ---- copies made from the game folder's files --------------------------------

namespace {

// The game folder's own plain file that a copy in the user's folder was
// made from, or "" when there is none or the user's folder holds a plain
// file of that name too (the copy is then made from that one).
std::string GameFolderSource(const std::wstring& plainName) {
  const std::wstring folder = File::GetWriteFolder();
  if (folder.empty() || NativePath::FileExists(NativePath::ForReading(folder + plainName))) return std::string();
  const std::string source = NativePath::ForReading(plainName);
  return NativePath::FileExists(source) ? source : std::string();
}

bool IsLater(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

int ConfigFile::UnusableLines(const std::string& bytes, bool scrambled, bool bareLines) {
  if (bytes.empty()) return 0;
  InputFile in(L"", ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.OpenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) return 1;
  int unusable = 0;
  int lines = 0;
  std::wstring line, last;
  for (; in.ReadLine(line); ++lines) {
    if (scrambled) line = DecryptLine(line, lines);
    if (!IsSettingsShaped(line, bareLines)) ++unusable;
    last.swap(line);
  }
  bool endsWithFeed = false;
  const size_t feeds = CountLineFeeds(bytes, in.GetEncoding(), endsWithFeed);
  // A line the reader could not finish; a last one without its feed: in a
  // scrambled copy, whose every line was ended when it was made, always a
  // cut; in a plain file when that line is not whole.
  if (static_cast<size_t>(lines) < feeds) ++unusable;
  if (!endsWithFeed && (scrambled || IsCutLastLine(last))) ++unusable;
  return unusable;
}

void ConfigFile::StampMadeCopy(const std::wstring& copy, const std::wstring& plainName) {
  const std::string source = GameFolderSource(plainName);
  struct stat sourceStat;
  if (source.empty() || ::stat(source.c_str(), &sourceStat) != 0) return;
  const std::string made = NativePath::ForReading(File::GetWriteFolder() + copy);
  const timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
  ::utimensat(AT_FDCWD, made.c_str(), times, 0);
}

namespace {

// The made copies' writer: made with the first copy handed to it, and
// deleted (which waits for its copies) at the end of the process or of the
// library by the process that made it; a forked child leaves its copy be.
std::atomic<bool> gMadeCopyWriterMade{false};
SaveWriter* gMadeCopyWriter = nullptr;
pid_t gMadeCopyWriterProcess = 0;
std::once_flag gMadeCopyWriterOnce;

void EndMadeCopyWriter() {
  if (gMadeCopyWriter && ::getpid() == gMadeCopyWriterProcess) {
    delete gMadeCopyWriter;
    gMadeCopyWriter = nullptr;
    gMadeCopyWriterMade.store(false, std::memory_order_release);
  }
}

// The writer, made on first use; null once the end deleted it.
SaveWriter* MadeCopyWriterIfAny() {
  std::call_once(gMadeCopyWriterOnce, [] {
    gMadeCopyWriterProcess = ::getpid();
    gMadeCopyWriter = new SaveWriter;
    std::atexit(&EndMadeCopyWriter);
    gMadeCopyWriterMade.store(true, std::memory_order_release);
  });
  return gMadeCopyWriter;
}

}  // namespace

SaveWriter& ConfigFile::MadeCopyWriter() { return *MadeCopyWriterIfAny(); }

void ConfigFile::WriteMadeCopiesAside(bool on) { _madeCopiesAside.store(on, std::memory_order_release); }

void ConfigFile::WaitForMadeCopies() {
  if (gMadeCopyWriterMade.load(std::memory_order_acquire)) MadeCopyWriter().Wait();
}

bool ConfigFile::EncryptAside(const std::wstring& plainName, const std::wstring& scrambledName, std::string& bytes) {
  InputFile in(plainName, ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.Open()) return false;
  OutputFile out(scrambledName, ENCRYPTION_NONE, in.GetEncoding(), OPENMODE_TEXT);
  if (!out.OpenW()) return false;
  const bool ok = WriteScrambledLines(in, out, plainName);
  std::unique_ptr<AtomicFile> written = out.TakeUncommitted();
  if (!written) return false;
  if (!ok || !ReadRegularFile(written->TempPath(), bytes)) {
    written->Abort();
    return false;
  }
  // The copy takes the plain file's time of change now (StampMadeCopy's
  // rule); the commit writes nothing more, so the rename keeps it.
  const std::string source = GameFolderSource(plainName);
  struct stat sourceStat;
  if (!source.empty() && ::stat(source.c_str(), &sourceStat) == 0) {
    const timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
    ::futimens(::fileno(written->Stream()), times);
  }
  // A copy whose commit fails is not on disk: the next read makes it again.
  std::shared_ptr<AtomicFile> pending(std::move(written));
  if (SaveWriter* writer = MadeCopyWriterIfAny()) {
    writer->Post([pending] { pending->Commit(); });
  } else {
    pending->Commit();  // the process is ending: written here
  }
  return true;
}

void ConfigFile::RenewMadeCopy(const std::wstring& copy, bool bareLines) {
  const std::string source = GameFolderSource(_fileName);
  if (source.empty()) return;
  const std::string made = NativePath::ForReading(File::GetWriteFolder() + copy);
  struct stat madeStat, sourceStat;
  if (::lstat(made.c_str(), &madeStat) != 0 || ::stat(source.c_str(), &sourceStat) != 0) return;
  const std::wstring name = FileNameOf(made);
  if (IsLater(sourceStat.st_mtim, madeStat.st_mtim) && S_ISREG(madeStat.st_mode)) {
    DebugVar2(0, L"%ls is older than the game's own %ls: it is made again from that file.", name.c_str(),
              _fileName.c_str());
  } else {
    std::string madeBytes, sourceBytes;
    const bool madeRead = ReadRegularFile(made, madeBytes);
    if (!ReadRegularFile(source, sourceBytes)) return;
    if (madeRead && UnusableLines(madeBytes, true, bareLines) <= UnusableLines(sourceBytes, false, bareLines))
      return;
    const std::string movedTo = MoveAside(made);
    if (movedTo.empty()) {
      DebugVar2(-1, L"%ls is damaged and could not be moved aside; it is made again from the game's own %ls.",
                name.c_str(), _fileName.c_str());
    } else {
      DebugVar2(0, L"%ls was damaged: it was moved aside as %ls, and it is made again from the game's own %ls.",
                name.c_str(), FileNameOf(movedTo).c_str(), _fileName.c_str());
    }
  }
  if (Encrypt(_fileName, copy)) {
    StampMadeCopy(copy, _fileName);
  } else {
    DebugVar2(-1, L"%ls could not be made again from %ls.", name.c_str(), _fileName.c_str());
  }
}

void ConfigFile::NoteDamagedGameFile(bool scrambled, bool bareLines) {
  const std::string source = GameFolderSource(_fileName);
  if (source.empty()) return;
  // The plain file itself was read: what its reading found.  A scrambled
  // copy was read: the file it was made from tells.
  bool damaged = _readDamaged;
  if (scrambled) {
    std::string bytes;
    damaged = ReadRegularFile(source, bytes) && UnusableLines(bytes, false, bareLines) > 0;
    if (damaged)
      DebugVar2(-1, L"The game's own %ls is damaged: some of its lines cannot be used.",
                _fileName.c_str());
  }
  if (damaged) DamagedGameFiles::Note(_fileName);
}
