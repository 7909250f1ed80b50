// The board picture rebuilt and baked into the room's background (every
// settle that changes spaces runs it) for a full 13 by 11 board with
// catchers, goal locks and traps, against one blit of the finished board
// picture into the background.  "of_frame" is the share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace {

// Times ComposeBoardBackground on a complete board scene against one Blit of the picture it leaves
// behind. Scene writes flat-coloured sheets and their list to a temporary folder, loads them
// through a registry, and joins a cast, a room background, a game logic and a script. Its
// constructor composes the board once, so both benchmarks start from a finished picture. The
// working folder, default pixel format and delay function are process-wide: the scene replaces
// them and its destructor resets them.
constexpr double kFrameMs = 16.7;
constexpr int kCell = 40;

// Returns at once, so a delay asked for through this hook adds nothing to the measured time.
void NoWait(unsigned) {}

// The using lines make the inherited levels and logic public so that Scene can fill them in. Both
// cast getters return the one cast, so room and game share it.
class BenchScript : public JewelScript {
 public:
  explicit BenchScript(Cast* cast) : JewelScript(nullptr, nullptr), cast(cast) {}
  using JewelScript::_levels;
  using JewelScript::_logic;
  Cast* GetCast() override { return cast; }
  Cast* GetGameCast() override { return cast; }
  Cast* cast;
};

// Saves a bitmap of cols by rows flat cells and appends its line to the list. For "cells" with 13,
// 11, 40 and 40 that is a 520 by 440 picture and the line "cells=cells.bmp,13,11".
void Sheet(const std::filesystem::path& folder, const std::string& name, int cols, int rows, int w, int h,
           std::string& list) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, cols * w, rows * h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      SDL_Rect rect{static_cast<Sint16>(c * w), static_cast<Sint16>(r * h), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
      // Colours stay within a byte up to column 23 (247) and row 20 (250); the widest sheet here
      // ends at column 19 (211).
      SDL_FillRect(s, &rect, SDL_MapRGB(s->format, 40 + 9 * c, 30 + 11 * r, 90));
    }
  SDL_SaveBMP(s, (folder / (name + ".bmp")).string().c_str());
  SDL_FreeSurface(s);
  list += name + "=" + name + ".bmp," + std::to_string(cols) + "," + std::to_string(rows) + "\n";
}

struct Scene {
  std::filesystem::path saved, folder;
  SDL_Surface* format = nullptr;
  std::unique_ptr<ImageResources> registry;
  std::unique_ptr<Cast> cast;
  std::unique_ptr<ImageResource> room;
  std::unique_ptr<Image> roomImage;
  std::unique_ptr<BenchScript> script;
  CastMemberImage* boardMember = nullptr;

  Scene() {
    // Must be set before SDL_Init, which picks the driver from it; the dummy one needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    format = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    Canvas::SetDefaultPixelFormat(format->format);
    AnimatedAppScript::SetDelay(&NoWait);
    saved = std::filesystem::current_path();
    folder = std::filesystem::temp_directory_path() / "kx-compose-bench";
    std::filesystem::create_directories(folder / "cfg");
    // From here on, relative paths such as cfg/images.cfg resolve inside the temporary folder.
    std::filesystem::current_path(folder);
    ConfigFile::TurnEncryption(false);
    std::string list;
    Sheet(folder, "cells", 13, 11, kCell, kCell, list);
    Sheet(folder, "borders", 20, 1, kCell, kCell, list);
    // 600 by 520 pixels: the 13 by 11 cells plus a border one cell wide all round.
    Sheet(folder, "back", 1, 1, 15 * kCell, 13 * kCell, list);
    Sheet(folder, "boardpic", 1, 1, 15 * kCell, 13 * kCell, list);
    for (int c = 1; c <= 13; ++c) Sheet(folder, "img_space4_" + std::to_string(c) + "bottom", 2, 1, kCell, kCell, list);
    Sheet(folder, "img_space5_goallock", 1, 1, kCell, kCell, list);
    Sheet(folder, "img_space3_trap", 1, 1, kCell, kCell, list);
    // The unnamed stream closes at the end of this statement, so the list is fully on disk before
    // the registry reads it.
    std::ofstream(folder / "cfg" / "images.cfg") << "[images]\n" << list;
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    cast = std::make_unique<Cast>();
    room = std::make_unique<ImageResource>(1, 1, 800, 600, format->format, false);
    roomImage = std::make_unique<Image>(room.get(), 0, 0, false, false);
    cast->SetBackground(roomImage.get());

    script = std::make_unique<BenchScript>(cast.get());
    script->_levels = jeweltest::MakeConfig();
    RoundRecord* round = jeweltest::AddRound(*script->_levels, jeweltest::MakeRound(1, 1, 1, {jeweltest::Slot(2)}));
    round->boardImageKey = L"cells";
    // The keys name sheets registered above, and are set before InitRound receives the round.
    round->shadowsImageKey = L"borders";
    round->backImageKey = L"back";
    round->offset = FrPoint(100, 40);
    round->rowOffset = FrPoint(kCell, 11 * kCell);
    script->_logic = std::make_unique<JewelGameLogic>(nullptr, nullptr, script->_levels.get(), false);
    script->_logic->SetLevelAndRound(1, 1);
    script->_logic->InitRound(round);
    // A full board: catchers along the bottom, a ring of goal locks, traps
    // in the corners of the ring, plain cells elsewhere.
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 11; ++r) {
        int space = 0;
        // Row 0 is tested first, so its corners become catchers although they lie in columns 0 and
        // 12. The ring takes every other cell: (1, 1) is a goal lock, (2, 1) stays plain.
        if (r == 0) space = JewelGameLogic::kCatcher;
        else if ((r == 1 || r == 10 || c == 0 || c == 12) && (c + r) % 2 == 0) space = JewelGameLogic::kGoalLock;
        else if ((r == 2 || r == 9) && (c == 2 || c == 10)) space = JewelGameLogic::kTrap;
        script->_logic->SetItem(c, r, 2);
        script->_logic->SetSpace(c, r, space);
      }
    boardMember = new CastMemberImage(cast.get(), std::wstring(L"boardpic"), 0, 0, 5, false);
    script->SetBoardImageMember(boardMember);
    script->ComposeBoardBackground();  // the member holds a picture of its own
  }
  // Users go before what they use: the script before the cast, the room's image before its
  // resource, and the default format is cleared before the surface that holds it is freed.
  ~Scene() {
    script.reset();
    // The scene owns the image, so the cast lets go of it while both still exist.
    cast->SetBackground(static_cast<Image*>(nullptr));
    cast.reset();
    roomImage.reset();
    room.reset();
    registry.reset();
    ConfigFile::DeleteGlobalConfigs();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    std::filesystem::current_path(saved);
    AnimatedAppScript::SetDelay(nullptr);
  }
};

void FrameShare(benchmark::State& state) {
  // The counter is divided by the elapsed time and then inverted, giving seconds over iterations
  // times 0.0167. For 1000 iterations in 1.67 s: 16.7 / 1.67 = 10, inverted 0.1, a tenth of a
  // frame. Call it after the loop, when the iteration count is final.
  state.counters["of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComposeBoardBackground(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.script->ComposeBoardBackground();
  FrameShare(state);
}

void BM_BlitBoardPicture(benchmark::State& state) {
  Scene scene;
  Image* picture = scene.boardMember->GetImage();
  // The same point as the round's offset, so the blit covers the place where the board lies.
  for (auto _ : state) picture->Blit(scene.room.get(), 100, 40);
  FrameShare(state);
}

BENCHMARK(BM_ComposeBoardBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlitBoardPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
