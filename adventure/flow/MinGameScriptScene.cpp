// The location scene build: every location of the current level becomes
// its progress record with one HOGItem per object of its hidden-object
// screen, and the visit's finds are chosen from the location's search set
// (the permanent entries, then random objects, jewels and coins on the
// shell's 15-bit generator).  A location with a scrolling screen also gets
// its layers of SSSItem pairs.  Nothing is attached to the scene tree; the
// search scene's state entry shows the current location's items.
//
// Runs on a loading thread while the loading flag keeps the main thread on the
// loading screen, or on the main thread when State::kLevelRestart is entered.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "shell/DebugStream.h"
#include "shell/Random.h"

namespace {

// The logo takes this fixed priority, while the other objects take theirs from the id of their
// record.
constexpr int kLogoPriority = 14000;

// Search entries and objects are classified by the start of their id.
bool SceneHasPrefix(const std::wstring& text, const wchar_t* prefix) {
    // A text shorter than the prefix simply compares unequal: compare() cuts the range at the end
    // of the text, and position 0 is valid even for an empty string.
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}
bool IsItemId(const std::wstring& id) { return SceneHasPrefix(id, L"item_"); }
bool IsJewelId(const std::wstring& id) { return SceneHasPrefix(id, L"jewel_"); }
bool IsCoinId(const std::wstring& id) { return SceneHasPrefix(id, L"coin_"); }

// The set number of a board piece: its name's last character as a digit.
// A name shorter than four characters is a piece of no set (0).
int BoardPieceSetOf(const std::wstring& name) {
    // The length test also keeps back() away from an empty name. Example: L"abc7" gives 7, L"ab7"
    // gives 0. The last character isn't checked to be a digit.
    if (name.size() < 4) return 0;
    return static_cast<int>(name.back()) - static_cast<int>(L'0');
}

// Marks the objects of one search entry; the caller counts the matches.
struct EntryMarker {
    // Borrowed pointers; sceneItems owns the objects. The list is gathered afresh for each screen
    // in step 11.
    std::vector<HOGItem*> items;  // every object of the screen's location

    template <typename Fn>
    int ForEachMatch(const std::wstring& image, Fn&& fn) const {
        // The loop doesn't stop at the first hit. Objects that share an image are all handed to
        // fn, so three copies of one image return 3, and 0 tells the caller that the screen has no
        // such object.
        int matches = 0;
        for (HOGItem* item : items) {
            if (item->image != image) continue;
            ++matches;
            fn(*item);
        }
        return matches;
    }
};

// The random draw of one kind of entry.  Ends when the count reaches 0, or
// once every eligible entry has been tried without a match (one log line).
template <typename Eligible, typename Mark>
void DrawEntries(const SearchSetRecord& set, int& count, const wchar_t* what, const std::wstring& location,
                 Eligible&& eligible, Mark&& mark) {
    const size_t n = set.searches.size();
    // An empty set must leave here because the draw below takes a remainder by n. A count of 0 or
    // less is normal: permanent entries may already have used up the wanted number.
    if (n == 0 || count <= 0) return;
    // Both lists run parallel to set.searches. Either mark keeps an entry from being picked again
    // during this call.
    std::vector<char> drawn(n, 0), fruitless(n, 0);
    while (count > 0) {
        bool anyLeft = false;
        // This scan is what lets the random picking below end: a pick is tried only while at least
        // one entry can still be accepted.
        for (size_t i = 0; i < n && !anyLeft; ++i) anyLeft = !drawn[i] && !fruitless[i] && eligible(*set.searches[i]);
        if (!anyLeft) {
            ts::DebugStream() << L"location: " << location << L"  cannot draw " << count << L" more " << what
                              << L" - please check xml file";
            return;
        }
        const size_t r = static_cast<size_t>(ts::Rand()) % n;
        // A rejected pick costs one random number and leaves the count alone; the loop then rolls
        // again.
        if (drawn[r] || fruitless[r] || !eligible(*set.searches[r])) continue;
        const int matches = mark(*set.searches[r]);
        // The entry names nothing on this screen. Without the mark it would stay eligible, and the
        // loop could go on for ever once only such entries were left.
        if (matches == 0) {
            fruitless[r] = 1;
            continue;
        }
        // The count falls by objects, not by entries. With 2 still wanted, an entry that matches 3
        // objects brings it to -1, which ends the loop just as 0 does.
        count -= matches;
        drawn[r] = 1;
    }
}

}  // namespace

