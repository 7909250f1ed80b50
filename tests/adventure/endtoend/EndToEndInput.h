// Input for the end-to-end tests on the real loop: a run in the game folder,
// the game object on a stepped clock with a hook after every frame (which
// puts the promotion's pop-up away unless told not to), a runner
// of scripted steps, SDL events pushed to the game's window (pointer moves
// and clicks, typed text, the return key), the shown and enabled button of a
// click id and a click at its centre, and a file read whole.  Needs the
// application's window (after Run has opened it).
//
// The runs play on the program's clock made stepped: it moves only with the
// loop's frames, 1/30 s a frame (GuardedGame), so a timed state lasts
// as many frames on a loaded machine as on an idle one and a run takes as
// long as the machine needs to compute its frames.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/KeyFocus.h"
#include "shell/Thread.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"
#include "shell/ApplicationWin32.h"
#include "shell/FrameCap.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/TempDir.h"

namespace e2etest {

// A quit asked for in an earlier run's last frame (a hook that asks each
// frame until the loop ends) would end the next run at its first message.
inline void DropStaleQuit() {
    MSG stale;
    while (PeekMessageW(&stale, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

#ifdef KX_GAME_DIR
// A run in the game folder with a fresh player home, whose only file keeps
// the window at 800 x 600; the working folder comes back afterwards.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(::chdir(KX_GAME_DIR), 0);
        saved_ = std::filesystem::path(home_.path()) / "data/Tovo/KXN2/Saved Games";
        std::filesystem::create_directories(saved_);
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(), "<KXN2><FullScreen data=\"false\" /></KXN2>");
        DropStaleQuit();
    }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder_.c_str()), 0); }

    AppTestHome home_;
    std::string previousFolder_;
    std::filesystem::path saved_;
};
#endif

// The program's clock as a std::chrono clock, for the runs' own waits: on
// a stepped clock it moves with the game's frames, not with the machine.
struct GameClock {
    using rep = int64_t;
    using period = std::micro;
    using duration = std::chrono::microseconds;
    using time_point = std::chrono::time_point<GameClock>;
    static constexpr bool is_steady = true;
    static time_point now() { return time_point(duration(int64_t(win32::ClockUs()))); }
};

// The program's clock is stepped while one lives (the loop's frame cap then
// moves it a period a frame); the real clock comes back after it, going on
// from the stepped reading.
class SteppedClock {
public:
    SteppedClock() { win32::UseSteppedClock(); }
    ~SteppedClock() { win32::UseRealClock(); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
};

// The game object on the stepped clock (or, for a run that measures what
// plays in real time, the real one), with a hook after every drawn frame; a
// run that goes on for more than `frameGuard` frames is ended.
class GuardedGame : public MinGame {
public:
    enum class Time { kStepped, kReal };
    explicit GuardedGame(int frameGuard, Time time = Time::kStepped, int64_t framePeriodUs = kSteppedFramePeriodUs)
        : frameGuard_(frameGuard), framePeriodUs_(framePeriodUs) {
        if (time == Time::kStepped) {
            clock_.emplace();
            ts::FrameCap cap;
            cap.SetPeriodUs(framePeriodUs_);
            ts::ApplicationWin32::GetInstance()->SetFrameCap(cap);
        }
        DropStaleQuit();
    }
    ~GuardedGame() override {
        if (clock_) ts::ApplicationWin32::GetInstance()->SetFrameCap(ts::FrameCap());
    }

    // A stepped run moves the game on a thirtieth of a second a frame, the
    // pace of a slower machine: the game's timings are all in game time, so
    // the same route plays in half the frames of a display's rate.
    static constexpr int64_t kSteppedFramePeriodUs = 33333;
    // A twentieth of a second a frame: the pace of the slowest machine the
    // game is played on, for the long runs (the same route in two thirds
    // of the frames).
    static constexpr int64_t kSlowFramePeriodUs = 50000;

    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        // While the game waits on a loading thread, a stepped frame takes
        // the time it stands for: the loading takes wall time, and the runs'
        // bounds in game time would otherwise pass in however few
        // milliseconds the waiting frames cost to draw.
        if (clock_ && WaitsOnLoading())
            std::this_thread::sleep_for(std::chrono::microseconds(framePeriodUs_));
        ++frames;
        // While the promotion's pop-up is up the run waits for it to be put
        // away: its steps never act on a screen it covers.
        if (!putAwayPromotion || !PutAwayPromotionPopUp()) {
            if (afterFrame) afterFrame();
        }
        if (frames >= frameGuard_) ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }

    // The maker's promotion shows its pop-up on a new game's first map; a
    // run about something else puts it away with its OK, as a person does,
    // once it has faded in.  A run about the pop-up clears this.
    bool putAwayPromotion = true;

private:
    // True while the pop-up is up (its OK clicked once it can be).
    bool PutAwayPromotionPopUp();
    int promotionClickedAt_ = -1;

public:

