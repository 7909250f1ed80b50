// The run-time state of one layer of a scrolling search screen: its speeds,
// appearance times and the SSSItem pairs the scene build makes for it.  The
// layer owns its actors; deleting it stops and deletes them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "adventure/content/GameItems.h"

struct ScrollingLayerState {
    ScrollingLayerState() = default;
    ~ScrollingLayerState();
    ScrollingLayerState(const ScrollingLayerState&) = delete;
    ScrollingLayerState& operator=(const ScrollingLayerState&) = delete;

    using ItemPair = std::pair<std::unique_ptr<SSSItem>, std::unique_ptr<SSSItem>>;

    float speedMin = 0.0f;
    float speedMax = 0.0f;
    int nextSpawnIndex = 0;
    int scrollTime = 0;      // ms of one step of the row's movement
    int scrollDistance = 0;  // px of one step
    std::vector<int> spawnTimes;
    std::vector<ItemPair> itemPairs;  // second may be empty
    std::vector<std::vector<std::unique_ptr<SSSItem>>> spawnedCopies;
};
