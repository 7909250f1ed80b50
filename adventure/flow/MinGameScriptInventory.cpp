// The inventory panel at the left of the in-game screens: its three tabs
// (the jewel-board shards, the list of items to find, the adventure objects
// carried), which of them the current screen offers, the title, the strip of
// three slots with its arrows and its 100 ms carousel, and the shards tab.
// Items that fade in here stop their modifiers, start at alpha 0 and fade
// to 255 over 200 ms.  Main thread only.
#include <array>
#include <memory>
#include <string>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/Scaler.h"

namespace {

constexpr int kInvFadeInMs = 200;
constexpr int kInvCarouselMs = 100;
constexpr int kInvTitlePriority = 8000;
// The selected tab must draw in front of the other two where they overlap, so its priority is the
// higher one; both stay below the title's 8000.
constexpr int kInvSelectedTabPriority = 7110;
constexpr int kInvOtherTabPriority = 7090;
const ts::Point kInvTitlePosition(-325, 220);
// The strip's slots are centred on x 75; the rows of the three slots and
// the two rows where entries leave and arrive.
constexpr int kInvSlotX = 75;
// The rows stand 40 apart. The entry and exit rows lie only 30 beyond the outer slots (285 - 255
// and 395 - 365), so a fading entry travels less than one full row.
constexpr int kInvSlotRows[3] = {285, 325, 365};
constexpr int kInvRowAbove = 255;
constexpr int kInvRowBelow = 395;
constexpr int kInvStripLength = 3;

// These three tables share one index, the value of inventoryTab, and it is also the order of tabs
// and offered in ShowInventory. A new or moved tab has to change in all of them together.
const wchar_t* const kInvTitles[3] = {L"Jewel Board Shards:", L"Item List", L"Inventory"};
const wchar_t* const kInvTabAnims[3] = {L"tab_jb_btn", L"tab_items_btn", L"tab_adv_btn"};
const wchar_t* const kInvTabSingleAnims[3] = {L"tab_jb_btn_single", L"tab_items_btn_single",
                                              L"tab_adv_btn_single"};

// The shard actors: animation and position, inside the inventory panel's
// shards tab (the panel stands at the left edge, its title at y 225).
struct InvShardSpec {
    const wchar_t* anim;
    int x, y;
};
// The order of pieces in each table is the order in which they appear: ShowShardsTab shows the
// first numShards of them.
const InvShardSpec kInvShardPieces2[] = {{L"jbShard_2a", 23, 243}, {L"jbShard_2b", 53, 243}};
const InvShardSpec kInvShardPieces3[] = {{L"jbShard_3a", 23, 243}, {L"jbShard_3b", 23, 283}, {L"jbShard_3c", 43, 243}};
const InvShardSpec kInvShardPieces4[] = {
    {L"jbShard_4a", 17, 270}, {L"jbShard_4b", 57, 267}, {L"jbShard_4c", 22, 243}, {L"jbShard_4d", 52, 243}};
const InvShardSpec kInvShardPieces5[] = {{L"jbShard_5a", 56, 244}, {L"jbShard_5b", 24, 242}, {L"jbShard_5c", 24, 280},
                                         {L"jbShard_5d", 24, 282}, {L"jbShard_5e", 64, 282}};
const InvShardSpec kInvShardPieces6[] = {{L"jbShard_6a", 57, 267}, {L"jbShard_6b", 61, 287}, {L"jbShard_6c", 26, 284},
                                         {L"jbShard_6d", 21, 281}, {L"jbShard_6e", 60, 241}, {L"jbShard_6f", 21, 241}};
struct InvShardList {
    const InvShardSpec* pieces;
    int count;
};
// Entry i is the set for a board of i + 2 shards. CreateShardActors walks this table with the
// indices of shardSegments, so the two must keep the same length.
const InvShardList kInvShardLists[5] = {
    {kInvShardPieces2, 2}, {kInvShardPieces3, 3}, {kInvShardPieces4, 4}, {kInvShardPieces5, 5}, {kInvShardPieces6, 6}};
// The outline lies under the pieces, which cover it as they are found.
constexpr int kInvShardOutlinePriority = 7490;
constexpr int kInvShardPriority = 7500;
constexpr int kInvMinShards = 2;
constexpr int kInvMaxShards = 6;

template <class T>
Item* InvItem(const std::unique_ptr<T>& item) {
    return item.get();
}

// Old modifiers go first, since a fade still running would compete with the new one for the alpha.
// Only an Actor has an alpha to reset, hence the cast; any other item just gets the Fader.
void InvFadeIn(Item* item) {
    if (!item) return;
    item->StopModifiers();
    if (auto* actor = dynamic_cast<Actor*>(item)) actor->SetAlpha(0);
    item->AddModifier(new Fader(kInvFadeInMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Shown (faded in first when asked) or hidden.
void InvShow(Item* item, bool shown, bool fade) {
    if (!item) return;
    if (shown && fade) InvFadeIn(item);
    item->SetVisible(shown);
}

template <class List>
void InvShowAll(const List& list, bool shown, bool fade) {
    for (const auto& each : list) InvShow(InvItem(each), shown, fade);
}

// The result is the top left corner that puts the actor's middle on the row: a 50 by 30 picture on
// row 285 gives (50, 270). It reads the actor's current size, so the animation must be set before
// the call.
ts::Point InvCentred(const Actor* actor, int row) {
    return ts::Point(kInvSlotX - actor->GetWidth() / 2, row - actor->GetHeight() / 2);
}

// The move is given in both cases; alpha and scale are ignored unless fadeAndScale is true.
void InvAnimate(Actor* actor, int alpha, double scale, const ts::Point& to, bool fadeAndScale) {
    if (fadeAndScale) {
        actor->AddModifier(new Fader(kInvCarouselMs, std::wstring(), alpha, 1, 1), static_cast<TimeShift*>(nullptr));
        actor->AddModifier(new Scaler(kInvCarouselMs, std::wstring(), 1, scale, scale, 1),
                           static_cast<TimeShift*>(nullptr));
    }
    actor->AddModifier(new MoveTo(kInvCarouselMs, std::wstring(), to), static_cast<TimeShift*>(nullptr));
}

// Slot k shows entry top + k (centred on its row, shown, faded in when
// asked) when there is one, and is hidden otherwise.
void InvFillSlots(const std::array<Actor*, 3>& slots, const std::vector<AdvItemRecord*>& inventory, int top,
                  bool fade) {
    for (int k = 0; k < kInvStripLength; ++k) {
        if (!slots[size_t(k)]) continue;
        Actor* slot = slots[size_t(k)];
        // The index is signed so that a negative one fails the first test instead of turning into
        // a huge size_t. With top 2 and four entries, the slots get indices 2, 3 and 4, and the
        // third slot is hidden.
        const long index = long(top) + k;
        if (index >= 0 && size_t(index) < inventory.size() && inventory[size_t(index)]) {
            slot->SetAnimByName(inventory[size_t(index)]->guiImage, -1, -1);
            slot->SetPosition(InvCentred(slot, kInvSlotRows[k]));
            InvShow(slot, true, fade);
        } else {
            slot->SetVisible(false);
        }
    }
}

// `to` takes the animation and position of `from`.
void InvTakeOver(Actor* to, const Actor* from) {
    // Alpha, scale and visibility are not copied; a caller that needs them fresh sets them itself.
    to->SetAnim(from->GetAnim(), -1, -1);
    to->SetPosition(from->GetPosition());
}

}  // namespace

// Only the shard display is affected; the tab buttons keep the state ShowInventory gave them.
void MinGameScript::HideInventoryTabs() { HideJewelBoardShards(); }

// Brings the whole panel in line with inventoryTab and the current game state. It can be called
// repeatedly: most items fade in only when the tab differs from the one of the previous call,
// otherwise they are just set again.
void MinGameScript::ShowInventory() {
    const bool changed = inventoryTab != previousInventoryTab;
    // Stored before the early return further down, so that path also counts as a display of the
    // tab and the next call does not fade again.
    previousInventoryTab = inventoryTab;

    MyButton* tabs[3] = {tabShardsButton.get(), tabItemsButton.get(), tabAdventureButton.get()};
    for (int i = 0; i < 3; ++i) {
        if (!tabs[i]) continue;
        // Back to the plain picture first, because the tab selected last time still wears its
        // "single" one.
        tabs[i]->SetAnimByName(kInvTabAnims[i], -1, -1);
        tabs[i]->SetEnabled(false);
    }
    std::wstring title = L"SHOULDN'T SEE THIS!";

    // The tabs the current screen offers.
    const int state = GetState();
    const bool carrying = !inventory.empty();
    // A state not named below offers no tab at all, and neither does a search scene once
    // levelCompleteShown is set.
    bool offered[3] = {false, false, false};
    if (state == State::kMap || state == State::kJournal) {
        offered[0] = true;
        offered[2] = carrying;
    } else if (state == State::kScrollingScreen) {
        offered[0] = offered[1] = true;
    } else if (state == State::kSearchScene && !levelCompleteShown) {
        offered[0] = offered[1] = true;
        offered[2] = carrying;
    }
    for (int i = 0; i < 3; ++i)
        if (tabs[i]) tabs[i]->SetEnabled(offered[i]);

    const int tab = inventoryTab;
    const bool knownTab = tab >= 0 && tab < 3;
    // With an unknown tab number the priorities stay as they were and the placeholder title is
    // what appears.
    if (knownTab) {
        for (int i = 0; i < 3; ++i) {
            if (!tabs[i]) continue;
            tabs[i]->SetPriority(i == tab ? kInvSelectedTabPriority : kInvOtherTabPriority);
            if (i == tab) {
                // The selected tab cannot be chosen again. This has to follow the loop that
                // applies offered, which would otherwise enable it once more.
                tabs[i]->SetEnabled(false);
                tabs[i]->SetAnimByName(kInvTabSingleAnims[i], -1, -1);
            }
        }
        title = kInvTitles[tab];
    }

    Item* strip[6] = {inventorySlot1.get(), inventorySlot2.get(),   inventorySlot3.get(),
                      inventorySlotSpare.get(), inventoryArrowUp.get(), inventoryArrowDown.get()};
    // On tab 0 this reads false even where shards are offered, because that button was just
    // disabled. The test below also asks for tab 1, where the button still carries offered[0].
    const bool shardsOffered = tabShardsButton ? tabShardsButton->IsEnabled() : offered[0];

    // A screen without tabs that shows the item list: the list alone.
    if (!shardsOffered && tab == 1) {
        if (inventoryTitle) {
            if (changed) InvFadeIn(inventoryTitle.get());
            inventoryTitle->SetVisible(true);
            inventoryTitle->SetText(title);
            inventoryTitle->SetPosition(kInvTitlePosition);
        }
        InvShowAll(searchListLines, true, changed);
        InvShowAll(crossOutStrokes, true, changed);
        InvShow(inventoryText1.get(), false, false);
        InvShow(inventoryText2.get(), false, false);
        for (Item* item : strip) InvShow(item, false, false);
        HideInventoryTabs();
        return;
    }

    // Built on first use and kept for later calls. The member owns the block; the scene node is
    // handed a plain pointer.
    if (!inventoryTitle) {
        inventoryTitle = std::make_unique<TextBlock>();
        inventoryTitle->SetFontByName(L"SmallWayfarerFont");
        inventoryTitle->SetText(title);
        inventoryTitle->SetAlign(2);
        // Letters a pixel closer, as the panel's other labels are set.
        inventoryTitle->SetSpacing(-1);
        inventoryTitle->SetPosition(kInvTitlePosition);
        inventoryTitle->SetPriority(kInvTitlePriority);
        inventoryTitle->SetColor(ts::Color(0, 0, 0, 255));
        if (sceneNode) sceneNode->AddChild(inventoryTitle.get());
    }
    // The alpha drops to 0 before the title is made visible, so it does not flash at full
    // strength.
    if (changed) InvFadeIn(inventoryTitle.get());
    inventoryTitle->SetVisible(true);
    inventoryTitle->SetText(title);
    inventoryTitle->SetPosition(kInvTitlePosition);

    const bool items = tab == 1;
    if (state == State::kScrollingScreen) {
        // The ride's item list is its picture of the objects to find, which
        // stands in the panel; the start box's OK, gone with the box, stays
        // gone.
        InvShow(dialogItem5.Get(), items, changed);
        InvShow(counterText2.get(), items, changed);
        InvShow(counterText4.get(), items, changed);
        InvShow(counterText1.get(), false, false);
    } else {
        InvShowAll(searchListLines, items, changed);
        InvShowAll(crossOutStrokes, items, changed);
        InvShow(inventoryText1.get(), tab == 0, changed);
        InvShow(inventoryText2.get(), tab == 0, changed);
        InvShow(counterText1.get(), false, false);
        InvShow(counterText2.get(), items, changed);
        InvShow(counterText3.get(), items, changed);
        InvShow(counterText4.get(), items, changed);
    }

    if (tab == 2) {
        InvFillSlots({inventorySlot1.get(), inventorySlot2.get(), inventorySlot3.get()}, inventory, inventoryTop,
                     changed);
        // The spare slot has a picture only during a carousel step, where it stands in for the
        // entry that leaves.
        InvShow(inventorySlotSpare.get(), false, false);
        InvShow(inventoryArrowUp.get(), inventoryTop > 0, changed);
        // The down arrow needs an entry beyond the third slot: with five entries it shows at top 1
        // (5 > 4) and not at top 2 (5 > 5).
        InvShow(inventoryArrowDown.get(), long(inventory.size()) > long(inventoryTop) + kInvStripLength, changed);
    } else {
        for (Item* item : strip) InvShow(item, false, false);
    }

    if (tab == 0)
        ShowShardsTab();
    else
        HideInventoryTabs();
}

// Starts from everything hidden, so pieces of another set cannot remain. It fades on every call,
// whether or not the tab has changed.
void MinGameScript::ShowShardsTab() {
    HideInventoryTabs();
    InvShow(shardOutline, true, true);
    // A complete set is drawn as one whole shard instead of its pieces. This comes before the
    // range check, so it needs no piece list for the total.
    if (numShards == shardsTotal) {
        if (shardOutline) shardOutline->SetAnimByName(L"shard_outline_1", -1, -1);
        if (shard1) {
            InvShow(shard1, true, true);
            shard1->SetEnabled(true);
        }
        return;
    }
    if (shardsTotal < kInvMinShards || shardsTotal > kInvMaxShards) return;
    if (shardOutline) shardOutline->SetAnimByName(L"shard_outline_" + std::to_wstring(shardsTotal), -1, -1);
    // A total of 4 gives index 2, the list of four pieces; with numShards 2 the loop then shows
    // the first two.
    const std::vector<Actor*>& pieces = shardSegments[size_t(shardsTotal - kInvMinShards)];
    for (size_t i = 0; i < pieces.size() && long(i) < long(numShards); ++i) {
        if (!pieces[i]) continue;
        InvShow(pieces[i], true, true);
        pieces[i]->SetEnabled(true);
    }
}

// Builds every set up front, hidden, so that showing the tab only switches visibility. shardActors
// owns the actors; shardOutline, shard1 and shardSegments merely point at them.
void MinGameScript::CreateShardActors() {
    auto make = [this](const wchar_t* anim, int x, int y, int priority) {
        // Each actor is allocated on its own, so the pointers handed out stay valid when the
        // vector grows.
        shardActors.push_back(std::make_unique<Actor>());
        Actor* actor = shardActors.back().get();
        actor->SetAnimByName(anim, -1, -1);
        actor->SetPosition(ts::Point(x, y));
        actor->SetPriority(priority);
        actor->SetVisible(false);
        if (sceneNode) sceneNode->AddChild(actor);
        return actor;
    };
    shardOutline = make(L"shard_outline_1", 25, 245, kInvShardOutlinePriority);
    shard1 = make(L"jbShard_1", 20, 242, kInvShardPriority);
    // The whole shard is the one actor given a click ID here, so a click on it can be told from
    // others.
    shard1->SetClickID(ClickId::kShardBoard);
    for (size_t list = 0; list < shardSegments.size(); ++list) {
        shardSegments[list].clear();
        const InvShardList& shards = kInvShardLists[list];
        for (int i = 0; i < shards.count; ++i)
            shardSegments[list].push_back(make(shards.pieces[i].anim, shards.pieces[i].x, shards.pieces[i].y,
                                               kInvShardPriority));
    }
}

void MinGameScript::SetInventoryArrows() {
    if (inventoryArrowUp) inventoryArrowUp->SetVisible(inventoryTop > 0);
    if (inventoryArrowDown)
        inventoryArrowDown->SetVisible(long(inventory.size()) > long(inventoryTop) + kInvStripLength);
}

// Puts the strip straight into its resting state for the current inventoryTop, with no fade or
// movement; ScrollInventoryStep is the animated counterpart.
void MinGameScript::LayoutInventorySlots() {
    InvFillSlots({inventorySlot1.get(), inventorySlot2.get(), inventorySlot3.get()}, inventory, inventoryTop, false);
    SetInventoryArrows();
}

// Moves the strip by one entry using four actors: three slots and the spare. inventoryTop is not
// clamped here, so the caller must ask only for a direction in which there is another entry, the
// condition under which that arrow is visible.
void MinGameScript::ScrollInventoryStep(bool down) {
    Actor* first = inventorySlot1.get();
    Actor* second = inventorySlot2.get();
    Actor* third = inventorySlot3.get();
    Actor* spare = inventorySlotSpare.get();
    // Leaves before inventoryTop changes, so the index and the pictures stay in step.
    if (!first || !second || !third || !spare) return;
    // A step may begin while the last one is still running; its leftover moves and fades would
    // pull the actors away from their new targets.
    for (Actor* slot : {first, second, third, spare}) slot->StopModifiers();
    inventoryTop += down ? 1 : -1;

    // The leaving entry shrinks and fades out of the strip.
    Actor* leaving = down ? first : third;
    // The spare must copy the leaving slot before the moves below give that slot another entry's
    // picture.
    InvTakeOver(spare, leaving);
    spare->SetVisible(true);
    spare->SetAlpha(255);
    spare->SetScale(1.0);
    InvAnimate(spare, 0, 0.1, InvCentred(spare, down ? kInvRowAbove : kInvRowBelow), true);

    // The other two move one row on.
    if (down) {
        // Each slot takes its neighbour's picture and place, then slides to its own row: the first
        // jumps to where the second stood and moves up to 285. The order matters, because filling
        // the second slot first would put the third entry in both.
        InvTakeOver(first, second);
        InvAnimate(first, 255, 1.0, InvCentred(first, kInvSlotRows[0]), false);
        InvTakeOver(second, third);
        InvAnimate(second, 255, 1.0, InvCentred(second, kInvSlotRows[1]), false);
    } else {
        // The mirror image, filled from the bottom so that the second slot is copied before it is
        // overwritten.
        InvTakeOver(third, second);
        InvAnimate(third, 255, 1.0, InvCentred(third, kInvSlotRows[2]), false);
        InvTakeOver(second, first);
        InvAnimate(second, 255, 1.0, InvCentred(second, kInvSlotRows[1]), false);
    }

    // The arriving entry grows and fades in.
    Actor* arriving = down ? third : first;
    // inventoryTop already holds the new value. Going down from top 0 makes it 1, and the arriving
    // entry is index 3; going up from top 2 it is index 1.
    const long index = long(inventoryTop) + (down ? 2 : 0);
    if (index >= 0 && size_t(index) < inventory.size() && inventory[size_t(index)])
        arriving->SetAnimByName(inventory[size_t(index)]->guiImage, -1, -1);
    arriving->SetPosition(InvCentred(arriving, down ? kInvRowBelow : kInvRowAbove));
    // Starts at the small scale and zero alpha at which the leaving entry ends, so the two
    // movements mirror each other.
    arriving->SetScale(0.1);
    arriving->SetAlpha(0);
    InvAnimate(arriving, 255, 1.0, InvCentred(arriving, down ? kInvSlotRows[2] : kInvSlotRows[0]), true);
    SetInventoryArrows();
}
