// The game script's construction for a running game, its tear-down, the
// opening script's cue and what happens when the application loses or
// regains its activation.
#include <algorithm>

#include "adventure/app/MinGame.h"
#include "adventure/app/SoundSystemVela.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Cycler.h"
#include "scene/ProgressBar.h"
#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/Thread.h"

namespace {

// The loading screen's layout: priorities and the rows the items are
// centred on.
constexpr int kLogoPriority = 400;
constexpr int kBarPriority = 350;
constexpr int kCoinPriority = 340;
constexpr int kBackPriority = 330;
constexpr int kFramePriority = 360;
constexpr int kLoadingCursorPriority = 500;
constexpr int kBarY = 490;
constexpr int kBackY = 425;
constexpr int kFrameY = 483;
constexpr int kCursorPriority = 600;
constexpr int kSceneNodePriority = 500;
// One coin frame lasts 67 ms, and half as long again on the loading screen.
constexpr int kFrameMs = 67;
constexpr int kEndlessLoops = 999999;

// The states these rules look at.
constexpr int kStateOpeningCue = 104;
constexpr int kStateSearch = 156;
constexpr int kStateScrolling = 154;
constexpr int kStateBoard = 186;
constexpr int kStatePause = 212;
// Below this much time on the clock a lost activation pauses nothing.
constexpr int kPauseMinTimeLeft = 1000;
// The award that the first coins-to-hint conversion earns.
constexpr int kAwardYoureSpecial = 0;
// The frame the found piece's animation is replayed from.
constexpr int kPieceReplayFrame = 25;

// x of an item centred on the 800-pixel screen (the half cut toward zero).
int CentredX(const Actor& actor) { return 400 - actor.GetWidth() / 2; }

int FrameCount(const Actor* actor) {
    const ResAnim* anim = actor ? actor->GetAnim() : nullptr;
    return anim ? anim->GetCels() : 0;
}

bool InsideAndVisible(const Actor* actor, const Item* node) {
    return actor && node && actor->IsDescendantOf(node) && actor->IsVisible();
}

}  // namespace

MinGameScript::MinGameScript(MinGame* owner) : MinGameScript() {
    // No awards library is loaded: GameAPI stays null and awards are kept
    // only in the save.
    ClearAwards();
    cheatsEnabled = false;
    SetName(L"MinGameScript");

    cursor.SetPriority(kCursorPriority);
    cursor.SetAnimByName(L"pointer", -1, -1);
    AddChild(&cursor);
    sceneNode = std::make_unique<MinGameNode>();
    sceneNode->SetPriority(kSceneNodePriority);
    AddChild(sceneNode.get());

    game = owner;
    RootItem* loadingRoot = owner ? owner->GetLoadingRoot() : nullptr;
    if (owner && loadingRoot) {
        loadingLogo = std::make_unique<Actor>();
        loadingLogo->SetAnimByName(L"tovo_logo_fs", -1, -1);
        loadingLogo->SetPriority(kLogoPriority);
        loadingLogo->SetPosition(ts::Point(0, 0));
        loadingLogo->SetVisible(true);
        loadingRoot->AddChild(loadingLogo.get());

        auto bar = std::make_unique<ProgressBar>();
        bar->SetEmptyAnimByName(L"loaderBarEmpty");
        bar->SetFullAnimByName(L"loaderBarFull");
        bar->SetType(2);
        bar->SetPercentage(0.0f);
        bar->SetPriority(kBarPriority);
        bar->SetPosition(ts::Point(CentredX(*bar), kBarY));
        bar->SetAlpha(0);
        loadingRoot->AddChild(bar.get());
        owner->SetLoadingBar(std::move(bar));

        auto coin = std::make_unique<Actor>();
        coin->SetAnimByName(L"coinAnim", -1, -1);
        coin->SetPriority(kCoinPriority);
        coin->SetPosition(ts::Point(CentredX(*coin), kBarY));
        coin->SetAlpha(0);
        const int frames = FrameCount(coin.get());
        coin->AddModifier(new Cycler(int(frames * kFrameMs * 1.5), L"", 1, kEndlessLoops, L""),
                          static_cast<TimeShift*>(nullptr));
        loadingRoot->AddChild(coin.get());
        owner->SetLoadingCoin(std::move(coin));

        auto back = std::make_unique<Actor>();
        back->SetAnimByName(L"loading_back", -1, -1);
        back->SetPriority(kBackPriority);
        back->SetPosition(ts::Point(CentredX(*back), kBackY));
        back->SetAlpha(0);
        loadingRoot->AddChild(back.get());
        owner->SetLoadingBack(std::move(back));

        auto frame = std::make_unique<Actor>();
        frame->SetAnimByName(L"loading_frameOverlay", -1, -1);
        frame->SetPriority(kFramePriority);
        frame->SetPosition(ts::Point(CentredX(*frame), kFrameY));
        frame->SetAlpha(0);
        loadingRoot->AddChild(frame.get());
        owner->SetLoadingFrame(std::move(frame));

        auto pointer = std::make_unique<MyCursorActor>();
        pointer->SetAnimByName(L"pointer", -1, -1);
        pointer->SetPriority(kLoadingCursorPriority);
        int x = 0, y = 0;
        ts::ApplicationWin32::GetInstance()->GetCursorPos(&x, &y);
        pointer->SetPosition(ts::Point(x, y));
        loadingRoot->AddChild(pointer.get());
        owner->SetLoadingCursor(std::move(pointer));
    }

    musicVolume = environmentsVolume = sfxVolume = 0.5;
    toolTipsEnabled = true;
    optionFullScreen = true;
    LoadLatestUser();
    skipRunningSequence = false;

    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    StartGameAudio(app->GetFileSystem(), app->GetWindowHandle());

    SetState(100, 0);
    pausedByDeactivation = false;
}

