// Entering the jewel board and the sunstone reveal: the board entered (its
// host made once and kept), an attempt started with the board's parameters,
// play begun, the board restarted after a time-out, and the sunstone that
// breaks out of its stone once the board is won or skipped.
//
// The board host reports back through KX3WrapperItem::ReceiveHostedEvent,
// which requests most of the moves between these states.  A board that
// cannot run (the library is missing or refuses to start) would never
// report: the level then goes on as after a skipped board.
#include <cwchar>
#include <memory>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "scene/Scaler.h"
#include "shell/DebugStream.h"

namespace {

// The level clock of a board: at least eight minutes.
constexpr int kBoardMinimumClockMs = 480000;
constexpr int kBoardShowMs = 500;
constexpr int kBoardStartDelayMs = 50;
constexpr int kBoardWidth = 800;
constexpr int kBoardHeight = 600;
constexpr int kBoardPriority = 200;
// The road of a board that cannot run, as after a skip.
constexpr int kBoardSkippedDelayMs = 1000;
constexpr int kBoardCelMs = 67;
constexpr int kBoardLoopForever = 999999;

const wchar_t* const kBoardShowControlsScript = L"xml/scripts/guiScript.xml:showAllMainControlsNowScript";
const wchar_t* const kBoardDisableButtonsScript = L"xml/scripts/guiScript.xml:disableButtons";
const wchar_t* const kBoardMapGuiScript = L"xml/scripts/guiScript.xml:mapScreenGUI";
const wchar_t* const kBoardBothActiveScript = L"xml/scripts/guiScript.xml:refreshJournalMapButtonsBothActive";

// The sunstone reveal: each state's wait before the next.
constexpr int kRevealBreakMs = 2500;
constexpr int kRevealSmashMs = 1700;
constexpr int kRevealEmergeMs = 700;
constexpr int kRevealGlowMs = 600;
constexpr int kRevealShineMs = 4000;
constexpr int kRevealCoverMs = 600;
constexpr int kRevealTallyMs = 600;

void BoardShowEnable(Item* item, bool on) {
    if (!item) return;
    item->SetVisible(on);
    item->SetEnabled(on);
}

void BoardFadeIn(Item* item, int ms, const wchar_t* timeShift = nullptr) {
    if (!item) return;
    if (item->IsActor()) static_cast<Actor*>(item)->SetAlpha(0);
    if (timeShift)
        item->AddModifier(new Fader(ms, std::wstring(), 255, 1, 1), std::wstring(timeShift));
    else
        item->AddModifier(new Fader(ms, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

int BoardCelCount(const Actor& actor) { return actor.GetAnim() ? actor.GetAnim()->GetCels() : 0; }

void BoardRunScript(MinGameScript& s, const wchar_t* address) {
    if (s.sceneNode) s.sceneNode->RunScript(address, L"");
}

// The host ran no board: it never loaded, or its game refused to start.
bool BoardHostRuns(const FrameworkGameItem* host) {
    return host && host->GetInstanceData() && host->GetInstanceData()->started;
}

}  // namespace

void MinGameScript::ShowBoardInterface() {
    CreateBoardLabels();
    for (Item* item : {static_cast<Item*>(scoreDisplay.get()), static_cast<Item*>(jewelCounter.get()),
                       static_cast<Item*>(inventoryBack.get()), static_cast<Item*>(tabShardsButton.get()),
                       static_cast<Item*>(tabItemsButton.get()), static_cast<Item*>(tabAdventureButton.get()),
                       static_cast<Item*>(clockBack.get()), static_cast<Item*>(clockFront.get()),
                       static_cast<Item*>(clockDigit1.get()), static_cast<Item*>(clockDigit2.get()),
                       static_cast<Item*>(clockDigit3.get()), static_cast<Item*>(clockDigit4.get())})
        if (item) item->SetVisible(true);
    if (freezeButton) {
        freezeButton->SetVisible(true);
        freezeButton->SetEnabled(false);
    }
    RefreshHintButton(true);
    ShowCoinIcons();
    // The clues-left counter belongs to the search scenes.
    BoardShowEnable(inventoryText1.get(), false);
    BoardShowEnable(inventoryText2.get(), false);
}

void MinGameScript::EnterJewelBoard() {
    boardLeftByPlayer = false;
    boardUnavailable = false;
    // The clock as the scenes left it: a board that cannot be played gives
    // no board time.
    const int sceneClock = timeLeft;
    if (timeLeft < kBoardMinimumClockMs) {
        timeLeft = kBoardMinimumClockMs;
        ShowClockTime();
    }
    inventoryTab = 0;
    ShowInventory();
    BoardRunScript(*this, kBoardShowControlsScript);
    BoardRunScript(*this, kBoardDisableButtonsScript);
    RefreshHintButton(true);
    FadeCoverOut();
    SendGameSound("Stop Music");
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
    BoardRunScript(*this, kBoardMapGuiScript);
    ShowBoardInterface();

    if (boardHost) {
        if (sceneNode && boardHost->GetParent() != sceneNode.get()) sceneNode->AddChild(boardHost.get());
    } else {
        auto host = std::make_unique<KX3WrapperItem>(this);
        if (sceneNode) sceneNode->AddChild(host.get());
        host->SetPosition(ts::Point(0, 0));
        host->SetPriority(kBoardPriority);
        host->firstOutcome = false;
        host->secondOutcome = false;
        boardHost = std::move(host);
        // A library opened, and its game started, ahead is the host's now:
        // the entry's frame neither opens nor starts it.
        boardLibraryOpener.HandOver(*boardHost);
        boardHost->StartGame(kBoardWidth, kBoardHeight);
        boardLibraryOpener.Release();
        // A running board reports that it left its (empty) board, which
        // starts the first attempt.
        if (BoardHostRuns(boardHost.get())) return;
    }
    if (!BoardHostRuns(boardHost.get())) {
        // Nothing would ever report from this board.
        const FrameworkGameInstanceData* data = boardHost ? boardHost->GetInstanceData() : nullptr;
        if (data && data->module && data->startup)
            ts::DebugStream() << L"Jewel board: the board library did not start its game (its own line before this "
                                 L"one says why); the board is skipped";
        else
            ts::DebugStream() << L"Jewel board: the board library could not be opened; the board is skipped";
        if (data && data->libraryDamaged) NoteDamagedBoardLibrary();
        boardUnavailable = true;
        boardLeftByPlayer = true;
        if (timeLeft != sceneClock) {
            timeLeft = sceneClock;
            ShowClockTime();
        }
        SetState(State::kRevealStart, kBoardSkippedDelayMs);
        return;
    }
    SetState(State::kBoardAttempt, kBoardStartDelayMs);
}

void MinGameScript::SkipBoardNotSetUp(const std::wstring& file) {
    NoteBoardNotSetUp(file);
    boardUnavailable = true;
    boardLeftByPlayer = true;
    SetState(State::kRevealStart, kBoardSkippedDelayMs);
}

void MinGameScript::StartBoardAttempt() {
    BoardShowEnable(boardSkipButton.get(), false);
    boardHintBusy = false;
    KX3WrapperItem* host = GetBoardHost();
    if (!host) return;
    host->SetVisible(true);
    BoardFadeIn(host, kBoardShowMs);
    host->SendPlayerName(playerName);
    host->SendShowTips(toolTipsEnabled);
    host->SendPlayBoard(1, currentLevel);
    if (boardMuted)
        host->SendVolumes(0, 0);
    else
        host->SendVolumes(int(sfxVolume * 100), int(musicVolume * 100));
    host->SendUpgradeLevel();
}

void MinGameScript::StartBoardPlay() {
    BoardRunScript(*this, kBoardBothActiveScript);
    boardOutcomeA = false;
    boardOutcomeB = false;
    RefreshHintButton(true);
}

void MinGameScript::RestartBoardAfterTimeOut() {
    timeLeft = kBoardMinimumClockMs;
    loseShown = false;
    outOfTime = false;
    ShowClockTime();
    if (outOfTimeText)
        outOfTimeText->AddModifier(new MyFader(kBoardShowMs, this, 0), static_cast<TimeShift*>(nullptr));
    AddScore(-boardScore);
    boardScore = 0;
    SetState(State::kBoardAttempt, 0);
}

void MinGameScript::EnterBoardState(int state) {
    Actor* stone = sunstoneReveal.get();
    Actor* sunstone = sunstoneGlow.get();
    Actor* glow = sunstoneSfx.get();
    switch (state) {
    case State::kEnterBoard:
        EnterJewelBoard();
        break;
    case State::kBoardAttempt:
        StartBoardAttempt();
        break;
    case State::kBoardPlay:
        StartBoardPlay();
        break;
    case State::kRevealStart: {
        RefreshHintButton(true);
        BoardRunScript(*this, kBoardDisableButtonsScript);
        BoardShowEnable(boardSkipButton.get(), false);
        SetState(State::kRevealSunstone, kRevealBreakMs);
        const int level = currentLevel < 0 ? 0 : currentLevel;
        wchar_t name[64];
        std::swprintf(name, std::size(name), L"map_sunstone_glow_%d%d_big", level / 10 % 10, level % 10);
        if (sunstone) sunstone->SetAnimByName(name, -1, -1);
        break;
    }
    case State::kRevealSunstone:
        BoardShowEnable(boardSkipButton.get(), false);
        if (stone) {
            BoardShowEnable(stone, true);
            stone->AddModifier(new Cycler(BoardCelCount(*stone) * kBoardCelMs, std::wstring()),
                               static_cast<TimeShift*>(nullptr));
        }
        if (sunstone && stone) {
            const ts::Point r = stone->GetPosition();
            sunstone->SetPosition(ts::Point(r.x - 7, r.y - 30));
            sunstone->SetScale(0.3);
        }
        if (glow && sunstone) {
            const ts::Point b = sunstone->GetPosition();
            glow->SetPosition(ts::Point(b.x + sunstone->GetWidth() / 2 - glow->GetWidth() / 2,
                                        b.y + sunstone->GetHeight() / 2 - glow->GetHeight() / 2));
            glow->SetScale(0.45);
        }
        SetState(State::kRevealSmash, kRevealSmashMs);
        break;
    case State::kRevealSmash:
        SendGameSound("stone_smashed");
        SetState(State::kRevealJewelShows, kRevealEmergeMs);
        break;
    case State::kRevealJewelShows:
        BoardShowEnable(sunstone, true);
        BoardFadeIn(sunstone, kRevealGlowMs);
        BoardShowEnable(glow, true);
        BoardFadeIn(glow, 1000, L"accelerate");
        SetState(State::kRevealJewelEmerges, kRevealGlowMs);
        break;
    case State::kRevealJewelEmerges:
        SendGameSound("jewel_emerge");
        if (sunstone) sunstone->AddModifier(new Scaler(900, std::wstring(), 1, 1.0, 1.0, 1), L"overshoot");
        if (glow) {
            glow->AddModifier(new Scaler(900, std::wstring(), 1, 1.6, 1.6, 1), L"overshoot");
            glow->AddModifier(
                new Cycler(BoardCelCount(*glow) * kBoardCelMs, std::wstring(), 1, kBoardLoopForever, std::wstring()),
                static_cast<TimeShift*>(nullptr));
        }
        SetState(State::kRevealCover, kRevealShineMs);
        break;
    case State::kRevealCover:
        FadeCoverIn();
        SetState(State::kRevealEnd, kRevealCoverMs);
        break;
    case State::kRevealEnd:
        BoardShowEnable(sunstone, false);
        BoardShowEnable(stone, false);
        if (glow) {
            glow->StopModifiers();
            BoardShowEnable(glow, false);
        }
        if (boardHost) boardHost->SetVisible(false);
        StopAmbientSounds();
        SetState(State::kScoreTally, kRevealTallyMs);
        break;
    case State::kBoardTimeOutRestart:
        RestartBoardAfterTimeOut();
        break;
    default:
        break;
    }
}
