/*
 * Turns the fields of a tournament post into a checked Start or Done, or into the problem that
 * stopped it. Read deciphers the fields, has ReadInt parse the numbers and ReadMoves the move
 * record, and lets Integrity confirm the parsed moves last. ForEachInteger fixes the order of a
 * move's integers for both WriteMoves and Integrity, and ReadMoves has to consume them in that
 * same order. Nothing is kept between calls.
 */
#include "service/TournamentForm.h"

#include <climits>
#include <cstdio>

#include "service/FormFields.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceLimits.h"

namespace {

// The cell count is visited ahead of its cells, as in the record. A change of order here alters
// the written text and the integrity value together, so ReadMoves and the sender of mv would have
// to follow.
void ForEachInteger(const std::vector<TournamentForm::Move>& moves, auto&& visit) {
  for (const TournamentForm::Move& m : moves) {
    visit(m.time);
    visit(m.points);
    visit(static_cast<int>(m.cells.size()));
    for (const auto& [column, row] : m.cells) {
      visit(column);
      visit(row);
    }
    visit(m.goldGained);
    visit(m.goldUsed);
  }
}

// Empty parts are kept: "1,,2" gives three, and a trailing comma adds an empty last one. ReadInt
// refuses an empty part, so such a record fails as a whole.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

const char* TournamentForm::ErrorKey(Problem problem) {
  switch (problem) {
    case Problem::kBadMove:
      return "err-badmove";
    case Problem::kBadParams:
      return "err-params";
    case Problem::kNoCommand:
      return "err-nocmd";
    case Problem::kNone:
      break;
  }
  return "";
}

std::optional<int> TournamentForm::ReadInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // A lone "-" has no digits left and is refused. Ten digits cover int's range and keep the value
  // at 9999999999 or less, which long long holds, so the range test can wait until after the loop.
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::vector<TournamentForm::Move>> TournamentForm::ReadMoves(const std::string& pdata) {
  std::vector<Move> moves;
  // An empty record is a valid game without moves; split, it would give one empty part and be
  // refused.
  if (pdata.empty()) return moves;
  const std::vector<std::string> parts = SplitCommas(pdata);
  std::vector<int> values;
  values.reserve(parts.size());
  for (const std::string& part : parts) {
    std::optional<int> v = ReadInt(part);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  size_t at = 0;
  while (at < values.size()) {
    if (moves.size() >= static_cast<size_t>(ServiceLimits::kMaxMoves) || values.size() - at < 5) return std::nullopt;
    Move m;
    m.time = values[at];
    m.points = values[at + 1];
    const int count = values[at + 2];
    at += 3;
    // The count is bounded before it is cast and doubled, then measured against what is left: two
    // integers per cell plus the two gold values. In "3,50,1,2,4,0,0" the count is 1 and four
    // integers remain, exactly 1 * 2 + 2, so the reads below stay inside values.
    if (count < 0 || count > ServiceLimits::kMaxCellsPerMove ||
        static_cast<size_t>(count) * 2 + 2 > values.size() - at)
      return std::nullopt;
    for (int c = 0; c < count; ++c, at += 2) {
      const int column = values[at];
      const int row = values[at + 1];
      if (column < 0 || column > ServiceLimits::kMaxColumn || row < 0 || row > ServiceLimits::kMaxRow)
        return std::nullopt;
      m.cells.emplace_back(column, row);
    }
    m.goldGained = values[at];
    m.goldUsed = values[at + 1];
    at += 2;
    if (m.time < 0 || m.goldGained < 0 || m.goldUsed < 0) return std::nullopt;
    moves.push_back(std::move(m));
  }
  return moves;
}

std::string TournamentForm::WriteMoves(const std::vector<Move>& moves) {
  std::string out;
  bool first = true;
  ForEachInteger(moves, [&](int v) {
    if (!first) out += ',';
    first = false;
    out += std::to_string(v);
  });
  return out;
}

int32_t TournamentForm::Integrity(const std::vector<Move>& moves, int seed, int score, int rating) {
  uint32_t hash = 2166136261u;
  // The comma keeps 1 and 23 apart from 12 and 3. The longest text, "-2147483648,", needs 12
  // characters and the closing null, so 16 are enough. The hash is unsigned so that the product
  // wraps modulo 2^32, as FNV-1a requires.
  auto add = [&hash](int value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d,", value);
    for (int i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(text[i]);
      hash *= 16777619u;
    }
  };
  ForEachInteger(moves, add);
  add(seed);
  add(score);
  add(rating);
  return static_cast<int32_t>(hash);
}

// The checks stop at the first failure. Until all of them pass, command stays Command::kNone and
// start and done are untouched, so a caller may use the struct that command names only after
// Problem::kNone.
TournamentForm::Problem TournamentForm::Read(const FormFields& fields, const Pc1Cipher& cipher, Command& command,
                                             Start& start, Done& done) {
  command = Command::kNone;
  auto text = [&](const char* name) -> std::optional<std::string> {
    const std::optional<std::string> framed = fields.Get(name);
    if (!framed) return std::nullopt;
    return cipher.Decrypt(*framed);
  };
  auto number = [&](const char* name) -> std::optional<int> {
    const std::optional<std::string> plain = text(name);
    return plain ? ReadInt(*plain) : std::nullopt;
  };

  const std::optional<std::string> cmd = text("command");
  if (!cmd || (*cmd != "start" && *cmd != "done")) return Problem::kNoCommand;
  const std::optional<std::string> game = text("game");
  if (!game || *game != kGameName) return Problem::kBadParams;

  const std::optional<int> seed = number("seed");
  const std::optional<std::string> name = text("name");
  const std::optional<std::string> location = text("location");
  const std::optional<int> rating = number("rating");
  if (!seed || !name || !location || !rating) return Problem::kBadParams;

  if (*cmd == "start") {
    start.seed = *seed;
    start.name = *name;
    start.location = *location;
    start.rating = *rating;
    command = Command::kStart;
    return Problem::kNone;
  }

  const std::optional<int> board = number("board");
  const std::optional<int> storeData = number("storedata");
  const std::optional<std::string> pdata = text("pdata");
  const std::optional<int> mv = number("mv");
  const std::optional<int> score = number("score");
  const std::optional<int> oppRating = number("opprating");
  const std::optional<std::string> result = text("result");
  const std::optional<int> experience = number("experience");
  if (!board || !storeData || !pdata || !mv || !score || !oppRating || !result || !experience)
    return Problem::kBadParams;
  // Just the three exact texts count: "1" leaves -1 and is refused. Halves keep a tie an integer,
  // "0.5" becoming 1.
  int halves = -1;
  if (*result == "1.0") halves = 2;
  if (*result == "0.5") halves = 1;
  if (*result == "0.0") halves = 0;
  if (halves < 0 || *score < 0 || *experience < 0 || (*storeData != 0 && *storeData != 1)) return Problem::kBadParams;

  // One of the three fields is enough to mark a computer opponent, and then all three must read; a
  // partial set is refused, not ignored.
  const bool hasOpponent = fields.Get("oppscore") || fields.Get("oppname") || fields.Get("opplocation");
  std::optional<int> oppScore;
  std::optional<std::string> oppName, oppLocation;
  if (hasOpponent) {
    oppScore = number("oppscore");
    oppName = text("oppname");
    oppLocation = text("opplocation");
    if (!oppScore || !oppName || !oppLocation || *oppScore < 0) return Problem::kBadParams;
  }

  std::optional<std::vector<Move>> moves = ReadMoves(*pdata);
  if (!moves) return Problem::kBadParams;
  // The hash covers the parsed moves, not their text, so ReadMoves has to succeed first. A
  // malformed record is therefore kBadParams, while kBadMove means a record that reads whole but
  // does not match mv.
  if (Integrity(*moves, *seed, *score, *rating) != *mv) return Problem::kBadMove;

  done.seed = *seed;
  done.board = *board;
  done.storeData = *storeData;
  done.name = *name;
  done.location = *location;
  done.rating = *rating;
  done.pdata = *pdata;
  done.moves = std::move(*moves);
  done.score = *score;
  done.opponentRating = *oppRating;
  done.resultHalves = halves;
  done.experience = *experience;
  done.computerOpponent = hasOpponent;
  if (hasOpponent) {
    done.opponentScore = *oppScore;
    done.opponentName = *oppName;
    done.opponentLocation = *oppLocation;
  }
  command = Command::kDone;
  return Problem::kNone;
}
