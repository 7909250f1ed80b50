/*
 * Performs a single HTTP exchange on a worker thread and sorts the reply by its DGU marker. The
 * constructor copies the shared settings and starts the worker, which takes one path through
 * OnExecute: socket, lookup, request text, connect, send, receive, parse. A step that fails leaves
 * a status text and ends the run. The result fields have no lock, so they belong to the worker
 * until it has ended; only the shared settings are guarded by a mutex.
 */
#include "framework/core/WebUpdater.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/HostLookup.h"
#include "framework/core/SocketSteps.h"

namespace {

constexpr const char* kUpdatePath = "/dgu";
constexpr const char* kTrackPath = "/gametrack/Track";
constexpr int kMaxTimeoutMs = 120000;

}  // namespace

// Guards the shared settings, whose strings must not be copied while another thread assigns them.
std::mutex WebUpdater::_settingsMutex;
WebUpdater::Settings WebUpdater::_sharedSettings;

void WebUpdater::SetSettings(const Settings& settings) {
  std::lock_guard<std::mutex> lock(_settingsMutex);
  _sharedSettings = settings;
}

WebUpdater::Settings WebUpdater::GetSettings() {
  std::lock_guard<std::mutex> lock(_settingsMutex);
  return _sharedSettings;
}

void WebUpdater::ReadSettings(ConfigFile& file) {
  // The edits go to a copy that is stored whole at the end, so a reader never sees half of them.
  Settings s = GetSettings();
  const std::wstring section = L"webupdater";
  if (file.ValueExists(section, L"updatehost"))
    s.updateHost = Debug::WS2S(file.Value(section, L"updatehost", L"").Text());
  if (file.ValueExists(section, L"trackhost"))
    s.trackHost = Debug::WS2S(file.Value(section, L"trackhost", L"").Text());
  auto number = [&](const wchar_t* key, int low, int high, int& target) {
    if (!file.ValueExists(section, key)) return;
    double value = file.Value(section, key, static_cast<double>(target));
    // The test comes before the cast, since a double outside int's range has no defined
    // conversion; NaN fails both comparisons and lands in the else branch.
    if (value >= low && value <= high) {
      target = static_cast<int>(value);
    } else {
      file.DebugOut(std::wstring(L"Setting out of range, ignored: webupdater/") + key);
    }
  };
  number(L"port", 1, 65535, s.port);
  number(L"resolvetimeout", 1, kMaxTimeoutMs, s.resolveTimeoutMs);
  number(L"connecttimeout", 1, kMaxTimeoutMs, s.connectTimeoutMs);
  number(L"readtimeout", 1, kMaxTimeoutMs, s.readTimeoutMs);
  SetSettings(s);
}

WebUpdater::WebUpdater(Framework* framework, int mode, const std::wstring& first, const std::wstring& second)
    : _framework(framework), _mode(mode), _first(first), _second(second), _settings(GetSettings()) {
  SetName(L"WebUpdater");
  // Starting comes last, with the fields set, because the worker may run at once; a class derived
  // from this one would not be constructed yet at that point.
  Start();
}

WebUpdater::~WebUpdater() {
  // The worker writes this object's fields: it ends before they go.
  WaitForEnd();
}

std::wstring WebUpdater::GetUpdaterResponse() { return _response; }

std::string WebUpdater::EncodeQueryValue(const std::string& bytes, bool separators) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // A plain char may be signed, and a byte such as 0xE9 would then give a negative table index;
    // unsigned it becomes %E9.
    auto b = static_cast<unsigned char>(c);
    bool encode = b <= 0x20 || b >= 0x7F;
    if (separators && (b == '&' || b == '=' || b == '#' || b == '?')) encode = true;
    if (encode) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

bool WebUpdater::BuildRequest(int mode, const std::wstring& first, const std::wstring& second,
                              const std::string& host, int port, std::string& request) {
  auto value = [](const std::wstring& text) { return EncodeQueryValue(Debug::WS2S(text), true); };
  std::string line;
  if (mode == 0) {
    line = std::string("GET ") + kUpdatePath + "?ver=" + value(Debug::GetProductVersion()) +
           "&game=" + value(Debug::GetProductNameShort()) + "&dist=" + value(Debug::GetProductDistributor());
  } else if (mode == 1) {
    line = std::string("GET ") + kUpdatePath + "?from=" + value(first) + "&to=" + value(second) +
           "&game=" + value(Debug::GetProductNameShort()) + "&dist=" + value(Debug::GetProductDistributor());
  } else if (mode == 3) {
    // The record follows the question mark as a whole query, so its own & and = must stay as they
    // are.
    line = std::string("GET ") + kTrackPath + "?" + EncodeQueryValue(Debug::WS2S(first), false);
  } else {
    return false;
  }
  std::string text = line + " HTTP/1.1\r\nHost: " + host;
  if (port != kDefaultPort) text += ":" + std::to_string(port);
  // With this header the server closes the connection after its reply, which marks the reply's end
  // without a length being parsed.
  text += "\r\nConnection: close\r\n\r\n";
  // The added 1 counts the terminator: 999 characters pass, 1000 are refused, and the caller's
  // string is then left unchanged.
  if (text.size() + 1 > kRequestBufferSize) return false;
  request = text;
  return true;
}

