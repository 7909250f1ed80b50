// TournamentForm: what the tournament game posts, read and checked.
// Every value of the form is enciphered (Pc1Cipher); the move record
// ("pdata") is checked move by move and against the integrity value "mv"
// the game computes over the record's integers, the seed, the score and
// the rating.  A request that fails a check is answered with the error
// key the game knows for it (see Problem).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FormFields;
class Pc1Cipher;

class TournamentForm {
 public:
  static constexpr const char* kGameName = "kx3dlv7";

  // The error keys of the game's request thread, in the order it tests them.
  enum class Problem { kNone, kBadMove, kBadParams, kNoCommand };
  static const char* ErrorKey(Problem problem);

  struct Move {
    int time = 0;
    int points = 0;  // as sent: a bonus record's points are negated, -1 no bonus
    std::vector<std::pair<int, int>> cells;  // column, row
    int goldGained = 0;
    int goldUsed = 0;
  };

  struct Start {
    int seed = 0;
    std::string name;  // bytes as the game sent them
    std::string location;
    int rating = 0;
  };

  struct Done {
    int seed = 0;
    int board = 0;
    int storeData = 0;
    std::string name;
    std::string location;
    int rating = 0;
    std::string pdata;  // the plain move record
    std::vector<Move> moves;
    int score = 0;
    int opponentRating = 0;
    int resultHalves = 0;  // 2 a win, 1 a tie, 0 a loss
    int experience = 0;
    bool computerOpponent = false;  // the opponent's score, name and place came along
    int opponentScore = 0;
    std::string opponentName;
    std::string opponentLocation;
  };

  enum class Command { kNone, kStart, kDone };
  // Reads a form body; `command` says which of `start` and `done` holds it.
  static Problem Read(const FormFields& fields, const Pc1Cipher& cipher, Command& command, Start& start, Done& done);

  // The moves of a plain record: "time,points,count," then "column,row,"
  // per cell, then "gained,used", moves joined by ",".  Nothing when the
  // record does not read whole (a part no integer, a count beyond the
  // board, a cell off it, parts left over, too many moves).
  static std::optional<std::vector<Move>> ReadMoves(const std::string& pdata);
  // The record text of moves (the form ReadMoves reads).
  static std::string WriteMoves(const std::vector<Move>& moves);
  // The integrity value: 32-bit FNV-1a over the decimal text of every
  // integer of the record, then of the seed, the score and the rating,
  // each followed by ",".
  static int32_t Integrity(const std::vector<Move>& moves, int seed, int score, int rating);
  // A whole decimal integer of int's range ("-12"); nothing otherwise.
  static std::optional<int> ReadInt(const std::string& text);
};
