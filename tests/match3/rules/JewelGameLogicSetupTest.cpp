// Round set-up, item kinds and streams, filling and the counting queries.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "framework/core/Framework.h"
#include "match3/rules/JewelGameLogic.h"
#include "tests/match3/rules/JewelBoardText.h"

namespace {

using jeweltest::BoardRig;
using jeweltest::Slot;
using L = JewelGameLogic;

// ---- the grids of a round --------------------------------------------------

struct MainCharCase {
  // The quest type decides how the character ch is read.
  int quest;
  wchar_t ch;
  // Both values are expected at column 6, row 4. An existing cell starts with item 0, meaning
  // empty, and a missing cell reads as kNoCell in both grids.
  int item, space;
};

// Digits 1 and 4 give cells only in quest 1, 2 and 5 only in quest 2, and 3 and 6 in both. The
// first of each kind, 1 to 3, is a plain cell and the second, 4 to 6, a goal lock. So '4' locks
// the cell in quest 1 and leaves a hole in quest 2.
TEST(JewelSetupRows, MainRowCharactersByQuest) {
  const MainCharCase cases[] = {
      {1, L'1', 0, L::kPlain},           {1, L'2', L::kNoCell, L::kNoCell}, {1, L'3', 0, L::kPlain},
      {1, L'4', 0, L::kGoalLock},        {1, L'5', L::kNoCell, L::kNoCell}, {1, L'6', 0, L::kGoalLock},
      {2, L'1', L::kNoCell, L::kNoCell}, {2, L'2', 0, L::kPlain},           {2, L'3', 0, L::kPlain},
      {2, L'4', L::kNoCell, L::kNoCell}, {2, L'5', 0, L::kGoalLock},        {2, L'6', 0, L::kGoalLock},
      {1, L'0', L::kNoCell, L::kNoCell}, {1, L'a', L::kNoCell, L::kNoCell}, {2, L'7', L::kNoCell, L::kNoCell},
  };
  for (const MainCharCase& k : cases) {
    BoardRig rig;
    RoundRecord* round = rig.Start(1);
    // '3' is a cell in either quest, so the row stays whole around the one character under test.
    round->rows[4] = std::wstring(13, L'3');
    round->rows[4][6] = k.ch;
    // The quest type must be set before InitRound, which reads the rows by it.
    rig.logic->SetQuestType(k.quest);
    ASSERT_TRUE(rig.logic->InitRound(round));
    EXPECT_EQ(rig.logic->GetItem(6, 4), k.item) << "quest " << k.quest << " char " << static_cast<char>(k.ch);
    EXPECT_EQ(rig.logic->GetSpace(6, 4), k.space) << "quest " << k.quest << " char " << static_cast<char>(k.ch);
  }
}

// Each string is a whole layer row of one character, so it touches only column 0; space is what
// cell (0, 2) must hold afterwards.
struct LayerCase {
  int quest;
  const wchar_t* b;
  const wchar_t* d;
  const wchar_t* t;
  int space;
};

// The layers apply in the order b, d, t, and a later one overwrites an earlier one, but only when
// its digit belongs to the quest. With "1", "1", "1" in quest 1 the cell ends as a trap. With d
// "2" and t "1" in quest 2 it stays a catcher, because '1' is not a digit of that quest.
TEST(JewelSetupRows, LayersApplyByQuestAndLaterLayersWin) {
  const LayerCase cases[] = {
      {1, L"1", L"0", L"0", L::kBuried1}, {1, L"4", L"0", L"0", L::kBuried2}, {1, L"3", L"0", L"0", L::kBuried1},
      {1, L"6", L"0", L"0", L::kBuried2}, {1, L"2", L"0", L"0", L::kPlain},   {1, L"5", L"0", L"0", L::kPlain},
      {2, L"2", L"0", L"0", L::kBuried1}, {2, L"1", L"0", L"0", L::kPlain},   {2, L"5", L"0", L"0", L::kBuried2},
      {1, L"0", L"1", L"0", L::kCatcher}, {1, L"0", L"0", L"3", L::kTrap},    {1, L"1", L"1", L"0", L::kCatcher},
      {1, L"1", L"1", L"1", L::kTrap},    {1, L"a", L"a", L"a", L::kPlain},   {2, L"0", L"2", L"1", L::kCatcher},
  };
  for (const LayerCase& k : cases) {
    BoardRig rig;
    RoundRecord* round = rig.Start(1);
    round->bRows[2] = k.b;
    round->dRows[2] = k.d;
    round->tRows[2] = k.t;
    rig.logic->SetQuestType(k.quest);
    ASSERT_TRUE(rig.logic->InitRound(round));
    // k refers into the array, so the pointer difference is the index of the failing case.
    EXPECT_EQ(rig.logic->GetSpace(0, 2), k.space) << "quest " << k.quest << " case " << (&k - cases);
  }
}

// The main rows alone decide where cells exist. Column 0 has '0' there, so the '1' in the b layer
// has nothing to change.
TEST(JewelSetupRows, LayersNeverMakeACell) {
  BoardRig rig;
  RoundRecord* round = rig.Start(1);
  round->rows[0] = L"0333333333333";
  round->bRows[0] = L"1";
  // Column 1 is a real cell, and its trap shows that the layer row itself was read.
  round->tRows[0] = L"03";
  ASSERT_TRUE(rig.logic->InitRound(round));
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kNoCell);
  EXPECT_EQ(rig.logic->GetItem(0, 0), L::kNoCell);
  EXPECT_EQ(rig.logic->GetSpace(1, 0), L::kTrap);
}

