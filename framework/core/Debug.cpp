/*
 * Gives objects an identity and writes their lines into one shared log. Process-wide state sits in
 * one DebugState: atomics for the switches and the file pointer, a re-entrant mutex for the id
 * counter, the name table and writing. Construction takes the next id and stores the name under
 * it; destruction empties that entry, so CloseDebugFile can list what is still alive. A log call
 * filters first without the lock, then locks and reads the file pointer again, because
 * CloseDebugFile deletes the file under the same lock. Time comes from a replacement clock, the
 * host's time or SDL's ticks, in that order.
 */
#include "framework/core/Debug.h"

#include <SDL.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/LogFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/OutputFile.h"
#include "framework/core/Rectangle.h"

namespace {

struct DebugState {
  DebugState() : mutex(SDL_CreateMutex()), names(Debug::kNameTableSize) {}
  ~DebugState() {
    delete logFile.load();
    if (mutex) SDL_DestroyMutex(mutex);
  }

  SDL_mutex* mutex;  // re-entrant (SDL 1.2 mutexes are recursive)
  std::atomic<LogFile*> logFile{nullptr};
  std::atomic<bool> globalOn{true};
  std::atomic<bool> useDebugVar{false};
  std::atomic<bool> force{false};
  std::atomic<bool> showFastFailure{false};
  std::atomic<bool> allowDebugDotText{false};
  std::atomic<bool> errorEcho{true};
  std::atomic<Debug::Clock> clock{nullptr};
  // The hosted engine's clock: on while it follows the host's time, the
  // milliseconds it reads then, the host's time of the last frame, and what
  // SDL's tick count is behind afterwards (the clock never goes back).
  std::atomic<bool> followingHost{false};
  std::atomic<uint32_t> hostedTicks{0};
  std::atomic<int32_t> lastHostMs{0};
  std::atomic<uint32_t> sdlBehind{0};
  int counter = 0;                 // under mutex
  // Indexed by object id. A non-empty entry means a living object, which is why unnamed ones are
  // stored as "noname".
  std::vector<std::wstring> names;  // under mutex

