// The hidden-object screen files of "xml/scripts/HOG_Screens/": one record
// per file with its sounds, its objects and its search sets, and HOGItem,
// the scene's actor for one object.  The records are read once per run and
// never changed; a HOGItem copies its record's values when the scene is
// built and shares (does not own) its animation steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Actor.h"
#include "shell/Point.h"

// One "anim" child of an animated object: a step of its animation.
struct ItemAnimRecord {
    std::wstring type;  // "type": the step's animation id
    int frame = 0;      // "frame"
    int speed = 67;     // "speed"
    int time = 200;     // "time"
    int loops = 1;      // "loops"
};

// One "hogitem" element.
struct HogItemRecord {
    bool isBlocking = false;  // "blocks" is exactly "yes"
    bool isCoin = false;      // "type" is "coin"
    bool isJewel = false;     // "type" is "jewel"
    bool isLogo = false;      // "type" is "logo"
    std::vector<std::unique_ptr<ItemAnimRecord>> anims;  // owned; only for "anim"
    int animIndex = 0;
    int id = 0;               // 1000 for the file's first object, then counting
    double rotation = 0.0;    // the last "anim" step's "rot"
    std::wstring name;
    std::wstring target;
    std::wstring image;
    ts::Point position{0, 0};  // x already moved right by 150
    ts::Point centre{0, 0};
    std::wstring type;
    std::wstring blocks;
    std::wstring jewelBoardPiece;
    int advSeq = -1;
    std::wstring advSet;
    std::wstring animFront;
    std::wstring animBack;
    std::wstring attachToCursor;
};

// One entry of a search set: an image id (or group id) and its alternatives.
struct SearchEntryRecord {
    int perma = 0;  // 1 = always asked for
    std::wstring id;
    std::vector<std::wstring> alternatives;
};

// One "search_%d_searches" element with the exclusions given for it.
struct SearchSetRecord {
    int numToFind = 0;
    int numToFindJewels = 0;
    int numToFindCoins = 0;
    std::vector<std::unique_ptr<SearchEntryRecord>> searches;
    std::vector<std::wstring> exclusions;
};

// One hidden-object screen file.
struct HogScreenRecord {
    std::wstring environment;
    std::wstring music;
    int locationId = 0;
    std::vector<std::unique_ptr<HogItemRecord>> items;
    std::vector<std::unique_ptr<SearchSetRecord>> searchSets;
};

// The scene's actor of one object.  The animation steps belong to the
// object's HogItemRecord, which lives for the whole run.
class HOGItem : public Actor {
public:
    HOGItem() = default;
    ~HOGItem() override = default;

    bool grouped = false;   // counts under an entry with alternatives (searchId)
    bool toFind = false;    // one of the visit's finds
    bool found = false;
    bool collected = false; // taken out of play by the scene's clicks
    bool excluded = false;  // on the chosen set's exclusion list
    bool isBlocking = false;
    bool isCoin = false;
    bool isJewel = false;
    std::vector<ItemAnimRecord*> anims;  // not owned
    int animIndex = 0;
    std::wstring searchId;
    std::wstring name;
    std::wstring target;
    std::wstring image;
    ts::Point position{0, 0};
    ts::Point centre{0, 0};
    std::wstring type;
    std::wstring blocks;
    std::wstring jewelBoardPiece;
    int advSeq = 0;
    std::wstring advSet;
    std::wstring animFront;
    std::wstring animBack;
    std::wstring attachToCursor;
    bool isBoardPiece = false;  // type "djb"
    int boardPieceSet = 0;
};
