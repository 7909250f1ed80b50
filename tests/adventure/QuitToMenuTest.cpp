// A search scene quit to the main menu from the pause menu takes what the
// scene built with it, as the scene's normal end does: its mist or
// flashlight, its flights, the marks on the objects not found and, for a
// scrolling search screen, the dialog of its ride.  The next scene starts
// clean.
#include <gtest/gtest.h>

#include <functional>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "tests/adventure/support/InventoryFixture.h"
#include "tests/adventure/support/SearchSceneFixture.h"

namespace {

using adventuretest::SearchSceneTest;

// Items under `node` (at any depth) whose animation is `anim`.
int CountUnder(const Item* node, const std::wstring& anim) {
    int n = 0;
    // The lambda calls itself for each child, so it needs a named std::function that it can
    // capture by reference. The starting node itself is not counted.
    std::function<void(const Item*)> walk = [&](const Item* item) {
        for (const Item* child : item->GetChildren()) {
            // The type is checked before the cast because the tree also holds items that are not
            // actors; those are still walked for their children.
            if (child->IsA(kTypeActor)) {
                const ResAnim* res = static_cast<const Actor*>(child)->GetAnim();
                if (res && res->GetId() == anim) ++n;
            }
            walk(child);
        }
    };
    walk(node);
    return n;
}

TEST_F(SearchSceneTest, ASceneWithAnEffectQuitToTheMenuLeavesNothingForTheNextScene) {
    const struct {
        const wchar_t* effect;
        const wchar_t* anim;
    } cases[] = {{L"flashlight", L"flashlight_overlay"}, {L"mist", L"fog_particle"}};
    for (const auto& c : cases) {
        // The trace shows the length of the effect's name, which is enough to tell the cases
        // apart: 10 for the flashlight, 4 for the mist.
        SCOPED_TRACE(::testing::Message() << std::wstring(c.effect).size());
        HOGItem& missed = SceneItem(L"thing", true);
        HOGItem& found = SceneItem(L"thing", true);
        script->itemsLeft = 1;
        Record().isObscured = c.effect;
        EnterScene(State::kSearchScene);
        // Without this check the zero count after the quit would also pass for an effect that was
        // never built.
        ASSERT_GT(CountUnder(script->sceneNode.get(), c.anim), 0);
        missed.collected = true;  // marked by a press that found nothing yet
        found.found = found.collected = true;
        // A coin still in flight when the player pauses.
        auto flight = std::make_unique<Actor>();
        script->sceneNode->AddChild(flight.get());
        flight->AddModifier(new Fader(1000, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
        // The link is made while the local pointer still holds the actor, since the move below
        // empties it. It reads null once the actor is deleted, which an empty flights list alone
        // would not prove.
        ItemLink flying(flight.get());
        script->flights.push_back(std::move(flight));

        EnterScene(State::kQuitSceneToMenu);
        EXPECT_EQ(CountUnder(script->sceneNode.get(), c.anim), 0) << "the effect is gone with the scene";
        EXPECT_EQ(script->flashlightOverlay, nullptr);
        EXPECT_TRUE(script->fogParticles.empty());
        EXPECT_TRUE(script->flights.empty());
        EXPECT_EQ(flying.Get(), nullptr) << "the flight is deleted";
        EXPECT_FALSE(missed.collected) << "an object not found is fresh for the next visit";
        EXPECT_TRUE(found.collected);
        // The quit state does not enter the menu itself but leaves it as the delayed state.
        EXPECT_EQ(Delayed(), State::kMainMenu);

        // Play again: a scene without an effect shows none.
        script->sceneItems.clear();
        // The scene's items and the record's are both emptied, so the new visit holds just the one
        // object added next.
        Record().items.clear();
        SceneItem(L"thing", true);
        script->itemsLeft = 1;
        Record().isObscured = L"";
        EnterScene(State::kSearchScene);
        EXPECT_FALSE(script->sceneEffectActive);
        // Both animations are looked for in either round, so a leftover of whichever effect ran
        // before is caught.
        EXPECT_EQ(CountUnder(script->sceneNode.get(), L"flashlight_overlay"), 0);
        EXPECT_EQ(CountUnder(script->sceneNode.get(), L"fog_particle"), 0);
        // This second quit and the clearing after it leave the script ready for the next effect in
        // the loop.
        EnterScene(State::kQuitSceneToMenu);
        script->sceneItems.clear();
        Record().items.clear();
    }
}

TEST_F(SearchSceneTest, ARideQuitToTheMenuTakesItsDialogAndStartsTheNextRideFromNothing) {
    // These references are read again after the quit has emptied scrollingLayers, so the test
    // relies on the layers outliving that list.
    ScrollingLayerState& timed = Layer({40, 90}, 10, true);
    ScrollingLayerState& band = Layer({300}, 50, false);
    EnterScene(State::kScrollingScreen);
    ASSERT_EQ(script->scrollingLayers.size(), 2u);
    ASSERT_NE(script->dialogItem6.Get(), nullptr);
    std::vector<std::unique_ptr<ItemLink>> parts;
    // Empty entries are skipped, because a link to nothing would read null from the start and
    // prove no deletion.
    for (const auto& part : script->scrollingDialogParts)
        if (part) parts.push_back(std::make_unique<ItemLink>(part.get()));
    ASSERT_FALSE(parts.empty());
    script->ClickSearchSceneBlock(State::kScrollingScreen, ClickId::kScrollingStart);
    script->scrollingElapsed = 6000;
    script->SpawnScrollingCopies(timed);
    ASSERT_FALSE(timed.spawnedCopies.empty());
    // Both levels must hold something before the first copy is taken with [0][0] below.
    ASSERT_FALSE(timed.spawnedCopies[0].empty());
    ItemLink copy(timed.spawnedCopies[0][0].get());
    // The item is put where a ride could have left it, moved from its start at (300, 100) to (-20,
    // 100) and marked found. The quit has to undo both, or the next ride would begin with an
    // object out of place and already found.
    band.itemPairs[0].first->SetPosition(ts::Point(-20, 100));
    band.itemPairs[0].first->flags[SSSItem::kFoundFlag] = true;

    EnterScene(State::kQuitScrollingToMenu);
    for (const auto& part : parts) EXPECT_EQ(part->Get(), nullptr) << "the ride's dialog is deleted";
    EXPECT_EQ(script->dialogItem6.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_TRUE(script->scrollingLayers.empty());
    EXPECT_EQ(script->scrollingScreenScriptItem.GetParent(), nullptr);
    // Unlike the spawned copies, the layers' own items are kept and only taken off the scene,
    // ready to be used again.
    for (auto* layer : {&timed, &band})
        for (auto& pair : layer->itemPairs) EXPECT_EQ(pair.first->GetParent(), nullptr);
    EXPECT_EQ(band.itemPairs[0].first->GetPosition(), ts::Point(300, 100));
    EXPECT_FALSE(band.itemPairs[0].first->flags[SSSItem::kFoundFlag]);
    EXPECT_EQ(Delayed(), State::kMainMenu);

    // The same ride again: each layer once, the dialog made anew.
    EnterScene(State::kScrollingScreen);
    EXPECT_EQ(script->scrollingLayers.size(), 2u);
    // There is one list of copies for each item pair, so lists left over from the first ride would
    // make this count too high.
    EXPECT_EQ(timed.spawnedCopies.size(), timed.itemPairs.size());
    EXPECT_NE(script->dialogItem6.Get(), nullptr);
}

using BoardQuitTest = inventorytest::InventoryTest;

TEST_F(BoardQuitTest, ABoardQuitToTheMenuLeavesNoPanelPartsOrSkipButtonOnIt) {
    // The shard actors must exist before ShowInventory, which is expected to show the outline
    // checked below.
    script->CreateShardActors();
    script->numShards = 2;
    Enter(State::kBoardPlay);
    script->inventoryTab = 0;
    script->ShowInventory();
    // The outline has to be visible here, or its hidden state after the quit would mean nothing.
    // The Item:: prefix calls the base class's own IsVisible, whatever a derived class may
    // override.
    ASSERT_TRUE(script->shardOutline->Item::IsVisible());
    script->boardSkipButton = std::make_unique<MyButton>();
    script->sceneNode->AddChild(script->boardSkipButton.get());
    script->boardSkipButton->SetVisible(true);
    script->boardSkipButton->SetEnabled(true);

    // The state is made current first, since EnterState takes no argument and acts on the current
    // one.
    script->MakeStateCurrent(State::kQuitBoardToMenu);
    script->EnterState();
    EXPECT_FALSE(script->shardOutline->Item::IsVisible()) << "the shards tab's contents are hidden";
    for (const auto& pieces : script->shardSegments)
        for (Actor* piece : pieces) EXPECT_FALSE(piece->Item::IsVisible());
    for (MyButton* tab : Tabs()) EXPECT_FALSE(tab->Item::IsVisible());
    EXPECT_FALSE(script->boardSkipButton->Item::IsVisible());
    // Hidden and enabled are separate flags, so the button is checked for both.
    EXPECT_FALSE(script->boardSkipButton->IsEnabled());
    // The menu's item already hangs under the scene node at this point, while the menu state
    // itself is still only delayed.
    EXPECT_EQ(script->mainMenuScriptItem.GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->GetDelayedState(), State::kMainMenu);
}

}  // namespace