// Rows absent from the vector and columns past the end of a string must read as holes instead of
// being indexed out of range.
TEST(JewelSetupRows, MissingRowsAndShortRowsReadAsNoCell) {
  BoardRig rig;
  RoundRecord* round = rig.Start(1);
  round->rows.resize(3);
  round->rows[1] = L"333";
  round->bRows[0] = L"4";  // short layer rows are fine too
  ASSERT_TRUE(rig.logic->InitRound(round));
  // Rows 0 and 2 are full with 13 cells, row 1 has 3 and the rows from 3 up are gone, which makes
  // 29.
  EXPECT_EQ(rig.logic->CountCells(), 13 + 3 + 13);
  EXPECT_EQ(rig.logic->GetItem(3, 1), L::kNoCell);
  EXPECT_EQ(rig.logic->GetItem(0, 3), L::kNoCell);
  EXPECT_EQ(rig.logic->GetSpace(0, 0), L::kBuried2);
  EXPECT_TRUE(rig.logic->HasTwoLayerBuried());
  EXPECT_EQ(rig.logic->GetFirstTwoLayerBuried(), FrPoint(0, 0));
}

// Rows made only of '0' count as empty, and then the normal rows are used. One filled gold row
// switches the whole grid over, so the normal rows add nothing to it.
TEST(JewelSetupRows, GoldQuestUsesItsRowsOnlyWhenOneIsNotEmpty) {
  BoardRig rig;
  RoundRecord* round = rig.Start(1);
  rig.config->finalLevel = 1;  // level 1 is played as a gold quest
  // The quest type is worked out when the level is set, so this call must follow the change to
  // finalLevel.
  rig.logic->SetLevelAndRound(1, 1);
  ASSERT_EQ(rig.logic->GetQuestType(), 2);
  ASSERT_TRUE(rig.logic->InitRound(round));
  EXPECT_EQ(rig.logic->CountCells(), 143);  // all "0000000000000": the normal rows
  // Three '2' characters are three cells in quest 2, at columns 0 to 2 of row 5. The other gold
  // rows are all '0', hence the count of 3.
  round->goldQuestRows[5] = L"2220000000000";
  ASSERT_TRUE(rig.logic->InitRound(round));
  EXPECT_EQ(rig.logic->CountCells(), 3);
  EXPECT_EQ(rig.logic->GetItem(2, 5), 0);
}

// InitRound picks the board id by the quest type, so it is run again after the type changes.
TEST(JewelSetupRows, BoardIdFollowsTheQuest) {
  BoardRig rig;
  RoundRecord* round = rig.Start(1);
  round->boardId = 11;
  round->goldQuestBoardId = 12;
  rig.logic->InitRound(round);
  EXPECT_EQ(rig.logic->GetBoardId(), 11);
  rig.logic->SetQuestType(2);
  rig.logic->InitRound(round);
  EXPECT_EQ(rig.logic->GetBoardId(), 12);
}