// Empties everything the build creates, and leaves the lists empty if the next build stops early.
// sceneItems and sceneLayers own their objects; the level records hold only plain pointers to
// them, so those pointers have to go in the same call.
void MinGameScript::TearDownLocationScene() {
    for (std::unique_ptr<HOGItem>& item : sceneItems) {
        if (!item) continue;
        item->anims.clear();  // the steps stay with their HogItemRecord
        item->StopModifiers();
    }
    sceneItems.clear();
    // No null test is needed here, as the build only ever adds freshly made records to this list.
    for (std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        record->items.clear();
        // The records let go of their layer pointers before sceneLayers deletes the layers they
        // point to.
        record->scrollingLayers.clear();
    }
    sceneLayers.clear();  // each layer stops and deletes its actors
    levelItems.clear();
}

// With restoring set, the objects are created and the exclusions applied, but no object is marked
// as one to find and itemsLeft stays 0. The scrolling layers are still drawn at random in both
// cases.
void MinGameScript::BuildLocationScene(bool restoring) {
    // 1. Reset.
    numShards = 0;
    selectedMapLocation = -1;
    mapFirstPassDone = false;
    // Step 7 appends to this list, so names of the previous level would otherwise pass the
    // adventure item test in step 10.
    advItemNames.clear();
    advTargetName.clear();
    advItemFound = advItemFinished = holdingObject = false;
    if (heldObjectActor) heldObjectActor->SetVisible(false);
    cursor.SetVisible(true);
    cursor.SetAlpha(255);
    storedPosition = ts::Point(0, 0);
    itemsLeft = 0;
    SetLoadingProgress(13);

    // 2. to 5. What the previous build made.
    TearDownLocationScene();
    // The cues name objects of the last build by their index.
    animCueDelays.clear();
    // The build adds one name per object, so images used several times appear several times.
    // Sorting first brings equal names together, which unique() needs: b, a, b becomes a, b, and
    // each resource is looked up once.
    std::sort(sceneResources.begin(), sceneResources.end());
    sceneResources.erase(std::unique(sceneResources.begin(), sceneResources.end()), sceneResources.end());
    SetLoadingProgress(14);
    for (std::unique_ptr<Item>& flight : flights) {
        if (flight) flight->StopModifiers();
    }
    {
        // After the swap the member list is already empty while the old items are destroyed at the
        // end of this block.
        std::vector<std::unique_ptr<Item>> leaving;
        leaving.swap(flights);
    }
    // Unloading comes after the teardown and after the flights are gone, so the objects built with
    // these images no longer exist. Names that aren't loaded are skipped.
    if (gResourceManager) {
        for (const std::wstring& name : sceneResources) {
            if (Res* loaded = gResourceManager->FindLoaded(name)) gResourceManager->UnloadIfNotPerm(loaded);
        }
    }
    sceneResources.clear();
    SetLoadingProgress(15);

    // currentLevel counts from 1. On a bad number the method returns with the old scene gone and
    // nothing in its place: no records, no items and itemsLeft at 0.
    if (currentLevel < 1 || currentLevel > static_cast<int>(levels.size()) || !levels[currentLevel - 1]) {
        ts::DebugStream() << L"level " << currentLevel << L" does not exist - cannot build its locations";
        return;
    }
    const LevelEntry& level = *levels[currentLevel - 1];

    // 6. Every location of the level with each screen file of its name.
    const int locationCount = static_cast<int>(level.locations.size());
    for (int m = 0; m < locationCount; ++m) {
        const LevelRecord& location = level.locations[m];
        for (const std::unique_ptr<HogScreenRecord>& screenPtr : hogScreens) {
            // A location gets one record for each screen that matches, so it may have several, or
            // none when no screen matches.
            if (!screenPtr || !IsLocationName(location.name, screenPtr->locationId)) continue;
            const HogScreenRecord& screen = *screenPtr;

            // 7. to 9. The record and the level's adventure objects.
            levelItems.push_back(std::make_unique<LevelItemsRecord>());
            // The record lives on the heap, so this reference stays good when levelItems grows. It
            // is in the list before its items are made, which lets the gathering in step 11 find
            // it too.
            LevelItemsRecord& record = *levelItems.back();
            record.locationId = screen.locationId;
            record.isObscured = location.isObscured;
            record.obscuredVisited = false;
            // Capped at six: four locations give 4, nine give 6.
            shardsTotal = std::min(locationCount, 6);
            // The names add up over the locations. The object test in step 10 sees those of this
            // location and of the ones before it.
            if (!location.advItem.empty()) advItemNames.push_back(location.advItem);
            // There is one target for the whole level; if several locations name one, the last one
            // handled stays.
            if (!location.advTarget.empty()) {
                requiredObjectId = location.advTargetId;
                advTargetName = location.advTarget;
                advTargetPos = location.advTargetPos;
                pieceStartPoint = location.shardPos;
                advTargetSound = location.advTargetSound;
            }
            record.music = screen.music;
            record.environment = screen.environment;
            // Despite its name this is a text: the name of the scrolling screen to build, or empty
            // for none. The field below it is the number of that screen's set, counted from 1.
            record.isScrollingLocked = location.isScrollingLocked;
            record.isScrollingSet = location.isScrollingSet;
            record.scrollingVisited = false;

            // 10. One HOGItem per object, in file order.
            const int objectCount = static_cast<int>(screen.items.size());
            const float share = static_cast<float>(83.0 / locationCount);
            for (int f = 0; f < objectCount; ++f) {
                // Progress runs from 15 up to below 98, with an equal part of 83 for each
                // location. With 4 locations, the second one (m = 1) and object 5 of 10: 10.375 +
                // 20.75 + 15 = 46.125, shown as 46. A screen without objects never reaches the
                // division.
                SetLoadingProgress(static_cast<int>(share / objectCount * f + 83.0 / locationCount * m + 15));
                const HogItemRecord& source = *screen.items[f];
                // Owned here until the end of the loop body. Both continue statements below
                // therefore delete the object before it has entered any list.
                auto item = std::make_unique<HOGItem>();
                item->isBlocking = source.isBlocking;
                item->isCoin = source.isCoin;
                item->isJewel = source.isJewel;
                // Only the addresses are copied; the steps belong to the screen's record, which
                // must outlive the item.
                for (const std::unique_ptr<ItemAnimRecord>& step : source.anims) item->anims.push_back(step.get());
                item->animIndex = source.animIndex;
                item->name = source.name;
                item->target = source.target;
                item->image = source.image;
                item->position = source.position;
                item->centre = source.centre;
                item->type = source.type;
                item->blocks = source.blocks;
                item->jewelBoardPiece = source.jewelBoardPiece;
                item->advSeq = source.advSeq;
                item->advSet = source.advSet;
                item->animFront = source.animFront;
                item->animBack = source.animBack;
                item->attachToCursor = source.attachToCursor;
                item->SetRotation(source.rotation);

                if (item->type == L"adv_item" || item->type == L"adv_target") {
                    const bool listed =
                        std::find(advItemNames.begin(), advItemNames.end(), item->image) != advItemNames.end();
                    // An adventure object is kept when its image is one of the gathered item names
                    // or the current target name.
                    if (!listed && item->image != advTargetName) continue;  // not this level's
                    item->SetPriority(source.id);
                    item->SetAnimByName(item->image, -1, -1);
                    item->SetPosition(item->position);
                    item->SetIsOnIgnoresTrans(false);
                    item->SetCel(0);
                    // Only the items count as finds; an object kept merely as the target isn't
                    // added to itemsLeft.
                    if (listed && !restoring) {
                        ++itemsLeft;
                        item->toFind = true;
                        item->found = false;
                    }
                } else if (item->type == L"djb") {
                    item->isBoardPiece = true;
                    // Unlike the other kinds, a board piece gets no animation by name here, only
                    // its set, priority and position.
                    item->boardPieceSet = BoardPieceSetOf(item->name);
                    item->SetPriority(source.id);
                    item->SetPosition(item->position);
                } else if (item->type == L"logo") {
                    logoLocationId = record.locationId;
                    // The logo is one shared actor that is moved into place. The new object served
                    // only to carry the position and is dropped, so it appears neither in the
                    // record nor among the resources.
                    if (logoItem) {
                        logoItem->SetIsOnIgnoresTrans(false);
                        logoItem->SetPriority(kLogoPriority);
                        logoItem->SetPosition(item->position);
                    }
                    continue;
                } else {
                    item->SetPriority(source.id);
                    item->SetAnimByName(item->image, -1, -1);
                    item->SetPosition(item->position);
                    item->SetIsOnIgnoresTrans(false);
                }
                // The pointer and the image name must be taken before the move two lines down,
                // which leaves item null.
                record.items.push_back(item.get());
                sceneResources.push_back(item->image);
                sceneItems.push_back(std::move(item));
            }

            // 11. The visit's finds.
            const int k = location.set - 1;
            // Sets are numbered from 1 in the location. Set 0 gives k = -1 and fails the range
            // test, as does a number past the end or an empty slot.
            const bool setExists = k >= 0 && k < static_cast<int>(screen.searchSets.size()) && screen.searchSets[k];
            EntryMarker marker;
            for (const std::unique_ptr<LevelItemsRecord>& other : levelItems) {
                // Several records can share a location id. Objects of earlier records are
                // included, so the marking below can reach those as well as the items just built.
                if (other->locationId != screen.locationId) continue;
                marker.items.insert(marker.items.end(), other->items.begin(), other->items.end());
            }
            if (restoring) {
                if (setExists) {
                    for (const std::wstring& id : screen.searchSets[k]->exclusions)
                        marker.ForEachMatch(id, [](HOGItem& item) { item.excluded = true; });
                }
            } else if (!setExists) {
                ts::DebugStream() << L"location: " << location.name << L"  set: " << location.set
                                  << L" does not exist - please check xml file";
            } else {
                const SearchSetRecord& set = *screen.searchSets[k];
                // The visit's piece is the one whose fourth character is the
                // set's digit.
                for (HOGItem* item : record.items) {
                    // For set 2, k is 1 and the wanted character is '2', so a piece named L"djb2"
                    // matches. It adds one to the finds of the visit.
                    if (item->type == L"djb" && item->name.size() >= 4 && item->name[3] == wchar_t(L'0' + k + 1)) {
                        record.hasDragonFly = true;
                        ++itemsLeft;
                    }
                }
                // A first limit by the size of the whole set; a tighter one by kind follows after
                // the permanent entries.
                int nI = std::min(set.numToFind, static_cast<int>(set.searches.size()));
                int nJ = set.numToFindJewels;
                int nC = set.numToFindCoins;

                // Marks one entry (and its alternatives) as asked for.
                auto markEntry = [&](const SearchEntryRecord& entry, auto&& counted) {
                    // The result counts objects: an entry with two alternatives, each on screen
                    // once, returns 2. When there are alternatives, the entry's own id isn't
                    // searched for but is stored in searchId, tying each object to its entry. The
                    // flags are set before counted() runs, so the callback can still take them
                    // back.
                    int matches = 0;
                    if (!entry.alternatives.empty()) {
                        for (const std::wstring& alternative : entry.alternatives) {
                            matches += marker.ForEachMatch(alternative, [&](HOGItem& item) {
                                item.searchId = entry.id;
                                item.grouped = item.toFind = true;
                                item.found = false;
                                counted(item, true);
                            });
                        }
                    } else {
                        matches += marker.ForEachMatch(entry.id, [&](HOGItem& item) {
                            item.toFind = true;
                            item.found = false;
                            counted(item, false);
                        });
                    }
                    return matches;
                };

                for (const std::unique_ptr<SearchEntryRecord>& entryPtr : set.searches) {
                    const SearchEntryRecord& entry = *entryPtr;
                    // Permanent entries are marked without a draw and use up the wanted numbers
                    // per object. With 8 to find and 3 permanent objects, nI becomes 5 and
                    // itemsLeft grows by 3. Jewels and coins lower their own numbers but never
                    // touch itemsLeft.
                    if (entry.perma != 1) continue;
                    markEntry(entry, [&](HOGItem& item, bool grouped) {
                        if (IsJewelId(entry.id)) {
                            --nJ;
                        } else if (IsCoinId(entry.id)) {
                            --nC;
                        } else if (IsItemId(entry.id)) {
                            --nI;
                            ++itemsLeft;
                        } else {
                            if (grouped) item.grouped = false;
                            // An id of no known kind isn't asked for, so the marks that markEntry
                            // has just set are undone.
                            item.toFind = item.found = false;
                        }
                    });
                }

                auto countPrefix = [&](bool (*is)(const std::wstring&)) {
                    return static_cast<int>(std::count_if(set.searches.begin(), set.searches.end(),
                                                          [&](const auto& e) { return is(e->id); }));
                };
                // Limits the draw to the entries of the right kind, permanent ones included. With
                // 12 wanted and 7 item entries, nI becomes 7. A negative number stays negative,
                // and DrawEntries then does nothing.
                nI = std::min(nI, countPrefix(IsItemId));
                // Only entries with perma 0 take part, so permanent ones aren't counted twice.
                // Each matching object raises itemsLeft, and all alternatives of a drawn entry
                // count.
                DrawEntries(
                    set, nI, L"objects", location.name,
                    [](const SearchEntryRecord& e) { return e.perma == 0 && IsItemId(e.id); },
                    [&](const SearchEntryRecord& e) { return markEntry(e, [&](HOGItem&, bool) { ++itemsLeft; }); });

                // Jewels and coins: no alternatives, permanent entries may come again.
                auto markPlain = [&](const SearchEntryRecord& e) {
                    return marker.ForEachMatch(e.id, [](HOGItem& item) {
                        item.toFind = true;
                        item.found = false;
                    });
                };
                nJ = std::min(nJ, countPrefix(IsJewelId));
                DrawEntries(
                    set, nJ, L"jewels", location.name, [](const SearchEntryRecord& e) { return IsJewelId(e.id); },
                    markPlain);
                nC = std::min(nC, countPrefix(IsCoinId));
                DrawEntries(
                    set, nC, L"coins", location.name, [](const SearchEntryRecord& e) { return IsCoinId(e.id); },
                    markPlain);

                // Excluding an object sets only this flag; a toFind mark made above stays as it
                // is.
                for (const std::wstring& id : set.exclusions)
                    marker.ForEachMatch(id, [](HOGItem& item) { item.excluded = true; });
            }

            // 12. The scrolling screen's layers.
            if (!record.isScrollingLocked.empty()) BuildScrollingLayers(record);
        }
    }
    SetLoadingProgress(98);

    // 14. Coins and jewels that this visit does not ask for stay hidden.
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        for (HOGItem* item : record->items) {
            if (!item->toFind && (item->isCoin || item->isJewel)) item->SetVisible(false);
        }
    }

    // 15. The counter, the board's unlock animation and the clock.
    if (inventoryText2) inventoryText2->SetText(std::to_wstring(itemsLeft));
    if (sunstoneReveal) sunstoneReveal->SetPosition(level.boardUnlockAnimPos);
    timeLeft = level.time * 1000;
    SetLoadingProgress(98);

    // 16. An adventure item still to find is not in hand.
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
        for (HOGItem* item : record->items) {
            // Covers objects of every type that are still to be found. Carried entries are matched
            // by image name, and null entries in the inventory are left in place.
            if (!item->toFind || item->found) continue;
            std::erase_if(inventory, [&](const AdvItemRecord* carried) { return carried && carried->item == item->image; });
        }
    }
    SetLoadingProgress(98);
}

