/*
 * Runs one HTTP POST on a worker thread and turns the answer into a result code with two texts.
 * Construction starts the thread; OnExecute calls Exchange for the network steps and then
 * CheckReply to classify the bytes. Each ending goes through Finish, which publishes the code and
 * texts under _outcomeMutex, and TakeOutcome copies them out under the same lock. The worker's own
 * _resultText and _helpText have no lock, so another thread must not read them while it runs.
 */
#include "match3/meta/KXTournamentSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/HostLookup.h"
#include "framework/core/SocketSteps.h"

namespace {

constexpr const char* kServletPath = "/quickmatch/qms";
constexpr int kMaxTimeoutMs = 120000;

// Classify goes through this table in order and a later match replaces an earlier one, so the
// position decides when an answer holds several of these texts. "200 OK" is handled before the
// table is reached.
const wchar_t* const kStatusTexts[] = {
    L"100 Continue", L"101 Switching Protocols", L"202 Accepted", L"203 Non-Authoritative Information",
    L"204 No Content", L"205 Reset Content", L"206 Partial Content", L"300 Multiple Choices",
    L"301 Moved Permanently", L"302 Moved Temporarily", L"302 Found", L"303 See Other", L"304 Not Modified",
    L"305 Use Proxy", L"306 (no longer used, but reserved)", L"306 (Unused)", L"307 Temporary Redirect",
    L"400 Bad Request", L"401 Unauthorized", L"402 Payment Required", L"403 Forbidden", L"404 Not Found",
    L"405 Method Not Allowed", L"406 Not Acceptable", L"407 Proxy Authentication Required",
    L"408 Request Timeout", L"409 Conflict", L"410 Gone", L"411 Length Required", L"412 Precondition Failed",
    L"413 Request Entity Too Large", L"414 Request-URI Too Long", L"415 Unsupported Media Type",
    L"416 Requested Range Not Satisfiable", L"417 Expectation Failed", L"500 Internal Server Error",
    L"501 Not Implemented", L"502 Bad Gateway", L"503 Service Unavailable", L"504 Gateway Timeout",
    L"505 HTTP Version Not Supported", L"509 Bandwidth Limit Exceeded"};

struct ErrorKey {
  const wchar_t* key;
  const wchar_t* message;
};
// Words looked for anywhere in the answer, each with the string table key of the message that
// replaces the server's text.
const ErrorKey kErrorKeys[] = {
    {L"err-badmove", L"ErrorBadMove"}, {L"err-params", L"ErrorBadParam"}, {L"err-nocmd", L"ErrorBadCommand"}};

// Each byte becomes the character of the same number, so no input can fail to convert. The step
// through unsigned char keeps bytes above 127 from turning negative where char is signed: 0xE9
// gives 233.
std::wstring Widen(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

// Keeps the low eight bits of each character, so only characters up to 255 arrive unchanged.
std::string Narrow(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
  return out;
}

}  // namespace

// Without a distributor file the defaults stand, with an empty host. IsPlainHost refuses that
// host, so a request made with it ends as kNoDns before any lookup.
KXTournamentSocket::Settings KXTournamentSocket::ReadSettings(ConfigFile* distributor) {
  Settings s;
  if (!distributor) return s;
  const std::wstring section = L"tournament";
  if (distributor->ValueExists(section, L"host"))
    s.host = Debug::WS2S(distributor->Value(section, L"host", L"").Text());
  // Overwrites the target only with a value in range; a missing key keeps the default silently, a
  // bad one with a log line. The range is tested on the double, before the cast, so a huge number
  // cannot overflow the int. Port 70000, for example, is logged and leaves 80.
  auto number = [&](const wchar_t* key, int low, int high, int& target) {
    if (!distributor->ValueExists(section, key)) return;
    double value = distributor->Value(section, key, static_cast<double>(target));
    if (value >= low && value <= high) {
      target = static_cast<int>(value);
    } else {
      distributor->DebugOut(std::wstring(L"Setting out of range, ignored: tournament/") + key);
    }
  };
  number(L"port", 1, 65535, s.port);
  number(L"resolvetimeout", 1, kMaxTimeoutMs, s.resolveTimeoutMs);
  number(L"connecttimeout", 1, kMaxTimeoutMs, s.connectTimeoutMs);
  number(L"replytimeout", 1, kMaxTimeoutMs, s.replyTimeoutMs);
  return s;
}

KXTournamentSocket::KXTournamentSocket(Framework* framework, JewelGameTournament* owner,
                                       const std::wstring& request)
    : KXTournamentSocket(framework, owner, request,
                         ReadSettings(framework ? framework->GetDistributorConfig() : nullptr)) {}

KXTournamentSocket::KXTournamentSocket(Framework* framework, JewelGameTournament* owner,
                                       const std::wstring& request, const Settings& settings)
    : Thread(framework), _request(request), _settings(settings), _owner(owner) {
  SetName(L"KXTournamentSocket");
  // Started from the body, when every field and the mutex are initialised and OnExecute already
  // resolves to this class; the worker may run at once.
  Start();
}

KXTournamentSocket::~KXTournamentSocket() {
  // The worker writes this object's fields: it ends (every step is
  // bounded) before they go.
  WaitForEnd();
}

// 253 characters is the longest a DNS name can be. Spaces and line breaks are refused, so the name
// cannot split the Host line. The loop variable is unsigned because isalnum is undefined for
// negative values other than EOF.
bool KXTournamentSocket::IsPlainHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  }
  return true;
}

