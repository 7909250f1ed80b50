// The levels, their rounds and the rounds' item slots.
#include "match3/levels/JewelConfigFile.h"
#include "match3/levels/JewelKeys.h"

using jewelkeys::Key;

namespace {
// Passed as the default for keys to which this code gives no fallback value of its own.
const wchar_t* const kRequired = L"NoDefault";
const int kUnsetX = -1000;  // a gold-quest offset with this x falls back
}  // namespace

// A level without an "img" entry is skipped and the search goes on, so a position in the list can
// differ from the level's number: with only level1 and level3 described, level3 sits at index 1
// and still carries number 3.
void JewelConfigFile::ReadLevels() {
  for (int l = 1; l <= numLevels; ++l) {
    const std::wstring s = Key(L"level%d", l);
    const std::wstring image = Text(s, L"img", L"");
    if (image.empty()) continue;
    auto level = std::make_unique<JewelLevelRecord>();
    level->number = l;
    level->image = image;
    level->music = Text(s, L"music", kRequired);
    level->hiddenQuestGoal = Int(s, L"hiddenquestgoal", 0);
    level->silverQuestGoal = Int(s, L"silverquestgoal", 0);
    level->goldQuestGoal = Int(s, L"goldquestgoal", 0);
    level->awardArtifactType = Int(s, L"awardartifacttype", 0);
    level->awardItemTypeInHiddenQuest = Int(s, L"awarditemtypeinhiddenquest", 0);
    level->awardItemTypeInSilverQuest = Int(s, L"awarditemtypeinsilverquest", 0);
    level->awardItemTypeInGoldQuest = Int(s, L"awarditemtypeingoldquest", 0);
    level->openRegion1InSilverQuest = Int(s, L"openregion1insilverquest", 0);
    level->openRegion2InSilverQuest = Int(s, L"openregion2insilverquest", 0);
    level->openRegion1InGoldQuest = Int(s, L"openregion1ingoldquest", 0);
    level->openRegion2InGoldQuest = Int(s, L"openregion2ingoldquest", 0);
    // Each round number up to the limit is tried, so a gap does not end the search. As with the
    // levels, later rounds move down the list but keep their own number.
    for (int r = 1; r <= maxRoundsPerLevel; ++r) {
      if (std::unique_ptr<RoundRecord> round = ReadRound(s, l, r)) level->rounds.push_back(std::move(round));
    }
    levels.push_back(std::move(level));
  }
}

