// The game script's construction for a running game, its tear-down, the
// opening script's cue and what happens when the application loses or
// regains its activation.
#include <algorithm>

#include "adventure/app/MinGame.h"
#include "adventure/app/SoundSystemVela.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Cycler.h"
#include "scene/FrameworkGameItem.h"
#include "scene/ProgressBar.h"
#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/Thread.h"

namespace {

// The loading screen's layout: priorities and the rows the items are
// centred on.
constexpr int kCoreLogoPriority = 400;
constexpr int kCoreBarPriority = 350;
constexpr int kCoreCoinPriority = 340;
constexpr int kCoreBackPriority = 330;
constexpr int kCoreFramePriority = 360;
constexpr int kCoreLoadingCursorPriority = 500;
constexpr int kCoreBarY = 490;
constexpr int kCoreBackY = 425;
constexpr int kCoreFrameY = 483;
// One coin frame lasts 67 ms, and half as long again on the loading screen.
constexpr int kCoreFrameMs = 67;
constexpr int kCoreEndlessLoops = 999999;

// The board's user event that carries the volumes (sfx, music; percent).
constexpr int kCoreBoardVolumeEvent = 5;
// Below this much time on the clock a lost activation pauses nothing.
constexpr int kCorePauseMinTimeLeft = 1000;
// The frame the found piece's animation is replayed from.
constexpr int kCorePieceReplayFrame = 25;

// x of an item centred on the 800-pixel screen (the half cut toward zero).
int CoreCentredX(const Actor& actor) { return 400 - actor.GetWidth() / 2; }

int CoreFrameCount(const Actor* actor) {
    const ResAnim* anim = actor ? actor->GetAnim() : nullptr;
    return anim ? anim->GetCels() : 0;
}

bool CoreIsInsideAndVisible(const Actor* actor, const Item* node) {
    return actor && node && actor->IsDescendantOf(node) && actor->IsVisible();
}

// A loading-screen actor of the animation, centred at row y, transparent,
// on the loading root.
std::unique_ptr<Actor> CoreHiddenCentred(const wchar_t* anim, int priority, int y, RootItem& loadingRoot) {
    auto actor = std::make_unique<Actor>();
    actor->SetAnimByName(anim, -1, -1);
    actor->SetPriority(priority);
    actor->SetPosition(ts::Point(CoreCentredX(*actor), y));
    actor->SetAlpha(0);
    loadingRoot.AddChild(actor.get());
    return actor;
}

}  // namespace

void MinGameScript::StartRunningGame() {
    // No awards library is loaded: GameAPI stays null and awards are kept
    // only in the save.
    GameAPI = nullptr;
    cheatsEnabled = false;
    MinGame* owner = game;
    RootItem* loadingRoot = owner ? owner->GetLoadingRoot() : nullptr;
    if (owner && loadingRoot) {
        loadingLogo = std::make_unique<Actor>();
        loadingLogo->SetAnimByName(L"tovo_logo_fs", -1, -1);
        loadingLogo->SetPriority(kCoreLogoPriority);
        loadingLogo->SetPosition(ts::Point(0, 0));
        loadingLogo->SetVisible(true);
        loadingRoot->AddChild(loadingLogo.get());

        auto bar = std::make_unique<ProgressBar>();
        bar->SetEmptyAnimByName(L"loaderBarEmpty");
        bar->SetFullAnimByName(L"loaderBarFull");
        bar->SetType(2);
        bar->SetPercentage(0.0f);
        bar->SetPriority(kCoreBarPriority);
        bar->SetPosition(ts::Point(CoreCentredX(*bar), kCoreBarY));
        bar->SetAlpha(0);
        loadingRoot->AddChild(bar.get());
        owner->SetLoadingBar(std::move(bar));

        std::unique_ptr<Actor> coin = CoreHiddenCentred(L"coinAnim", kCoreCoinPriority, kCoreBarY, *loadingRoot);
        const int frames = CoreFrameCount(coin.get());
        coin->AddModifier(new Cycler(int(frames * kCoreFrameMs * 1.5), L"", 1, kCoreEndlessLoops, L""),
                          static_cast<TimeShift*>(nullptr));
        owner->SetLoadingCoin(std::move(coin));
        owner->SetLoadingBack(CoreHiddenCentred(L"loading_back", kCoreBackPriority, kCoreBackY, *loadingRoot));
        owner->SetLoadingFrame(CoreHiddenCentred(L"loading_frameOverlay", kCoreFramePriority, kCoreFrameY, *loadingRoot));

        auto pointer = std::make_unique<MyCursorActor>();
        pointer->SetAnimByName(L"pointer", -1, -1);
        pointer->SetPriority(kCoreLoadingCursorPriority);
        int x = 0, y = 0;
        ts::ApplicationWin32::GetInstance()->GetCursorPos(&x, &y);
        pointer->SetPosition(ts::Point(x, y));
        loadingRoot->AddChild(pointer.get());
        owner->SetLoadingCursor(std::move(pointer));
    }

    LoadLatestUser();
    skipRunningSequence = false;

    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    StartGameAudio(app->GetFileSystem(), app->GetWindowHandle());

    SetState(State::kOpening, 0);
    pausedByDeactivation = false;
}

