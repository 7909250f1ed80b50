// The plain records that the readers of the level files fill and the game
// flow keeps in lists: a level's locations, adventure items, tooltips and
// tip sets, journal entries, scrolling-screen items and scaler pulse steps.
// Each owns its texts; copies copy them.  No virtual operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/Point.h"

// One "location" element of a "level" element of "xml/scripts/levels.xml".
struct LevelRecord {
    LevelRecord() = default;
    // The values in the order the level reader passes them.
    LevelRecord(const std::wstring& locationName, int setNumber, const std::wstring& scrollingLocked,
                int scrollingSet, const std::wstring& obscured, const std::wstring& advItem,
                const std::wstring& advItemGui, const std::wstring& advItemCursor, const std::wstring& advTarget,
                const ts::Point& advTargetPos, const ts::Point& shardPos, int advTargetId,
                const std::wstring& advTargetSound);

    std::wstring isScrollingLocked;           // "isScrollingLocked"
    int isScrollingSet = 0;                   // "isScrollingSet"
    std::wstring name = L"no_location";       // "name"
    std::wstring isObscured;                  // "isObscured"
    int set = -1;                             // "set"
    std::wstring advItem;                     // "adv_item"
    std::wstring advItemGui;                  // "adv_item_gui"
    std::wstring advItemCursor;               // "adv_item_cursor"
    std::wstring advTarget;                   // "adv_target"
    std::wstring advTargetSound;              // "adv_target_sound"
    ts::Point advTargetPos{50, 50};           // "adv_target_pos"
    ts::Point shardPos{0, 0};                 // "adv_shard_pos"
    int advTargetId = -666;                   // "adv_target_id"
};

// A "level" element: its own attributes and its locations in file order.
struct LevelEntry {
    int number = -1;                          // "number"
    int time = -1;                            // "time"
    int scrollingTime = -1;                   // "scrollingTime"
    ts::Point boardUnlockAnimPos{200, 150};   // "boardUnlockAnimPos"
    std::vector<LevelRecord> locations;
};

// One adventure item, made for each location whose "adv_item" is set.
struct AdvItemRecord {
    int id = -666;                            // "adv_item_id"
    std::wstring cursorImage;                 // "adv_item_cursor"
    std::wstring guiImage;                    // "adv_item_gui"
    std::wstring item;                        // "adv_item"
    std::wstring targetSound;                 // "adv_target_sound"
};

// One "tooltip" element of the "tooltips" element of "xml/scripts/levels.xml".
struct ToolTipRecord {
    std::wstring text;                        // "text"
    std::wstring arrowPos;                    // "arrow_pos": one of the 12 placements
    ts::Point position{0, 0};                 // "position"
    std::wstring attached;                    // "attached"
    int spawnDelay = 0;                       // "spawn_delay"
    int tooltipSet = -1;                      // "tooltip_set"
    std::wstring spawnIn;                     // "spawn_in"
    bool shown = false;
    bool delayed = false;                     // spawnDelay > 0
    int delayLeft = 0;                        // set to spawnDelay at every level load
};

// A set of tips of one screen, with the marks the screens keep of which of
// its tips have been shown.
struct ToolTipSet {
    static constexpr int kFlagCount = 8;

    std::vector<ToolTipRecord> tips;
    int index = 0;
    bool flags[kFlagCount] = {};
};

// Where a tooltip's "spawn_in" files it.
enum class ToolTipScreen { Search, Map, Upgrade, Gui, Adv, Timer, Spotlight, None };
// "search", "map", "upgrade", "gui", "adv", "timer", "spotlight" (exact); None
// otherwise.
ToolTipScreen ToolTipScreenOf(const std::wstring& spawnIn);

// One "entry" element of "journalData" in "xml/scripts/journalScript.xml".
struct JournalEntryRecord {
    std::wstring id;                          // "id"
    std::wstring text;                        // "text"
    std::wstring illustration;                // "journalIllustration%d" or empty
    std::wstring lastFrameImage;              // "journal_entry_%d_lastframe" or empty
    ts::Point position{0, 0};                 // "position"
};

// One "train1_item" element of a set of a scrolling-screen file.
struct SSSItemRecord {
    int id = 0;                               // the set's running count at load
    std::wstring name;                        // "name"
    std::wstring image;                       // "image"
    std::wstring type;                        // "type"
    bool blocking = false;                    // "blocks" is exactly "yes"
    std::wstring blocks;                      // "blocks"
    ts::Point position{0, 0};                 // "position"
    ts::Point centre{0, 0};                   // "centre"
    int perma = 0;                            // "perma"
};

// One step of a scaler pulse.
struct ScaleStep {
    ScaleStep(float scale, int duration) : scale(scale), duration(duration) {}

    float scale;
    int duration;                             // ms
};