TEST(JewelSetupRows, MissingRecordsAreRefusedAndQueriesSeeNoBoard) {
  BoardRig rig;
  // This fresh logic has had no level or round set. Until it has, the queries must answer without
  // reading a board: no cells, no match, and -2 from TrySwap.
  rig.logic = std::make_unique<jeweltest::TestLogic>(nullptr, &rig.host, rig.config.get(), false);
  EXPECT_EQ(rig.logic->CountCells(), 0);
  EXPECT_FALSE(rig.logic->WouldMatchAt(0, 0));
  EXPECT_EQ(rig.logic->TrySwap(0, 0, 1, 0), -2);
  EXPECT_FALSE(rig.logic->InitRound(nullptr));
  EXPECT_EQ(rig.logic->SetLevelAndRound(1, 1), nullptr);  // no level at all
  rig.round = jeweltest::AddRound(*rig.config, jeweltest::MakeRound(1, 1, 1, BoardRig::CommonKinds()));
  EXPECT_EQ(rig.logic->SetLevelAndRound(1, 1), rig.round);
  // A known level with an unknown round returns null but still stores the numbers, unlike an
  // unknown level.
  EXPECT_EQ(rig.logic->SetLevelAndRound(1, 2), nullptr);
  EXPECT_EQ(rig.logic->GetRoundNumber(), 2);  // the level was found: the numbers are taken
  EXPECT_EQ(rig.logic->SetLevelAndRound(0, 1), nullptr);
  EXPECT_EQ(rig.logic->SetLevelAndRound(2, 1), nullptr);
  // Levels 0 and 2 were both asked for with round 1. The round number is still 2, so a failed
  // level lookup leaves the state alone.
  EXPECT_EQ(rig.logic->GetRoundNumber(), 2);
  // A round whose level number finds no level.
  auto stray = jeweltest::MakeRound(5, 1, 1, BoardRig::CommonKinds());
  EXPECT_FALSE(rig.logic->InitRound(stray.get()));
  // After a refused InitRound there is no round to deal for, so choosing items fails too.
  EXPECT_FALSE(rig.logic->ChooseRoundItems());
}

// ---- choosing the items ------------------------------------------------------

TEST(JewelSetupItems, AllFrequenciesZeroFail) {
  BoardRig rig;
  // The second argument of Slot is the frequency, and 0 takes the kind out of the draw. With both
  // slots at 0 nothing can be dealt.
  rig.Start(1, {Slot(2, 0), Slot(3, 0)});
  EXPECT_FALSE(rig.logic->ChooseRoundItems());
}

// A required kind that is not earned and may not be replaced stops the round. The refusal also
// starts one award animation on the host.
TEST(JewelSetupItems, RequiredKindNotEarnedFailsWithoutSubstitution) {
  BoardRig rig;
  ItemSlot required = Slot(9);
  required.required = true;
  required.allowSubstitution = false;
  rig.Start(1, {Slot(2), Slot(3), Slot(4), Slot(5), required});
  // The awarded list is consulted only while allUnlocked is false.
  rig.host.allUnlocked = false;
  rig.host.awarded = {2, 3, 4, 5};
  EXPECT_FALSE(rig.logic->ChooseRoundItems());
  EXPECT_EQ(rig.host.awardAnimations, 1);
  rig.host.awarded.push_back(9);
  EXPECT_TRUE(rig.logic->ChooseRoundItems());
  rig.host.awarded = {2, 3, 4, 5};
  rig.host.allUnlocked = true;  // everything open: nothing is checked
  EXPECT_TRUE(rig.logic->ChooseRoundItems());
}

// One row of the substitution table, aimed at slot 4, whose own kind is 9. An expected kind of 0
// means the slot was emptied.
struct SubstitutionCase {
  const char* name;
  std::vector<int> alternates;  // "r1altitem%dtype"
  std::vector<int> common;      // "commonitem%d" set for these kinds
  std::vector<int> awarded;
  int expected;  // slot 4's kind afterwards
};

// An unearned kind is replaced by the first alternate that is earned and not in another slot, and
// failing that by the nearest lower common kind with the same properties. For alternates 3, 12, 11
// the 3 already sits in slot 2, so 12 wins. For common kinds 8 and 7 the walk down from 9 passes
// 8, which is not earned, and stops at 7.
TEST(JewelSetupItems, SubstitutionTakesAlternatesThenLowerCommonKinds) {
  const SubstitutionCase cases[] = {
      {"earned kind stays", {11}, {}, {2, 3, 4, 5, 6, 9}, 9},
      {"first earned unused alternate", {3, 12, 11}, {}, {2, 3, 4, 5, 6, 11, 12}, 12},
      {"0 ends the alternates", {0, 11}, {8}, {2, 3, 4, 5, 6, 8, 11}, 8},
      {"walk down to an earned common kind", {}, {8, 7}, {2, 3, 4, 5, 6, 7}, 7},
      {"common kinds of other slots are skipped", {}, {4}, {2, 3, 4, 5, 6}, 0},
      {"nothing qualifies: the slot drops out", {13}, {8}, {2, 3, 4, 5, 6}, 0},
  };
  for (const SubstitutionCase& k : cases) {
    BoardRig rig;
    // Slots are numbered from 1, so the fourth entry, kind 9, is slot 4.
    rig.Start(1, {Slot(2), Slot(3), Slot(4), Slot(9, 5), Slot(5), Slot(6)});
    for (size_t i = 0; i < k.alternates.size(); ++i)
      rig.config->Write(L"level1", L"r1altitem" + std::to_wstring(i + 1) + L"type", k.alternates[i]);
    for (int u : k.common) rig.config->Write(L"spacesitems", L"commonitem" + std::to_wstring(u), 1);
    rig.host.allUnlocked = false;
    rig.host.awarded = k.awarded;
    // Choosing succeeds even when slot 4 drops out, since the other five kinds are enough to fill
    // the board.
    ASSERT_TRUE(rig.logic->ChooseRoundItems()) << k.name;
    EXPECT_EQ(rig.logic->GetSlot(4).type, k.expected) << k.name;
    EXPECT_EQ(rig.round->items[4].type, 9) << "the round record is never changed";
  }
}

