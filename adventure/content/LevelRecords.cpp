/*
 * Copies values already read for a location into a record, and sorts a tooltip's text into an enum
 * case.
 */
#include "adventure/content/LevelRecords.h"

// Eight of the thirteen arguments are strings, so two swapped at a call still compile; check the
// order against the header. The initializers follow the order of the members' declaration, not
// that of the parameters.
LevelRecord::LevelRecord(const std::wstring& locationName, int setNumber, const std::wstring& scrollingLocked,
                         int scrollingSet, const std::wstring& obscured, const std::wstring& advItemName,
                         const std::wstring& advItemGuiImage, const std::wstring& advItemCursorImage,
                         const std::wstring& advTargetName, const ts::Point& advTargetPoint,
                         const ts::Point& shardPoint, int advTargetNumber, const std::wstring& advTargetSoundEvent)
    : isScrollingLocked(scrollingLocked),
      isScrollingSet(scrollingSet),
      name(locationName),
      isObscured(obscured),
      set(setNumber),
      advItem(advItemName),
      advItemGui(advItemGuiImage),
      advItemCursor(advItemCursorImage),
      advTarget(advTargetName),
      advTargetSound(advTargetSoundEvent),
      advTargetPos(advTargetPoint),
      shardPos(shardPoint),
      advTargetId(advTargetNumber) {}

// The whole text must match, case included: "map" gives Map, while "Map" or an empty text falls
// through to None.
ToolTipScreen ToolTipScreenOf(const std::wstring& spawnIn) {
    if (spawnIn == L"search") return ToolTipScreen::Search;
    if (spawnIn == L"map") return ToolTipScreen::Map;
    if (spawnIn == L"upgrade") return ToolTipScreen::Upgrade;
    if (spawnIn == L"gui") return ToolTipScreen::Gui;
    if (spawnIn == L"adv") return ToolTipScreen::Adv;
    if (spawnIn == L"timer") return ToolTipScreen::Timer;
    if (spawnIn == L"spotlight") return ToolTipScreen::Spotlight;
    return ToolTipScreen::None;
}