namespace {

// The SSSItem field slots this build fills.
constexpr int kSssFound = 0, kSssBlocking = 1, kSssInPlay = 2, kSssCollected = 3;
// These index texts, the constant below indexes moreTexts and those above index flags, so the same
// number can appear in each group.
constexpr int kSssName = 0, kSssAnimName = 1, kSssType = 2;
constexpr int kSssBlocksText = 0;

// Each call creates a separate actor, so two calls with the same source give the two independent
// halves of a pair.
std::unique_ptr<SSSItem> MakeLayerActor(const ScrollingItemRecord& source) {
    auto actor = std::make_unique<SSSItem>();
    actor->flags[kSssFound] = false;
    actor->flags[kSssBlocking] = source.blocking;
    actor->flags[kSssInPlay] = true;
    actor->flags[kSssCollected] = false;
    actor->moreTexts[kSssBlocksText] = source.blocks;
    actor->secondPoint = source.centre;  // the object's centre
    actor->texts[kSssAnimName] = source.image;
    actor->texts[kSssName] = source.name;
    // The starting position is kept apart from the actor's current position, which is set to the
    // same point below.
    actor->homePoint = source.position;
    actor->texts[kSssType] = source.type;
    actor->SetPriority(source.id);
    actor->SetAnimByName(source.image, -1, -1);
    actor->SetPosition(source.position);
    actor->SetIsOnIgnoresTrans(false);
    return actor;
}

}  // namespace

