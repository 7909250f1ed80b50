// The round's item kinds (with substitution of kinds the player has not
// earned), the per-column item streams and the next item of a column.
#include <algorithm>

#include "framework/core/Framework.h"
#include "framework/core/MultiType.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/levels/JewelKeys.h"
#include "match3/rules/JewelLogicHost.h"

namespace {

constexpr int kMaxAlternates = 10;  // keys "r%daltitem%dtype", k = 1..10
constexpr int kItemKindLimit = 31;  // kinds 0..30

// A settings value as an int, truncated toward zero and held inside int.
int ItemKeyInt(const MultiType& value) {
  const double v = value;
  // NaN is the one value unequal to itself; it becomes 0 here because std::clamp would pass it
  // through and converting it to int is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

bool JewelGameLogic::SlotEnabled(const ItemSlot& slot) const {
  return GetQuestType() == 2 ? slot.inGoldQuest : slot.inSilverQuest;
}

// Looks at the working slots, including ones already substituted, so two slots are never given the
// same replacement.
bool JewelGameLogic::IsKindOfSomeSlot(int kind) const {
  return std::any_of(std::begin(_slots), std::end(_slots), [kind](const ItemSlot& s) { return s.type == kind; });
}

// Searches the round record, not _slots, so a kind brought in by SubstituteSlot is found only if
// the record lists it too.
const ItemSlot* JewelGameLogic::RoundSlotOfKind(int kind) const {
  if (!_round) return nullptr;
  for (const ItemSlot& s : _round->items)
    if (s.type == kind) return &s;
  return nullptr;
}

// Replaces the kind of a slot the player has not earned: the round's first
// earned alternate that no slot uses yet, else the nearest lower common kind
// that is earned and unused; without either the slot drops out (kind 0).
bool JewelGameLogic::SubstituteSlot(ItemSlot& slot) {
  // Needs _round, _config and _script to be set; ChooseRoundItems checks all three before it
  // calls.
  const std::wstring section = jewelkeys::Key(L"level%d", _round->levelNumber);
  for (int k = 1; k <= kMaxAlternates; ++k) {
    const int alt = ItemKeyInt(_config->Value(section, jewelkeys::Key(L"r%daltitem%dtype", _round->number, k), L"0"));
    // The first alternate that reads 0 ends the list, so entries after a gap are not considered.
    if (alt == 0) break;
    if (!IsKindOfSomeSlot(alt) && _script->GetJewelAwarded(alt)) {
      slot.type = alt;
      return true;
    }
  }
  // Kind 5 tries 4, 3, 2; kind 40 is first held to 31 and starts at 30. Kind 1 is never handed out
  // as a common replacement.
  for (int u = std::min(slot.type, kItemKindLimit) - 1; u >= 2; --u) {
    if (IsKindOfSomeSlot(u)) continue;
    const int common = ItemKeyInt(_config->Value(L"spacesitems", jewelkeys::Key(L"commonitem%d", u), L"0"));
    if (common == 0) continue;
    if (_script->GetJewelAwarded(u)) {
      slot.type = u;
      return true;
    }
  }
  slot.type = 0;
  return false;
}

bool JewelGameLogic::ChooseRoundItems() {
  if (!_round || !_config || _columns == 0) {
    DebugVar2(-1, L"ChooseRoundItems without a set-up round");
    return false;
  }
  _draws.assign(kDraws, 0);
  // Substitution edits this copy, so the round record keeps its own kinds for RoundSlotOfKind.
  std::copy(std::begin(_round->items), std::end(_round->items), std::begin(_slots));
  if (_script) _script->PlayAwardAnimation();

  if (_script && !_script->IsAllUnlocked()) {
    for (ItemSlot& slot : _slots) {
      if (slot.type < 1 || !SlotEnabled(slot) || _script->GetJewelAwarded(slot.type)) continue;
      if (slot.allowSubstitution) {
        // The result can be ignored: a slot without a replacement has kind 0, which
        // CurrentDrawChoices skips.
        SubstituteSlot(slot);
      } else if (slot.required) {
        DebugVar2(-1, L"Round %d of level %d requires item kind %d, which the player has not earned", _round->number,
                  _round->levelNumber, slot.type);
        return false;
      }
    }
  }

  int kindCounts[kItemKindLimit];
  // Counted once, before the draws, and not raised by them. The maxima are therefore checked again
  // in AcceptNextItem, when an item is about to drop.
  CountKinds(kindCounts);
  const DrawChoices choices = CurrentDrawChoices();
  bool any = false;
  for (int i = 0; i < kDraws; ++i) {
    // i / kColumns is the draw's depth in its column stream, which is compared with each kind's
    // starting row: draw 27 has position 2.
    _draws[static_cast<size_t>(i)] = PickRandomItemFrom(choices, i / kColumns, kindCounts);
    any = any || _draws[static_cast<size_t>(i)] != 0;
  }
  if (!any) {
    DebugVar2(-1, L"Round %d of level %d has no item kind that can drop", _round->number, _round->levelNumber);
    return false;
  }
  // The streams must be loaded before the fill, which takes its items from them through
  // NextItemForColumn.
  LoadItemStreams(_draws.data(), kDraws);
  const bool filled = FillBoardWithoutMatches();
  _swapCount = 0;
  if (!filled) {
    DebugVar2(-1, L"Round %d of level %d cannot be filled with a board that has a move", _round->number,
              _round->levelNumber);
    return false;
  }
  return true;
}

// Turns the row-by-row draws into one block per column: draw 27 belongs to column 1, position 2,
// and lands at index 2002. A short list overwrites only the entries it covers and answers false.
// Stream positions are not reset here.
bool JewelGameLogic::LoadItemStreams(const int* draws, int count) {
  if (_streams.size() != static_cast<size_t>(kDraws)) _streams.assign(kDraws, 0);
  if (!draws || count < 0) return false;
  const int n = std::min(count, kDraws);
  for (int i = 0; i < n; ++i)
    _streams[static_cast<size_t>(i % kColumns) * kStreamLength + static_cast<size_t>(i / kColumns)] = draws[i];
  return n == kDraws;
}

// The array must have room for kItemKindLimit counts. Empty cells, negative markers and kinds
// above 30 are skipped, which also keeps the index in range.
void JewelGameLogic::CountKinds(int* kindCounts) const {
  std::fill(kindCounts, kindCounts + kItemKindLimit, 0);
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r)
      if (_items[c][r] > 0 && _items[c][r] < kItemKindLimit) ++kindCounts[_items[c][r]];
}

int JewelGameLogic::PickRandomItem(int position) {
  int kindCounts[kItemKindLimit];
  CountKinds(kindCounts);
  return PickRandomItemWith(position, kindCounts);
}

JewelGameLogic::DrawChoices JewelGameLogic::CurrentDrawChoices() const {
  DrawChoices out;
  const bool gold = GetQuestType() == 2;
  for (const ItemSlot& s : _slots) {
    // The kind limit matters beyond filtering: PickRandomItemFrom uses the kind as an index into
    // the counts.
    if (s.type < 1 || s.type >= kItemKindLimit || !SlotEnabled(s)) continue;
    if (_bonusMode) {
      if (s.inBonusMode) out.choice[out.count++] = {s.type, s.bonusModeFreq, s.bonusModeMax, s.bonusModeRow};
    } else if (s.inNonBonusMode) {
      // In quest type 2 a positive gold frequency replaces the general one, so a common kind (-1)
      // with gold frequency 20 becomes a one-in-20 rare kind there. A value of 0 or less keeps the
      // general frequency.
      out.choice[out.count++] = {s.type, gold && s.freqInGoldQuest > 0 ? s.freqInGoldQuest : s.freq, s.max, s.row};
    }
  }
  return out;
}

// Rare kinds are tried in slot order and the first hit wins, so order affects the odds: of two
// kinds with frequency 4, the first comes up in 1/4 of draws and the second in 3/16. Returns 0
// when no kind qualifies.
int JewelGameLogic::PickRandomItemFrom(const DrawChoices& choices, int position, const int* kindCounts) {
  // Rare kinds: each has a chance of one in its frequency (1 counts as 2).
  for (int i = 0; i < choices.count; ++i) {
    const DrawChoices::Choice& p = choices.choice[i];
    if (p.freq <= 0 || position < p.row || kindCounts[p.kind] >= p.max) continue;
    const int f = p.freq == 1 ? 2 : p.freq;
    if (Framework::RandInt(1, f) == f) return p.kind;
  }
  // Common kinds, one of them uniformly.
  int common[kSlots];
  int m = 0;
  for (int i = 0; i < choices.count; ++i) {
    const DrawChoices::Choice& p = choices.choice[i];
    // Only -1 marks a common kind; a frequency of 0 or below -1 is drawn by neither loop.
    if (p.freq == -1 && position >= p.row && kindCounts[p.kind] < p.max) common[m++] = p.kind;
  }
  return m > 0 ? common[Framework::RandInt(0, m - 1)] : 0;
}

// Judges a draw at the moment it would drop. Stream entries were drawn before the fill, so holds,
// ice and counts must be tested against the present board.
bool JewelGameLogic::AcceptNextItem(int kind, bool filling, const int* kindCounts) {
  if (kind <= 0 || kind >= kItemKindLimit) return false;
  if (kind == kRationedGold && (filling || _swapsSinceFreeGold < _freeGoldThreshold)) return false;
  if (kind == kGoalGold) return false;  // the goal item is held back in both quests
  const bool gold = GetQuestType() == 2;
  const bool special = kind == kRationedGold || kind == kAddSpace || kind == kDelicate || kind == kUnswappable ||
                       kind == kRemoveSpace || kind == kWarming;
  if (special && (_holdSpecialsLeft || _holdDelicateCaught)) {
    const ItemSlot* s = RoundSlotOfKind(kind);
    // The holds spare kinds whose quest maximum is 10 or more: a maximum of 3 is held back, 12
    // goes on to the later tests. A kind absent from the round record is refused.
    if (!s || (gold ? s->maxInGoldQuest : s->maxInSilverQuest) < 10) return false;
  }
  if (filling &&
      (kind == kAddSpace || kind == kDelicate || kind == kUnswappable || kind == kRemoveSpace || kind == kWarming))
    return false;
  if (kind == kWarming && CountThickIce() == 0) return false;
  if ((kind == kMonkey || kind == kCrow) && (_holdMonkeyLeft || _holdMonkeyOrCrowShown || filling)) return false;
  const ItemSlot* s = RoundSlotOfKind(kind);
  if (!s) return true;
  if (!SlotEnabled(*s)) return false;
  if (_bonusMode) return !s->inBonusMode || kindCounts[kind] < s->bonusModeMax;
  if (!s->inNonBonusMode) return true;
  const int questMax = gold ? s->maxInGoldQuest : s->maxInSilverQuest;
  // A quest maximum of 0 means none is given, and the slot's general maximum applies: with 0 and
  // 5, a sixth item is refused.
  return kindCounts[kind] < (questMax != 0 ? questMax : s->max);
}

// Returns 0 when nothing is accepted, and CollapseAndRefill then leaves the cell empty.
int JewelGameLogic::NextItemForColumn(int column, bool filling) {
  if (column < 0 || column >= kColumns) return 0;
  // Neither the board nor what a draw may choose changes while a column draws.
  int kindCounts[kItemKindLimit];
  CountKinds(kindCounts);
  DrawChoices choices;
  bool chosen = false;
  for (int attempt = 0; attempt < kMaxDrawAttempts; ++attempt) {
    const int position = _streamPos[column];
    // Refused draws use up their position too, so they are not offered again. The cap prevents
    // overflow and lies far past the stream's end, so live draws continue there.
    if (_streamPos[column] < kMaxStreamPosition) ++_streamPos[column];
    int kind;
    // Bonus mode bypasses the stream but still advances the position, so the entries passed over
    // are skipped once the mode ends.
    if (position >= kStreamLength || _bonusMode || _streams.empty()) {
      if (!chosen) {
        choices = CurrentDrawChoices();
        chosen = true;
      }
      kind = PickRandomItemFrom(choices, position, kindCounts);
    } else {
      kind = _streams[static_cast<size_t>(column) * kStreamLength + static_cast<size_t>(position)];
    }
    if (AcceptNextItem(kind, filling, kindCounts)) return kind;
  }
  DebugVar2(0, L"Column %d found no item it may take in %d draws - the cell stays empty", column, kMaxDrawAttempts);
  return 0;
}
