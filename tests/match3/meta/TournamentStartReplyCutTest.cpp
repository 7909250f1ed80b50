// A recorded opponent's move record cut off inside a move: the reading
// keeps the moves that are whole and stops where the cut move begins,
// without reading past the record's last part.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/PC1.h"
#include "match3/meta/TournamentRequest.h"

namespace {

using TR = TournamentRequest;

// One whole move of 11 parts: time 1200, 60 points, three cells, gold 1 and 0.
constexpr wchar_t kWhole[] = L"1200,60,3,1,2,1,3,1,4,1,0";

TEST(TournamentStartReplyCut, ARecordCutInsideAMoveKeepsTheWholeMovesBeforeIt) {
  const struct {
    const char* name;
    std::wstring record;
    size_t moves;   // whole moves read
    int leftover;   // parts of the cut move left unread
  } cases[] = {
      {"a lone move cut after its cell", L"7,30,1,3,4", 0, 5},
      {"a lone move cut after its two cells", L"7,30,2,0,0,1,1", 0, 7},
      {"a lone move cut between its gold fields", L"7,30,1,3,4,2", 0, 6},
      {"a whole move, then one cut after its cells", std::wstring(kWhole) + L",5000,40,2,5,6,7,8", 1, 7},
      {"a whole move, then one cut before its last gold field",
       std::wstring(kWhole) + L",5000,40,2,5,6,7,8,1", 1, 8},
      {"a whole move, then a cut move with no cells", std::wstring(kWhole) + L",9,10,0,1", 1, 4},
  };
  for (const auto& c : cases) {
    for (const std::wstring& token : {c.record, PC1::Encrypt(c.record)}) {
      const TR::StartReply r = TR::ReadStartReply(L"Bea|Leeds|1610|0|" + token, 14);
      ASSERT_EQ(r.moves.size(), c.moves) << c.name;
      EXPECT_EQ(r.leftoverParts, c.leftover) << c.name;
      EXPECT_EQ(r.computer, c.moves == 0) << c.name;
      if (c.moves == 1) {
        EXPECT_EQ(r.moves[0].time, 1200) << c.name;
        EXPECT_EQ(r.moves[0].cells.size(), 3u) << c.name;
        EXPECT_EQ(r.moves[0].goldGained, 1) << c.name;
        EXPECT_EQ(r.moves[0].goldUsed, 0) << c.name;
      }
    }
  }
}

}  // namespace