void WebUpdater::Fail(const wchar_t* status, const wchar_t* logText) {
  _connected = false;
  _statusText = status;
  DebugVar2(1, L"%ls", logText);
}

// Returns 1 on every path, failed or not, so the outcome must be read from the connected flag and
// the texts.
int WebUpdater::OnExecute() {
  const bool tracking = _mode == 3;
  const std::string host = tracking ? _settings.trackHost : _settings.updateHost;

  DebugVar2(1, L"Create socket.");
  SocketSteps::Handle sock;
  sock.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock.fd < 0) {
    Fail(L"Can't init socket.", L"NOT CONNECTED TO INTERNET - Can't Initialize Socket");
    return 1;
  }

  DebugVar2(1, L"Get DNS of host.");
  in_addr dotted{};
  const bool numeric = !host.empty() && ::inet_pton(AF_INET, host.c_str(), &dotted) == 1;
  sockaddr_in address{};
  const HostLookup::Result lookup = HostLookup::Resolve(host, numeric, _settings.resolveTimeoutMs, address);
  if (lookup != HostLookup::Result::kFound) {
    if (numeric)
      Fail(L"Host lookup failure.", L"NOT CONNECTED TO INTERNET - Host Lookup failure");
    else if (lookup == HostLookup::Result::kTimedOut)
      Fail(L"DNS failure.", L"NOT CONNECTED TO INTERNET - DNS failure (no answer in time)");
    else
      Fail(L"DNS failure.", L"NOT CONNECTED TO INTERNET - DNS failure");
    return 1;
  }
  address.sin_port = htons(static_cast<uint16_t>(_settings.port));

  std::string request;
  if (!BuildRequest(_mode, _first, _second, host, _settings.port, request)) {
    // BuildRequest gives no reason, so the mode tells which it was: the three known ones can only
    // fail on length.
    Fail(_mode == 0 || _mode == 1 || tracking ? L"Request too long." : L"Unknown request.",
         L"NOT CONNECTED TO INTERNET - request refused");
    return 1;
  }
  // The relay's request carries the player's addresses: they stay out of the log.
  std::string logged = request;
  if (_mode == 1) BuildRequest(_mode, L"-", L"-", host, _settings.port, logged);
  DebugVar2(1, L"Request: %s", logged.c_str());
  DebugVar2(1, L"Connect to updater server.");

  if (!SocketSteps::ConnectWithin(sock.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address,
                     _settings.connectTimeoutMs)) {
    _connected = false;
    _statusText = L"Socket connect failure.";
    DebugVar2(1, L"NOT CONNECTED TO INTERNET - socket connect fail. Connect() return %d", -1);
    return 1;
  }

  // One deadline covers sending and reading, so time spent on a slow send is taken from the
  // reading.
  const uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(_settings.readTimeoutMs);
  if (!SocketSteps::SendAll(sock.fd, request, deadline)) {
    Fail(L"Socket send failure.", L"NOT CONNECTED TO INTERNET - socket send fail");
    return 1;
  }
  std::string reply;
  const bool timedOut = SocketSteps::ReceiveAll(sock.fd, deadline, kReplyLimit, reply) == SocketSteps::End::kTimedOut;
  // A time-out counts as failure only when nothing came; a partial reply is parsed, and an empty
  // one without a time-out still counts as connected.
  if (reply.empty() && timedOut) {
    Fail(L"Socket read time-out.", L"NOT CONNECTED TO INTERNET - no reply in time");
    return 1;
  }
  _connected = true;
  TakeReply(reply);
  return 1;
}

WebUpdater::Reply WebUpdater::ParseReply(const std::string& received) {
  Reply r;
  // The reply is text: it ends at its first zero byte, and only its first
  // 1024 bytes were read.
  const std::string reply(received.c_str(), std::min(std::strlen(received.c_str()), kReplyLimit));
  // The order decides: ok wins over err, and both are tested before the bare marker they contain,
  // which would otherwise take them for an answer.
  if (reply.find("DGU*ok") != std::string::npos) {
    r.ok = true;
    return r;
  }
  r.fullReply = S2WS(reply);
  if (reply.find("DGU*err") != std::string::npos) return r;
  // For "DGU:Hello" the text is "Hello"; for a reply ending in "DGU", at + 4 is one past its size,
  // where substr would throw, so the text is empty though answered is set.
  size_t at = reply.find("DGU");
  if (at == std::string::npos) return r;
  // The answer starts after the marker and one separator byte; nothing
  // follows a marker at the very end.
  r.replyText = at + 4 <= reply.size() ? reply.substr(at + 4) : std::string();
  r.response = S2WS(r.replyText);
  r.answered = true;
  return r;
}

void WebUpdater::TakeReply(const std::string& received) {
  Reply r = ParseReply(received);
  _replyOk = r.ok;
  if (r.ok) {
    // The addresses are the players' own: the log says only that it went.
    if (_mode == 1) DebugVar2(0, L"Mail successfully sent.");
    return;
  }
  _fullReply = r.fullReply;
  if (!r.answered) return;
  _replyText = r.replyText;
  _response = r.response;
  DebugVar2(1, L"WEB UPDATER GOT RESPONSE 2 %s", _replyText.c_str());
}
