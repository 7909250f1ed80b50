// Framework: the process-level services: the single-instance lock, the exit
// report, the command line, the OS version and rich saved games.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/core/AtomicFile.h"
#include "framework/core/Channel.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "framework/core/StringUtils.h"

namespace {

constexpr size_t kUserTextChars = 63;       // domain and user names, as the 64-character buffers hold
constexpr size_t kProgramPathChars = 259;   // argument 0, as the 260-character buffer holds
constexpr size_t kMaxThumbnailBytes = 16u << 20;  // a thumbnail beyond this is not embedded
constexpr size_t kRichNameChars = 1024;     // UTF-16 characters of each name field

// The arguments given through UseArguments, or none: the process's own.
struct ArgumentSource {
  bool set = false;
  bool hosted = false;
  std::vector<std::wstring> args;
};
ArgumentSource& Arguments() {
  static ArgumentSource source;
  return source;
}

std::vector<std::wstring> ProcessCommandLine() {
  std::vector<std::wstring> out;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string arg;
  while (std::getline(in, arg, '\0')) out.push_back(NativePath::FromUtf8(arg));
  return out;
}

// The single-instance lock held by this process: the descriptor and the
// process that opened it (a forked child holds nothing of its own).
struct InstanceLock {
  int fd = -1;
  pid_t owner = 0;
  std::string path;
};
InstanceLock& Lock() {
  static InstanceLock lock;
  return lock;
}

// Whether the descriptor still names the file at the path (an ending holder
// removes its file, so a lock on a removed file guards nothing).
bool NamesFile(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// At exit the holder removes its lock file while it still holds the lock.
void RemoveLockFile() {
  InstanceLock& lock = Lock();
  if (lock.fd >= 0 && lock.owner == ::getpid() && NamesFile(lock.fd, lock.path)) ::unlink(lock.path.c_str());
}

std::string RuntimeFolder() {
  const char* dir = ::getenv("XDG_RUNTIME_DIR");
  if (dir && dir[0] == '/') return dir;
  // Without a runtime folder: a private folder of this user under /tmp.
  std::string folder = "/tmp/kx-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return "";
  return folder;
}

// Lock-file names stay one path component.
std::string LockFileName(const std::wstring& mutexName) {
  std::string name = NativePath::ToUtf8(mutexName);
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name + ".lock";
}

void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutUtf16(unsigned char* p, const std::wstring& text) {
  size_t n = 0;
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    uint16_t units[2];
    int count = 1;
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      units[0] = static_cast<uint16_t>(0xD800 + (c >> 10));
      units[1] = static_cast<uint16_t>(0xDC00 + (c & 0x3FF));
      count = 2;
    } else {
      units[0] = c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : static_cast<uint16_t>(c);
    }
    // The field keeps its final zero character.
    if (n + count > kRichNameChars - 1) break;
    for (int i = 0; i < count; ++i, ++n) {
      p[2 * n] = static_cast<unsigned char>(units[i]);
      p[2 * n + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
  }
}

// "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}" into the 16 bytes of a GUID
// (Data1..3 little-endian, Data4 as bytes); false when the text does not parse.
bool ParseGuid(const std::wstring& text, unsigned char out[16]) {
  unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
  const std::string narrow = NativePath::ToUtf8(text);
  if (std::sscanf(narrow.c_str(), "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &d1, &d2, &d3, &b[0], &b[1], &b[2],
                  &b[3], &b[4], &b[5], &b[6], &b[7]) != 11) {
    return false;
  }
  PutLe32(out, d1);
  out[4] = static_cast<unsigned char>(d2);
  out[5] = static_cast<unsigned char>(d2 >> 8);
  out[6] = static_cast<unsigned char>(d3);
  out[7] = static_cast<unsigned char>(d3 >> 8);
  for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<unsigned char>(b[i]);
  return true;
}

}  // namespace

// ---- command line ---------------------------------------------------------------

void Framework::UseArguments(const std::vector<std::wstring>& args, bool hosted) {
  Arguments() = ArgumentSource{true, hosted, args};
}

void Framework::UseProcessCommandLine() { Arguments() = ArgumentSource{}; }

void Framework::SplitCommandLine() {
  const std::vector<std::wstring> args = Arguments().set ? Arguments().args : ProcessCommandLine();
  _cmdLineNumArgs = static_cast<int>(args.size());
  for (int i = 0; i < kMaxCmdLineArgs; ++i) {
    _cmdLineArgList[i] = i < _cmdLineNumArgs ? args[i] : std::wstring();
  }
}

bool Framework::WasLaunchedFromSaveGame() {
  SplitCommandLine();
  const int count = std::min(_cmdLineNumArgs, kMaxCmdLineArgs);
  for (int i = 1; i < count; ++i) {
    std::wstring arg = _cmdLineArgList[i];
    StringUtils::ToLower(arg);
    if (arg == L"-mcl") continue;
    if (arg == L"-op") {
      ++i;
      continue;
    }
    // Hosted, the working folder belongs to the host.
    if (!Arguments().hosted) {
      std::wstring program = _cmdLineArgList[0].substr(0, kProgramPathChars);
      const size_t slash = program.find_last_of(L"/\\");
      if (slash != std::wstring::npos) {
        program.resize(slash + 1);
        std::error_code ec;
        std::filesystem::current_path(NativePath::Narrow(program), ec);
        std::fprintf(stderr, "Set CWD\n%s\n", NativePath::Narrow(program).c_str());
      }
    }
    _saveGameToLaunch = _cmdLineArgList[i];
    return true;
  }
  return false;
}

// ---- single instance ------------------------------------------------------------

std::wstring& Framework::StartRefusalText() {
  static std::wstring text;
  return text;
}

std::wstring Framework::StartRefusal() { return StartRefusalText(); }

bool Framework::OkToRun(int requireVista, const std::wstring& gameDefinitionFile, bool singleInstance) {
  StartRefusalText().clear();
  if (singleInstance) {
    // The program's file name: hosted, the host's, since the process is the host.
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("game");
    const std::string file = path.substr(path.rfind('/') + 1);
    const std::wstring wfile = NativePath::FromUtf8(file);
    MutexName = createExclusionName(wfile, 3);
    ApplicationName = wfile.substr(0, wfile.find(L'.'));

    // The process takes the lock once and keeps it, so a second start in
    // the same process succeeds while another process is refused.
    InstanceLock& lock = Lock();
    if (lock.fd >= 0 && lock.owner != ::getpid()) {
      // A forked child inherits the descriptor, not the lock's ownership.
      ::close(lock.fd);
      lock.fd = -1;
    }
    if (lock.fd < 0) {
      const std::string folder = RuntimeFolder();
      if (folder.empty()) {
        StartRefusalText() = L"it has no folder for its lock file: XDG_RUNTIME_DIR is not set and /tmp/kx-" +
                             std::to_wstring(::getuid()) + L" cannot be made";
        return false;
      }
      lock.path = folder + "/" + LockFileName(MutexName);
      const int fd = ::open(lock.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0) {
        const int error = errno;
        StartRefusalText() = L"it could not make its lock file " + NativePath::FromUtf8(lock.path) + L" (" +
                             NativePath::FromUtf8(std::strerror(error)) +
                             L"): XDG_RUNTIME_DIR must name a folder this user can write";
        return false;
      }
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        StartRefusalText() = L"another copy of the game is running";
        return false;  // another process runs the game
      }
      if (!NamesFile(fd, lock.path)) {
        ::close(fd);
        StartRefusalText() = L"another copy of the game was just ending";
        return false;  // removed by a holder that was just ending: this start is refused
      }
      lock.fd = fd;
      lock.owner = ::getpid();
      static const bool removalRegistered = (std::atexit(RemoveLockFile), true);
      (void)removalRegistered;
    }
  }
  _OSVersionNum = DetermineOSVersion();
  if (requireVista > 0 && !IsVistaOrLater()) {
    StartRefusalText() = L"the system is too old for it";
    return false;
  }
  return true;
}