// Fills the record from each scrolling screen with the wanted name. If several match, their layers
// add up, while the texts, numbers and music come from the last. Finds aren't marked here: all
// actors start as not found and not collected.
void MinGameScript::BuildScrollingLayers(LevelItemsRecord& record) {
    for (const std::unique_ptr<ScrollingScreenRecord>& screenPtr : scrollingScreens) {
        if (!screenPtr || screenPtr->name != record.isScrollingLocked) continue;
        const ScrollingScreenRecord& screen = *screenPtr;
        const int setIndex = record.isScrollingSet - 1;
        if (setIndex < 0 || setIndex >= static_cast<int>(screen.sets.size()) || !screen.sets[setIndex]) {
            ts::DebugStream() << L"scrolling screen: " << screen.name << L"  set: " << record.isScrollingSet
                              << L" does not exist - please check xml file";
            continue;
        }
        const ScrollingSetRecord& set = *screen.sets[setIndex];
        record.scrollingNumToFind = set.numToFind;
        record.scrollingFind = set.find;
        record.scrollingFindNonPlural = set.findNonPlural;
        record.scrollingImage = set.image;
        record.scrollingMusic = screen.music;
        record.scrollingEnvironment = screen.environment;

        // Runs parallel to set.layers, so layers[i] belongs to set.layers[i]. The record's own
        // list can't serve for this, as it may already hold layers of an earlier matching screen.
        std::vector<ScrollingLayerState*> layers;
        for (const std::unique_ptr<ScrollingLayerRecord>& source : set.layers) {
            sceneLayers.push_back(std::make_unique<ScrollingLayerState>());
            // sceneLayers owns the layer; the record and the local list borrow its address, which
            // stays the same when the vector grows.
            ScrollingLayerState* layer = sceneLayers.back().get();
            record.scrollingLayers.push_back(layer);
            layers.push_back(layer);
            layer->spawnTimes = source->timing;
            layer->speedMax = source->speedMax;
            layer->speedMin = source->speedMin;
            if (source->items.empty())
                ts::DebugStream() << L"scrolling screen: " << screen.name << L"  set: " << record.isScrollingSet
                                  << L" has a layer without items";
        }

        // Scenery: twice on an untimed layer, once on a timed one.
        for (size_t i = 0; i < set.layers.size(); ++i) {
            for (const std::unique_ptr<ScrollingItemRecord>& item : set.layers[i]->items) {
                if (item->type == L"item") continue;
                // No spawn times means an untimed layer. On a timed one the second half of the
                // pair is null, so code that walks the pairs has to test it.
                layers[i]->itemPairs.emplace_back(MakeLayerActor(*item),
                                                  layers[i]->spawnTimes.empty() ? MakeLayerActor(*item) : nullptr);
            }
        }

        // Permanent objects, then a draw of distinct further ones.
        int n = set.numToAppear;
        // One mark per source item, indexed by layer and item, so that no object is placed twice.
        std::vector<std::vector<char>> taken(set.layers.size());
        size_t eligibleLeft = 0;
        for (size_t i = 0; i < set.layers.size(); ++i) {
            const auto& items = set.layers[i]->items;
            taken[i].assign(items.size(), 0);
            for (size_t j = 0; j < items.size(); ++j) {
                if (items[j]->type != L"item") continue;
                if (items[j]->perma == 1) {
                    // All permanent objects appear, even beyond numToAppear; n may then fall below
                    // 1 and the draw is skipped.
                    --n;
                    taken[i][j] = 1;
                    layers[i]->itemPairs.emplace_back(MakeLayerActor(*items[j]), MakeLayerActor(*items[j]));
                } else if (items[j]->perma == 0) {
                    ++eligibleLeft;
                }
            }
        }
        const int layerCount = static_cast<int>(set.layers.size());
        while (n >= 1) {
            // Guards the loop below against rolling for ever, and also means that there is at
            // least one layer to choose from. With 5 to appear, 2 permanent and 2 optional
            // objects, both optional ones are drawn and the log reports 1 missing.
            if (eligibleLeft == 0) {
                ts::DebugStream() << L"scrolling screen: " << screen.name << L"  set: " << record.isScrollingSet
                                  << L" cannot show " << n << L" more objects - please check xml file";
                break;
            }
            // The layer is chosen first, then the item, so objects on short layers come up more
            // often: on a layer of 2 each has half that layer's chance, on a layer of 10 a tenth.
            const int i = ts::RandomRange(0, layerCount - 1);
            const auto& items = set.layers[i]->items;
            if (items.empty()) continue;  // an empty layer offers nothing to draw
            const int j = ts::RandomRange(0, static_cast<int>(items.size()) - 1);
            // Scenery shares this list with the objects and must be turned away here, along with
            // permanent and already placed ones. A rejected roll changes no count.
            if (taken[i][j] || items[j]->perma != 0 || items[j]->type != L"item") continue;
            --n;
            taken[i][j] = 1;
            --eligibleLeft;
            // Objects get both actors even on a timed layer, unlike scenery.
            layers[i]->itemPairs.emplace_back(MakeLayerActor(*items[j]), MakeLayerActor(*items[j]));
        }
    }
}