// Leaves the three outputs untouched while it returns false. Copying under the lock ensures that
// the code and both texts belong to the same outcome.
bool KXTournamentSocket::TakeOutcome(int& code, std::wstring& text, std::wstring& help) {
  std::lock_guard<std::mutex> lock(_outcomeMutex);
  if (!_finished) return false;
  code = _code;
  text = _outcomeText;
  help = _outcomeHelp;
  return true;
}

bool KXTournamentSocket::IsFinished() {
  std::lock_guard<std::mutex> lock(_outcomeMutex);
  return _finished;
}

// OnExecute passes _resultText and _helpText themselves here, which makes the first two
// assignments harmless self-assignments. The flag is set under the same lock as the values, so a
// reader that sees it set also sees all of them.
void KXTournamentSocket::Finish(int code, const std::wstring& text, const std::wstring& help,
                                const wchar_t* logLine) {
  if (logLine) DebugVar2(1, L"%ls", logLine);
  _resultText = text;
  _helpText = help;
  std::lock_guard<std::mutex> lock(_outcomeMutex);
  _code = code;
  _outcomeText = text;
  _outcomeHelp = help;
  _finished = true;
}

// Returns 1 on every path; success or failure is told by the published code alone.
int KXTournamentSocket::OnExecute() {
  std::string answer;
  const int code = Exchange(answer);
  if (code != kGood) return 1;  // Exchange finished with its failure
  // Exchange can report kGood with nothing in the answer, as when its first byte was zero and the
  // rest was cut off.
  if (answer.empty() || answer[0] == '\0') {
    Finish(kNoReceive, ConfigFile::GetString(L"ErrorNoData"), ConfigFile::GetString(L"HelpServerData"),
           L"EMPTY BUFFER RETURNED FROM SERVER");
    return 1;
  }
  DebugVar2(1, L"TOURNAMENT SERVLET RETURNED: %d bytes", static_cast<int>(answer.size()));
  const int checked = CheckReply(answer);
  if (checked != kGood) {
    // Every failed check is published as kUnexpectedData, so kServerError and kUnexpectedStatus do
    // not reach TakeOutcome; the texts tell the cases apart.
    Finish(kUnexpectedData, _resultText, _helpText, L"UNEXPECTED DATA FROM TOURNAMENT SERVLET");
    return 1;
  }
  DebugVar2(1, L"RAW DATA: %d characters", static_cast<int>(_resultText.size()));
  Finish(kGood, _resultText, _helpText, nullptr);
  return 1;
}

