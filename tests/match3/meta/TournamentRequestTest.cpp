// The tournament's request bodies and the readings of the server's
// replies: enciphered fields in their order, the move record and its
// integrity value, and replies that are short, odd or hostile.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/core/PC1.h"
#include "match3/meta/TournamentRequest.h"
#include "tests/support/TournamentForm.h"

namespace {

using TR = TournamentRequest;
using Form = testsupport::TournamentForm;

// Points are given as a positive number even for a bonus; the minus sign appears when the record
// is written as text.
MoveInfo Move(int time, int points, std::vector<FrPoint> cells, int gained = 0, int used = 0, bool bonus = false) {
  MoveInfo m;
  m.time = time;
  m.points = points;
  m.cells = std::move(cells);
  m.goldGained = gained;
  m.goldUsed = used;
  m.bonus = bonus;
  return m;
}

// One ordinary move of three cells and one bonus without cells, so a record holds both kinds. The
// computer opponent's fields stay unset, and tests that need them fill them in.
TR::Done Sample() {
  TR::Done d;
  d.seed = 4711;
  d.board = 3;
  d.storeData = 1;
  d.name = L"Ann";
  d.location = L"Leeds";
  d.rating = 1530;
  d.moves = {Move(1200, 60, {{1, 2}, {1, 3}, {1, 4}}, 1, 0), Move(5000, 120, {}, 0, 0, true)};
  d.score = 9000;
  d.opponentRating = 1610;
  d.result = 1.0f;
  d.experience = 3;
  return d;
}

TEST(TournamentRequestTest, StartRequestSendsItsFieldsEncipheredInOrder) {
  const std::wstring body = TR::StartBody(4711, L"Ann", L"Leeds", 1530);
  const Form f = Form::Read(body);
  // Compares the names as a list, so a field that is moved, added or dropped fails here.
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"command", L"game", L"seed", L"name", L"location", L"rating"}));
  EXPECT_EQ(f.Get(L"command"), L"start");
  EXPECT_EQ(f.Get(L"game"), L"kx3dlv7");
  EXPECT_EQ(f.Get(L"seed"), L"4711");
  EXPECT_EQ(f.Get(L"name"), L"Ann");
  EXPECT_EQ(f.Get(L"location"), L"Leeds");
  EXPECT_EQ(f.Get(L"rating"), L"1530");
  // Nothing travels in clear: the name is not in the body.
  EXPECT_EQ(body.find(L"Ann"), std::wstring::npos);
  EXPECT_EQ(body.find(L"start"), std::wstring::npos);
}

TEST(TournamentRequestTest, DoneRequestCarriesTheRecordAndAnIntegrityTheServerAccepts) {
  TR::Done d = Sample();
  const Form f = Form::Read(TR::DoneBody(d));
  EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"command", L"game", L"seed", L"board", L"storedata", L"name",
                                                  L"location", L"rating", L"pdata", L"mv", L"score", L"opprating",
                                                  L"result", L"experience"}));
  EXPECT_EQ(f.Get(L"command"), L"done");
  EXPECT_EQ(f.Get(L"board"), L"3");
  EXPECT_EQ(f.Get(L"storedata"), L"1");
  // The first move reads time 1200, points 60, 3 cells, the pairs 1,2 1,3 1,4, then gold gained 1
  // and used 0. The bonus follows as 5000,-120, with 0 cells and no gold.
  EXPECT_EQ(f.Get(L"pdata"), L"1200,60,3,1,2,1,3,1,4,1,0,5000,-120,0,0,0");
  EXPECT_EQ(f.Get(L"result"), L"1.0");
  EXPECT_EQ(f.Get(L"opprating"), L"1610");
  EXPECT_TRUE(f.IntegrityHolds());
  // A score changed on the way no longer matches.
  Form tampered = f;
  // Works on a copy and leaves the mv field alone, so the old integrity value meets a new score.
  for (auto& field : tampered.fields)
    if (field.first == L"score") field.second = L"9001";
  EXPECT_FALSE(tampered.IntegrityHolds());
}