void MinGameScript::TearDown() {
    // Nothing books into the counters from here on, and the flights go
    // before anything they book into.
    beingDestroyed_ = true;
    std::vector<Item*> leaving;
    leaving.swap(flights);
    for (Item* flight : leaving) delete flight;

    // A loading thread builds into this object: it ends before anything
    // it touches goes.
    for (ts::Thread** thread : {&mainLoadingThread, &levelLoadingThread, &levelToLevelLoadingThread}) {
        if (!*thread) continue;
        (*thread)->Stop();
        delete *thread;
        *thread = nullptr;
    }
}

void MinGameScript::ClearAwards() {
    std::fill(std::begin(awards), std::end(awards), 0);
    timePenaltyTaken = false;
    awardBookkeeping = false;
}

void MinGameScript::OnCue(Item* source, int type, int data) {
    if (source && source->GetParent() == &openingScriptItem) SetState(kStateOpeningCue, 0);
}

void MinGameScript::OnActivate() {
    inventoryRestorePending = false;
    boardMuted = false;
    pausedByDeactivation = false;
    tutorialTipBusy = false;
    tipSuppressed = false;

    const int state = GetState();
    if (state == kStateSearch && pieceStep > 0 && InsideAndVisible(pieceSourceActor, sceneNode.get())) {
        const int last = FrameCount(pieceSourceActor) - 1;
        if (last >= kPieceReplayFrame) {
            const std::wstring range = std::to_wstring(kPieceReplayFrame) + L":" + std::to_wstring(last);
            pieceSourceActor->AddModifier(
                new Cycler((last + 1 - kPieceReplayFrame) * kFrameMs, L"", 1, 1, range),
                static_cast<TimeShift*>(nullptr));
        }
    }
}

void MinGameScript::OnDeactivate() {
    boardMuted = true;
    const int state = GetState();
    if (state == kStateSearch) {
        holdingObject = false;
        if (heldObjectActor) heldObjectActor->SetVisible(false);
        cursor.SetVisible(true);
        cursor.SetAlpha(255);
        const bool sequenceRuns = inventoryScrolling || pieceFromAdvItem || pieceStep >= 1 || advFoundStep >= 1 ||
                                  levelCompleteShown || levelComplete || sceneInputLocked;
        if (timeLeft > kPauseMinTimeLeft && !sequenceRuns) {
            std::vector<Item*> running = flights;
            for (Item* flight : running) {
                flight->StopModifiers();
                flight->SetVisible(false);
                if (flight->GetParent() == sceneNode.get()) sceneNode->RemoveChild(flight);
            }
            for (Actor* anim : coinAnims) {
                if (!anim) continue;
                anim->StopModifiers();
                anim->SetVisible(false);
            }
            if (coins >= 3) {
                coins -= 3;
                ++hints;
                if (awards[kAwardYoureSpecial] == 0) awards[kAwardYoureSpecial] = 1;
                for (Actor* icon : coinIcons)
                    if (icon) icon->SetVisible(false);
            } else if (coins == 2) {
                for (Actor* icon : coinIcons)
                    if (icon) icon->SetVisible(true);
            } else if (coins == 1) {
                if (coinIcons[0]) coinIcons[0]->SetVisible(true);
                if (coinIcons[1]) coinIcons[1]->SetVisible(false);
            }
            stateBeforePause = state;
            SetState(kStatePause, 0);
        } else if (timeLeft > kPauseMinTimeLeft && pieceStep > 0 &&
                   InsideAndVisible(pieceSourceActor, sceneNode.get())) {
            pieceSourceActor->RemoveModifiersOfType(kTypeCycler);
        }
    } else if (state == kStateScrolling) {
        scrollingScreenScriptItem.PauseClock(true);
        stateBeforePause = kStateScrolling;
        SetState(kStatePause, 0);
    } else if (state == kStateBoard) {
        if (timeLeft > kPauseMinTimeLeft) {
            stateBeforePause = kStateBoard;
            SetState(kStatePause, 0);
        }
    }
    pausedByDeactivation = true;
}