  std::mutex productMutex;
  std::wstring productName = L"Unknown";
  std::wstring productNameShort = L"Unknown";
  std::wstring productVersion = L"Unknown";
  std::wstring productDistributor = L"Tovo";
};

// Built on first use, so Debug objects with static storage in other source files can be
// constructed before this file's own statics.
DebugState& State() {
  static DebugState state;
  return state;
}

// Holds the log mutex for a scope.
class LogLock {
 public:
  // If SDL could not create the mutex the pointer is null and the scope runs unlocked.
  LogLock() : _mutex(State().mutex) {
    if (_mutex) SDL_mutexP(_mutex);
  }
  ~LogLock() {
    if (_mutex) SDL_mutexV(_mutex);
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

 private:
  SDL_mutex* _mutex;
};

const wchar_t kFrameworkVersion[] = L"1.7.5.0";
constexpr size_t kMaxConversion = 99999;

}  // namespace

// ---- construction ---------------------------------------------------------

Debug::Debug() { Init(std::wstring()); }

Debug::Debug(const std::wstring& name) { Init(name); }

// Must run before anything else uses the object, since it assigns the id and the name entry.
void Debug::Init(const std::wstring& name) {
  DebugState& s = State();
  LogFile* created = nullptr;
  {
    LogLock lock;
    _debugVar = s.useDebugVar.load();
    // Construction is what opens the log: the first object made after the vendor is set and the
    // switch is on creates the file. Objects made earlier start writing to it from then on.
    if (!s.logFile.load() && File::IsVendorSet() && s.allowDebugDotText.load()) {
      created = new LogFile(L"debug.txt");
      s.logFile.store(created, std::memory_order_release);
    }
    _name = name;
    _posTag.clear();
    _sizeTag.clear();
    _idTag.clear();
    _shortName.clear();
    _errorLine = 0;
    // ForceDebugOn marks just the next object constructed; the exchange consumes the request so
    // that later objects are not forced too.
    _forced = s.force.exchange(false);
    // Ids wrap back to 999 instead of 0, which leaves the earliest entries alone. After id 99998
    // the counter is 99999, so the next object gets 999 and the counter becomes 1000. The id
    // therefore stays inside the 100000-entry table.
    int id = s.counter > kMaxId ? kWrapId : s.counter;
    s.counter = id + 1;
    s.names[static_cast<size_t>(id)] = name.empty() ? std::wstring(L"noname") : name;
    _id = id;
    _idTag = std::to_wstring(id);
    _logLevel.store(0);
    _debugFlag.store(true);
  }
  // Written once the identity fields are filled, because the line carries GetFullName. This runs
  // inside a constructor, so DebugFinal resolves to Debug's own version and a derived override
  // does not see the line.
  if (created) {
    std::wstring whole = File::GetAppDataFolder() + L"debug.txt";
    DebugVar2(0, L"%ls %lsopened.", whole.c_str(), created->IsOpened() ? L"" : L"not ");
  }
}

// Atomics cannot be copied, so no copy constructor can be generated and each field is loaded by
// hand. A new field has to be added here and in operator= as well.
Debug::Debug(const Debug& other)
    : _narrowScratch(other._narrowScratch),
      _wideScratch(other._wideScratch),
      _name(other._name),
      _posTag(other._posTag),
      _sizeTag(other._sizeTag),
      _idTag(other._idTag),
      _errorFile(other._errorFile),
      _shortName(other._shortName),
      _errorLine(other._errorLine),
      _id(other._id),
      _debugFlag(other._debugFlag.load()),
      _logLevel(other._logLevel.load()),
      _forced(other._forced),
      _debugVar(other._debugVar) {}

Debug& Debug::operator=(const Debug& other) {
  if (this == &other) return *this;
  _narrowScratch = other._narrowScratch;
  _wideScratch = other._wideScratch;
  _name = other._name;
  _posTag = other._posTag;
  _sizeTag = other._sizeTag;
  _idTag = other._idTag;
  _errorFile = other._errorFile;
  _shortName = other._shortName;
  _errorLine = other._errorLine;
  _id = other._id;
  _debugFlag.store(other._debugFlag.load());
  _logLevel.store(other._logLevel.load());
  _forced = other._forced;
  _debugVar = other._debugVar;
  return *this;
}

Debug::~Debug() {
  LogLock lock;
  // The entry's storage goes too: a cleared string keeps its buffer, and
  // every object takes a new entry, so the table would keep one name of
  // every object ever made.
  if (_id >= 0 && _id < kNameTableSize) std::wstring().swap(State().names[static_cast<size_t>(_id)]);
}

void Debug::DebugFinal(const std::wstring&) {}

std::wstring Debug::GetCopyright() { return L"Framework engine - Tovo game framework for SDL"; }

// ---- identity -------------------------------------------------------------

void Debug::SetName(const std::wstring& name) {
  LogLock lock;
  _name = name;
  if (_id >= 0 && _id < kNameTableSize) {
    State().names[static_cast<size_t>(_id)] = name.empty() ? std::wstring(L"noname") : name;
  }
}

// Empties only the table entry that CloseDebugFile scans. The object keeps _name, so its log lines
// still show it.
void Debug::KeepForTheProcess() {
  LogLock lock;
  if (_id >= 0 && _id < kNameTableSize) State().names[static_cast<size_t>(_id)].clear();
}

// Empty tags keep their colons: an object named Ball with id 42 and no position or size gives
// "(Ball:::42)".
std::wstring Debug::GetFullName() const {
  if (!_shortName.empty()) return L"(" + _shortName + L")";
  return L"(" + _name + L":" + _posTag + L":" + _sizeTag + L":" + _idTag + L")";
}

void Debug::DebugOn(bool all) {
  SetDebugFlag(true);
  if (all) State().globalOn.store(true);
}

void Debug::DebugOff(bool all) {
  SetDebugFlag(false);
  if (all) State().globalOn.store(false);
}

void Debug::DebugSet(const char* file, int line) {
  LogLock lock;
  _errorFile = S2WS(file ? std::string(file) : std::string());
  _errorLine = line;
}

// ---- logging --------------------------------------------------------------

std::wstring Debug::Format(const wchar_t* format, va_list args) {
  // The buffer grows from 256 to 2048, 16384 and finally 100000 characters, where the last step is
  // capped (16384 * 8 would be 131072). A failure at that size ends the loop with the fallback
  // text.
  size_t size = 256;
  for (;;) {
    std::wstring buffer(size, L'\0');
    va_list copy;
    // vswprintf consumes the argument list it is given, so each attempt needs a fresh copy.
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), size, format, copy);
    va_end(copy);
    if (n >= 0) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    // vswprintf fails both on overflow and on a narrow argument that does
    // not convert; past the limit the format itself stands in.
    if (size >= kFormatLimit) {
      std::wstring fallback = format;
      // Cutting to 99936 characters leaves room for the note appended below within the limit.
      if (fallback.size() > kFormatLimit - 64) fallback.resize(kFormatLimit - 64);
      return fallback + L" [log text too long or not convertible]";
    }
    size = std::min(size * 8, kFormatLimit);
  }
}