    // The game's loading or its start-up loading thread is running.
    bool WaitsOnLoading() const {
        if (IsLoading()) return true;
        const MinGameScript* script = GetScript();
        return script && script->mainLoadingThread && script->mainLoadingThread->IsRunning();
    }

    int frames = 0;
    std::function<void()> afterFrame;

private:
    std::optional<SteppedClock> clock_;
    int frameGuard_;
    int64_t framePeriodUs_;
};

// One step of a scripted run: once `ready` has held for kSettleFrames frames
// in a row (the screen's fades and scripts settle), `act` runs once.
struct Step {
    const char* name;
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
};

// Plays its steps in order, a frame at a time, and notes every state seen.
class StepRunner {
public:
    // A frame is one update and one render of the loop: ten frames are a
    // third of a second of a stepped run's game time.
    static constexpr int kSettleFrames = 10;

    explicit StepRunner(std::vector<Step> steps) : steps_(std::move(steps)) {}

    void Frame(MinGameScript& s) {
        if (statesSeen.empty() || statesSeen.back() != s.GetState()) statesSeen.push_back(s.GetState());
        if (Done()) return;
        if (!steps_[step_].ready(s)) {
            settle_ = 0;
            return;
        }
        if (++settle_ < kSettleFrames) return;
        settle_ = 0;
        steps_[step_].act(s);
        ++step_;
    }
    bool Done() const { return step_ >= steps_.size(); }
    bool AtLastStep() const { return step_ + 1 == steps_.size(); }
    // Where a run that did not finish stopped, and the states it went through.
    std::string Where() const {
        return std::string("stopped before: ") + (Done() ? "" : steps_[step_].name) + "; states " +
               ::testing::PrintToString(statesSeen);
    }

    std::vector<int> statesSeen;

private:
    std::vector<Step> steps_;
    size_t step_ = 0;
    int settle_ = 0;
};

// Plays the steps on the real loop of a new guarded game, a frame at a
// time; the loop ends once the last step has acted. True when every step
// acted; the states seen on the way go to *statesSeen when given.
inline bool PlayToEnd(std::vector<Step> steps, int frameGuard, std::vector<int>* statesSeen = nullptr) {
    auto* game = new GuardedGame(frameGuard);
    StepRunner run(std::move(steps));
    bool quit = false;
    game->afterFrame = [&]() {
        MinGameScript* s = game->GetScript();
        if (!s || game->IsLoading()) return;
        run.Frame(*s);
        if (run.Done() && !quit) {
            quit = true;
            ts::ApplicationWin32::GetInstance()->PostQuit();
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_TRUE(run.Done()) << run.Where();
    if (statesSeen) *statesSeen = run.statesSeen;
    return run.Done();
}

inline Uint32 GameWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

inline void PushEvent(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A pointer move (SDL_MOUSEMOTION) or a left button press or release.
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = GameWindowId();
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = GameWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    PushEvent(event);
}

inline void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = GameWindowId();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    PushEvent(event);
}

// A key pressed and let go.
inline void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = GameWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        PushEvent(event);
    }
}

inline void PushReturnKey() { PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN); }

// The shown, enabled item of that click id under `item`; null when none.
inline Item* FindButton(Item* item, int clickId) {
    if (!item || !item->Item::IsVisible()) return nullptr;
    if (item->GetClickID() == clickId && item->IsEnabled()) return item;
    for (Item* child : item->GetChildren())
        if (Item* found = FindButton(child, clickId)) return found;
    return nullptr;
}

// The middle of the item's rectangle on the screen.
inline ts::Point Centre(const Item& item) {
    const ts::Rect r = item.GetScreenRect();
    return ts::Point(r.x + r.width / 2, r.y + r.height / 2);
}

