// The progress of one location of the level in play: built by the location
// scene build, kept in MinGameScript's levelItems, saved with the player's
// game.  The listed items and layer states are owned elsewhere.
#pragma once

#include <string>
#include <vector>

class HOGItem;
struct ScrollingLayerState;

struct LevelItemsRecord {
    int locationId = 0;
    std::wstring isObscured;
    bool obscuredVisited = false;
    std::wstring music;
    std::wstring environment;
    std::wstring scrollingMusic;
    std::wstring scrollingEnvironment;
    std::wstring scrollingImage;
    int scrollingNumToFind = 0;
    std::wstring scrollingFind;
    std::wstring scrollingFindNonPlural;
    std::wstring isScrollingLocked;  // the scrolling screen's name; empty when none
    int isScrollingSet = 0;
    bool scrollingVisited = false;
    bool advItemFound = false;
    bool hasDragonFly = false;
    bool dragonFlyFound = false;
    std::vector<HOGItem*> items;                         // not owned
    std::vector<ScrollingLayerState*> scrollingLayers;   // not owned
};