void Debug::DebugVar2(int level, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  DebugVar2(level, format, args);
  va_end(args);
}

void Debug::DebugVar2(int level, const wchar_t* format, va_list args) {
  DebugState& s = State();
  // Without a log file of its own (hosted, the host turns "debug.txt" off)
  // the engine's errors still reach the host's log: its standard error.
  if (level < 0 && !s.allowDebugDotText.load() && !s.logFile.load(std::memory_order_acquire)) {
    // Even a suppressed error uses up the stored location; otherwise a later, unrelated error
    // would print it.
    if (!s.errorEcho.load(std::memory_order_relaxed)) {
      _errorLine = 0;
      return;
    }
    std::wstring text = format ? Format(format, args) : std::wstring(L"Missing Debug Text");
    if (text.size() > kFormatLimit - 1) text.resize(kFormatLimit - 1);
    _errorLine = 0;
    const std::string line = NativePath::ToUtf8(L"board library: " + GetFullName() + L": " + text) + "\n";
    LogLock lock;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return;
  }
  if (!_forced) {
    // With the default log level 0 every positive level is dropped; with log level 3, levels 1 and
    // 2 pass. Level 0 and errors skip this test but still need both switches on. A forced object
    // skips all of it.
    if (level > 0 && level >= _logLevel.load(std::memory_order_relaxed)) return;
    if (!s.globalOn.load(std::memory_order_relaxed) || !_debugFlag.load(std::memory_order_relaxed)) return;
  }
  if (!s.logFile.load(std::memory_order_acquire)) return;

  LogLock lock;
  // Read again under the lock, since the file may have been closed between the check above and
  // taking the mutex.
  LogFile* log = s.logFile.load();
  if (!log) return;
  std::wstring text;
  // Only an error with a location from DebugSet gets this heading. Clearing _errorLine ties the
  // location to one error.
  if (level < 0 && _errorLine != 0) {
    wchar_t prefix[64];
    std::swprintf(prefix, 64, L"\n\n----> Code: %d   File: ", level);
    text = prefix;
    text += _errorFile;
    std::swprintf(prefix, 64, L"   Line: %d\n\n***Error***      ", _errorLine);
    text += prefix;
    _errorLine = 0;
  }
  text += format ? Format(format, args) : std::wstring(L"Missing Debug Text");
  if (text.size() > kFormatLimit - 1) text.resize(kFormatLimit - 1);
  if (level < 0) {
    // An error that reaches the log switches the fast-failure flag off until ShowFastFailure sets
    // it again.
    s.showFastFailure.store(false);
    log->ErrLine(level, GetFullName() + L": " + text);
  } else {
    log->OutLine(GetFullName() + L": " + text);
  }
  DebugFinal(text);
}

// Takes finished text, so a percent sign is printed as it stands and the length limit does not
// apply. The level is ignored, a forced object gets no exemption from the switches, and DebugFinal
// is not called.
void Debug::WriteLine(int, const std::wstring& text) {
  DebugState& s = State();
  if (!s.globalOn.load(std::memory_order_relaxed) || !GetDebugFlag()) return;
  if (!s.logFile.load(std::memory_order_acquire)) return;
  LogLock lock;
  if (LogFile* log = s.logFile.load()) log->OutLine(GetFullName() + L": " + text);
}

void Debug::DebugOut(const std::wstring& text) { WriteLine(0, text); }

void Debug::DebugOut(const std::wstring& text, int n) { WriteLine(0, text + L" " + std::to_wstring(n)); }

