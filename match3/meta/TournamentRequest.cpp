/*
 * Builds the two request bodies and reads the two replies, without keeping any state between
 * calls. DoneBody writes the moves as text once, then uses that same text both for the pdata field
 * and, through PdataIntegers and Integrity, for mv, so the two agree. In the other direction
 * ReadStartReply splits at "|", deciphers the fifth token, splits it at "," and lets ReadMoves
 * rebuild the moves that PdataText's layout describes.
 */
#include "match3/meta/TournamentRequest.h"

#include <climits>
#include <cstdio>
#include <cwctype>

#include "framework/core/PC1.h"

std::wstring TournamentRequest::Field(const std::wstring& plain) { return PC1::Encrypt(plain); }

std::wstring TournamentRequest::Field(int value) { return Field(std::to_wstring(value)); }

std::wstring TournamentRequest::PdataText(const std::vector<MoveInfo>& moves) {
  std::wstring out;
  for (size_t i = 0; i < moves.size(); ++i) {
    const MoveInfo& m = moves[i];
    // A bonus of 50 goes out as -50. INT_MIN has no positive counterpart in int, so it becomes
    // INT_MAX instead of overflowing.
    const int sent = (m.bonus && m.points != -1) ? (m.points == INT_MIN ? INT_MAX : -m.points) : m.points;
    if (i > 0) out += L',';
    out += std::to_wstring(m.time) + L',' + std::to_wstring(sent) + L',' + std::to_wstring(m.cells.size()) + L',';
    // Every cell brings its own trailing comma, so a move without cells still joins up with the
    // gold values. Time 5, 30 points, one cell (2,3), gold 1 and 0 give "5,30,1,2,3,1,0".
    for (const FrPoint& c : m.cells) out += std::to_wstring(c.x) + L',' + std::to_wstring(c.y) + L',';
    out += std::to_wstring(m.goldGained) + L',' + std::to_wstring(m.goldUsed);
  }
  return out;
}

int32_t TournamentRequest::Integrity(const std::vector<int>& pdata, int seed, int score, int rating) {
  // Unsigned, because the multiplication is meant to wrap at 32 bits; signed overflow would be
  // undefined.
  uint32_t hash = 2166136261u;
  auto add = [&hash](int value) {
    // The longest text, "-2147483648,", takes 12 characters and the terminator.
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d,", value);
    for (int i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(text[i]);
      hash *= 16777619u;
    }
  };
  for (int v : pdata) add(v);
  add(seed);
  add(score);
  add(rating);
  return static_cast<int32_t>(hash);
}

std::vector<int> TournamentRequest::PdataIntegers(const std::wstring& pdata) {
  std::vector<int> out;
  // Split would return one empty part here, which ReadInt turns into 0, and the hash would then
  // cover a number that no move supplied.
  if (pdata.empty()) return out;
  for (const std::wstring& part : Split(pdata, L',')) out.push_back(ReadInt(part));
  return out;
}

int TournamentRequest::SentExperience(int experience) {
  return (experience >= 11 && experience <= 20) ? 20 : experience;
}

std::wstring TournamentRequest::StartBody(int seed, const std::wstring& name, const std::wstring& location,
                                          int rating) {
  return L"command=" + Field(L"start") + L"&game=" + Field(kGameName) + L"&seed=" + Field(seed) + L"&name=" +
         Field(name) + L"&location=" + Field(location) + L"&rating=" + Field(rating);
}

std::wstring TournamentRequest::DoneBody(const Done& d) {
  const std::wstring pdata = PdataText(d.moves);
  // The integers are read back from the text, not taken from the moves, so the hash covers the
  // numbers a reader of pdata gets.
  const int32_t mv = Integrity(PdataIntegers(pdata), d.seed, d.score, d.rating);
  wchar_t result[16];
  // One decimal is always written: 1 becomes "1.0" and 0.5 stays "0.5".
  std::swprintf(result, 16, L"%.1f", static_cast<double>(d.result));
  std::wstring body = L"command=" + Field(L"done") + L"&game=" + Field(kGameName) + L"&seed=" + Field(d.seed) +
                      L"&board=" + Field(d.board) + L"&storedata=" + Field(d.storeData) + L"&name=" +
                      Field(d.name) + L"&location=" + Field(d.location) + L"&rating=" + Field(d.rating) +
                      L"&pdata=" + Field(pdata) + L"&mv=" + Field(static_cast<int>(mv)) + L"&score=" +
                      Field(d.score) + L"&opprating=" + Field(d.opponentRating) + L"&result=" + Field(result) +
                      L"&experience=" + Field(SentExperience(d.experience));
  if (d.computerOpponent) {
    body += L"&oppscore=" + Field(d.opponentScore) + L"&oppname=" + Field(d.opponentName) + L"&opplocation=" +
            Field(d.opponentLocation);
  }
  return body;
}