TEST(JewelSetupItems, FrequencyOneDrawsAsFrequencyTwo) {
  // Each run gets its own rig, so nothing but the frequency differs between the two.
  auto draws = [](int freq) {
    BoardRig rig;
    rig.Start(1, {Slot(2), Slot(4), Slot(5), Slot(6), Slot(3, freq)});
    rig.logic->ChooseRoundItems();
    // Choosing the items uses random numbers itself. Seeding after it starts both runs of 400
    // draws from the same generator state.
    Framework::SetSeed(77);
    std::vector<int> out;
    for (int p = 0; p < 400; ++p) out.push_back(rig.logic->PickRandomItem(p));
    return out;
  };
  const std::vector<int> one = draws(1), two = draws(2);
  EXPECT_EQ(one, two);
  const long threes = std::count(one.begin(), one.end(), 3);
  // The limits lie 80 either side of 200, half of the 400 draws. An even share among five kinds
  // would be about 80 and would fail, so this also shows that frequency 2 is a rare pass of its
  // own and not a weight.
  EXPECT_GT(threes, 120);
  EXPECT_LT(threes, 280);
}

// A rare kind needs a position of at least its row and fewer items on the board than its maximum.
// The three loops test the row, then the maximum, then both conditions met.
TEST(JewelSetupItems, RarePassHonoursPositionAndMaximum) {
  BoardRig rig;
  ItemSlot rare = Slot(7, 2);
  rare.row = 50;
  rare.max = 1;
  rig.Start(1, {Slot(2), Slot(3), Slot(4), Slot(5), rare});
  rig.logic->ChooseRoundItems();
  Framework::SetSeed(5);
  // Choosing the items fills the board, so it is replaced here by one without any 7. Otherwise the
  // maximum could hide a broken position rule.
  jeweltest::SetBoard(*rig.logic, {"."});
  for (int p = 0; p < 50; ++p) EXPECT_NE(rig.logic->PickRandomItem(p), 7) << p;
  jeweltest::SetBoard(*rig.logic, {"7"});
  for (int p = 50; p < 150; ++p) EXPECT_NE(rig.logic->PickRandomItem(p), 7) << "one 7 is on the board";
  jeweltest::SetBoard(*rig.logic, {"."});
  // PickRandomItem places nothing on the board, so the maximum of 1 is not used up and many 7s can
  // come from this loop.
  int sevens = 0;
  for (int p = 50; p < 150; ++p) sevens += rig.logic->PickRandomItem(p) == 7;
  EXPECT_GT(sevens, 20);
}

// Kinds run from 1 to 30: a slot of a higher kind from the level file is
// never drawn, as a common or a rare kind, into a stream or live.  (Its
// maximum is the largest there is, so only the kind bound keeps it out.)
TEST(JewelSetupItems, SlotKindsAboveThirtyAreNeverDrawn) {
  // 30 is the last kind allowed and must turn up, while 31 and 32 lie just past the bound and must
  // not.
  for (const int kind : {30, 31, 32})
    for (const int freq : {-1, 2}) {
      ItemSlot slot = Slot(kind, freq);
      slot.max = slot.bonusModeMax = std::numeric_limits<int>::max();
      BoardRig rig;
      rig.Start(1, {Slot(2), Slot(3), Slot(4), slot});
      Framework::SetSeed(31);
      ASSERT_TRUE(rig.logic->ChooseRoundItems()) << kind;
      // The set is ordered, so its first and last elements are the lowest and highest kinds drawn.
      std::set<int> drawn;
      // From position 1: position 0 lies below every slot's first row.
      for (int p = 1; p < L::kStreamLength; p += 7)
        for (int c = 0; c < L::kColumns; ++c) drawn.insert(rig.logic->GetStreamEntry(c, p));
      // Live draws go into the same set as the stream samples, so a forbidden kind from either
      // source fails the checks below.
      for (int p = 1; p < 300; ++p) drawn.insert(rig.logic->PickRandomItem(p));
      EXPECT_EQ(drawn.count(kind), kind <= 30 ? 1u : 0u) << "kind " << kind << " freq " << freq;
      EXPECT_GE(*drawn.begin(), 1) << "kind " << kind << " freq " << freq;
      EXPECT_LE(*drawn.rbegin(), 30) << "kind " << kind << " freq " << freq;
    }
}

