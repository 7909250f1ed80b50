// Feeds arbitrary bytes, as the tournament server's answer, to the answer's
// classification: the error keys, the good status and its body's first
// line, the other status lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "match3/meta/KXTournamentSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const KXTournamentSocket::Classified c = KXTournamentSocket::Classify(bytes);
  if (c.result.size() > bytes.size() + 64) std::abort();
  if (c.code == KXTournamentSocket::kGood) {
    if (!c.help.empty() || c.result.find(L"\r\n") != std::wstring::npos) std::abort();
    if (bytes.find("200 OK") == std::string::npos || bytes.find("\r\n\r\n") == std::string::npos) std::abort();
  } else if (c.code != KXTournamentSocket::kServerError && c.code != KXTournamentSocket::kUnexpectedStatus &&
             c.code != KXTournamentSocket::kUnexpectedData) {
    std::abort();
  }
  return 0;
}