// Gives kGood with the raw answer, headers included, or a failure code after having called Finish
// itself. The caller must therefore not finish again on failure.
int KXTournamentSocket::Exchange(std::string& answer) {
  const std::wstring noConnection = ConfigFile::GetString(L"HelpNoConnection");
  const std::string body = Narrow(_request);

  DebugVar2(1, L"Create socket.");
  SocketSteps::Handle sock;
  // SOCK_CLOEXEC keeps the descriptor from being inherited by a program this process may start
  // with exec.
  sock.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock.fd < 0) {
    Finish(kNoSocket, ConfigFile::GetString(L"ErrorNoSocket"), noConnection,
           L"NOT CONNECTED TO INTERNET - Can't Initialize Socket");
    return kNoSocket;
  }

  DebugVar2(1, L"Get DNS of host.");
  const std::string& host = _settings.host;
  // The host goes into the request's Host line: a plain name or address only.
  if (!IsPlainHost(host)) {
    Finish(kNoDns, ConfigFile::GetString(L"ErrorNoDNS"), noConnection, L"NOT CONNECTED TO INTERNET - DNS failure");
    return kNoDns;
  }
  in_addr dotted{};
  // Only the yes or no is used, not the parsed address. It is passed to the lookup and also picks
  // the failure code: kNoDomain for a numeric host, kNoDns for a name.
  const bool numeric = ::inet_pton(AF_INET, host.c_str(), &dotted) == 1;
  sockaddr_in address{};
  if (HostLookup::Resolve(host, numeric, _settings.resolveTimeoutMs, address) != HostLookup::Result::kFound) {
    if (numeric) {
      Finish(kNoDomain, ConfigFile::GetString(L"ErrorNoDomain"), noConnection,
             L"NOT CONNECTED TO INTERNET - Host Lookup failure");
      return kNoDomain;
    }
    Finish(kNoDns, ConfigFile::GetString(L"ErrorNoDNS"), noConnection, L"NOT CONNECTED TO INTERNET - DNS failure");
    return kNoDns;
  }
  // The port is stored in network byte order. ReadSettings holds it to 1 to 65535, so the cast
  // loses nothing; a caller passing its own Settings must keep to that range too.
  address.sin_port = htons(static_cast<uint16_t>(_settings.port));

  // Content-length counts the body alone, not the line break after it: a body of 5 bytes is
  // announced as 5 though 7 bytes follow the headers. "Connection: close" asks the server to close
  // after answering, so the end of the stream marks the end of the answer.
  std::string request = std::string("POST ") + kServletPath + " HTTP/1.1\r\nContent-length: " +
                        std::to_string(body.size()) +
                        "\r\nContent-Type: application/x-www-form-urlencoded\r\nHost: " + host +
                        "\r\nConnection: close\r\n\r\n" + body + "\r\n";
  // The limit covers headers and body together and is tested before connecting, so a request that
  // is too long sends nothing.
  if (request.size() > kRequestLimit) {
    Finish(kUnexpectedData, ConfigFile::GetString(L"ErrorBadParam"), ConfigFile::GetString(L"HelpServerData"),
           L"TOURNAMENT SERVLET REQUEST: too long, not sent");
    return kUnexpectedData;
  }
  DebugVar2(1, L"TOURNAMENT SERVLET REQUEST: %d bytes", static_cast<int>(request.size()));
  DebugVar2(1, L"Connect to tournament servlet.");
  if (!SocketSteps::ConnectWithin(sock.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address,
                                  _settings.connectTimeoutMs)) {
    Finish(kNoConnect, ConfigFile::GetString(L"ErrorNoConnectSocket"), noConnection,
           L"NOT CONNECTED TO INTERNET - socket connect fail. Connect() return -1");
    return kNoConnect;
  }

  // One deadline covers the sending and both readings, and the connect has its own limit before
  // it. If sending takes 4 of 10 seconds, 6 remain for the answer, the second try included.
  const uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(_settings.replyTimeoutMs);
  const std::wstring serverData = ConfigFile::GetString(L"HelpServerData");
  if (!SocketSteps::SendAll(sock.fd, request, deadline)) {
    Finish(kNoReceive, ConfigFile::GetString(L"ErrorNoReceive"), serverData, L"PROBLEM RECEIVING DATA FROM SERVER");
    return kNoReceive;
  }
  SocketSteps::End end = SocketSteps::ReceiveAll(sock.fd, deadline, kReplyLimit, answer);
  DebugVar2(1, L"Recv: Size: %d", static_cast<int>(answer.size()));
  // A first reading that failed before any byte came is tried once more.
  if (end == SocketSteps::End::kError && answer.empty()) {
    end = SocketSteps::ReceiveAll(sock.fd, deadline, kReplyLimit, answer);
    DebugVar2(1, L"Recv 2: Size: %d", static_cast<int>(answer.size()));
  }
  // An answer still coming at the deadline is not whole; one cut by an
  // error after some bytes is read as far as it came.
  if (end == SocketSteps::End::kTimedOut || (end == SocketSteps::End::kError && answer.empty())) {
    Finish(kNoReceive, ConfigFile::GetString(L"ErrorNoReceive"), serverData, L"PROBLEM RECEIVING DATA FROM SERVER");
    return kNoReceive;
  }
  // The answer ends at its first zero byte.
  const size_t zero = answer.find('\0');
  if (zero != std::string::npos) answer.resize(zero);
  return kGood;
}