// The flat array holds all 13 columns of position 0, then those of position 1, so an entry is at
// position * 13 + column.
TEST(JewelSetupItems, StreamsAreColumnFastest) {
  BoardRig rig;
  rig.Start(1);
  std::vector<int> draws(L::kDraws);
  for (int i = 0; i < L::kDraws; ++i) draws[static_cast<size_t>(i)] = 2 + i % 5;
  EXPECT_TRUE(rig.logic->LoadItemStreams(draws.data(), L::kDraws));
  EXPECT_EQ(rig.logic->GetStreamEntry(0, 0), 2);
  EXPECT_EQ(rig.logic->GetStreamEntry(1, 0), 3);
  // Column 0 at position 1 is index 13, and 2 + 13 % 5 gives 5. A column-by-column layout would
  // give 3 here.
  EXPECT_EQ(rig.logic->GetStreamEntry(0, 1), 2 + 13 % 5);
  // This is index 25999, the last draw, which checks that the whole array is taken.
  EXPECT_EQ(rig.logic->GetStreamEntry(12, 1999), 2 + (1999 * 13 + 12) % 5);
  // Too short an array is refused, as is a null one.
  EXPECT_FALSE(rig.logic->LoadItemStreams(draws.data(), 100));
  EXPECT_FALSE(rig.logic->LoadItemStreams(nullptr, 0));
}

// The stream has 2000 entries for each column. Past the end the position keeps counting, so row
// limits still apply to live draws.
TEST(JewelSetupItems, AColumnPastItsStreamDrawsLive) {
  BoardRig rig;
  ItemSlot late = Slot(4);
  // The row lies three positions past the end of the stream, so kind 4 must be absent at 2000 to
  // 2002 and possible from 2003.
  late.row = 2003;
  rig.Start(1, {Slot(3), Slot(5), Slot(6), late});
  rig.logic->ChooseRoundItems();
  jeweltest::SetBoard(*rig.logic, {"."});
  std::vector<int> draws(L::kDraws, 2);  // the streams hold only kind 2, which no slot deals
  // ChooseRoundItems draws its own streams, so the fixed ones must be loaded after it.
  rig.logic->LoadItemStreams(draws.data(), L::kDraws);
  rig.logic->SetStreamPosition(0, 1999);
  EXPECT_EQ(rig.logic->NextItemForColumn(0, false), 2);
  for (int p = 2000; p < 2003; ++p) {
    const int kind = rig.logic->NextItemForColumn(0, false);
    EXPECT_TRUE(kind == 3 || kind == 5 || kind == 6) << p << ": " << kind;
    EXPECT_EQ(rig.logic->GetStreamPosition(0), p + 1);
  }
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) seen.insert(rig.logic->NextItemForColumn(0, false));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // Each accepted draw takes one position: 2003 plus 60 is 2063.
  EXPECT_EQ(rig.logic->GetStreamPosition(0), 2063);
}

TEST(JewelSetupItems, BonusModeDrawsLiveWithTheBonusValues) {
  BoardRig rig;
  ItemSlot bonusOnly = Slot(5);
  // Kind 5 is dealt only in bonus mode and the other four kinds only outside it, so a single drawn
  // kind tells which set of values was used.
  bonusOnly.inNonBonusMode = false;
  std::vector<ItemSlot> slots = {bonusOnly};
  for (int kind : {2, 3, 4, 6}) {
    slots.push_back(Slot(kind));
    slots.back().inBonusMode = false;
  }
  rig.Start(1, slots);
  rig.logic->ChooseRoundItems();
  // This samples the streams on a diagonal, one column for each position. They were drawn with the
  // normal values and hold no 5.
  for (int p = 0; p < 200; ++p) EXPECT_NE(rig.logic->GetStreamEntry(p % 13, p), 5);
  rig.logic->SetBonusMode(true);
  jeweltest::SetBoard(*rig.logic, {"."});
  // The streams have no 5 to give, so these draws must bypass them.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rig.logic->NextItemForColumn(0, false), 5);
}

// One draw and the state it is made in; accepted says whether the kind may come out.
struct NextItemCase {
  const char* name;
  int kind;
  bool filling;
  int swapsSinceFreeGold;  // swaps made before the draw
  bool holdSpecials, holdMonkey;
  int thickIce;  // cells of thick ice on the board
  bool accepted;
};

