// TournamentRequest: the forms of the online tournament's exchange.  The
// two request bodies (start and done) with their enciphered fields, the
// move record as pdata text, the integrity value "mv" the server checks,
// and the readings of the two replies.  Pure functions: the tournament
// game builds and reads with them, and the tests' server checks the
// requests with the same code.
//
// The replies are outside input: every reading is bounded, numbers
// saturate, and the move record is read only as far as it is sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match3/opponents/MoveInfo.h"

class TournamentRequest {
 public:
  static constexpr const wchar_t* kGameName = L"kx3dlv7";
  static constexpr int kComputerRating = 1500;
  // Bounds of a recorded opponent's moves, the mini board's cells.
  static constexpr int kMaxMoves = 4000;
  static constexpr int kMaxColumn = 12;
  static constexpr int kMaxRow = 10;
  static constexpr int kDoneReplyTokens = 8;
  static constexpr int kTodayReplyTokens = 11;

  // A value as it is sent: narrowed, enciphered, written as "n." numbers.
  static std::wstring Field(const std::wstring& plain);
  static std::wstring Field(int value);

  // "%d,%d,%d," time, sent points, cell count; "%d,%d," per cell;
  // "%d,%d" gold gained and used; moves joined by ",".  A bonus record's
  // points are sent negated (-1, no bonus, stays -1).
  static std::wstring PdataText(const std::vector<MoveInfo>& moves);
  // 32-bit FNV-1a over the decimal texts of the pdata integers, then seed,
  // score and rating, each followed by ",".
  static int32_t Integrity(const std::vector<int>& pdata, int seed, int score, int rating);
  // The integers of a pdata text in order (each part read as ReadInt).
  static std::vector<int> PdataIntegers(const std::wstring& pdata);

  // Experience 11 to 20 is sent as 20.
  static int SentExperience(int experience);

  static std::wstring StartBody(int seed, const std::wstring& name, const std::wstring& location, int rating);

  struct Done {
    int seed = 0;
    int board = 0;
    int storeData = 0;
    std::wstring name;
    std::wstring location;
    int rating = 0;
    std::vector<MoveInfo> moves;
    int score = 0;
    int opponentRating = 0;
    float result = 0.0f;
    int experience = 0;  // as recorded; SentExperience applies
    bool computerOpponent = false;
    int opponentScore = 0;
    std::wstring opponentName;
    std::wstring opponentLocation;
  };
  static std::wstring DoneBody(const Done& done);

  // Leading-digit conversion: optional blanks and sign, then digits; no
  // digits give 0; beyond int it saturates.
  static int ReadInt(const std::wstring& text);
  // The text split at every `separator` (an empty text is one empty part).
  static std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator);

  struct DoneReply {
    int tokens = 0;
    int newRating = 0;
    int referenceScore = 0;
    int reservedInt1 = 0;
    std::wstring reservedText1, reservedText2;
    int reservedInt2 = 0;
    std::wstring topName, topLocation;
    bool hasToday = false;
    int todaysTopScore = 0;
    std::wstring todaysName, todaysLocation;
  };
  // False with fewer than 8 tokens (reply.tokens says how many).
  static bool ReadDoneReply(const std::wstring& text, DoneReply& reply);

  struct StartReply {
    std::wstring name, location;
    int rating = kComputerRating;
    bool computer = true;
    std::vector<MoveInfo> moves;
    int pdataParts = 0;    // parts of the move record
    int leftoverParts = 0; // parts after the last move read
  };
  // Tokens name, location (cut to `locationLimit`), rating, computer flag
  // and, for a recorded opponent, the move record (enciphered or plain).
  // Missing tokens give the computer opponent's values; a record of fewer
  // than 5 parts, or one that gives no move, the computer opponent.
  static StartReply ReadStartReply(const std::wstring& text, int locationLimit);
  // Reads moves from the parts until they run out or one is unsound (a
  // negative count, more cells than parts remain, a cell off the board);
  // the moves before it stay.  At most kMaxMoves.
  static std::vector<MoveInfo> ReadMoves(const std::vector<std::wstring>& parts, size_t& used);
};