TEST(TournamentRequestTest, ComputerOpponentFieldsAndTheResultTexts) {
  TR::Done d = Sample();
  d.computerOpponent = true;
  d.opponentScore = 7000;
  d.opponentName = L"Bot";
  d.opponentLocation = L"Here";
  d.result = 0.5f;
  const Form f = Form::Read(TR::DoneBody(d));
  EXPECT_EQ(f.Get(L"oppscore"), L"7000");
  EXPECT_EQ(f.Get(L"oppname"), L"Bot");
  EXPECT_EQ(f.Get(L"opplocation"), L"Here");
  // The opponent's three fields come after experience, so the order of the earlier fields is the
  // same with or without them.
  EXPECT_EQ(f.Names().back(), L"opplocation");
  EXPECT_EQ(f.Get(L"result"), L"0.5");
  d.computerOpponent = false;
  d.result = 0.0f;
  const Form g = Form::Read(TR::DoneBody(d));
  EXPECT_FALSE(g.Has(L"oppscore"));
  EXPECT_FALSE(g.Has(L"oppname"));
  EXPECT_EQ(g.Get(L"result"), L"0.0");
}

TEST(TournamentRequestTest, ExperienceElevenToTwentyIsSentAsTwenty) {
  // The rows stand on both sides of each edge: 10 goes as it is, 11 becomes 20, and 21 is again
  // sent unchanged.
  const struct {
    int recorded, sent;
  } cases[] = {{3, 3}, {10, 10}, {11, 20}, {15, 20}, {20, 20}, {21, 21}, {25, 25}};
  for (const auto& c : cases) {
    TR::Done d = Sample();
    d.experience = c.recorded;
    EXPECT_EQ(Form::Read(TR::DoneBody(d)).Get(L"experience"), std::to_wstring(c.sent)) << c.recorded;
  }
}

TEST(TournamentRequestTest, PdataOfNoMovesIsEmptyAndBonusRecordsAreNegated) {
  TR::Done d = Sample();
  d.moves.clear();
  const Form f = Form::Read(TR::DoneBody(d));
  EXPECT_EQ(f.Get(L"pdata"), L"");
  // With no moves the value still covers seed, score and rating.
  EXPECT_TRUE(f.IntegrityHolds());
  EXPECT_EQ(TR::PdataText({Move(10, 120, {}, 0, 0, true)}), L"10,-120,0,0,0");
  // A bonus already at -1 is not negated: 1 would read back as an ordinary move, since the minus
  // sign is what marks a bonus.
  EXPECT_EQ(TR::PdataText({Move(10, -1, {}, 0, 0, true)}), L"10,-1,0,0,0");
  EXPECT_EQ(TR::PdataText({Move(10, 40, {{0, 0}}, 2, 1)}), L"10,40,1,0,0,2,1");
}

TEST(TournamentRequestTest, IntegrityDependsOnEveryInput) {
  const std::vector<int> p = {1, 2, 3};
  // The base for the four checks below, each of which changes a single input.
  const int base = TR::Integrity(p, 1, 2, 3);
  EXPECT_NE(base, TR::Integrity({1, 2, 4}, 1, 2, 3));
  EXPECT_NE(base, TR::Integrity(p, 2, 2, 3));
  EXPECT_NE(base, TR::Integrity(p, 1, 3, 3));
  EXPECT_NE(base, TR::Integrity(p, 1, 2, 4));
  // The separators count: 12,3 is not 1,23.
  EXPECT_NE(TR::Integrity({12, 3}, 0, 0, 0), TR::Integrity({1, 23}, 0, 0, 0));
  // FNV-1a of "0,0,0," from its published offset and prime.
  uint32_t h = 2166136261u;
  // The unsigned 32-bit product wraps around by rule, which the hash relies on. The cast keeps a
  // char from being sign-extended before the exclusive or.
  for (char c : std::string("0,0,0,")) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  EXPECT_EQ(TR::Integrity({}, 0, 0, 0), static_cast<int32_t>(h));
}

TEST(TournamentRequestTest, ReadIntTakesLeadingDigitsAndSaturates) {
  // A leading space and one sign are accepted, and reading stops at the first character that is
  // not a digit. Without digits the value is 0; one too large for int stops at its nearest limit.
  const struct {
    const wchar_t* text;
    int value;
  } cases[] = {{L"1530", 1530}, {L"-7", -7}, {L" 12abc", 12}, {L"abc", 0}, {L"", 0},
               {L"99999999999999", INT_MAX}, {L"-99999999999999", INT_MIN}, {L"+5", 5}, {L"-", 0}};
  for (const auto& c : cases) EXPECT_EQ(TR::ReadInt(c.text), c.value) << std::wstring(c.text).size();
}