void Debug::DebugOut(const std::wstring& a, const std::wstring& b) { WriteLine(0, a + L" " + b); }

void Debug::DebugRaw(const std::wstring& text) {
  DebugState& s = State();
  if (!s.logFile.load(std::memory_order_acquire)) return;
  LogLock lock;
  if (LogFile* log = s.logFile.load()) log->OutLine(text);
}

void Debug::DebugRect(int level, const std::wstring& label, const Fr::Rectangle& r) {
  if (!_debugVar) return;
  // The casts are needed because "%d" in a variadic call reads an int.
  DebugVar2(level, L"%ls - %d, %d, %d, %d", label.c_str(), static_cast<int>(r.x), static_cast<int>(r.y),
            static_cast<int>(r.w), static_cast<int>(r.h));
}

void Debug::DebugCatch(const std::wstring& text) {
  // A static function has no object to log through, so a temporary one supplies the id and name,
  // taking a table entry for the length of the call.
  Debug temporary;
  temporary.DebugVar2(-2, L"%ls", text.c_str());
}

void Debug::DebugFlush() {
  if (!State().logFile.load(std::memory_order_acquire)) return;
  LogLock lock;
  if (LogFile* log = State().logFile.load()) log->Flush();
}

// Goes through DebugRaw, so the header appears whatever the object's level and switches are,
// provided the log file exists.
void Debug::DebugInit() {
  DebugRaw(std::wstring(50, L'-'));
  DebugRaw(GetCopyright());
  DebugRaw(std::wstring(L"Framework version: ") + kFrameworkVersion);
  DebugRaw(GetProductName() + L" Version: " + GetProductVersion() + L" (" + GetProductDistributor() + L")");
  DebugRaw(std::wstring(49, L'-'));
}

void Debug::CloseDebugFile() {
  DebugState& s = State();
  {
    Debug first;
    Debug second;
    // The first probe's id marks the end of the scan. If it is 10, ids 4 to 9 are examined and 9
    // is reported as the number used. Ids 0 to 3 are left out of the list.
    const int n = first._id;
    std::vector<std::pair<int, std::wstring>> living;
    {
      LogLock lock;
      for (int id = 4; id < n && id < kNameTableSize; ++id) {
        if (!s.names[static_cast<size_t>(id)].empty()) living.emplace_back(id, s.names[static_cast<size_t>(id)]);
      }
    }
    // The names were copied under the lock, so the lines can be written without holding it or
    // reading a table that other threads are changing.
    for (const auto& entry : living) {
      second.DebugVar2(0, L"Object Not Cleaned UP: %d-%ls", entry.first, entry.second.c_str());
    }
    if (!living.empty()) {
      second.DebugVar2(0, L"You Left %d objects not cleaned up - out of %d objects used",
                       static_cast<int>(living.size()), n - 1);
    } else {
      second.DebugVar2(0, L"Total objects used - %d", n - 1);
    }
  }
  LogLock lock;
  // Clearing the pointer and deleting under the mutex means a writer that already holds the lock
  // finishes first, and the next one finds null.
  delete s.logFile.exchange(nullptr);
}

bool Debug::HasLogFile() { return State().logFile.load(std::memory_order_acquire) != nullptr; }

// ---- switches -------------------------------------------------------------

void Debug::AllowDebugDotText(bool allow) { State().allowDebugDotText.store(allow); }
void Debug::SetErrorEcho(bool on) { State().errorEcho.store(on); }
bool Debug::GetErrorEcho() { return State().errorEcho.load(); }
void Debug::ForceDebugOn() { State().force.store(true); }
void Debug::UseDebugVar(bool on) { State().useDebugVar.store(on); }
bool Debug::ShowFastFailure(bool on) { return State().showFastFailure.exchange(on); }
bool Debug::GetShowFastFailure() { return State().showFastFailure.load(); }
void Debug::SetClock(Clock clock) { State().clock.store(clock); }

namespace {

// sdlBehind is the lead that hosted time had gained over SDL's count when hosting stopped.
uint32_t OwnTicks(DebugState& s) { return SDL_GetTicks() + s.sdlBehind.load(); }

}  // namespace

uint32_t Debug::Ticks() {
  DebugState& s = State();
  if (Clock clock = s.clock.load()) return clock();
  if (s.followingHost.load()) return s.hostedTicks.load();
  return OwnTicks(s);
}

