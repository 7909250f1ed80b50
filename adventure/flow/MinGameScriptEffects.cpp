// The game-flow object's effects: the particle bursts that flights leave,
// the transient effect actors, the coin meter and its award, the arrivals
// of coins, score tokens, jewels and scrolling-screen finds, and the
// adventure item's timer and arrival.
#include <algorithm>
#include <iterator>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "shell/Random.h"

namespace {

// Puts short-lived actors on the scene node for bursts, pulses and flying score tokens, and
// records each in the flight list. The arrival handlers then book what landed into the shared
// coin, jewel and score counters and take the landed item off the scene. A third coin starts the
// meter's award in stages: the three coin parts are shown with a delay, OnCoinDelayDone may put a
// tip first, and StartCoinPartAnimations plays the parts. Most steps tolerate a missing actor, and
// several depend on the game state at the moment of landing, not at take-off.
constexpr int kBurstPriority = 24000;
constexpr int kBurstMs = 2000;
constexpr int kJewelPulsePriority = 5999;
constexpr int kDragonflyBoomMs = 2133;
constexpr int kCoinDelayMs = 200;
constexpr int kScoreTokenPriority = 39000;
constexpr int kScoreTokenMs = 1200;
// The adventure item's arrival waits this long after its fade.
constexpr int kAdvArrivalDelayMs = 300;
// The jewel awards' thresholds.
constexpr int kLooseChangeJewels = 100;
constexpr int kHourlyWagesJewels = 300;
constexpr int kBigMoneyJewels = 500;
// A scrolling screen's last find (the twentieth) is worth this many jewels.
constexpr int kLastScrollingFind = 20;
constexpr int kLastScrollingFindJewels = 25;
constexpr int kScoreTallyFadeMs = 600;

// The heads-up display's tips of the coin award and the flags of the gui
// tip set that remember them.
constexpr int kFirstAwardTip = 1;
// The tip and flag numbers run opposite ways: tip 1 is remembered by flag 0, and tip 0 by flag 1.
// Pass them to ShowCoinAwardTip as matching pairs.
constexpr int kFullStoreTip = 0;
constexpr int kFirstAwardTipFlag = 0;
constexpr int kFullStoreTipFlag = 1;

bool InPlay(int state) { return state == State::kSearchScene || state == State::kBoardPlay; }

// Only 0 becomes 1; any other value stays as it is, so callers may repeat this freely once a
// condition holds.
void Earn(int& award) {
    if (award == 0) award = 1;
}

void ShowAt255(Actor* actor) {
    if (!actor) return;
    actor->SetVisible(true);
    actor->SetAlpha(255);
}

void Show(Item* item) {
    if (item) item->SetVisible(true);
}

void Hide(Item* item) {
    if (item) item->SetVisible(false);
}

}  // namespace

// ---- transient actors ----------------------------------------------------

void MinGameScript::AppendFlight(Item* item) {
    if (item) flights.emplace_back(item);
}

// Only detaches the item; nothing is deleted here, so whoever owns it must still release it.
void MinGameScript::RemoveFromSceneNode(Item* item) {
    if (item && sceneNode) sceneNode->RemoveChild(item);
}

// The actor is made and recorded even when there is no scene node, so callers may use the result
// without a null check. The animation is set here first because StartJewelPulse reads its play
// time from the returned actor.
Actor* MinGameScript::AddEffectActor(const wchar_t* animation, int priority, const ts::Point& position) {
    auto* actor = new Actor;
    actor->SetAnimByName(animation, 0, 0);
    actor->SetPriority(priority);
    actor->SetPosition(position);
    if (sceneNode) sceneNode->AddChild(actor);
    AppendFlight(actor);
    return actor;
}

// The move and the fade share one duration and one curve, so the particle finishes both together.
// Change them as a pair.
void MinGameScript::Burst(const wchar_t* animation, const ts::Point& start, const ts::Point& destination) {
    Actor* particle = AddEffectActor(animation, kBurstPriority, start);
    particle->AddModifier(new MyFader(kBurstMs, this, 0), L"decelerate");
    particle->AddModifier(new MoveTo(kBurstMs, std::wstring(), destination), L"decelerate");
}