TEST(TournamentRequestTest, DoneReplyOfEightElevenAndSevenTokens) {
  TR::DoneReply r;
  // Counting from 0, token 0 is the new rating, 1 the reference score, and 6 and 7 the top
  // player's name and place. A reply of eleven tokens adds the day's score, name and place as 8 to
  // 10.
  ASSERT_TRUE(TR::ReadDoneReply(L"1530|8000|1|a|b|2|Top|Town", r));
  EXPECT_EQ(r.newRating, 1530);
  EXPECT_EQ(r.referenceScore, 8000);
  EXPECT_EQ(r.topName, L"Top");
  EXPECT_EQ(r.topLocation, L"Town");
  EXPECT_FALSE(r.hasToday);

  TR::DoneReply t;
  ASSERT_TRUE(TR::ReadDoneReply(L"1530|8000|1|a|b|2|Top|Town|12000|Day|City", t));
  EXPECT_TRUE(t.hasToday);
  EXPECT_EQ(t.todaysTopScore, 12000);
  EXPECT_EQ(t.todaysName, L"Day");
  EXPECT_EQ(t.todaysLocation, L"City");

  // Ten tokens are not a day's data.
  TR::DoneReply ten;
  ASSERT_TRUE(TR::ReadDoneReply(L"1|2|3|a|b|4|T|W|5|D", ten));
  EXPECT_FALSE(ten.hasToday);

  TR::DoneReply s;
  EXPECT_FALSE(TR::ReadDoneReply(L"1530|8000|1|a|b|2|Top", s));
  // The count is filled in even when the reply is refused.
  EXPECT_EQ(s.tokens, 7);
  TR::DoneReply junk;
  ASSERT_TRUE(TR::ReadDoneReply(L"x|99999999999|-5|a|b|c|T|W", junk));
  EXPECT_EQ(junk.newRating, 0);
  EXPECT_EQ(junk.referenceScore, INT_MAX);
}

TEST(TournamentRequestTest, StartReplyWithARecordPlainOrEnciphered) {
  // Three records of 11, 5 and 5 parts. A record takes 5 parts plus 2 for each cell, so the first
  // needs 5 + 2 * 3 = 11.
  const std::wstring record = L"1200,60,3,1,2,1,3,1,4,1,0,5000,-120,0,0,0,9000,-1,0,0,0";
  // The same expectations hold for both forms, so the reader has to tell a plain record from an
  // enciphered one by itself.
  for (const std::wstring& token : {record, PC1::Encrypt(record)}) {
    const TR::StartReply r = TR::ReadStartReply(L"Bea|Manchester City Centre|1610|0|" + token, 14);
    EXPECT_FALSE(r.computer);
    EXPECT_EQ(r.name, L"Bea");
    EXPECT_EQ(r.location, L"Manchester Cit");  // cut to the input's limit
    EXPECT_EQ(r.rating, 1610);
    ASSERT_EQ(r.moves.size(), 3u);
    EXPECT_EQ(r.moves[0].cells.size(), 3u);
    EXPECT_EQ(r.moves[0].cells[2].y, 4);
    EXPECT_EQ(r.moves[0].goldGained, 1);
    EXPECT_FALSE(r.moves[0].bonus);
    EXPECT_TRUE(r.moves[1].bonus);
    EXPECT_EQ(r.moves[1].points, 120);
    EXPECT_TRUE(r.moves[2].bonus);
    // Points of -1 mark a bonus worth nothing: the sign keeps the kind, and the value reads as 0.
    EXPECT_EQ(r.moves[2].points, 0);
    // 11 + 5 + 5 = 21 parts, so nothing is left over.
    EXPECT_EQ(r.leftoverParts, 0);
  }
  // What the player sent comes back as it went.
  const std::vector<MoveInfo> sent = {Move(10, 30, {{12, 10}, {0, 0}}, 1, 2), Move(20, 120, {}, 0, 0, true)};
  const TR::StartReply back = TR::ReadStartReply(L"a|b|1|0|" + PC1::Encrypt(TR::PdataText(sent)), 14);
  ASSERT_EQ(back.moves.size(), 2u);
  EXPECT_EQ(back.moves[0].cells[0].x, 12);
  EXPECT_EQ(back.moves[0].goldUsed, 2);
  EXPECT_EQ(back.moves[1].points, 120);
}

