// The hidden-object screen files: sounds, objects (with animation steps)
// and search sets of one location, read into a HogScreenRecord.
#include <cwchar>

#include "adventure/content/XmlWalk.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "shell/Log.h"

namespace {

// The numbers of an exclusions element: "search_%d_exclusions", k 1..5.
constexpr int kMaxExclusionSet = 5;

// Builds one object from its element's attributes. Absent texts get either a visible
// "missing_item_..." placeholder or an empty string, so an incomplete element still yields a
// record. The caller supplies the id and takes ownership.
std::unique_ptr<HogItemRecord> ReadHogItem(XmlData& element, int id) {
    auto item = std::make_unique<HogItemRecord>();
    item->name = TextAttribute(element, L"name", L"missing_item_name");
    item->target = TextAttribute(element, L"target", L"missing_item_target");
    item->image = TextAttribute(element, L"image", L"missing_item_image");
    item->position = PointAttribute(element, L"position", ts::Point(0, 0));
    item->centre = PointAttribute(element, L"centre", ts::Point(0, 0));
    item->type = TextAttribute(element, L"type", L"missing_item_type");
    item->blocks = TextAttribute(element, L"blocks", L"missing_item_blocks");
    item->advSeq = IntAttribute(element, L"adv_seq", -1);
    item->advSet = TextAttribute(element, L"adv_set", L"");
    item->animFront = TextAttribute(element, L"anim_front", L"");
    item->animBack = TextAttribute(element, L"anim_back", L"");
    item->attachToCursor = TextAttribute(element, L"attach_to_cursor", L"");
    item->jewelBoardPiece = TextAttribute(element, L"jewel_board_piece", L"");

    item->rotation = 0.0;
    // Only the exact text "yes" blocks; the placeholder for an absent attribute therefore counts
    // as not blocking.
    item->isBlocking = item->blocks == L"yes";
    item->id = id;
    // The shift applies to the position but not to the centre, and also to the default: an item
    // without a position ends at (150, 0).
    item->position.x += 150;
    item->isLogo = item->type == L"logo";
    item->isCoin = item->type == L"coin";
    item->isJewel = item->type == L"jewel";
    // Child steps are read only for the type "anim"; on other types they are ignored, leaving the
    // list empty and the rotation at 0.
    if (item->type == L"anim") {
        ForEachChildElement(element, [&](const std::wstring& name, XmlData& step) {
            if (name != L"anim") return;
            auto anim = std::make_unique<ItemAnimRecord>();
            anim->type = TextAttribute(step, L"type", L"");
            anim->frame = IntAttribute(step, L"frame", 0);
            anim->speed = IntAttribute(step, L"speed", 67);
            anim->time = IntAttribute(step, L"time", 200);
            anim->loops = IntAttribute(step, L"loops", 1);
            // Each step sets the object's rotation: the last one decides.
            step.GetDouble(L"rot", item->rotation, 0.0);
            item->anims.push_back(std::move(anim));
        });
    }
    return item;
}

// Nested "search" elements become the entry's alternatives, in file order; one without an id is
// kept as an empty string.
std::unique_ptr<SearchEntryRecord> ReadSearchEntry(XmlData& element) {
    auto entry = std::make_unique<SearchEntryRecord>();
    entry->id = TextAttribute(element, L"id", L"");
    entry->perma = IntAttribute(element, L"perma", 0);
    ForEachChildElement(element, [&](const std::wstring& name, XmlData& alternative) {
        if (name == L"search") entry->alternatives.push_back(TextAttribute(alternative, L"id", L""));
    });
    return entry;
}

// The format must take exactly one int, and the result must fit in 63 characters plus the
// terminator. The size passed is counted in wide characters, not bytes.
std::wstring NumberedName(const wchar_t* format, int n) {
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0], format, n);
    return text;
}

// One "search_sets" element; its sets are numbered from 1 again.
void ReadSearchSets(XmlData& element, HogScreenRecord& screen, int locationId) {
    // This counter belongs to one element, while the sets are appended to the whole screen. After
    // a first element with two sets, "search_1_searches" in a second one becomes the record's
    // third set.
    int next = 1;
    ForEachChildElement(element, [&](const std::wstring& name, XmlData& child) {
        // Only the next expected number opens a set. If "search_3_searches" follows
        // "search_1_searches", it is passed over without a log line and 2 is still awaited.
        if (name == NumberedName(L"search_%d_searches", next)) {
            ++next;
            auto set = std::make_unique<SearchSetRecord>();
            set->numToFind = IntAttribute(child, L"numToFind", 0);
            set->numToFindJewels = IntAttribute(child, L"numToFindJewels", 0);
            set->numToFindCoins = IntAttribute(child, L"numToFindCoins", 0);
            ForEachChildElement(child, [&](const std::wstring& entryName, XmlData& entry) {
                if (entryName == L"search") set->searches.push_back(ReadSearchEntry(entry));
            });
            screen.searchSets.push_back(std::move(set));
            return;
        }
        for (int k = 1; k <= kMaxExclusionSet; ++k) {
            if (name != NumberedName(L"search_%d_exclusions", k)) continue;
            // The record's k-th set, which an earlier element must have opened.
            const size_t index = static_cast<size_t>(k - 1);
            // With one set read, "search_2_exclusions" gives index 1, which is not below the size
            // 1, so it is logged and dropped.
            if (index >= screen.searchSets.size()) {
                ts::WriteLog(L"Hidden-object screen " + std::to_wstring(locationId) + L": " + name +
                             L" comes before its set; skipped\n");
                return;
            }
            // Ids are appended, so a repeated exclusions element adds to the set instead of
            // replacing it.
            SearchSetRecord& set = *screen.searchSets[index];
            ForEachChildElement(child, [&](const std::wstring& entryName, XmlData& entry) {
                if (entryName == L"search") set.exclusions.push_back(TextAttribute(entry, L"id", L""));
            });
            return;
        }
    });
}

}  // namespace

// The record is added before the file is looked up, so a failed load still leaves an entry with
// its location id and no content. Each call appends another record, even for the same location.
void MinGameScript::LoadHogScreen(const std::wstring& path, int screenLocationId) {
    hogScreens.push_back(std::make_unique<HogScreenRecord>());
    HogScreenRecord& screen = *hogScreens.back();
    screen.locationId = screenLocationId;
    if (!gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(path);
    if (!document || !document->IsValid()) return;
    // Declared outside the callbacks so that numbering runs on across several "hogitems" elements:
    // 1000, 1001, 1002. It restarts with each call, so ids are unique only within one screen.
    int nextId = 1000;
    ForEachChildElement(*document, [&](const std::wstring& name, XmlData& child) {
        if (name == L"hogSound") {
            // A later "hogSound" overwrites both values, and an attribute it lacks becomes empty.
            screen.music = TextAttribute(child, L"music", L"");
            screen.environment = TextAttribute(child, L"environment", L"");
        } else if (name == L"hogitems") {
            ForEachChildElement(child, [&](const std::wstring& itemName, XmlData& item) {
                if (itemName != L"hogitem") return;
                screen.items.push_back(ReadHogItem(item, nextId));
                ++nextId;
            });
        } else if (name == L"search_sets") {
            ReadSearchSets(child, screen, screenLocationId);
        }
    });
}
