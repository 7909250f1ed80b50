// Feeds arbitrary bytes, as the tournament server's answer, to the answer's
// classification: the error keys, the good status and its body's first
// line, the other status lines; a good answer's first line then goes to
// both readings of the replies, the start reply's (the opponent and its
// move record) and the done reply's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "match3/meta/KXTournamentSocket.h"
#include "match3/meta/TournamentRequest.h"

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
  if (c.code == KXTournamentSocket::kGood) {
    const TournamentRequest::StartReply start = TournamentRequest::ReadStartReply(c.result, 14);
    if (start.moves.size() > static_cast<size_t>(TournamentRequest::kMaxMoves)) std::abort();
    if (start.location.size() > 14 || (start.computer && !start.moves.empty() && start.pdataParts < 5)) std::abort();
    for (const MoveInfo& m : start.moves) {
      if (m.points < 0) std::abort();
      for (const FrPoint& cell : m.cells)
        if (cell.x < 0 || cell.x > TournamentRequest::kMaxColumn || cell.y < 0 || cell.y > TournamentRequest::kMaxRow)
          std::abort();
    }
    TournamentRequest::DoneReply done;
    const bool read = TournamentRequest::ReadDoneReply(c.result, done);
    if (read != (done.tokens >= TournamentRequest::kDoneReplyTokens)) std::abort();
  }
  return 0;
}
