// The scrolling search screens of "xml/scripts/SS_Screens/": one record per
// file with its sounds and search sets, each set with its moving layers and
// their objects, and the timing parser of a layer's "timing" text.  The
// records are read once per run and never changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/LevelRecords.h"

// One object of a layer (a "train1_item" element).
using ScrollingItemRecord = SSSItemRecord;

// One "layer_data_%d" element of a set.
struct ScrollingLayerRecord {
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    std::vector<int> timing;  // appearance times, ms
    std::vector<std::unique_ptr<ScrollingItemRecord>> items;
};

// One "set_%d" element.
struct ScrollingSetRecord {
    std::wstring image;
    std::wstring find;
    std::wstring findNonPlural;
    int numToFind = 0;
    int numToAppear = 0;
    std::vector<std::unique_ptr<ScrollingLayerRecord>> layers;
};

// One scrolling search screen file.
struct ScrollingScreenRecord {
    std::wstring environment;
    std::wstring music;
    std::wstring name;  // "boat", "airship" or "train"
    std::vector<std::unique_ptr<ScrollingSetRecord>> sets;
};

// A layer's "timing" text: a comma ends a value (an empty field is 0), a
// digit extends it, anything else is skipped; the last value counts only
// when above 0.  A value saturates at the largest int.
std::vector<int> ParseScrollingTiming(const std::wstring& text);