std::wstring Framework::createExclusionName(const std::wstring& name, int scope) {
  switch (scope) {
    case 0:
      return name;
    case 1: {
      // One desktop per session on this system.
      const char* session = ::getenv("XDG_SESSION_ID");
      return name + L"-" + NativePath::FromUtf8(session && *session ? session : "Default");
    }
    case 2: {
      // The logon session: the audit session id of the process.
      std::ifstream in("/proc/self/sessionid");
      unsigned long long id = 0;
      if (!(in >> id)) return name;
      wchar_t text[32];
      std::swprintf(text, 32, L"-%08x%08x", static_cast<unsigned>(id >> 32), static_cast<unsigned>(id & 0xFFFFFFFFu));
      return name + text;
    }
    case 3: {
      std::string user;
      if (const passwd* pw = ::getpwuid(::geteuid())) user = pw->pw_name ? pw->pw_name : "";
      if (user.empty()) {
        const char* env = ::getenv("USER");
        user = env ? env : "";
      }
      if (user.empty()) return name;
      std::string domain;
      if (const char* env = ::getenv("USERDOMAIN")) {
        domain = env;
      } else {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) domain = host;
      }
      domain = domain.substr(0, kUserTextChars);
      user = user.substr(0, kUserTextChars);
      return name + L"-" + NativePath::FromUtf8(domain) + L"-" + NativePath::FromUtf8(user);
    }
    default:
      return name;
  }
}

