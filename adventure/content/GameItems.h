// Small items of the game's screens, each its framework base with a name or
// a few fields that the game flow fills: the screen node, the game's text
// block, a search scene's sparkle and a scrolling search screen's item.
#pragma once

#include <string>

#include "scene/Actor.h"
#include "scene/Item.h"
#include "scene/TextBlock.h"
#include "shell/Point.h"

// The game flow's scene node (priority 500), to which the transient items
// (tooltips, flying coins and jewels, coin parts) are added.
class MinGameNode : public Item {
public:
    MinGameNode() : Item(L"MinGameNode") {}
};

// The text block of the search screens, the journal and the start-up screens.
class MyTextBlock : public TextBlock {
public:
    MyTextBlock() = default;
};

// One sparkle particle of a search scene.
class Sparkle : public Actor {
public:
    Sparkle() = default;
};

// One item of a scrolling search screen; the home point is where it rests
// and where its flight back returns it.
class SSSItem : public Actor {
public:
    SSSItem() = default;

    // The slots of flags and texts: found, blocking, in play, collected;
    // name, animation name, type ("item" for an object of the search).
    enum FlagSlot { kFoundFlag = 0, kBlockingFlag = 1, kInPlayFlag = 2, kCollectedFlag = 3 };
    enum TextSlot { kNameText = 0, kAnimNameText = 1, kTypeText = 2 };

    bool flags[4] = {false, false, false, false};
    std::wstring texts[3];
    ts::Point homePoint;
    ts::Point secondPoint;
    std::wstring moreTexts[3];
};
