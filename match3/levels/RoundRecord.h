// RoundRecord: one round (one board) of a level, as the level description
// gives it.  Read-only once loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/FrPoint.h"
#include "match3/levels/ItemSlot.h"

struct RoundRecord {
  static constexpr int kRows = 11;     // rows of every layer
  static constexpr int kSlots = 8;     // item slots 1 to 8
  static constexpr int kColumns = 13;  // characters of a complete row
  // The row of an empty layer.
  static const wchar_t* EmptyRow() { return L"0000000000000"; }

  std::wstring backImageKey;
  std::wstring goldQuestBackImageKey;
  // The room picture behind the round when the board is hosted by the
  // adventure ("r%dimgkey_hostedroom"); empty: the level's picture, as in
  // the stand-alone game, which never reads this key.
  std::wstring hostedRoomImageKey;
  std::wstring boardImageKey;
  std::wstring shadowsImageKey;
  std::wstring miniBackImageKey;
  std::wstring miniBoardImageKey;
  std::vector<std::wstring> rows;           // 0 to 11: up to the first missing row
  std::vector<std::wstring> goldQuestRows;  // always 11
  std::vector<std::wstring> bRows;          // always 11
  std::vector<std::wstring> iRows;          // always 11
  std::vector<std::wstring> dRows;          // always 11
  std::vector<std::wstring> tRows;          // always 11
  std::vector<std::wstring> aiRows;         // 0 to 11: up to the first missing row
  FrPoint offset;
  FrPoint rowOffset;
  FrPoint goldQuestOffset;
  FrPoint goldQuestRowOffset;
  FrPoint miniRowOffset;
  std::array<ItemSlot, kSlots + 1> items{};  // entry 0 is never a slot
  int boardId = 0;
  int goldQuestBoardId = 0;
  int gameMode = 1;
  int goal = 0;
  int maxSwaps = 0;
  int time = 0;
  int timeInGoldQuest = 0;
  int tournamentTime = 300;
  int number = 0;
  int levelNumber = 0;
  bool hasKind24 = false;
  bool hasKind27 = false;
  bool hasKind20 = false;
  bool kind1InSilverQuest = false;
  bool kind1InGoldQuest = false;
  bool hasKind19 = false;
  bool kind19InSilverQuest = false;
  bool kind19InGoldQuest = false;
  bool hasKind21 = false;
  uint32_t addTime = 0;

  // Slot k (1 to 8) or null.
  const ItemSlot* GetSlot(int k) const { return k >= 1 && k <= kSlots ? &items[k] : nullptr; }
};