void Debug::FollowHostTime(int32_t hostMs) {
  DebugState& s = State();
  if (!s.followingHost.load()) {
    // The reading and the host time are stored before the flag, so a thread that sees
    // followingHost set in Ticks finds a valid hostedTicks.
    s.hostedTicks.store(OwnTicks(s));
    s.lastHostMs.store(hostMs);
    s.followingHost.store(true);
    return;
  }
  // Subtracting as unsigned keeps the step right when the host's counter wraps. With the clock at
  // 5000 and host time going 200, 216, 100, 110, it reads 5016, stays at 5016, then reads 5026,
  // because lastHostMs follows the backward jump too.
  const int32_t moved = static_cast<int32_t>(static_cast<uint32_t>(hostMs) - static_cast<uint32_t>(s.lastHostMs.load()));
  s.lastHostMs.store(hostMs);
  if (moved > 0) s.hostedTicks.fetch_add(static_cast<uint32_t>(moved));
}

void Debug::StopFollowingHost() {
  DebugState& s = State();
  if (!s.followingHost.exchange(false)) return;
  const uint32_t own = OwnTicks(s);
  const uint32_t hosted = s.hostedTicks.load();
  // If the hosted clock reads 9000 and SDL's 8000, 1000 is added so time continues from 9000. When
  // SDL is ahead nothing is added and the clock moves forward. The signed difference keeps the
  // comparison right across a wrap.
  if (static_cast<int32_t>(hosted - own) > 0) s.sdlBehind.fetch_add(hosted - own);
}

// ---- product strings ------------------------------------------------------

#define KX_PRODUCT_STRING(Setter, Getter, field)            \
  void Debug::Setter(const std::wstring& text) {            \
    std::lock_guard<std::mutex> lock(State().productMutex); \
    State().field = text;                                   \
  }                                                         \
  std::wstring Debug::Getter() {                            \
    std::lock_guard<std::mutex> lock(State().productMutex); \
    return State().field;                                   \
  }
// These strings have their own mutex, apart from the log's, and the getters return copies, so a
// caller's text survives a later set.
KX_PRODUCT_STRING(SetProductName, GetProductName, productName)
KX_PRODUCT_STRING(SetProductNameShort, GetProductNameShort, productNameShort)
KX_PRODUCT_STRING(SetProductVersion, GetProductVersion, productVersion)
KX_PRODUCT_STRING(SetProductDistributor, GetProductDistributor, productDistributor)
#undef KX_PRODUCT_STRING

std::wstring Debug::GetFrameworkVersion() { return kFrameworkVersion; }

// ---- conversions ----------------------------------------------------------

static wchar_t WidenByte(char c) {
  // Signed 8-bit value onto 16 bits, as the engine's 16-bit text did.
  return static_cast<wchar_t>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
}

const wchar_t* Debug::C2W(const char* text) {
  if (!text) return nullptr;
  _wideScratch.clear();
  for (size_t i = 0; text[i] && i < kMaxConversion; ++i) _wideScratch += WidenByte(text[i]);
  return _wideScratch.c_str();
}

const char* Debug::W2C(const wchar_t* text) {
  if (!text) return nullptr;
  _narrowScratch.clear();
  // Characters above 0xFF lose their upper bits: U+0141 becomes 0x41.
  for (size_t i = 0; text[i]; ++i) _narrowScratch += static_cast<char>(text[i] & 0xFF);
  return _narrowScratch.c_str();
}

std::string Debug::WS2S(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += static_cast<char>(c & 0xFF);
  return out;
}

// WS2S reverses this exactly: byte 0xE9 widens to 0xFFE9, whose low byte is 0xE9 again.
std::wstring Debug::S2WS(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out += WidenByte(c);
  return out;
}

bool Debug::FileExists(const std::wstring& path) { return File::Exists(path); }

bool Debug::WriteSemaphoreFile(const std::wstring& name) {
  OutputFile file(name, ENCRYPTION_NONE, ENCODING_8BIT, OPENMODE_TEXT);
  if (!file.OpenW()) return false;
  bool ok = file.WriteLine(std::string("1"), true);
  // Close comes first in the condition so that the file is closed even when the write failed.
  return file.Close() && ok;
}
