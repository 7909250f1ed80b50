// The scrolling search screen files and the voice lines played while such a
// screen runs.
#include <cwchar>

#include "adventure/content/XmlWalk.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "shell/Random.h"

namespace {

// Joins prefix and number without padding, so L"set_" and 2 give set_2.
std::wstring SequenceName(const wchar_t* prefix, int n) { return prefix + std::to_wstring(n); }

// Reads one item element; a missing text attribute gets a placeholder that names it. The id comes
// from the caller, not from the file.
std::unique_ptr<ScrollingItemRecord> ReadScrollingItem(XmlData& element, int id) {
    auto item = std::make_unique<ScrollingItemRecord>();
    item->name = TextAttribute(element, L"name", L"missing_item_name");
    item->image = TextAttribute(element, L"image", L"missing_item_image");
    item->position = PointAttribute(element, L"position", ts::Point(0, 0));
    item->centre = PointAttribute(element, L"centre", ts::Point(0, 0));
    item->type = TextAttribute(element, L"type", L"missing_item_type");
    item->blocks = TextAttribute(element, L"blocks", L"missing_item_blocks");
    item->perma = IntAttribute(element, L"perma", 0);
    // Only the exact text yes blocks; the placeholder for a missing attribute therefore leaves the
    // item non-blocking.
    item->blocking = item->blocks == L"yes";
    item->id = id;
    return item;
}

float FloatAttribute(const XmlData& element, const wchar_t* name) {
    float value = 0.0f;
    element.GetFloat(name, value, 0.0f);
    return value;
}

// One row of the voice-line table: a format and how many numbers it takes.
struct VoiceLineRow {
    const wchar_t* format;
    // Both ends are included: 2 to 2 yields the single line numbered 2.
    int first;
    int last;
};

struct VoiceLineTable {
    const wchar_t* music;
    // Give every table all six rows. An omitted one would be zero-filled, and its range 0 to 0
    // still runs once in PickVoiceLine, with a null format.
    VoiceLineRow rows[6];
};

const VoiceLineTable kVoiceLines[] = {
    {L"Scrolling_Screen1",
     {{L"Train_Ottilie_%d", 1, 7}, {L"Train_Dax_%d", 1, 6}, {L"Train_Bram_%d", 1, 5},
      {L"Random_Ottilie_%d", 1, 4}, {L"Random_Dax_%d", 1, 2}, {L"Random_Bram_%d", 1, 1}}},
    {L"Scrolling_Screen2",
     {{L"Air_Ottilie_%d", 1, 8}, {L"Air_Dax_%d", 1, 5}, {L"Air_Bram_%d", 1, 6},
      {L"Random_Ottilie_%d", 1, 4}, {L"Random_Dax_%d", 1, 2}, {L"Random_Bram_%d", 2, 2}}},
    {L"Scrolling_Screen3",
     {{L"Boat_Ottilie_%d", 1, 9}, {L"Boat_Dax_%d", 1, 7}, {L"Boat_Bram_%d", 1, 8},
      {L"Random_Ottilie_%d", 1, 4}, {L"Random_Dax_%d", 1, 2}, {L"Random_Bram_%d", 1, 1}}},
};

}  // namespace

// Appends the screen before reading its file, so when the document can't be had the list still
// holds a screen with this name and no sets.
void MinGameScript::LoadScrollingScreen(std::wstring path, std::wstring name) {
    scrollingScreens.push_back(std::make_unique<ScrollingScreenRecord>());
    ScrollingScreenRecord& screen = *scrollingScreens.back();
    screen.name = std::move(name);
    if (!gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(path);
    if (!document || !document->IsValid()) return;
    // Item ids run on from 1000 through all sets and layers of the file, so they are unique within
    // one screen only.
    int nextId = 1000;
    int nextSet = 1;
    ForEachChildElement(*document, [&](const std::wstring& element, XmlData& child) {
        if (element == L"SSSSound") {
            screen.music = TextAttribute(child, L"music", L"");
            screen.environment = TextAttribute(child, L"environment", L"");
            return;
        }
        // Sets are accepted only in counting order, which keeps set_n at index n - 1. With set_1,
        // set_3, set_2 in the file, set_3 is skipped and set_2 is taken second.
        if (element != SequenceName(L"set_", nextSet)) return;
        ++nextSet;
        auto set = std::make_unique<ScrollingSetRecord>();
        set->find = TextAttribute(child, L"find", L"");
        set->findNonPlural = TextAttribute(child, L"findNonPlural", L"");
        set->numToFind = IntAttribute(child, L"numToFind", 0);
        set->numToAppear = IntAttribute(child, L"numToAppear", 0);
        set->image = TextAttribute(child, L"image", L"");
        // Layer numbers start again at 1 in each set and follow the same strict order.
        int nextLayer = 1;
        ForEachChildElement(child, [&](const std::wstring& layerName, XmlData& layerElement) {
            if (layerName != SequenceName(L"layer_data_", nextLayer)) return;
            ++nextLayer;
            auto layer = std::make_unique<ScrollingLayerRecord>();
            layer->speedMin = FloatAttribute(layerElement, L"speedMin");
            layer->speedMax = FloatAttribute(layerElement, L"speedMax");
            layer->timing = ParseScrollingTiming(TextAttribute(layerElement, L"timing", L""));
            ForEachChildElement(layerElement, [&](const std::wstring& itemName, XmlData& item) {
                if (itemName != L"train1_item") return;
                layer->items.push_back(ReadScrollingItem(item, nextId));
                ++nextId;
            });
            set->layers.push_back(std::move(layer));
        });
        scrollingScreens.back()->sets.push_back(std::move(set));
    });
}

// Adds every line of the table matching this location's scrolling music. It appends without
// clearing, so ScheduleVoiceLine calls it only on an empty pool; Scrolling_Screen1 gives 7 + 6 + 5
// + 4 + 2 + 1 = 25 lines.
void MinGameScript::PickVoiceLine() {
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        if (!record || record->locationId != locationId) continue;
        for (const VoiceLineTable& table : kVoiceLines) {
            if (record->scrollingMusic != table.music) continue;
            for (const VoiceLineRow& row : table.rows) {
                for (int n = row.first; n <= row.last; ++n) {
                    wchar_t line[64];
                    std::swprintf(line, sizeof line / sizeof line[0], row.format, n);
                    voiceLinePool.push_back(line);
                }
            }
        }
    }
}

// Restarts the wait and chooses the line to be sent when it ends: UpdateScrollingScene sends
// voiceLineEvent once voiceClock reaches voiceDue, then calls this again.
void MinGameScript::ScheduleVoiceLine() {
    voiceClock = 0;
    voiceDue = ts::RandomRange(minVariance, maxVariance) + minTimeToNextSound;
    if (voiceLinePool.empty()) PickVoiceLine();
    // Off the scrolling screens there is no line: the last one stays.
    if (voiceLinePool.empty()) return;
    const int last = static_cast<int>(voiceLinePool.size()) - 1;
    const int index = ts::RandomRange(0, last);
    voiceLineEvent = voiceLinePool[static_cast<size_t>(index)];
    // A drawn line leaves the pool, so none repeats until all have been drawn. The name is copied
    // first because the erase destroys the element.
    voiceLinePool.erase(voiceLinePool.begin() + index);
    // The refill includes the line just drawn, so it can come up twice running across this
    // boundary.
    if (voiceLinePool.empty()) PickVoiceLine();
}