// ---- exit report --------------------------------------------------------------------

std::wstring Framework::ExitCheckText(int quitCode) {
  switch (quitCode) {
    case -1:
      return L"SDL initialization failed.";
    case -2:
      return L"Only one copy of the game can run.";
    case -3:
    case -5:
    case -10:
      return L"Internal error.";
    case -4:
      return L"Initialization failed.";
    default:
      return L"";
  }
}

void Framework::ErrorMessage(const std::wstring& text) {
  // No message boxes here: the warning goes to stderr and the log.  (C
  // stdio, not iostreams: a host that opens the library with RTLD_DEEPBIND
  // leaves the library's std::cerr unconstructed.)
  std::fprintf(stderr, "Application: %s\n", NativePath::ToUtf8(text).c_str());
  std::fflush(stderr);
  Debug log(L"Application");
  log.DebugVar2(-1, L"%ls", text.c_str());
}

void Framework::ExitChecks() {
  Sound::DeleteGlobals();
  Channel::DeleteGlobals();
  const int code = Application::quitCode;
  if (code < 0) ErrorMessage(ExitCheckText(code));
  Debug::CloseDebugFile();
  // The Media Center shell does not exist here: a "-mcl" start ends plainly.
}

// ---- OS version -------------------------------------------------------------------------

OS_VERSION Framework::DetermineOSVersion() {
  // The engine's version tests only ask for Vista or later, which this
  // system always satisfies.
  _OSVersionNum = OS_VERSION_VISTA;
  _OSVersionName = L"Microsoft Windows Vista";
  return _OSVersionNum;
}

OS_VERSION Framework::GetOSVersion() {
  if (_OSVersionNum == OS_VERSION_UNDEFINED) DetermineOSVersion();
  return _OSVersionNum;
}

bool Framework::IsVistaOrLater() { return _OSVersionNum == OS_VERSION_VISTA || DetermineOSVersion() >= OS_VERSION_VISTA; }

// ---- rich saved games -------------------------------------------------------------------