int TournamentRequest::ReadInt(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  // The increment steps over either sign, while only a minus sets the flag.
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Clamping after each digit keeps value from overflowing however many digits follow. The limit
    // is one above INT_MAX so that "-2147483648" still comes out exactly; a positive value is cut
    // to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::vector<std::wstring> TournamentRequest::Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::wstring::npos) {
      // The rest after the last separator is a part even when empty, so "a,b," gives three parts.
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool TournamentRequest::ReadDoneReply(const std::wstring& text, DoneReply& reply) {
  const std::vector<std::wstring> t = Split(text, L'|');
  // Set before the length check, so the count is there on failure too, when the other fields stay
  // untouched.
  reply.tokens = static_cast<int>(t.size());
  if (t.size() < static_cast<size_t>(kDoneReplyTokens)) return false;
  reply.newRating = ReadInt(t[0]);
  reply.referenceScore = ReadInt(t[1]);
  reply.reservedInt1 = ReadInt(t[2]);
  reply.reservedText1 = t[3];
  reply.reservedText2 = t[4];
  reply.reservedInt2 = ReadInt(t[5]);
  reply.topName = t[6];
  reply.topLocation = t[7];
  reply.hasToday = t.size() >= static_cast<size_t>(kTodayReplyTokens);
  if (reply.hasToday) {
    reply.todaysTopScore = ReadInt(t[8]);
    reply.todaysName = t[9];
    reply.todaysLocation = t[10];
  }
  return true;
}

std::vector<MoveInfo> TournamentRequest::ReadMoves(const std::vector<std::wstring>& parts, size_t& used) {
  std::vector<MoveInfo> moves;
  size_t at = 0;
  used = 0;
  // Five parts make the smallest move: time, points, a cell count of 0 and two gold values. at
  // never passes parts.size(), so the subtraction cannot wrap.
  while (moves.size() < static_cast<size_t>(kMaxMoves) && parts.size() - at >= 5) {
    MoveInfo m;
    m.time = ReadInt(parts[at]);
    const int points = ReadInt(parts[at + 1]);
    const int count = ReadInt(parts[at + 2]);
    size_t next = at + 3;
    // The two gold values are set aside before the rest is halved into cells. With 9 parts left,
    // (9 - 3 - 2) / 2 allows 2 cells at most.
    if (count < 0 || static_cast<size_t>(count) > (parts.size() - next - 2) / 2) break;
    bool sound = true;
    for (int c = 0; c < count && sound; ++c, next += 2) {
      const int column = ReadInt(parts[next]);
      const int row = ReadInt(parts[next + 1]);
      sound = column >= 0 && column <= kMaxColumn && row >= 0 && row <= kMaxRow;
      m.cells.push_back(FrPoint(column, row));
    }
    // The bad cell is already in m, but m is dropped here before it reaches moves.
    if (!sound) break;
    if (points < 0) {
      m.bonus = true;
      // Reverses the sign PdataText gave: -50 becomes a bonus of 50, and -1 a bonus of 0.
      m.points = points == -1 ? 0 : (points == INT_MIN ? INT_MAX : -points);
    } else {
      m.points = points;
    }
    m.goldGained = ReadInt(parts[next]);
    m.goldUsed = ReadInt(parts[next + 1]);
    at = next + 2;
    // Moves on only after a complete move, so the parts of a rejected one count as left over.
    used = at;
    moves.push_back(std::move(m));
  }
  return moves;
}

TournamentRequest::StartReply TournamentRequest::ReadStartReply(const std::wstring& text, int locationLimit) {
  StartReply r;
  const std::vector<std::wstring> t = Split(text, L'|');
  if (t.size() > 0) r.name = t[0];
  // A negative limit is taken as 0; cast to size_t it would become huge and cut nothing.
  if (t.size() > 1) r.location = t[1].substr(0, locationLimit < 0 ? 0 : static_cast<size_t>(locationLimit));
  if (t.size() > 2) r.rating = ReadInt(t[2]);
  r.computer = t.size() > 3 ? ReadInt(t[3]) != 0 : true;
  // Name, location and rating read so far are kept for the computer opponent as well.
  if (r.computer) return r;
  if (t.size() < 5) {
    r.computer = true;
    return r;
  }
  std::wstring record = PC1::Decrypt(t[4]);
  // When deciphering yields nothing, the token itself is read as the plain record.
  if (record.empty()) record = t[4];
  const std::vector<std::wstring> parts = Split(record, L',');
  r.pdataParts = static_cast<int>(parts.size());
  if (parts.size() < 5) {
    r.computer = true;
    return r;
  }
  size_t used = 0;
  r.moves = ReadMoves(parts, used);
  r.leftoverParts = static_cast<int>(parts.size() - used);
  if (r.moves.empty()) r.computer = true;
  return r;
}
