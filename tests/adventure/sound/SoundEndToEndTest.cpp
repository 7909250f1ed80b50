// The game as it sounds: both programs' output recorded through SDL's disk
// audio driver (the main program's SDL 2 and the board's SDL 1.2 each write
// their own file) from the main menu through a search scene and a jewel
// board, and the recorded levels measured.  The steps up to the scene are a
// new player's input; the board is entered from the scene directly (this
// run checks what is heard; the playthrough proves the road to the board).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushText;
using playthrough::Runner;

constexpr int kRate = 44100;

// The levels of a stretch of 16-bit stereo output.
struct Levels {
    double seconds = 0;
    double peakDb = -200;
    double rmsDb = -200;
    int fullScale = 0;     // samples at full scale
    int longestRun = 0;    // the longest run of full-scale samples in one channel
    // The RMS of the first difference over the RMS: about 2 sin(pi f / rate)
    // for a tone at f, so small for the notes of a soft theme, and larger for
    // a broadband noise wash.
    double roughness = 0;
};

double Db(double v) { return v > 0 ? 20.0 * std::log10(v / 32768.0) : -200.0; }

Levels Measure(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    Levels l;
    toFrame = std::min(toFrame, s.size() / 2);
    if (fromFrame >= toFrame) return l;
    double sum = 0, differences = 0;
    int peak = 0, run[2] = {0, 0};
    for (size_t i = fromFrame * 2; i < toFrame * 2; ++i) {
        const int v = s[i];
        const int a = v < 0 ? -v : v;
        peak = std::max(peak, a);
        sum += double(v) * v;
        if (i >= fromFrame * 2 + 2) differences += double(v - s[i - 2]) * (v - s[i - 2]);
        const bool full = v >= 32767 || v <= -32767;
        int& r = run[i % 2];
        r = full ? r + 1 : 0;
        if (full) ++l.fullScale;
        l.longestRun = std::max(l.longestRun, r);
    }
    l.seconds = double(toFrame - fromFrame) / kRate;
    l.peakDb = Db(peak);
    l.rmsDb = Db(std::sqrt(sum / double((toFrame - fromFrame) * 2)));
    l.roughness = sum > 0 ? std::sqrt(differences / sum) : 0.0;
    return l;
}

std::vector<int16_t> ReadRecording(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

// Frames written to a recording so far.
size_t FramesWritten(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size_t(size / 4);
}

std::string Describe(const char* what, const Levels& l) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "%s: %.1f s, peak %.1f dBFS, RMS %.1f dBFS, %d full-scale samples (run %d), roughness %.3f", what,
                  l.seconds, l.peakDb, l.rmsDb, l.fullScale, l.longestRun, l.roughness);
    return text;
}

// The recordings are made at the pace of playback: the game keeps the real
// clock, so its stretches last as long as what is heard of them.
class SoundGame : public e2etest::GuardedGame {
public:
    SoundGame() : GuardedGame(60000, Time::kReal) {}
};

class SoundEndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // The saved volumes a first start leaves: each at half.
        kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                               "<KXN2><FullScreen data=\"false\" /><_optionsMusicVolume data=\"50\" />"
                               "<_optionsEnvironmentVolume data=\"50\" /><_optionsSFXVolume data=\"50\" /></KXN2>");
        mainFile_ = fs::path(recordings_.path()) / "main.raw";
        boardFile_ = fs::path(recordings_.path()) / "board.raw";
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
            const char* was = std::getenv(name);
            env_.push_back({name, was ? std::string(was) : std::string(), was != nullptr});
        }
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", mainFile_.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIODELAY");  // written at the pace of playback
    }
    void TearDown() override {
        for (const auto& s : env_) {
            if (s.set)
                ::setenv(s.name, s.value.c_str(), 1);
            else
                ::unsetenv(s.name);
        }
        GameFolderTest::TearDown();
    }

    struct SavedEnv {
        const char* name;
        std::string value;
        bool set;
    };
    kxtest::TempDir recordings_;
    fs::path mainFile_, boardFile_;
    std::vector<SavedEnv> env_;
};

