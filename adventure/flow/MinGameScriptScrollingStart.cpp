// The scrolling search screen's start (State::kScrollingScreen): the screen
// clipped to the vehicle's window, the location's layers placed on one strip
// whose extent runs on across every layer, the timed layers waiting beyond the
// right edge of the screen, and the start dialog.  The state stays current; OK
// in the dialog (ClickId::kScrollingStart) sets the layers moving.
#include <algorithm>
#include <memory>
#include <string>

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/RideClock.h"
#include "shell/DebugStream.h"

namespace {

// A timed layer's left edge waits at this x, just beyond the 800-pixel screen.
constexpr int kScrollStartTimedEntryX = 810;
constexpr int kScrollStartSparklePriority = 3800;
constexpr int kScrollStartSparkleMs = 1200;
// The start and result boxes stand over a dim of the whole screen, which
// lies over the side panel and the screen's buttons (up to 26000), so the
// box is what is read and what the keyboard's focus goes to.
constexpr int kScrollStartDimPriority = 29000;
constexpr int kScrollStartDialogPriority = 29001;
constexpr int kScrollStartPartPriority = 29002;
constexpr int kScrollStartDimAlpha = 150;
// The ride's picture of its objects in the side panel, the items tab's list.
constexpr int kScrollListPicturePriority = 8000;

// The window of each vehicle: x, y, width, height.  A ride's scenery shows
// right across the screen, behind the side panel too, so every window
// reaches from the screen's left edge to its vehicle's right edge: a piece
// of scenery that has passed the panel's edge still draws until it leaves
// the screen (drawn no further, it left a strip of black at the left edge).
struct VehicleWindow {
    const wchar_t* vehicle;
    int x, y, width, height;
};
constexpr VehicleWindow kVehicleWindows[] = {
    {L"train", 0, 56, 150 + 800, 554},
    {L"airship", 0, 45, 189 + 777, 553},
    {L"boat", 0, 0, 150 + 800, 573},
};

const ts::Color kScrollStartTextColor(221, 208, 129, 255);

// The actor placed so that its middle lies on the point.
void CentreOn(Actor& actor, int x, int y) {
    actor.SetPosition(ts::Point(x - actor.GetWidth() / 2, y - actor.GetHeight() / 2));
}

}  // namespace