// Builds one round from the "r%d..." keys of level section s. The back image key decides whether
// the round exists at all: without it the result is null, and no other key is looked up.
std::unique_ptr<RoundRecord> JewelConfigFile::ReadRound(const std::wstring& s, int l, int r) {
  // Every key is built in one string kept for the thread, each used before
  // the next is built: most rounds looked for are not there, and their
  // look-ups allocate nothing.
  thread_local std::wstring keyText;
  // This local Key hides jewelkeys::Key and returns a reference to the shared string. The text
  // lasts only until the next call, so two results must not be held at once.
  auto Key = [](const wchar_t* format, auto... args) -> const std::wstring& {
    jewelkeys::KeyTo(keyText, format, args...);
    return keyText;
  };
  if (Text(s, Key(L"r%dimgkey_back", r), L"").empty()) return nullptr;
  auto round = std::make_unique<RoundRecord>();
  RoundRecord& rd = *round;
  rd.backImageKey = Text(s, Key(L"r%dimgkey_back", r), kRequired);
  rd.goldQuestBackImageKey = Text(s, Key(L"r%dimgkey_gqback", r), L"");
  if (rd.goldQuestBackImageKey.empty()) rd.goldQuestBackImageKey = rd.backImageKey;
  rd.hostedRoomImageKey = Text(s, Key(L"r%dimgkey_hostedroom", r), L"");
  rd.boardImageKey = Text(s, Key(L"r%dimgkey_board", r), kRequired);
  rd.shadowsImageKey = Text(s, Key(L"r%dimgkey_shadows", r), kRequired);
  rd.miniBackImageKey = Text(s, Key(L"r%dimgkey_miniback", r), kRequired);
  rd.miniBoardImageKey = Text(s, Key(L"r%dimgkey_miniboard", r), kRequired);
  rd.number = r;
  rd.levelNumber = l;

  // Rows: the main and "ai" rows end at the first missing one; the layers
  // always hold all eleven, a missing row being an empty one.
  auto cutAtGap = [&](const wchar_t* format, std::vector<std::wstring>& out) {
    // The row index is written in hexadecimal: for round 2 the eleventh row, x = 10, is "r2rowa".
    for (int x = 0; x < RoundRecord::kRows; ++x) {
      std::wstring row = Text(s, Key(format, r, x), L"");
      if (row.empty()) break;
      out.push_back(std::move(row));
    }
  };
  auto full = [&](const wchar_t* format, std::vector<std::wstring>& out) {
    for (int x = 0; x < RoundRecord::kRows; ++x) {
      std::wstring row = Text(s, Key(format, r, x), L"");
      out.push_back(row.empty() ? RoundRecord::EmptyRow() : std::move(row));
    }
  };
  cutAtGap(L"r%drow%x", rd.rows);
  // Missing gold-quest rows become rows of thirteen zeros; unlike the offsets below, they do not
  // fall back to the main rows.
  full(L"r%dgqrow%x", rd.goldQuestRows);
  cutAtGap(L"ai%drow%x", rd.aiRows);
  full(L"b%drow%x", rd.bRows);
  full(L"d%drow%x", rd.dRows);
  full(L"i%drow%x", rd.iRows);
  full(L"t%drow%x", rd.tRows);

  const FrPoint origin(0, 0);
  const FrPoint unset(kUnsetX, kUnsetX);
  rd.offset = PointValue(s, Key(L"r%doffset", r), origin);
  rd.rowOffset = PointValue(s, Key(L"r%drowoffset", r), origin);
  rd.goldQuestOffset = PointValue(s, Key(L"r%dgqoffset", r), unset);
  // Only x is tested, so an offset written in the file with x = -1000 counts as missing too. With
  // "r1offset" at (10, 20) and no "r1gqoffset", the gold quest also uses (10, 20). The plain
  // offset must be read first for this to work.
  if (rd.goldQuestOffset.x == kUnsetX) rd.goldQuestOffset = rd.offset;
  rd.goldQuestRowOffset = PointValue(s, Key(L"r%dgqrowoffset", r), unset);
  if (rd.goldQuestRowOffset.x == kUnsetX) rd.goldQuestRowOffset = rd.rowOffset;
  rd.miniRowOffset = PointValue(s, Key(L"r%dminirowoffset", r), origin);

  rd.boardId = Int(s, Key(L"r%dboardid", r), 0);
  rd.goldQuestBoardId = Int(s, Key(L"r%dgqboardid", r), 0);
  rd.gameMode = Int(s, Key(L"r%dgamemode", r), 1);
  rd.goal = Int(s, Key(L"r%dgoal", r), 0);
  rd.maxSwaps = Int(s, Key(L"r%dmaxswaps", r), 0);
  rd.time = RequiredInt(s, Key(L"r%dtime", r));
  rd.timeInGoldQuest = Int(s, Key(L"r%dtimeingoldquest", r), 0);
  rd.addTime = static_cast<uint32_t>(Int(s, Key(L"r%daddtime", r), 0));
  rd.tournamentTime = Int(s, Key(L"r%dtournamenttime", r), 300);

  // ReadSlot only ever raises these flags, so they are cleared before the first slot is read.
  rd.hasKind24 = rd.hasKind27 = rd.hasKind20 = rd.hasKind19 = rd.hasKind21 = false;
  rd.kind1InSilverQuest = rd.kind1InGoldQuest = rd.kind19InSilverQuest = rd.kind19InGoldQuest = false;
  for (ItemSlot& slot : rd.items) slot = ItemSlot();
  // A slot whose kind is refused is left out: the next one takes its place.
  int into = 1;
  // Here k numbers the keys in the file and into the slot being filled. If item1 and item3 are
  // good and item2 is refused, they land in slots 1 and 2. Since into never exceeds k, writing
  // stays within the array. A missing type reads as 0 and ends the list, so items after such a gap
  // are not read.
  for (int k = 1; k <= RoundRecord::kSlots; ++k) {
    const int read = ReadSlot(rd, s, l, k, into);
    if (read < 0) break;
    if (read > 0) ++into;
  }
  return round;
}