// The streams hold a single kind, so a rejected draw cannot be hidden by the next one. The column
// then runs out of attempts and returns 0. The rationed gold pair marks the limit: two swaps since
// the last free gold are too few, three are enough.
TEST(JewelSetupItems, NextItemRejectionRules) {
  const NextItemCase cases[] = {
      {"plain kind", 2, false, 0, false, false, 0, true},
      {"goal gold never", 1, false, 5, false, false, 0, false},
      {"rationed gold before three swaps", 20, false, 2, false, false, 0, false},
      {"rationed gold after three swaps", 20, false, 3, false, false, 0, true},
      {"rationed gold never while filling", 20, true, 3, false, false, 0, false},
      {"add space while filling", 22, true, 0, false, false, 0, false},
      {"add space in play", 22, false, 0, false, false, 0, true},
      {"delicate while a hold is set", 24, false, 0, true, false, 0, false},
      {"unswappable while filling", 25, true, 0, false, false, 0, false},
      {"remove space while filling", 30, true, 0, false, false, 0, false},
      {"warming jewel without thick ice", 21, false, 0, false, false, 0, false},
      {"warming jewel with thick ice", 21, false, 0, false, false, 1, true},
      {"monkey while filling", 18, true, 0, false, false, 0, false},
      {"monkey with the monkey hold", 18, false, 0, false, true, 0, false},
      {"crow in play", 7, false, 0, false, false, 0, true},
  };
  for (const NextItemCase& k : cases) {
    BoardRig rig;
    // Kind 2 is already in the first slot, so the plain case takes 3 as its second kind and avoids
    // a duplicate.
    rig.Start(1, {Slot(2), Slot(k.kind == 2 ? 3 : k.kind)});
    std::vector<int> draws(L::kDraws, k.kind);
    rig.logic->LoadItemStreams(draws.data(), L::kDraws);
    // Moves into an empty neighbour count as swaps.
    jeweltest::SetBoard(*rig.logic, {"3333333", "2......"}, {".......", k.thickIce ? "......I" : "......."});
    // The 2 in row 0 moves one column to the right with each step, since the last string given to
    // SetBoard is row 0. TrySwap returns 0 for a swap that was made.
    for (int s = 0; s < k.swapsSinceFreeGold; ++s) ASSERT_EQ(rig.logic->TrySwap(s, 0, s + 1, 0), 0);
    ASSERT_EQ(rig.logic->GetSwapsSinceFreeGold(), k.swapsSinceFreeGold);
    // The tested draw starts at the first entry, whatever the set-up and the swaps have used.
    rig.logic->SetStreamPosition(0, 0);
    rig.logic->SetSpawnHolds(k.holdSpecials, false, k.holdMonkey, false);
    const int got = rig.logic->NextItemForColumn(0, k.filling);
    EXPECT_EQ(got == k.kind, k.accepted) << k.name << " got " << got;
    if (!k.accepted) {
        EXPECT_EQ(got, 0) << k.name << ": every draw of the column is rejected";
    }
  }
}

// The quest's own maximum of 2 applies although the general one is 99. With one 3 on the board
// another may come; with two, every draw is rejected and the column gives 0.
TEST(JewelSetupItems, QuestMaximumLimitsTheNextItem) {
  BoardRig rig;
  ItemSlot limited = Slot(3);
  limited.max = 99;
  limited.maxInSilverQuest = 2;
  rig.Start(1, {Slot(2), limited});
  std::vector<int> draws(L::kDraws, 3);
  rig.logic->LoadItemStreams(draws.data(), L::kDraws);
  jeweltest::SetBoard(*rig.logic, {"3....", "....."});
  EXPECT_EQ(rig.logic->NextItemForColumn(0, false), 3);
  jeweltest::SetBoard(*rig.logic, {"33...", "....."});
  EXPECT_EQ(rig.logic->NextItemForColumn(0, false), 0);
}

TEST(JewelSetupItems, RoundThatCannotFillEndsAndFails) {
  // Kinds 1 and 20 are both held back while filling: every draw is rejected.
  for (unsigned seed : {1u, 2u, 3u}) {
    BoardRig rig;
    Framework::SetSeed(seed);
    rig.Start(1, {Slot(1), Slot(20)});
    EXPECT_EQ(rig.logic->NextItemForColumn(0, true), 0);
    // Rejected draws advance the position as well. The attempt limit ends the search, which would
    // otherwise never return here.
    EXPECT_EQ(rig.logic->GetStreamPosition(0), L::kMaxDrawAttempts);
    EXPECT_FALSE(rig.logic->ChooseRoundItems());
    // A failed fill must not announce a board, and it must clear the filling state so that later
    // calls do not act as if it were still running.
    EXPECT_EQ(rig.listener.Count("BoardRebuilt"), 0u);
    EXPECT_FALSE(rig.logic->IsFilling());
  }
  // One kind only: every fill is one run.
  BoardRig single;
  single.Start(1, {Slot(2)});
  EXPECT_FALSE(single.logic->ChooseRoundItems());
}