TEST(TournamentRequestTest, StartReplyGivesTheComputerWhenTheRecordIsMissingOrUnsound) {
  // Reading stops at the first unsound record and keeps the moves before it. For example, a count
  // of 50 cells needs 5 + 2 * 50 = 105 parts where 7 are there, so no move is kept. The six
  // letters give five zeros for one move without cells, and the sixth part is too little for
  // another.
  const struct {
    const wchar_t* reply;
    const wchar_t* name;
    int rating;
    size_t moves;  // kept before an unsound part
  } cases[] = {
      {L"Bea|Leeds|1610|1|1,2,0,0,0", L"Bea", 1610, 0},        // the computer, its record ignored
      {L"", L"", 1500, 0},                                    // nothing at all
      {L"Bea|Leeds", L"Bea", 1500, 0},                        // short: missing tokens are the computer's
      {L"Bea|Leeds|1610|0", L"Bea", 1610, 0},                 // no record
      {L"Bea|Leeds|1610|0|1,2,3", L"Bea", 1610, 0},           // fewer than 5 parts
      {L"Bea|Leeds|1610|0|a,b,c,d,e,f", L"Bea", 1610, 1},     // letters read as 0: one empty move
      {L"Bea|Leeds|1610|0|1,2,-1,0,0", L"Bea", 1610, 0},      // a negative count
      {L"Bea|Leeds|1610|0|1,2,50,0,0,0,0", L"Bea", 1610, 0},  // more cells than parts
      {L"Bea|Leeds|1610|0|1,2,1,13,0,0,0", L"Bea", 1610, 0},  // column off the board
      {L"Bea|Leeds|1610|0|1,2,1,0,11,0,0", L"Bea", 1610, 0},  // row off the board
      {L"Bea|Leeds|1610|0|1,2,0,0,0,5,6,1,-3,0,0,0", L"Bea", 1610, 1},  // the first stays
      {L"Bea|Leeds|99999999999|0|1,2", L"Bea", INT_MAX, 0},
      {L"Bea|Leeds|-40|0|-5.3.", L"Bea", -40, 0},              // deciphers to junk
  };
  for (const auto& c : cases) {
    const TR::StartReply r = TR::ReadStartReply(c.reply, 14);
    EXPECT_EQ(r.name, c.name) << c.reply;
    EXPECT_EQ(r.rating, c.rating) << c.reply;
    EXPECT_EQ(r.moves.size(), c.moves) << c.reply;
    // The computer plays whenever no move was kept, whatever the fourth token says; name and
    // rating from the reply still stand.
    EXPECT_EQ(r.computer, c.moves == 0) << c.reply;
  }
}

TEST(TournamentRequestTest, RecordWithNulBytesAndManyMovesStaysBounded) {
  std::wstring nul = L"Bea|Le";
  // Appended as a single character, because a text literal added as a pointer would end at the
  // nul.
  nul += L'\0';
  nul += L"eds|1610|0|1,2,0,0,0";
  const TR::StartReply r = TR::ReadStartReply(nul, 14);
  // The nul does not cut the reply short: the record behind it is still read.
  EXPECT_EQ(r.moves.size(), 1u);
  std::wstring many;
  // Together with the last record, added without a comma, this makes 51 more than the limit. Those
  // stay unread at 5 parts each, 51 * 5 = 255.
  for (int i = 0; i < TR::kMaxMoves + 50; ++i) many += L"1,2,0,0,0,";
  many += L"1,2,0,0,0";
  const TR::StartReply big = TR::ReadStartReply(L"a|b|1|0|" + many, 14);
  EXPECT_EQ(big.moves.size(), static_cast<size_t>(TR::kMaxMoves));
  EXPECT_EQ(big.leftoverParts, 51 * 5);
  // A points value at the bottom of int turns into a bonus without overflow.
  const TR::StartReply low = TR::ReadStartReply(L"a|b|1|0|1,-99999999999,0,0,0", 14);
  ASSERT_EQ(low.moves.size(), 1u);
  EXPECT_EQ(low.moves[0].points, INT_MAX);
}

}  // namespace