void MinGameScript::TearDown() {
    // Nothing books into the counters from here on, and the flights go
    // before anything they book into.
    effectsClosed = true;
    std::vector<std::unique_ptr<Item>> leaving;
    leaving.swap(flights);
    leaving.clear();

    // A loading thread builds into this object: it ends before anything
    // it touches goes.
    for (ts::Thread* thread : {mainLoadingThread.get(), levelLoadingThread.get(), levelToLevelLoadingThread.get()}) {
        if (thread) thread->Stop();
    }
}

Actor* MinGameScript::PieceSource() const {
    Item* item = pieceSourceActor.Get();
    return item && item->IsA(kTypeActor) ? static_cast<Actor*>(item) : nullptr;
}

void MinGameScript::SendBoardVolumes(int sfx, int music) {
    if (boardHost) boardHost->SendUserEvent(kCoreBoardVolumeEvent, sfx, music);
}

void MinGameScript::ClearAwards() {
    std::fill(std::begin(awards), std::end(awards), 0);
    timePenaltyTaken = false;
    awardBookkeeping = false;
    hintUsed = false;
}

void MinGameScript::OnCue(Item* source, int type, int data) {
    if (source && source->GetParent() == &openingScriptItem) SetState(State::kOpeningScriptDone, 0);
}

void MinGameScript::OnActivate() {
    inventoryRestorePending = false;
    boardMuted = false;
    pausedByDeactivation = false;
    tutorialTipBusy = false;
    tipSuppressed = false;

    const int state = GetState();
    if (state == State::kBoardPlay || state == State::kEnterBoard || state == State::kBoardAttempt)
        SendBoardVolumes(int(sfxVolume * 100), int(musicVolume * 100));
    Actor* piece = PieceSource();
    if (state == State::kSearchScene && pieceStep > 0 && CoreIsInsideAndVisible(piece, sceneNode.get())) {
        const int last = CoreFrameCount(piece) - 1;
        if (last >= kCorePieceReplayFrame) {
            const std::wstring range = std::to_wstring(kCorePieceReplayFrame) + L":" + std::to_wstring(last);
            piece->AddModifier(
                new Cycler((last + 1 - kCorePieceReplayFrame) * kCoreFrameMs, L"", 1, 1, range),
                static_cast<TimeShift*>(nullptr));
        }
    }
}

void MinGameScript::OnDeactivate() {
    boardMuted = true;
    const int state = GetState();
    Actor* piece = PieceSource();
    if (state == State::kSearchScene) {
        holdingObject = false;
        if (heldObjectActor) heldObjectActor->SetVisible(false);
        cursor.SetVisible(true);
        cursor.SetAlpha(255);
        // The dropped object is back in its strip slot.
        ShowInventory();
        const bool sequenceRuns = inventoryScrolling || pieceFromAdvItem || pieceStep >= 1 || advFoundStep >= 1 ||
                                  levelCompleteShown || levelComplete || sceneInputLocked;
        if (timeLeft > kCorePauseMinTimeLeft && !sequenceRuns) {
            std::vector<Item*> running;
            for (const auto& flight : flights) running.push_back(flight.get());
            for (Item* flight : running) {
                flight->StopModifiers();
                flight->SetVisible(false);
                if (flight->GetParent() == sceneNode.get()) sceneNode->RemoveChild(flight);
            }
            for (Actor* anim : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
                if (!anim) continue;
                anim->StopModifiers();
                anim->SetVisible(false);
            }
            if (coins >= 3) {
                coins -= 3;
                ++hints;
                if (awards[kAwardYoureSpecial] == 0) awards[kAwardYoureSpecial] = 1;
                RefreshHintButton(true);
                for (Actor* icon : {coinIcon1.get(), coinIcon2.get()})
                    if (icon) icon->SetVisible(false);
            } else if (coins == 2) {
                for (Actor* icon : {coinIcon1.get(), coinIcon2.get()})
                    if (icon) icon->SetVisible(true);
            } else if (coins == 1) {
                if (coinIcon1) coinIcon1->SetVisible(true);
                if (coinIcon2) coinIcon2->SetVisible(false);
            }
            stateBeforePause = state;
            SetState(State::kPauseMenu, 0);
        } else if (timeLeft > kCorePauseMinTimeLeft && pieceStep > 0 && CoreIsInsideAndVisible(piece, sceneNode.get())) {
            piece->RemoveModifiersOfType(kTypeCycler);
        }
    } else if (state == State::kScrollingScreen) {
        // The ride's own clock stops (as the menu button stops it, and the
        // resume starts it again); PauseClock would stop every other clock,
        // the game's among them, and never start them again.
        scrollingScreenScriptItem.SetClockPaused(true);
        stateBeforePause = State::kScrollingScreen;
        SetState(State::kPauseMenu, 0);
    } else if (state == State::kEnterBoard || state == State::kBoardAttempt) {
        SendBoardVolumes(0, 0);
    } else if (state == State::kBoardPlay) {
        if (stateBeforePause == State::kBoardPlay) SendBoardVolumes(0, 0);
        // A board whose play has ended (loseShown) goes on to its outcome.
        if (timeLeft > kCorePauseMinTimeLeft && !loseShown) {
            stateBeforePause = State::kBoardPlay;
            SetState(State::kPauseMenu, 0);
        }
    }
    pausedByDeactivation = true;
}