// Reads the keys of slot k into slot `into`: 1 when it was filled, 0 when
// its kind is none the board has (logged; the slot stays empty), -1 when it
// ends the round's list.
int JewelConfigFile::ReadSlot(RoundRecord& rd, const std::wstring& s, int l, int k, int into) {
  // The round number comes from the record, so ReadRound must set it before reading slots.
  const int r = rd.number;
  // As in ReadRound: one string for every key, each used before the next.
  thread_local std::wstring keyText;
  auto key = [&](const wchar_t* tail) -> const std::wstring& {
    jewelkeys::KeyTo(keyText, L"r%ditem%d%ls", r, k, tail);
    return keyText;
  };
  ItemSlot& slot = rd.items[into];
  slot.type = Int(s, key(L"type"), 0);
  if (slot.type >= kItemKinds) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(-1, L"%ls: [%ls] %ls=%d is refused: the item kinds are 1 to %d; the slot is left out",
              GetFileName().c_str(), s.c_str(), key(L"type").c_str(), slot.type, kItemKinds - 1);
    // The refused type has already been stored, so the slot is reset; otherwise it would remain
    // there if no later item took the place.
    slot = ItemSlot();
    return 0;
  }
  // This comes after the refusal check, so a refused kind raises no flag.
  switch (slot.type) {
    case 24: rd.hasKind24 = true; break;
    case 27: rd.hasKind27 = true; break;
    case 20: rd.hasKind20 = true; break;
    case 19: rd.hasKind19 = true; break;
    case 21: rd.hasKind21 = true; break;
    default: break;
  }
  if (slot.type <= 0) return -1;
  slot.freq = Int(s, key(L"freq"), -1);
  slot.freqInGoldQuest = Int(s, key(L"freqingoldquest"), -1);
  slot.max = Int(s, key(L"max"), 99);
  slot.maxInGoldQuest = Int(s, key(L"maxingoldquest"), 0);
  slot.maxInSilverQuest = Int(s, key(L"maxinsilverquest"), 0);
  slot.row = Int(s, key(L"row"), 1);
  slot.minNumInSequence = Int(s, key(L"minnuminsequence"), 3);
  slot.bonusModeFreq = Int(s, key(L"bonusmodefreq"), -1);
  slot.bonusModeMax = Int(s, key(L"bonusmodemax"), 99);
  slot.bonusModeRow = Int(s, key(L"bonusmoderow"), 1);
  slot.required = Bool(s, key(L"required"), 0);
  slot.allowSubstitution = Bool(s, key(L"allowsubstitution"), 1);
  // On level 11 both settings are off for every slot, whatever the file says, so this must follow
  // the two reads above.
  if (l == 11) {
    slot.required = false;
    slot.allowSubstitution = false;
  }
  slot.inBonusMode = Bool(s, key(L"inbonusmode"), 1);
  slot.inGoldQuest = Bool(s, key(L"ingoldquest"), 1);
  slot.inNonBonusMode = Bool(s, key(L"innonbonusmode"), 1);
  slot.inSilverQuest = Bool(s, key(L"insilverquest"), 1);
  // One kind 1 slot allowed in a quest is enough to raise that quest's flag; later slots never
  // lower it.
  if (slot.type == 1) {
    if (slot.inSilverQuest) rd.kind1InSilverQuest = true;
    if (slot.inGoldQuest) rd.kind1InGoldQuest = true;
  }
  if (rd.hasKind19) {
    if (slot.inSilverQuest) rd.kind19InSilverQuest = true;
    if (slot.inGoldQuest) rd.kind19InGoldQuest = true;
  }
  return 1;
}
