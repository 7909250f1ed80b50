/*
 * Tears a layer's actors down, the pairs first and then the spawned copies, through one helper
 * that accepts empty pointers.
 */
#include "adventure/content/ScrollingLayerState.h"

namespace {

void StopAndDelete(std::unique_ptr<SSSItem>& item) {
    if (!item) return;
    // Must come before the reset, which deletes the item.
    item->StopModifiers();
    item.reset();
}

}  // namespace

ScrollingLayerState::~ScrollingLayerState() {
    for (ItemPair& pair : itemPairs) {
        StopAndDelete(pair.first);
        StopAndDelete(pair.second);
    }
    for (std::vector<std::unique_ptr<SSSItem>>& copies : spawnedCopies) {
        for (std::unique_ptr<SSSItem>& copy : copies) StopAndDelete(copy);
    }
}
