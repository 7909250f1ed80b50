// The integrity value of a done request against known answers: 32-bit
// FNV-1a (offset 2166136261, prime 16777619) over the decimal texts of the
// pdata integers, then seed, score and rating, each followed by ",".  The
// values below were worked out apart from the client's code, so a change in
// the order or the form of the inputs shows here even where the tests'
// server, which checks with the client's own function, would accept it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match3/meta/TournamentRequest.h"
#include "tests/support/TournamentForm.h"

namespace {

using TR = TournamentRequest;

TEST(TournamentIntegrity, KnownAnswersForInputsWhoseFieldsDiffer) {
  const struct {
    const char* name;
    std::vector<int> pdata;
    int seed, score, rating;
    uint32_t mv;
  } cases[] = {
      // "4711,9000,1530,"
      {"no moves", {}, 4711, 9000, 1530, 0x3579cc04u},
      // "1200,60,3,1,2,1,3,1,4,1,0,5000,-120,0,0,0,4711,9000,1530,"
      {"two moves", {1200, 60, 3, 1, 2, 1, 3, 1, 4, 1, 0, 5000, -120, 0, 0, 0}, 4711, 9000, 1530, 0x6b3e15dau},
      // "7,-3,250,1610,"
      {"a negative seed", {7}, -3, 250, 1610, 0xf6dd340bu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(TR::Integrity(c.pdata, c.seed, c.score, c.rating)), c.mv) << c.name;
  }
}

// The done request sends the same value, as a signed decimal.
TEST(TournamentIntegrity, TheDoneRequestSendsTheKnownAnswer) {
  MoveInfo first;
  first.time = 1200;
  first.points = 60;
  first.cells = {{1, 2}, {1, 3}, {1, 4}};
  first.goldGained = 1;
  MoveInfo bonus;
  bonus.time = 5000;
  bonus.points = 120;
  bonus.bonus = true;
  TR::Done d;
  d.seed = 4711;
  d.name = L"Ann";
  d.location = L"Leeds";
  d.rating = 1530;
  d.score = 9000;
  d.moves = {first, bonus};
  const testsupport::TournamentForm f = testsupport::TournamentForm::Read(TR::DoneBody(d));
  ASSERT_EQ(f.Get(L"pdata"), L"1200,60,3,1,2,1,3,1,4,1,0,5000,-120,0,0,0");
  EXPECT_EQ(f.Get(L"mv"), std::to_wstring(static_cast<int32_t>(0x6b3e15dau)));
}

}  // namespace