// A filled board must have no ready match and at least one move. The holes in rows 0 and 10, the
// trap at (6, 5) and the buried cells at (3, 3) and (7, 3) make the fill work around irregular
// cells.
TEST(JewelSetupFill, ThousandSeedsFillWithoutRunsAndWithAMove) {
  BoardRig rig;
  rig.Start(1, {Slot(2), Slot(3), Slot(4), Slot(5), Slot(6), Slot(9, 30)});
  rig.round->rows[0] = L"0033333333300";
  rig.round->rows[10] = L"0333333333330";
  rig.round->tRows[5] = L"0000001000000";
  rig.round->bRows[3] = L"0001000400000";
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    Framework::SetSeed(seed);
    // The same rig serves all the seeds, so InitRound has to reset the board left by the previous
    // one.
    ASSERT_TRUE(rig.logic->InitRound(rig.round));
    // Old calls are dropped so that the count of 1 below belongs to this seed alone.
    rig.listener.calls.clear();
    ASSERT_TRUE(rig.logic->ChooseRoundItems()) << "seed " << seed;
    ASSERT_EQ(rig.listener.Count("BoardRebuilt"), 1u);
    // Filling must not count as play, so neither score nor swaps may have moved.
    EXPECT_EQ(rig.logic->GetScore(), 0);
    EXPECT_EQ(rig.logic->GetSwapCount(), 0);
    for (int c = 0; c < L::kColumns; ++c)
      for (int r = 0; r < L::kRows; ++r) {
        const int item = rig.logic->GetItem(c, r);
        if (item == L::kNoCell) continue;
        ASSERT_FALSE(rig.logic->WouldMatchAt(c, r)) << "seed " << seed << " cell " << c << "," << r;
        // A trap may hold something other than the dealt kinds, so the range check leaves it out.
        if (rig.logic->GetSpace(c, r) != L::kTrap) {
          ASSERT_TRUE(item >= 2 && item <= 9) << "seed " << seed << " cell " << c << "," << r << " " << item;
        }
      }
    ASSERT_TRUE(rig.logic->FindPossibleMoves(false)) << "seed " << seed;
  }
}

// The generator is shared by all boards. A secondary board that reseeded it would disturb the
// sequence the primary board is using.
TEST(JewelSetupFill, OnlyThePrimaryBoardSeedsTheGenerator) {
  BoardRig rig;
  auto draws = [] {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(Framework::RandInt(0, 32767));
    return out;
  };
  Framework::SetSeed(123);
  const std::vector<int> expected = draws();
  // Taking the expected numbers moved the generator on, so it is set back before each constructor
  // runs.
  Framework::SetSeed(123);
  JewelGameLogic secondary(nullptr, nullptr, rig.config.get(), false);
  EXPECT_EQ(draws(), expected);
  Framework::SetSeed(123);
  JewelGameLogic primary(nullptr, nullptr, rig.config.get(), true);
  EXPECT_NE(draws(), expected);  // seeded from the clock
}

// ---- counting queries -------------------------------------------------------------

TEST(JewelQueries, CountsAndSpacesLeft) {
  BoardRig rig;
  rig.Start(1);
  // The first list holds the items and the second the spaces, with the top row first and row 0
  // last. An 'i' in the first list is a monkey, and the two that stand on 't' spaces are the
  // trapped ones.
  jeweltest::SetBoard(*rig.logic, {"2i.i5", "22223", "o.2.9"}, {"gt.tg", "Illll", "c.cp."});
  EXPECT_EQ(rig.logic->CountCells(), 15);
  EXPECT_EQ(rig.logic->CountItemsOfKind(2), 6);
  EXPECT_EQ(rig.logic->CountGoldSpaces(), 2);
  EXPECT_EQ(rig.logic->CountThickIce(), 1);
  EXPECT_EQ(rig.logic->CountGoalLocks(), 4);
  EXPECT_EQ(rig.logic->GetLastGoalLock(), FrPoint(4, 1));
  EXPECT_EQ(rig.logic->CountTrappedMonkeys(), 2);
  // Not left: gold, and traps or catchers holding an item.
  EXPECT_EQ(rig.logic->CountSpacesLeft(), 15 - 2 - 2 - 2);
  // Cell (0, 0) is a catcher holding an item and so is done, which makes (1, 0) the first one
  // left.
  EXPECT_EQ(rig.logic->GetFirstSpaceLeft(), FrPoint(1, 0));
  // The goal is read from the round record at each call, so changing it takes effect without a new
  // InitRound.
  rig.round->goal = 0;
  EXPECT_EQ(rig.logic->CountSpacesLeft(), 1);
  rig.round->goal = 2;
  rig.config->winOnFirstMove = true;
  EXPECT_EQ(rig.logic->CountSpacesLeft(), 0);
  // With nothing left there is no such cell, and an x of -1 says so.
  EXPECT_EQ(rig.logic->GetFirstSpaceLeft().x, -1);
}

