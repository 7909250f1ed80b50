// Debug: the root base class of the plug-in engine's objects, and the log.
//
// Every object carries a name, a sequential id and a few tags that identify
// it in log lines, a log level and a debug switch.  All objects write into
// one file, "debug.txt" in the application data folder, serialised by one
// (re-entrant) SDL mutex.  The log is the engine's only error channel: a
// failing operation writes an error block and carries on.
//
// The file exists only after AllowDebugDotText(true) and once the
// distributor folder is set (File::SetVendor); the hosted start-up turns the
// switch off, so the hosted game writes no log.  A call that writes nothing
// takes no lock.  Without the file, error lines go to standard error (the
// host's terminal) unless SetErrorEcho(false) turns that off.
//
// Format strings are glibc wide printf formats: "%ls" takes a wide string,
// "%s" a narrow one, "%d" an int.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace Fr {
class Rectangle;
}
class LogFile;

class Debug {
 public:
  // Milliseconds since start (SDL_GetTicks by default).
  using Clock = uint32_t (*)();

  Debug();
  explicit Debug(const std::wstring& name);
  // Copies every field, the id included; the object name table is untouched.
  Debug(const Debug& other);
  Debug& operator=(const Debug& other);
  virtual ~Debug();

  // Called under the log mutex with the formatted text of every line that
  // DebugVar2 writes; must not log through another object.
  virtual void DebugFinal(const std::wstring& text);
  // The engine's banner line for the log header.
  virtual std::wstring GetCopyright();

  // ---- identity ---------------------------------------------------------
  void SetName(const std::wstring& name);
  // For an object meant to live until the process ends (a class's log that
  // outlives its objects): the report of living objects leaves it out.
  // A later SetName reports it again.
  void KeepForTheProcess();
  std::wstring GetName() const { return _name; }
  std::wstring GetShortName() const { return _shortName; }
  void SetPos(const std::wstring& text) { _posTag = text; }
  void SetSize(const std::wstring& text) { _sizeTag = text; }
  void SetId(const std::wstring& text) { _idTag = text; }
  void SetShortName(const std::wstring& text) { _shortName = text; }
  // "(" short name ")" when there is one, else "(name:pos:size:id)".
  std::wstring GetFullName() const;
  int GetObjectId() const { return _id; }

  void SetLogLevel(int level) { _logLevel.store(level, std::memory_order_relaxed); }
  int GetLogLevel() const { return _logLevel.load(std::memory_order_relaxed); }
  void SetDebugFlag(bool on) { _debugFlag.store(on, std::memory_order_relaxed); }
  bool GetDebugFlag() const { return _debugFlag.load(std::memory_order_relaxed); }
  // The object's switch; with `all` also the global log switch.
  void DebugOn(bool all = false);
  void DebugOff(bool all = false);
  // A source location that the next error line of this object prints.
  void DebugSet(const char* file, int line);
  bool UsesDebugVar() const { return _debugVar; }

  // ---- logging ----------------------------------------------------------
  // Leveled printf-style line (see the class comment for the formats).
  // Levels above 0 pass only below the object's log level; negative levels
  // are errors, written as a block.
  void DebugVar2(int level, const wchar_t* format, ...);
  void DebugVar2(int level, const wchar_t* format, va_list args);
  // Full name + ": " + text, when logging is on for the object.
  void DebugOut(const std::wstring& text);
  void DebugOut(const std::wstring& text, int n);
  void DebugOut(const std::wstring& a, const std::wstring& b);
  // A time-stamped line without the name; checks only that the log exists.
  void DebugRaw(const std::wstring& text);
  // "label - x, y, w, h" when the object's debug-variable flag is on.
  void DebugRect(int level, const std::wstring& label, const Fr::Rectangle& r);
  // An error block headed by five "***CATCH-ERROR***" lines.
  static void DebugCatch(const std::wstring& text);
  // Makes the log durable (closes and reopens it for appending).
  static void DebugFlush();
  // The log header.
  void DebugInit();
  // The leak report, then the log file is closed and forgotten.
  static void CloseDebugFile();
  // True while a log file exists.
  static bool HasLogFile();

  // ---- switches ---------------------------------------------------------
  static void AllowDebugDotText(bool allow);
  // Whether error lines that no log file takes reach standard error (on by
  // default).  A fuzz target turns it off once: it feeds damaged data by the
  // thousand a second, and each would write its error line.
  static void SetErrorEcho(bool on);
  static bool GetErrorEcho();
  static void ForceDebugOn();
  static void UseDebugVar(bool on);
  // Sets the show-fast-failure flag; returns its previous value.
  static bool ShowFastFailure(bool on);
  static bool GetShowFastFailure();
  // Replaces the clock of time stamps (null restores SDL_GetTicks).
  static void SetClock(Clock clock);
  // The engine's milliseconds: the clock set with SetClock, else the host's
  // time while the engine follows it, else SDL's tick count.
  static uint32_t Ticks();
  // A hosted engine runs on its host's time, handed over with each frame:
  // the first call holds the clock where it stands, each later one moves it
  // on by as much as the host's time moved since the previous call (a host
  // time that goes back moves nothing).  StopFollowingHost goes back to SDL's
  // tick count, never below the hosted reading.
  static void FollowHostTime(int32_t hostMs);
  static void StopFollowingHost();

  // ---- product strings --------------------------------------------------
  static void SetProductName(const std::wstring& text);
  static void SetProductNameShort(const std::wstring& text);
  static void SetProductVersion(const std::wstring& text);
  static void SetProductDistributor(const std::wstring& text);
  static std::wstring GetProductName();
  static std::wstring GetProductNameShort();
  static std::wstring GetProductVersion();
  static std::wstring GetProductDistributor();
  static std::wstring GetFrameworkVersion();

  // ---- conversions and small file operations ----------------------------
  // Each byte widened as a signed 8-bit value (0x80..0xFF become
  // U+FF80..U+FFFF); the buffer stays valid until the next call on this
  // object.  Null for null; at most 99 999 characters.
  const wchar_t* C2W(const char* text);
  // The low byte of each character; valid until the next call.
  const char* W2C(const wchar_t* text);
  static std::string WS2S(const std::wstring& text);
  static std::wstring S2WS(const std::string& text);
  static bool FileExists(const std::wstring& path);
  // Writes the line "1" (CR LF) to the file in the application data folder.
  static bool WriteSemaphoreFile(const std::wstring& name);

  // Limits of the process-wide tables.
  static constexpr int kNameTableSize = 100000;
  static constexpr int kMaxId = 99998;
  static constexpr int kWrapId = 999;
  static constexpr size_t kFormatLimit = 100000;  // characters, terminator included

 private:
  void Init(const std::wstring& name);
  void WriteLine(int level, const std::wstring& text);
  static std::wstring Format(const wchar_t* format, va_list args);

  std::string _narrowScratch;
  std::wstring _wideScratch;
  std::wstring _name;
  std::wstring _posTag;
  std::wstring _sizeTag;
  std::wstring _idTag;
  std::wstring _errorFile;
  std::wstring _shortName;
  int _errorLine = 0;
  int _id = 0;
  std::atomic<bool> _debugFlag{true};
  std::atomic<int> _logLevel{0};
  bool _forced = false;
  bool _debugVar = false;
};