int Framework::GetSavedGamesPath(wchar_t* buffer, int size, const std::wstring& subFolder) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = L'\0';
  std::wstring sub = subFolder;
  for (wchar_t& c : sub) {
    if (c == L'\\') c = L'/';
  }
  // The sub-folder stays below the saved-games folder.
  for (const auto& part : std::filesystem::path(NativePath::ToUtf8(sub))) {
    if (part == "..") return 0;
  }
  while (!sub.empty() && sub.front() == L'/') sub.erase(0, 1);
  while (!sub.empty() && sub.back() == L'/') sub.pop_back();
  // Under the game's own folder in the user's data, beside its other files.
  std::wstring folder = File::GetWriteFolder() + L"Saved Games";
  if (!sub.empty()) folder += L"/" + sub;
  if (folder.size() + 1 > static_cast<size_t>(size)) return 0;
  if (!NativePath::MakeFolders(NativePath::Narrow(folder))) return 0;
  std::wmemcpy(buffer, folder.c_str(), folder.size() + 1);
  return 1;
}

std::vector<unsigned char> Framework::RichSavedGameHeader(int appDataSize, unsigned thumbnailSize,
                                                          const std::wstring& gameIdText,
                                                          const std::wstring& savePath) {
  std::vector<unsigned char> h(kRichHeaderSize, 0);
  std::memcpy(h.data(), "RGMH", 4);
  PutLe32(&h[4], 1);
  PutLe32(&h[8], kRichHeaderSize);
  const uint64_t offset = static_cast<uint64_t>(static_cast<int64_t>(appDataSize));
  PutLe32(&h[12], static_cast<uint32_t>(offset));
  PutLe32(&h[16], static_cast<uint32_t>(offset >> 32));
  PutLe32(&h[20], thumbnailSize);
  unsigned char guid[16] = {};
  if (ParseGuid(gameIdText, guid)) std::memcpy(&h[24], guid, 16);
  PutUtf16(&h[40], GetGameName());
  PutUtf16(&h[2088], savePath);
  return h;
}

int Framework::WriteRichSavedGame(const std::wstring& name, const std::wstring& extension,
                                  const std::wstring& subFolder, int appDataSize, const std::wstring& gameIdText,
                                  const std::wstring& thumbnailFile) {
  // The answer is 1 whether or not the file could be written; a file that is
  // not written is logged.
  wchar_t folder[PATH_MAX];
  // Without a folder nothing is written (never a file at the root).
  if (!GetSavedGamesPath(folder, PATH_MAX, subFolder) || folder[0] == L'\0') {
    DebugVar2(-1, L"WriteRichSavedGame: no saved-games folder for \"%ls\"; nothing written.", subFolder.c_str());
    return 1;
  }
  if (name.empty() || name.find_first_of(L"/\\") != std::wstring::npos || name == L"." || name == L"..") {
    DebugVar2(-1, L"WriteRichSavedGame: \"%ls\" is no file name; nothing written.", name.c_str());
    return 1;
  }
  const std::wstring path = std::wstring(folder) + L"/" + name + L"." + extension;

  std::string thumbnail;
  if (!thumbnailFile.empty()) {
    std::ifstream in(NativePath::ForReading(thumbnailFile), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0 && static_cast<size_t>(size) <= kMaxThumbnailBytes) {
      thumbnail.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(thumbnail.data(), size)) thumbnail.clear();  // all or nothing
    }
  }

  AtomicFile file(NativePath::Narrow(path));
  if (!file.Open()) {
    DebugVar2(-1, L"WriteRichSavedGame: \"%ls\" could not be created.", path.c_str());
    return 1;
  }
  const std::vector<unsigned char> header =
      RichSavedGameHeader(appDataSize, static_cast<unsigned>(thumbnail.size()), gameIdText, path);
  std::fwrite(header.data(), 1, header.size(), file.Stream());
  WriteRichSavedGameAppData(file.Stream());
  if (!thumbnail.empty()) std::fwrite(thumbnail.data(), 1, thumbnail.size(), file.Stream());
  if (!file.Commit()) DebugVar2(-1, L"WriteRichSavedGame: \"%ls\" could not be written.", path.c_str());
  return 1;
}