void MinGameScript::StartScrollingScreen() {
    // 1. A sparkle off screen that removes itself (the effect list keeps it).
    {
        auto* sparkle = new Actor;
        if (sceneNode) sceneNode->AddChild(sparkle);
        sparkle->SetAnimByName(L"item_sparkle", -1, -1);
        sparkle->SetPriority(kScrollStartSparklePriority);
        sparkle->SetPosition(ts::Point(-1000, -1000));
        sparkle->AddModifier(new myCycler(kScrollStartSparkleMs, this, ts::Point(0, 0)),
                             static_cast<TimeShift*>(nullptr));
        AppendFlight(sparkle);
    }

    // 2. to 5. No presses until the dialog closes; the screen and the HUD.
    sceneInputLocked = true;
    RefreshHintButton(true);
    FadeCoverOut();
    if (sceneNode) sceneNode->AddChild(&scrollingScreenScriptItem);
    scrollingScreenScriptItem.SetPriority(1);
    ShowSearchSceneHud();
    RefreshHintButton(true);
    ShowCoinIcons();

    // 6., 7. The strip's extent is set once and runs on across every layer.
    int maxX = 0;
    int maxW = 0;
    for (const std::unique_ptr<LevelItemsRecord>& recordPtr : levelItems) {
        if (!recordPtr || recordPtr->locationId != locationId) continue;
        LevelItemsRecord& record = *recordPtr;
        for (const VehicleWindow& window : kVehicleWindows) {
            if (record.isScrollingLocked == window.vehicle)
                scrollingScreenScriptItem.SetClipRect(ts::Rect(window.x, window.y, window.width, window.height));
        }
        scrollingScreenScriptItem.SetClipChildren(true);
        SendLocationSound(L"Music: ", record.scrollingMusic);
        SendLocationSound(L"Environmental: ", record.scrollingEnvironment);
        scrollingToFind = record.scrollingNumToFind;
        scrollingPictureName = record.scrollingImage;
        scrollingFindWord = record.scrollingFind;
        scrollingFindWordSingular = record.scrollingFindNonPlural;

        for (ScrollingLayerState* layer : record.scrollingLayers) {
            if (!layer) continue;
            scrollingLayers.push_back(layer);
            const bool timed = !layer->spawnTimes.empty();
            for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
                SSSItem* item = pair.first.get();
                if (!item) continue;
                item->flags[SSSItem::kFoundFlag] = false;
                item->flags[SSSItem::kCollectedFlag] = false;
                item->SetVisible(true);
                scrollingScreenScriptItem.AddChild(item);
                if (timed)
                    layer->spawnedCopies.emplace_back();
                else if (pair.second)
                    scrollingScreenScriptItem.AddChild(pair.second.get());
                const int x = item->GetPosition().x;
                const int w = item->GetWidth();
                if (maxX + maxW < x + w) {
                    maxW = w;
                    maxX = x;
                }
            }
            if (!timed) {
                // Each twin follows its item one strip length to the right.
                for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
                    SSSItem* twin = pair.second.get();
                    if (!twin) continue;
                    const ts::Point at = twin->GetPosition();
                    twin->SetPosition(ts::Point(at.x + maxX + maxW, at.y));
                }
                continue;
            }
            // The timed layer starts just beyond the screen's right edge.
            layer->scrollDistance = -kScrollStartTimedEntryX - maxX - maxW;
            int minX = 999999;
            for (const ScrollingLayerState::ItemPair& pair : layer->itemPairs)
                if (pair.first) minX = std::min(minX, pair.first->GetPosition().x);
            layer->scrollDistance += minX;
            for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
                SSSItem* item = pair.first.get();
                if (!item) continue;
                const ts::Point at = item->GetPosition();
                const ts::Point moved(at.x - minX + kScrollStartTimedEntryX, at.y);
                item->SetPosition(moved);
                item->homePoint = moved;
            }
        }
    }

    // 8. Nothing to scroll: straight back to the map (the rest still runs).
    if (scrollingLayers.empty()) {
        ts::DebugStream() << L"Error - no items on this scrolling search screen - transferring back to map";
        SetState(State::kScrollingRelease, 0);
    }

    // 9. The clock.
    sceneStartTime = GetParent() ? GetParent()->GetTime() : GetTime();
    const LevelEntry* level = currentLevel >= 1 && static_cast<size_t>(currentLevel) <= levels.size()
                                  ? levels[size_t(currentLevel - 1)].get()
                                  : nullptr;
    scrollingTimeLeft = level ? level->scrollingTime * 1000 : 0;
    scrollingElapsed = 0;
    scrollingFound = 0;
    rideJewelsBooked = false;
    // The HUD's clock shows the ride's time from the start dialog on.
    RideClock::Show(*this);
    // The clock, the voice lines and the timed copies wait for the start
    // dialog's OK, which clears the flag again.
    loseShown = true;

    // 10., 11. The start dialog; parts left from an earlier start go first.
    SendGameSound("Pop-up_dialog");
    scrollDialogOpen = true;
    DeleteScrollingDialog();
    auto title = std::make_unique<TextBlock>();
    title->SetFontByName(L"BigWayfarerFont");
    title->SetColor(kScrollStartTextColor);
    title->SetText(FormatFirstNumber(guiString8Pre + scrollingFindWord + guiString8Post, scrollingToFind));
    title->SetAlign(2);
    title->SetPosition(ts::Point(75, 190));
    title->SetPriority(kScrollStartPartPriority);
    if (sceneNode) sceneNode->AddChild(title.get());

    auto body = std::make_unique<TextBlock>();
    body->SetFontByName(L"WayfarerFont");
    body->SetColor(kScrollStartTextColor);
    body->SetText(L" ");
    body->SetPosition(ts::Point(255, 350));
    body->SetPriority(kScrollStartPartPriority);
    body->SetSize(ts::Point(425, 51));
    if (sceneNode) sceneNode->AddChild(body.get());

    auto dialog = std::make_unique<Actor>();
    dialog->SetAnimByName(L"SSSDialog", -1, -1);
    dialog->SetPosition(ts::Point(277, 167));
    dialog->SetPriority(kScrollStartDialogPriority);

    auto pictureA = std::make_unique<Actor>();
    auto pictureB = std::make_unique<Actor>();
    pictureA->SetAnimByName(scrollingPictureName, -1, -1);
    pictureB->SetAnimByName(scrollingPictureName, -1, -1);
    CentreOn(*pictureA, 475, 290);
    CentreOn(*pictureB, 75, 310);
    pictureA->SetPriority(kScrollStartPartPriority);
    pictureB->SetPriority(kScrollListPicturePriority);

    auto ok = std::make_unique<MyButton>();
    ok->SetAnimByName(L"BtnOK", -1, -1);
    ok->SetPosition(ts::Point(475 - ok->GetWidth() / 2, 370));
    ok->SetClickID(ClickId::kScrollingStart);
    ok->SetClickSound(L"Click_1");
    ok->SetPriority(kScrollStartPartPriority);

    auto retry = std::make_unique<MyButton>();
    retry->SetAnimByName(L"BtnRetry", -1, -1);
    retry->SetPosition(ts::Point(555 - retry->GetWidth() / 2, 417));
    retry->SetClickID(ClickId::kScrollingRetry);
    retry->SetClickSound(L"Click_1");
    retry->SetPriority(kScrollStartPartPriority);
    retry->SetVisible(false);

    auto dim = std::make_unique<Actor>();
    dim->SetAnimByName(L"blackImage", -1, -1);
    dim->SetPosition(ts::Point(0, 0));
    dim->SetAlpha(kScrollStartDimAlpha);
    dim->SetPriority(kScrollStartDimPriority);

    for (Item* part : {static_cast<Item*>(dim.get()), static_cast<Item*>(dialog.get()), static_cast<Item*>(pictureA.get()),
                       static_cast<Item*>(pictureB.get()), static_cast<Item*>(ok.get()),
                       static_cast<Item*>(retry.get())})
        if (sceneNode) sceneNode->AddChild(part);
    dialogItem3.Set(title.get());
    dialogItem2.Set(body.get());
    dialogItem1.Set(dialog.get());
    dialogItem4.Set(pictureA.get());
    dialogItem5.Set(pictureB.get());
    dialogItem6.Set(ok.get());
    dialogRetryButton.Set(retry.get());
    dialogDim.Set(dim.get());
    scrollingDialogParts = {std::move(title),    std::move(body), std::move(dialog), std::move(pictureA),
                            std::move(pictureB), std::move(ok),   std::move(retry),  std::move(dim)};

    // 12. to 15. The voice lines, the counters, the panel, the buttons.
    voiceLinePool.clear();
    ScheduleVoiceLine();
    UpdateScrollingFoundText();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:mapScreenGUI", L"");
    CreateScrollingLabels();
    inventoryTab = 1;
    ShowInventory();
    UpdateScrollingFoundText();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsBothActive", L"");
}