// With point (100, 200), dx 40 and dy -10, the particle starts at (150, 285) and ends at (260,
// 275). The travel is 70 + dx to the right, so it never goes left.
void MinGameScript::BurstCoinParticle(ts::Point point) {
    const int dy = ts::RandomRange(-30, 30);
    const int dx = ts::RandomRange(1, 80);
    Burst(L"coin_particle", ts::Point(point.x + 50, point.y + 85), ts::Point(point.x + 120 + dx, point.y + 85 + dy));
}

void MinGameScript::BurstCoinParticle2(ts::Point point) {
    const int dy = ts::RandomRange(-30, 30);
    const int dx = ts::RandomRange(1, 80);
    Burst(L"coin_particle2", ts::Point(point.x + 50, point.y + 85), ts::Point(point.x + 120 + dx, point.y + 85 + dy));
}

// Starts at the point itself, without the coin bursts' (50, 85) offset, but travels the same 70 +
// dx to the right.
void MinGameScript::BurstJewelParticle(ts::Point point) {
    const int dy = ts::RandomRange(-30, 30);
    const int dx = ts::RandomRange(1, 80);
    Burst(L"jewel_particle", point, ts::Point(point.x + 70 + dx, point.y + dy));
}

// The cycler lasts exactly one play of the pulse's animation, whereas the dragonfly's boom uses a
// fixed time.
void MinGameScript::StartJewelPulse(const ts::Point& position) {
    Actor* pulse = AddEffectActor(L"jewel_pulse", kJewelPulsePriority, position);
    jewelPulse.Set(pulse);
    pulse->AddModifier(new myCycler(PlayOnceDuration(pulse), this, position), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::StartDragonflyBoom(const ts::Point& position) {
    Actor* boom = AddEffectActor(L"dragonfly_coin_boom", kBurstPriority, position);
    dragonflyBoom.Set(boom);
    boom->AddModifier(new myCycler(kDragonflyBoomMs, this, position), static_cast<TimeShift*>(nullptr));
}

// Matches by address and removes every entry for this sparkle; one that is not in the list is left
// untouched, still attached and undeleted.
void MinGameScript::RemoveSenseSparkle(Sparkle* sparkle) {
    if (!sparkle) return;
    for (auto it = senseSparkles.begin(); it != senseSparkles.end();) {
        if (it->get() != sparkle) {
            ++it;
            continue;
        }
        // Detached before it is deleted, so that the parent keeps no pointer to a dead child.
        if (Item* parent = sparkle->GetParent()) parent->RemoveChild(sparkle);
        // The sparkle's own cycler is running: it is deleted after the
        // update (at once when there is no main root to queue it with).
        Sparkle* released = it->release();
        // The entry was emptied by the release, so erasing it destroys nothing; the returned
        // iterator carries the loop on.
        it = senseSparkles.erase(it);
        if (gRootItem) gRootItem->QueueDelete(released);
        else delete released;
    }
}

// ---- jewels --------------------------------------------------------------

void MinGameScript::EarnJewelAwards() {
    // The tests are independent and use "at least" because a ride can add many jewels at once: 98
    // plus 25 gives 123, which never equals 100 but still earns the first award.
    if (jewels >= kLooseChangeJewels) Earn(awards[kAwardLooseChange]);
    if (jewels >= kHourlyWagesJewels) Earn(awards[kAwardHourlyWages]);
    if (jewels >= kBigMoneyJewels) Earn(awards[kAwardBigMoney]);
}

// The same 100 points go to the scene's score and to AddScore; keep the two amounts equal. The
// jewel counts rise before the counter and the awards are brought up to date, since
// EarnJewelAwards reads the new total.
void MinGameScript::BookJewel() {
    searchScreenScore += 100;
    AddScore(100);
    jewels += 1;
    levelJewels += 1;
    UpdateJewelCounter();
    EarnJewelAwards();
}

void MinGameScript::OnScrollingItemFound(Item* item) {
    StartJewelPulse(ts::Point(80, 395));
    SendGameSound("Jewel_Earned");
    // Both dialog buttons are switched off before the delayed state change, which leaves 2200 ms
    // in which they could otherwise still be pressed.
    if (Item* ok = dialogItem6.Get()) ok->SetEnabled(false);
    if (Item* retry = dialogRetryButton.Get()) retry->SetEnabled(false);
    BookRideJewels();
    RemoveFromSceneNode(item);
    SetState(State::kScrollingDone, 2200);
}

// The flag is set but not tested here, so each call adds the jewels again; callers must book a
// ride once. Nineteen finds add 19 jewels, while exactly twenty add 25 and earn the vehicle's
// award.
void MinGameScript::BookRideJewels() {
    rideJewelsBooked = true;
    if (scrollingFound == kLastScrollingFind) {
        jewels += kLastScrollingFindJewels;
        levelJewels += kLastScrollingFindJewels;
        if (scrollingVehicle == L"train") Earn(awards[kAwardOnTrack]);
        else if (scrollingVehicle == L"boat") Earn(awards[kAwardExpertDiver]);
        else if (scrollingVehicle == L"airship") Earn(awards[kAwardClearSkies]);
    } else {
        jewels += scrollingFound;
        levelJewels += scrollingFound;
    }
    EarnJewelAwards();
    UpdateJewelCounter();
}

// ---- the coin meter ------------------------------------------------------

void MinGameScript::HideCoinParts() {
    Hide(coinAnim1.get());
    Hide(coinAnim2.get());
    Hide(coinAnim3.get());
}

// A missing part starts no cycler, so a missing last part also means that no delay carries the
// last mark.
void MinGameScript::ShowCoinPartWithDelay(Actor* part, bool last) {
    if (!part) return;
    part->SetVisible(true);
    part->AddModifier(new myCoinDelayCycler(kCoinDelayMs, 1, this, L"0:0", last), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::StartCoinPartAnimations() {
    Actor* parts[3] = {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]) continue;
        // The last mark belongs to the third part by its index, not to the last part present. Each
        // part runs for the length of its own animation.
        parts[i]->AddModifier(new myCoinAnimCycler(PlayOnceDuration(parts[i]), std::wstring(), 1, this, i == 2),
                              static_cast<TimeShift*>(nullptr));
    }
}

// Returns false with nothing changed when the tip does not exist, so the caller can go on with the
// award. Only the tip index is checked; the flag index must be valid.
bool MinGameScript::ShowCoinAwardTip(int tipIndex, int flagIndex) {
    if (!guiTips || tipIndex < 0 || size_t(tipIndex) >= guiTips->tips.size()) return false;
    guiTips->flags[flagIndex] = true;
    ToolTipRecord& tip = guiTips->tips[size_t(tipIndex)];
    tip.shown = true;
    LayoutToolTip(tip);
    ShowToolTip(true, true, true, true, true, true);
    return true;
}

void MinGameScript::OnCoinDelayDone(bool last) {
    const bool inPlay = InPlay(GetState());
    // The first two parts matter here only when play has stopped, in which case any of the three
    // calls hides all the parts and the award goes no further.
    if (!last || !inPlay) {
        if (!inPlay) HideCoinParts();
        return;
    }
    // A tip may come first; the award then waits until the player closes it.
    const bool tipsFree = !tutorialTipBusy && !tipVisible && toolTipsEnabled && !tipSuppressed;
    const bool haveTips = guiTips != nullptr;
    // The store tip is considered only once the first tip's flag is set. If the first tip cannot
    // be shown, this award goes straight to the animations.
    if (tipsFree && haveTips && !guiTips->flags[kFirstAwardTipFlag]) {
        if (ShowCoinAwardTip(kFirstAwardTip, kFirstAwardTipFlag)) {
            coinAnimPendingA = true;
            return;
        }
    } else if (tipsFree && haveTips && !guiTips->flags[kFullStoreTipFlag]) {
        // Asks whether the coming hint would overflow, as it is not yet counted: with a capacity
        // of 3, holding 3 hints shows the tip (4 > 3), holding 2 does not.
        if (hints + 1 > hintCapacity && ShowCoinAwardTip(kFullStoreTip, kFullStoreTipFlag)) {
            coinAnimPendingB = true;
            return;
        }
    }
    StartCoinPartAnimations();
}

// Also pays in the pause menu, which InPlay does not count as play; the award below is limited to
// the search scene. In any other state the hint is dropped.
void MinGameScript::PayCoinHint() {
    const int state = GetState();
    if (state != State::kPauseMenu && state != State::kSearchScene && state != State::kBoardPlay) return;
    if (state == State::kSearchScene) Earn(awards[kAwardYoureSpecial]);
    hints += 1;
    if (hints > hintCapacity) {
        // The store is full: the surplus hint becomes 500 points.
        hints = hintCapacity;
        static const ts::Point kFrom[3] = {{24, 159}, {65, 159}, {105, 159}};
        // The amounts must add up to the surplus hint's worth: 150 + 200 + 150 = 500. They travel
        // with the tokens and are not added to the score here.
        static const int kAmounts[3] = {150, 200, 150};
        const ts::Point scoreDisplayPoint(35, 460);
        for (int i = 0; i < 3; ++i) {
            Actor* token = AddEffectActor(L"options_sliderIndicator", kScoreTokenPriority, kFrom[i]);
            token->AddModifier(
                new MyScoreMoveTo(kScoreTokenMs, this, scoreDisplayPoint, scoreDisplayPoint, kAmounts[i], false, false),
                static_cast<TimeShift*>(nullptr));
            SendGameSound("Fly_to");
        }
    }
    // Comes after the cap, so the button is refreshed from a count that never exceeds the
    // capacity.
    RefreshHintButton(true);
}

void MinGameScript::OnSceneCoinArrived(int slot, Item* coin) {
    if (slot == 1 || slot == 2) {
        Actor* icon = slot == 1 ? coinIcon1.get() : coinIcon2.get();
        Actor* pulse = slot == 1 ? coinPulse1.get() : coinPulse2.get();
        Show(icon);
        if (pulse) {
            pulse->AddModifier(new myCoinCycler(PlayOnceDuration(pulse), 1, this), static_cast<TimeShift*>(nullptr));
            ShowAt255(pulse);
        }
    } else if (slot > 2) {
        // Takes off three instead of clearing, so extra coins carry over: 4 becomes 1. This
        // happens whether or not the scene is still in play.
        coins -= 3;
        if (InPlay(GetState())) {
            if (coinPulse1) coinPulse1->StopModifiers();
            if (coinPulse2) coinPulse2->StopModifiers();
            Hide(coin);
            ShowCoinPartWithDelay(coinAnim1.get(), false);
            ShowCoinPartWithDelay(coinAnim2.get(), false);
            // Only the third part is marked last, so the award is carried on once and not three
            // times.
            ShowCoinPartWithDelay(coinAnim3.get(), true);
            Hide(coinIcon1.get());
            Hide(coinIcon2.get());
            SendGameSound("Hint_earned");
        } else {
            Hide(coin);
        }
    }
    RemoveFromSceneNode(coin);
}

// Slots 1 and 2 only show their meter part. Slot 3 settles the meter by the coin count: 1 or 2
// lights an icon, 3 or more clears the count and starts the award, and 0 changes nothing. The coin
// is detached in every case.
void MinGameScript::OnBoardCoinArrived(int slot, Item* coin) {
    if (slot == 1) {
        ShowCoinPartWithDelay(coinAnim1.get(), false);
    } else if (slot == 2) {
        ShowCoinPartWithDelay(coinAnim2.get(), false);
    } else if (slot == 3) {
        if (coins == 1) {
            Show(coinIcon1.get());
            if (coinPulse1) {
                coinPulse1->SetCel(0);
                ShowAt255(coinPulse1.get());
            }
            ShowCoinPartWithDelay(coinAnim1.get(), false);
        } else if (coins == 2) {
            Show(coinIcon2.get());
            if (coinPulse1) coinPulse1->SetCel(0);
            ShowAt255(coinPulse2.get());
            ShowCoinPartWithDelay(coinAnim2.get(), false);
        } else if (coins >= 3) {
            coins = 0;
            for (Actor* pulse : {coinPulse1.get(), coinPulse2.get()}) {
                if (!pulse) continue;
                pulse->StopModifiers();
                pulse->SetVisible(false);
            }
            ShowCoinPartWithDelay(coinAnim3.get(), true);
            Hide(coinIcon1.get());
            Hide(coinIcon2.get());
            SendGameSound("Hint_earned");
        }
    }
    RemoveFromSceneNode(coin);
}

void MinGameScript::BookScoreFlight(int amount, bool fromPurse) {
    // A board's coin may land after its race has ended (the board complete,
    // its sunstone shown): it is the board's all the same.
    static constexpr int kBoardStates[] = {State::kBoardPlay,        State::kBoardCompleteWait, State::kRevealStart,
                                           State::kRevealSunstone,   State::kRevealSmash,       State::kRevealJewelShows,
                                           State::kRevealJewelEmerges, State::kRevealCover,     State::kRevealEnd};
    // The state at landing picks the score that grows. A new board state must join the list, or
    // its points go to the search scene and its purse coins are never taken off. For example, 150
    // points not from the purse during board play raise the board score by 150 and leave the coins
    // alone.
    if (std::find(std::begin(kBoardStates), std::end(kBoardStates), GetState()) != std::end(kBoardStates)) {
        // A hint's points are no coin of the purse: the counter keeps the
        // coins of the board's next event.
        if (fromPurse) coins -= 1;
        boardScore += amount;
    } else {
        searchScreenScore += amount;
    }
    AddScore(amount);
}

// The points are booked before the teardown is requested. Only the token that closes the tally may
// carry the end mark, since each marked one restarts the fade and the request.
void MinGameScript::OnScoreArrived(int amount, bool endsTally, Item* token, bool fromPurse) {
    BookScoreFlight(amount, fromPurse);
    RemoveFromSceneNode(token);
    if (endsTally) {
        if (Item* gui = GetGuiItem()) {
            gui->SetVisible(true);
            // Made fully transparent first, so that the fade to 255 starts from nothing.
            if (gui->IsA(kTypeActor)) static_cast<Actor*>(gui)->SetAlpha(0);
            gui->AddModifier(new Fader(kScoreTallyFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
        }
        // Waits exactly as long as the fade, so the two must keep sharing one constant.
        SetState(State::kSceneTeardown, kScoreTallyFadeMs);
    }
}

// ---- the adventure item --------------------------------------------------

Actor* MinGameScript::FindInventorySlotOf(const std::wstring& image) const {
    // A cell shows the object's inventory picture, which the level list may
    // name apart from the object itself.
    std::vector<const std::wstring*> pictures = {&image};
    for (const std::unique_ptr<AdvItemRecord>& record : adventureItems)
        if (record && record->item == image && !record->guiImage.empty()) pictures.push_back(&record->guiImage);
    // The slots are tried in order and the first match wins; the result is null when the object is
    // not among the three shown, for example when it is scrolled out of view.
    for (Actor* slot : {inventorySlot1.get(), inventorySlot2.get(), inventorySlot3.get()}) {
        if (!slot || !slot->GetAnim()) continue;
        for (const std::wstring* picture : pictures)
            if (slot->GetAnim()->GetId() == *picture) return slot;
    }
    return nullptr;
}

void MinGameScript::StartAdventureItemTimer() {
    // UpdateAdventureItemCues picks this up and clears it, but only once no shard sequence is
    // running, so the cue can wait.
    advItemTimerRunning = true;
    advItemTimerElapsed = 1;
}

void MinGameScript::SetAdventureItemArrived() {
    // UpdateAdventureItemCues takes each scene frame's time off the delay: with 16 ms frames the
    // 300 ms run out on the 19th. Frames it is not called for do not count, and a second call
    // before then starts the wait again.
    advItemArrived = 1;
    advItemArrivalDelay = kAdvArrivalDelayMs;
}
