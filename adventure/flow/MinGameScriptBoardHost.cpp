// The jewel board's coins: each coin the board reports flies to its slot of
// the coin meter, or, with the hints already full, to the score.  The first
// coin reserves the hint that three coins make, the third releases it.
#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/flow/MinGameScript.h"

namespace {

constexpr int kBoardCoinPriority = 39000;
constexpr int kBoardCoinSlots = 3;
// Per coin: its flight time, its slot on the meter and the points it is
// worth when the hints are full.
struct BoardCoinFlight {
    int ms;
    ts::Point slot;
    int points;
};
constexpr BoardCoinFlight kBoardCoinFlights[kBoardCoinSlots] = {
    {1000, {24, 157}, 150},
    {1100, {65, 157}, 200},
    {1200, {105, 157}, 150},
};
constexpr int kBoardCoinScoreMs = 1200;
constexpr ts::Point kBoardCoinScorePoint{35, 460};

}  // namespace

KX3WrapperItem* MinGameScript::GetBoardHost() const { return dynamic_cast<KX3WrapperItem*>(boardHost.get()); }

void MinGameScript::OnBoardCoinEvent(int x, int y) {
    coins += 1;
    if (coins > kBoardCoinSlots) {
        coins = kBoardCoinSlots;
        return;
    }
    if (coins == 1) {
        if (awards[kAwardCoinPurse] == 0) awards[kAwardCoinPurse] = 1;
        hints += 1;
    }
    const BoardCoinFlight& flight = kBoardCoinFlights[coins - 1];
    Actor* coin = new Actor;
    coin->SetAnimByName(L"options_sliderIndicator", 0, 0);
    coin->SetPriority(kBoardCoinPriority);
    coin->SetPosition(ts::Point(x, y));
    if (sceneNode) sceneNode->AddChild(coin);
    if (hints <= hintCapacity) {
        coin->AddModifier(new MyKXCoinMoveTo(flight.ms, this, flight.slot, flight.slot, coins),
                          static_cast<TimeShift*>(nullptr));
    } else {
        coin->AddModifier(new MyScoreMoveTo(kBoardCoinScoreMs, this, kBoardCoinScorePoint, kBoardCoinScorePoint,
                                            flight.points, false),
                          static_cast<TimeShift*>(nullptr));
    }
    SendGameSound("Fly_to");
    AppendFlight(coin);
    if (coins == kBoardCoinSlots) {
        hints -= 1;
        RefreshHintButton(true);
    }
}
