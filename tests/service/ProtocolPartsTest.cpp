// The service's own readings of the protocol against the game's writers:
// the field cipher (the game's PC1 both ways), the move record and its
// integrity value (the game's pdata text and mv), and the HTTP request
// reader with its bounds.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/Debug.h"
#include "framework/core/PC1.h"
#include "match3/meta/TournamentRequest.h"
#include "service/HttpRequest.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceLimits.h"
#include "service/TournamentDesk.h"
#include "service/TournamentForm.h"

namespace {

// Each text is checked three ways: both ciphers give the same framed text, the game reads what the
// service wrote, and the service reads what the game wrote. A round trip through Pc1Cipher alone
// would not do, since a mistake shared by its two directions would cancel out.
TEST(Pc1CipherTest, EnciphersAndDeciphersAsTheGameDoes) {
  const Pc1Cipher cipher;
  // The texts include an empty one, one of 300 characters and one with bytes above 127, which come
  // out negative in the signed decimal framing. The escape in K\xf8ge ends at the g only because g
  // is no hex digit; a letter from a to f there would be taken into the byte.
  const std::string texts[] = {"", "start", "kx3dlv7", "Zo\xeb from K\xf8ge", std::string(300, 'x'),
                               "1200,30,3,0,0,1,0,2,0,0,0"};
  for (const std::string& plain : texts) {
    const std::wstring wide = Debug::S2WS(plain);
    const std::string framed = cipher.Encrypt(plain);
    EXPECT_EQ(framed, Debug::WS2S(PC1::Encrypt(wide))) << plain;
    EXPECT_EQ(PC1::Decrypt(Debug::S2WS(framed)), wide) << plain;
    EXPECT_EQ(cipher.Decrypt(Debug::WS2S(PC1::Encrypt(wide))), plain) << plain;
  }
}

// Framed text is a run of decimal numbers from -128 to 127, each closed by a dot. So 1.2 fails for
// its unclosed last number, 1.. for an empty one, and 128. and -129. for lying one step outside
// the range.
TEST(Pc1CipherTest, RefusesWhatIsNoFramedCipherText) {
  const Pc1Cipher cipher;
  const char* const bad[] = {"1.2", "1..", ".", "-.", "abc.", "128.", "-129.", "1234.", "12.x", " 1.", "+1."};
  for (const char* text : bad) EXPECT_FALSE(cipher.Decrypt(text)) << text;
  // Empty input is a valid empty text, not a refusal; comparing with a string tells the two apart
  // where a plain truth test would not.
  EXPECT_EQ(cipher.Decrypt(""), std::string());
  EXPECT_TRUE(cipher.Decrypt("-128.127.0."));
}

TEST(TournamentFormTest, ReadsTheGamesMoveRecordAndAgreesOnItsCheck) {
  std::vector<MoveInfo> moves(3);
  moves[0].time = 10;
  moves[0].points = 30;
  moves[0].cells = {FrPoint(0, 0), FrPoint(12, 10)};
  moves[1].time = 20;
  moves[1].points = 120;
  moves[1].bonus = true;
  moves[1].goldGained = 2;
  moves[2].time = 30;
  moves[2].points = -1;
  moves[2].bonus = true;
  moves[2].goldUsed = 1;
  // The prefixes run from no moves to all three, so an empty record must also read as a list of
  // zero moves and be written back unchanged.
  for (size_t n = 0; n <= moves.size(); ++n) {
    const std::vector<MoveInfo> some(moves.begin(), moves.begin() + static_cast<long>(n));
    const std::string pdata = Debug::WS2S(TournamentRequest::PdataText(some));
    const auto read = TournamentForm::ReadMoves(pdata);
    ASSERT_TRUE(read) << pdata;
    ASSERT_EQ(read->size(), n);
    EXPECT_EQ(TournamentForm::WriteMoves(*read), pdata);
    for (int seed : {0, 4242, -7}) {
      EXPECT_EQ(TournamentForm::Integrity(*read, seed, 900, 1500),
                TournamentRequest::Integrity(TournamentRequest::PdataIntegers(Debug::S2WS(pdata)), seed, 900, 1500))
          << pdata;
    }
  }
  EXPECT_NE(TournamentForm::Integrity({}, 1, 900, 1500), TournamentForm::Integrity({}, 1, 901, 1500));
}

TEST(TournamentFormTest, RefusesARecordThatDoesNotReadWhole) {
  // A move takes five parts plus two for each cell: time, points, cell count, the column and row
  // pairs, then two more numbers. With a count of 1 it needs seven, so 1,2,1,0,0,0 is one short.
  // The two off-board rows do have seven parts, so only the range check can refuse them: columns
  // end at 12 and rows at 10.
  const char* const bad[] = {
      "1,2,3",                    // fewer than five parts
      "1,2,1,0,0,0",              // a cell's row missing
      "1,2,0,0,0,9",              // a part left over
      "1,2,-1,0,0",               // a negative count
      "1,2,1,13,0,0,0",           // a column off the board
      "1,2,1,0,11,0,0",           // a row off the board
      "1,2,0,0,x",                // a part no integer
      "1,2,0,0,",                 // an empty part
      "1,2,0,0,99999999999",      // beyond int
      "-5,2,0,0,0",               // a time before the board began
      "1,2,144,0,0,0,0",          // more cells than the board has
  };
  for (const char* pdata : bad) EXPECT_FALSE(TournamentForm::ReadMoves(pdata)) << pdata;

  std::string many;
  // Counting up to and including kMaxMoves writes one move more than the limit.
  for (int i = 0; i <= ServiceLimits::kMaxMoves; ++i) many += (i ? "," : "") + std::string("1,2,0,0,0");
  EXPECT_FALSE(TournamentForm::ReadMoves(many));
  // Ten characters are the nine of 1,2,0,0,0 and the comma behind it, so the cut removes exactly
  // the first move.
  EXPECT_TRUE(TournamentForm::ReadMoves(many.substr(10)));  // one move fewer: the limit itself
}

TEST(TournamentDeskTest, RatingsMoveByTheExpectedScore) {
  struct Case {
    // The result is counted in half points: 2 for a win, 1 for a tie, 0 for a loss.
    int rating, opponent, halves, experience, after;
  };
  // The new rating is the old one plus K times (result minus expected score). At 1500 against 1900
  // the expected score is 1/11, so with K 15 a win adds 13.6 and gives 1514, while a loss takes
  // 1.4 and gives 1499. An exact half rounds up: 1507.5 becomes 1508.
  const Case cases[] = {
      {1500, 1500, 2, 0, 1520},  // K 40, expected 0.5
      {1500, 1500, 1, 5, 1500},  // a tie between equals changes nothing
      {1500, 1500, 0, 10, 1485}, // K 30 at ten games
      {1500, 1500, 2, 11, 1508}, // K 15 from eleven
      {1500, 1900, 2, 20, 1514}, // beating a far stronger player
      {1500, 1900, 0, 20, 1499},
      {105, 105, 0, 20, 100},    // kept within the bounds
      {2995, 2995, 2, 20, 3000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TournamentDesk::NewRating(c.rating, c.opponent, c.halves, c.experience), c.after)
        << c.rating << " v " << c.opponent;
}

TEST(HttpRequestTest, ReadsWholeRequestsAndSaysWhatIsWrongWithOthers) {
  using P = HttpRequest::Parse;
  struct Case {
    const char* name;
    std::string bytes;
    P parse;
  };
  // This value alone is one byte over the head limit, so the rest of the request cannot matter.
  const std::string big(ServiceLimits::kMaxHeaderBytes + 1, 'a');
  // kIncomplete means that the bytes so far are fine and more may follow, unlike the refusals,
  // which no further bytes can mend. The post case carries a line end behind its three counted
  // bytes, and that must not spoil the request.
  const Case cases[] = {
      {"get", "GET /dgu?ver=1 HTTP/1.1\r\nHost: x\r\n\r\n", P::kComplete},
      {"bare line ends", "GET /dgu HTTP/1.0\n\n", P::kComplete},
      {"post", "POST /quickmatch/qms HTTP/1.1\r\ncontent-LENGTH: 3\r\n\r\nabc\r\n", P::kComplete},
      {"head not ended", "GET /dgu HTTP/1.1\r\nHost: x\r\n", P::kIncomplete},
      {"body short", "POST /q HTTP/1.1\r\nContent-Length: 4\r\n\r\nabc", P::kIncomplete},
      {"no target", "GET HTTP/1.1\r\n\r\n", P::kBadRequest},
      {"target not a path", "GET dgu HTTP/1.1\r\n\r\n", P::kBadRequest},
      {"three blanks", "GET /a b HTTP/1.1\r\n\r\n", P::kBadRequest},
      {"no version", "GET /a HTTP/2\r\n\r\n", P::kBadRequest},
      {"header without colon", "GET /a HTTP/1.1\r\nHost\r\n\r\n", P::kBadRequest},
      {"header name with blank", "GET /a HTTP/1.1\r\nHo st: x\r\n\r\n", P::kBadRequest},
      {"signed length", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", P::kBadRequest},
      {"ten-digit length", "POST /a HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\n", P::kTooLarge},
      {"head too big", "GET /a HTTP/1.1\r\nX: " + big + "\r\n\r\n", P::kTooLarge},
      {"post without length", "POST /a HTTP/1.1\r\n\r\n", P::kLengthRequired},
      {"delete", "DELETE /a HTTP/1.1\r\n\r\n", P::kNotImplemented},
  };
  for (const Case& c : cases) {
    HttpRequest r;
    EXPECT_EQ(HttpRequest::Read(c.bytes, r), c.parse) << c.name;
  }
  std::string many = "GET /a HTTP/1.1\r\n";
  for (int i = 0; i <= ServiceLimits::kMaxHeaderLines; ++i) many += "X" + std::to_string(i) + ": y\r\n";
  HttpRequest r;
  EXPECT_EQ(HttpRequest::Read(many + "\r\n", r), P::kTooLarge);
}

TEST(HttpRequestTest, TakesTheCountedBodyAndTheTargetsParts) {
  HttpRequest r;
  // The length of 5 covers ab=cd only, so the line end after it must stay out of the body. The
  // header is sent in one letter case and asked for in another, and an absent header reads as an
  // empty string.
  ASSERT_EQ(HttpRequest::Read("POST /quickmatch/qms?x=1 HTTP/1.1\r\nContent-length: 5\r\n\r\nab=cd\r\n", r),
            HttpRequest::Parse::kComplete);
  EXPECT_EQ(r.body, "ab=cd");
  EXPECT_EQ(r.Path(), "/quickmatch/qms");
  EXPECT_EQ(r.Query(), "x=1");
  EXPECT_EQ(r.Header("CONTENT-LENGTH"), "5");
  EXPECT_EQ(r.Header("Host"), "");
}

}  // namespace