// The search begins with the start cell itself, so (1, 2) going down finds itself. It may start
// off the board and walk in, as from row -50 up to (1, 2). On failure, or with an unknown
// direction, the coordinates keep their values.
TEST(JewelQueries, FindCellInDirection) {
  BoardRig rig;
  rig.Start(1);
  jeweltest::SetBoard(*rig.logic, {"#2##", "####", "3##4"});
  struct Case {
    int c, r, dir;
    bool found;
    int ec, er;
  } cases[] = {
      {1, 2, L::kDown, true, 1, 2},   {1, 1, L::kUp, true, 1, 2},    {1, 1, L::kDown, false, 1, 1},
      {2, 0, L::kRight, true, 3, 0},  {2, 0, L::kLeft, true, 0, 0},  {1, -50, L::kUp, true, 1, 2},
      {-9, 0, L::kRight, true, 0, 0}, {40, 0, L::kLeft, true, 3, 0}, {-1, 1, L::kUp, false, -1, 1},
      {5, 0, L::kRight, false, 5, 0}, {1, 1, 42, false, 1, 1},
  };
  for (const Case& k : cases) {
    // FindCellInDirection changes its arguments, so copies keep the starting point for the
    // messages.
    int c = k.c, r = k.r;
    EXPECT_EQ(rig.logic->FindCellInDirection(c, r, k.dir), k.found) << k.c << "," << k.r << " dir " << k.dir;
    EXPECT_EQ(c, k.ec) << k.c << "," << k.r << " dir " << k.dir;
    EXPECT_EQ(r, k.er) << k.c << "," << k.r << " dir " << k.dir;
  }
}

// The ice is at (0, 0), and the distance is columns plus rows and must be exactly 2. So (1, 1)
// counts as well as (2, 0) and (0, 2), while distances 1 and 3 do not.
TEST(JewelQueries, IceTwoCellsAway) {
  BoardRig rig;
  rig.Start(1);
  jeweltest::SetBoard(*rig.logic, {"22222", "22222", "22222"}, {".....", ".....", "i...."});
  EXPECT_TRUE(rig.logic->IsIceTwoCellsAway(2, 0));
  EXPECT_TRUE(rig.logic->IsIceTwoCellsAway(1, 1));
  EXPECT_TRUE(rig.logic->IsIceTwoCellsAway(0, 2));
  EXPECT_FALSE(rig.logic->IsIceTwoCellsAway(1, 0));
  EXPECT_FALSE(rig.logic->IsIceTwoCellsAway(0, 1));
  EXPECT_FALSE(rig.logic->IsIceTwoCellsAway(3, 0));
}

TEST(JewelQueries, CopyBoardTakesGridsSlotsAndStreams) {
  BoardRig rig;
  rig.Start(1);
  Framework::SetSeed(9);
  ASSERT_TRUE(rig.logic->ChooseRoundItems());
  JewelGameLogic copy(nullptr, nullptr, rig.config.get(), false);
  // The copy is given the same level and round before the board is copied over.
  copy.SetLevelAndRound(1, 1);
  copy.InitRound(rig.round);
  copy.CopyBoardFrom(*rig.logic);
  for (int c = 0; c < L::kColumns; ++c) {
    EXPECT_EQ(copy.GetStreamPosition(c), rig.logic->GetStreamPosition(c));
    for (int r = 0; r < L::kRows; ++r) EXPECT_EQ(copy.GetItem(c, r), rig.logic->GetItem(c, r));
  }
  for (int k = 1; k < L::kSlots; ++k) EXPECT_EQ(copy.GetSlot(k).type, rig.logic->GetSlot(k).type);
  // Both boards now stand at the same position of equal streams, so the next item agrees as well.
  EXPECT_EQ(copy.NextItemForColumn(3, false), rig.logic->NextItemForColumn(3, false));
}

// Scores always go to the board's own totals, but reach the host's tournament total only while the
// board is primary. Without that rule, points from a secondary board would be added to the
// tournament.
TEST(JewelQueries, TournamentTotalOnlyOnThePrimaryBoard) {
  BoardRig rig;
  rig.host.tournament = true;
  rig.Start(1, BoardRig::CommonKinds(), true);
  rig.logic->AddScore(40);
  EXPECT_EQ(rig.host.tournamentTotal, 40);
  EXPECT_EQ(rig.logic->GetScore(), 40);
  EXPECT_EQ(rig.logic->GetRoundScore(), 40);
  rig.logic->SetPrimary(false);
  rig.logic->AddScore(5);
  EXPECT_EQ(rig.host.tournamentTotal, 40);
  rig.logic->ResetScores();
  EXPECT_EQ(rig.logic->GetScore(), 0);
}

}  // namespace