// A move to the point, a press and a release there.
inline void ClickAt(const ts::Point& at) {
    PushMouse(SDL_MOUSEMOTION, at.x, at.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}

// A click at the centre of the shown, enabled button of that click id.
inline void ClickButton(MinGameScript& s, int clickId) {
    Item* button = FindButton(&s, clickId);
    ASSERT_NE(button, nullptr) << "no button " << clickId;
    ClickAt(Centre(*button));
}

inline bool GuardedGame::PutAwayPromotionPopUp() {
    MinGameScript* s = GetScript();
    if (!s || IsLoading() || !s->promoPopupOpen || !s->promoPopupButton) return false;
    // One click, then the frames its answer takes.
    constexpr int kClickAnswerFrames = 10;
    if (promotionClickedAt_ >= 0 && frames - promotionClickedAt_ < kClickAnswerFrames) return true;
    Item* ok = FindButton(s, ClickId::kPromotionOk);
    if (ok && ok == s->promoPopupButton.get() && ok->GetModifiers().empty()) {
        ClickAt(Centre(*ok));
        promotionClickedAt_ = frames;
    }
    return true;
}

// The state is current and nothing is asked for after it.
inline bool InState(MinGameScript& s, int state) { return s.GetState() == state && !s.IsChangePending(); }

// The click id of the button the keyboard's focus is on (0: none).
inline int FocusedClick() {
    Item* focused = keyanswers::TheKeyFocus().Focused();
    return focused ? focused->GetClickID() : 0;
}

// A search scene that takes the player's presses.
inline bool ScenePlays(MinGameScript& s) { return InState(s, State::kSearchScene) && !s.sceneInputLocked; }

// The dragonfly while it can be caught: a point of it that is drawn inside
// the scene's picture.
inline bool DragonflyPoint(MinGameScript& s, ts::Point& at) {
    auto* fly = dynamic_cast<Actor*>(s.pieceSourceActor.Get());
    if (!fly || !fly->Item::IsVisible() || s.pieceStep >= 0) return false;
    const ts::Rect r = fly->GetScreenRect();
    for (int y = r.y; y < r.y + r.height; y += 4)
        for (int x = r.x; x < r.x + r.width; x += 4)
            if (x > 160 && x < 790 && y > 10 && y < 540 && fly->IsOpaqueAt(ts::Point(x, y))) {
                at = ts::Point(x, y);
                return true;
            }
    return false;
}

// A listed object of the search scene that a person sees and can click: its
// name is on an open line of the list, its middle lies in the picture and
// nothing is drawn over it there.
inline HOGItem* ListedObjectOnScreen(MinGameScript& s, const std::wstring& only = std::wstring()) {
    for (auto& item : s.sceneItems) {
        if (!item || !item->toFind || item->found || item->collected || item->isCoin || item->isJewel) continue;
        if (!only.empty() && item->image != only) continue;
        if (!item->Item::IsVisible() || item->GetParent() != s.sceneNode.get()) continue;
        const ts::Point c = Centre(*item);
        if (c.x < 160 || c.x > 790 || c.y < 10 || c.y > 590) continue;
        bool listed = false;
        for (auto& line : s.searchListLines)
            listed = listed || (line && line->Item::IsVisible() && line->GetText() == item->name);
        if (!listed || !item->IsOpaqueAt(c)) continue;
        bool covered = false;
        for (auto& other : s.sceneItems)
            if (other && other.get() != item.get() && other->GetParent() == s.sceneNode.get() &&
                other->Item::IsVisible() && other->GetPriority() >= item->GetPriority() && other->IsOpaqueAt(c))
                covered = true;
        if (!covered) return item.get();
    }
    return nullptr;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The main menu to a new player's first play, by input: the player list,
// "New player", "Ann" typed and confirmed, the player taken, then Play.
inline std::vector<Step> NewPlayerAnnPlays() {
    return {
        {"main menu",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) {
             PushText("A");
             PushText("n");
             PushText("n");
             PushReturnKey();
         }},
        {"back in the list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kTakePlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kTakePlayer); }},
        {"play",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && s.playerName == L"Ann" && FindButton(&s, ClickId::kPlay);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kPlay); }},
    };
}

// `first`, then `rest`.
inline std::vector<Step> Then(std::vector<Step> first, std::vector<Step> rest) {
    for (Step& step : rest) first.push_back(std::move(step));
    return first;
}

// After the first play: level 1's journal left by its button, the gardens
// picked on the map, and their scene taken as won once it plays (for the
// runs whose subject is the board that follows).
inline std::vector<Step> GardensTakenAsWon() {
    return {
        {"level 1's journal",
         [](MinGameScript& s) {
             return InState(s, State::kJournal) && s.currentLevel == 1 && FindButton(&s, ClickId::kJournalBack);
         },
         [](MinGameScript& s) {
             s.toolTipsEnabled = false;
             ClickButton(s, ClickId::kJournalBack);
         }},
        {"level 1's map", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
         [](MinGameScript& s) {
             for (size_t i = 0; i < s.mapLocItems.size(); ++i)
                 if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens" && s.mapItems[i])
                     ClickAt(Centre(*s.mapItems[i]));
         }},
        {"level 1's scene", [](MinGameScript& s) { return InState(s, State::kSearchScene) && !s.sceneInputLocked; },
         [](MinGameScript& s) {
             s.levelCompleteShown = true;
             s.itemsLeft = 0;
             s.advItemFinished = true;
             for (auto& record : s.levelItems)
                 if (record) record->dragonFlyFound = true;
             s.coins = 0;
             s.SetState(State::kSceneJudgement, 0);
         }},
    };
}

}  // namespace e2etest