TEST_F(SoundEndToEndTest, MenuSceneAndBoardSoundCleanAndTheBoardIsHeard) {
    auto* game = new SoundGame();
    Runner run(fs::path(KX_TEST_BINARY_DIR) / "sound", nullptr);
    // Where each stretch starts in the recordings, in frames.
    size_t menuAt = 0, menuEnd = 0, sceneAt = 0, sceneEnd = 0, boardAt = 0, boardEnd = 0, boardFileAt = 0;
    Clock::time_point since;
    const auto heldFor = [&since](double seconds) {
        return std::chrono::duration<double>(Clock::now() - since).count() >= seconds;
    };
    run.Add({"the main menu", 3000,
             [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
             [&](MinGameScript&) {
                 menuAt = FramesWritten(mainFile_);
                 since = Clock::now();
             }});
    run.Add({"the main menu's first seconds", 600, [&](MinGameScript&) { return heldFor(3.0); },
             [&](MinGameScript& s) {
                 menuEnd = FramesWritten(mainFile_);
                 e2etest::ClickButton(s, ClickId::kPlay);
             }});
    run.Add({"the name entry", 600,
             [](MinGameScript& s) { return InState(s, State::kNameEntry) && FindButton(&s, ClickId::kNameAccept); },
             [](MinGameScript&) { PushText("Tess"); }});
    run.Add({"the name typed", 300,
             [](MinGameScript& s) {
                 auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 return line && line->GetText() == L"Tess|";
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kNameAccept); }});
    run.Add({"the journal", 3000,
             [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kJournalBack); },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }});
    run.Add({"the map", 4000, [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
             [](MinGameScript& s) {
                 if (Item* ok = FindButton(&s, ClickId::kToolTipDone)) ClickAt(Centre(*ok));
             }});
    run.Add({"the map without its tip", 4000,
             [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; },
             [](MinGameScript& s) {
                 for (size_t i = 0; i < s.mapLocItems.size() && i < s.mapItems.size(); ++i)
                     if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == L"tajMahalGardens")
                         ClickAt(Centre(*s.mapItems[i]));
             }});
    run.Add({"the scene", 6000, [](MinGameScript& s) { return InState(s, State::kSearchScene) && !s.sceneInputLocked; },
             [&](MinGameScript&) {
                 sceneAt = FramesWritten(mainFile_);
                 since = Clock::now();
             }});
    run.Add({"the scene's sound", 600, [&](MinGameScript&) { return heldFor(3.0); },
             [&](MinGameScript& s) {
                 sceneEnd = FramesWritten(mainFile_);
                 // The board's engine opens its own audio device: its own file.
                 ::setenv("SDL_DISKAUDIOFILE", boardFile_.c_str(), 1);
                 s.SetState(State::kEnterBoard, 0);
             }});
    run.Add({"the board in play", 6000,
             [](MinGameScript& s) {
                 return InState(s, State::kBoardPlay) && s.boardSkipButton && s.boardSkipButton->GetAlpha() == 255;
             },
             [&](MinGameScript&) {
                 boardAt = FramesWritten(mainFile_);
                 boardFileAt = FramesWritten(boardFile_);
                 since = Clock::now();
             }});
    run.Add({"the board's sound", 600, [&](MinGameScript&) { return heldFor(4.0); },
             [&](MinGameScript&) {
                 boardEnd = FramesWritten(mainFile_);
                 ts::ApplicationWin32::GetInstance()->PostQuit();
             }});
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    ASSERT_TRUE(run.Done()) << run.Where();

    // KX_SOUND_RECORDINGS=<folder> keeps both recordings (raw 16-bit stereo
    // at 44.1 kHz) for listening and measuring.
    if (const char* keep = std::getenv("KX_SOUND_RECORDINGS")) {
        std::error_code ec;
        fs::create_directories(keep, ec);
        fs::copy_file(mainFile_, fs::path(keep) / "main.raw", fs::copy_options::overwrite_existing, ec);
        fs::copy_file(boardFile_, fs::path(keep) / "board.raw", fs::copy_options::overwrite_existing, ec);
    }
    const std::vector<int16_t> main = ReadRecording(mainFile_);
    const std::vector<int16_t> board = ReadRecording(boardFile_);
    const Levels whole = Measure(main, 0, main.size() / 2);
    const Levels menu = Measure(main, menuAt, menuEnd);
    const Levels scene = Measure(main, sceneAt, sceneEnd);
    const Levels underBoard = Measure(main, boardAt, boardEnd);
    const Levels boardOwn = Measure(board, boardFileAt, board.size() / 2);
    const std::pair<const char*, const Levels*> stretches[] = {{"main program, whole run", &whole},
                                                               {"menu", &menu},
                                                               {"scene", &scene},
                                                               {"main program under the board", &underBoard},
                                                               {"board", &boardOwn}};
    for (const auto& [what, levels] : stretches) std::printf("%s\n", Describe(what, *levels).c_str());
    // Nothing clips, the start included: no sample reaches full scale.
    EXPECT_EQ(whole.fullScale, 0) << Describe("main program", whole);
    EXPECT_EQ(boardOwn.fullScale, 0) << Describe("board", boardOwn);
    // The menu's music plays from its first seconds, at a level that reads
    // as music under the effects and does not crowd them.
    EXPECT_GT(menu.seconds, 2.0);
    EXPECT_GT(menu.rmsDb, -36.0) << Describe("menu", menu);
    EXPECT_LT(menu.rmsDb, -12.0) << Describe("menu", menu);
    EXPECT_LT(menu.peakDb, -1.0) << Describe("menu", menu);
    // Notes, not a wash of noise (the sample's noise loops measure 0.25 and more).
    EXPECT_LT(menu.roughness, 0.18) << Describe("menu", menu);
    EXPECT_GT(scene.rmsDb, -36.0) << Describe("scene", scene);
    EXPECT_LT(scene.rmsDb, -12.0) << Describe("scene", scene);
    EXPECT_LT(scene.peakDb, -1.0) << Describe("scene", scene);
    // Under a board the board is heard: the adventure's own music and
    // ambience stop for it.
    EXPECT_LT(underBoard.rmsDb, -50.0) << Describe("main program under the board", underBoard);
    // (SDL 1.2's disk driver writes slower than real time.)
    EXPECT_GT(boardOwn.seconds, 0.4);
    EXPECT_GT(boardOwn.rmsDb, -45.0) << Describe("board", boardOwn);
    // The two programs sound equally loud: the board within 6 dB of the
    // adventure's scene before it.
    EXPECT_LT(std::fabs(boardOwn.rmsDb - scene.rmsDb), 6.0)
        << Describe("board", boardOwn) << "; " << Describe("scene", scene);
}

}  // namespace

#endif
