// WebUpdater: one HTTP GET to the update server (mode 0 the version check,
// mode 1 the tell-a-friend relay) or to the tracking server (mode 3 a usage
// record), made on a thread of its own that starts at construction.  The
// main thread polls IsRunning() and, once it is false, reads the response,
// the full reply, the status text and the connected flag.
//
// Hosts, port and time-outs are settings (section "webupdater" of the
// distributor settings, see ReadSettings).  Every step is bounded: the host
// lookup (HostLookup), connect and reading have time-outs, the request is
// refused when it would not fit its 1000-byte buffer, and the reply is cut
// at 1024 bytes.  Values placed in the request line are percent-encoded
// where they could change it.  The relay's addresses are never logged.
#pragma once

#include <mutex>
#include <string>

#include "framework/core/Thread.h"

class ConfigFile;
class Framework;

class WebUpdater : public Thread {
 public:
  static constexpr size_t kRequestBufferSize = 1000;  // the request, its terminator included
  static constexpr size_t kReplyLimit = 1024;         // bytes of the reply that are looked at
  static constexpr int kDefaultPort = 80;

  struct Settings {
    std::string updateHost;  // modes 0 and 1
    std::string trackHost;   // mode 3
    int port = kDefaultPort;
    // The three steps together end within the Framework's 5000 ms wait at quit.
    int resolveTimeoutMs = 1500;  // the host lookup
    int connectTimeoutMs = 1500;
    int readTimeoutMs = 2000;  // sending the request and reading the whole reply
  };
  static void SetSettings(const Settings& settings);
  static Settings GetSettings();
  // Keys "updatehost", "trackhost", "port", "resolvetimeout",
  // "connecttimeout" and "readtimeout" (milliseconds) of section "webupdater"; missing keys keep
  // their values, out-of-range numbers are logged and ignored.
  static void ReadSettings(ConfigFile& file);

  WebUpdater(Framework* framework, int mode, const std::wstring& first, const std::wstring& second);
  ~WebUpdater() override;

  int OnExecute() override;
  virtual std::wstring GetUpdaterResponse();

  // Read after the thread has ended.
  bool IsConnected() const { return _connected; }
  // The reply held "DGU*ok".  Only this tells a relay's acceptance from an
  // answer that says nothing (an empty reply, a proxy's error page): both
  // leave the texts below empty.
  bool IsReplyOk() const { return _replyOk; }
  std::wstring GetStatusText() const { return _statusText; }
  std::wstring GetFullReply() const { return _fullReply; }
  std::string GetReplyText() const { return _replyText; }

  // Percent-encodes control characters, blanks and bytes above 0x7F; with
  // `separators` also "&", "=", "#" and "?".  "%" stays, so text that is
  // already encoded passes unchanged.
  static std::string EncodeQueryValue(const std::string& bytes, bool separators);
  // What a reply says: "DGU*ok" (ok), "DGU*err" (only the full reply), or
  // the text four bytes after the first "DGU" (answered).
  struct Reply {
    bool ok = false;
    bool answered = false;
    std::string replyText;
    std::wstring response;
    std::wstring fullReply;
  };
  static Reply ParseReply(const std::string& received);
  // The request text of a mode (CR LF lines through the empty one); false
  // for an unknown mode or when it would not fit the request buffer.
  static bool BuildRequest(int mode, const std::wstring& first, const std::wstring& second,
                           const std::string& host, int port, std::string& request);

 private:
  void Fail(const wchar_t* status, const wchar_t* logText);
  void TakeReply(const std::string& reply);

  [[maybe_unused]] Framework* _framework;  // not owned
  bool _connected = false;
  bool _replyOk = false;
  std::string _replyText;
  std::wstring _statusText;
  std::wstring _response;
  std::wstring _fullReply;
  int _mode;
  std::wstring _first;
  std::wstring _second;
  Settings _settings;  // taken at construction

  static std::mutex _settingsMutex;
  static Settings _sharedSettings;
};