// Writes the worker's texts without the lock; TakeOutcome sees nothing of them until OnExecute
// hands them to Finish.
int KXTournamentSocket::CheckReply(const std::string& answer) {
  const Classified c = Classify(answer);
  _resultText = c.result;
  _helpText = c.help;
  return c.code;
}

KXTournamentSocket::Classified KXTournamentSocket::Classify(const std::string& answer) {
  Classified c;
  const std::wstring wide = Widen(answer);
  // Error keys are tested before the status, so an answer with "200 OK" whose body holds
  // "err-params" counts as a server error and not as a result.
  for (const ErrorKey& e : kErrorKeys) {
    if (wide.find(e.key) != std::wstring::npos) {
      c.code = kServerError;
      c.result = ConfigFile::GetString(e.message);
      c.help = ConfigFile::GetString(L"HelpServerData");
      return c;
    }
  }
  if (wide.find(L"200 OK") != std::wstring::npos) {
    const size_t headersEnd = wide.find(L"\r\n\r\n");
    if (headersEnd == std::wstring::npos) {
      // Headers that never end carry no body to read.
      c.code = kUnexpectedData;
      c.result = ConfigFile::GetString(L"ErrorNoData");
      c.help = ConfigFile::GetString(L"HelpServerData");
      return c;
    }
    // The 4 skips the two line breaks that end the headers. A body of "ok 12", a line break and
    // more gives "ok 12"; without a line break find returns npos and the whole body is kept. An
    // empty body still gives kGood, with an empty result.
    const std::wstring body = wide.substr(headersEnd + 4);
    c.result = body.substr(0, body.find(L"\r\n"));
    c.code = kGood;
    return c;
  }
  // There is no break, so the last match in table order wins: an answer with both "404 Not Found"
  // and "500 Internal Server Error" gives the latter. The code stays at its default,
  // kUnexpectedStatus, and the result stays empty when no text matches.
  for (const wchar_t* status : kStatusTexts) {
    if (wide.find(status) != std::wstring::npos) c.result = status;
  }
  return c;
}
