// BoardPictureAhead: the round's board picture, made in the idle frames
// before the state that shows it.
//
// Reading a board's sheets (its picture, its cells, its borders and the
// overlays of its special cells) and drawing the decorations into a copy of
// the picture cost more than a frame has.  Once the board view is made its
// sheets are named; in the frames of the wait after the screen's fade-in a
// loading thread reads them into the image registry, and the main thread
// then loads the board's sounds and draws the picture, one step a frame.
// The state that shows the board takes the picture over when it was made
// for the very board it shows, or makes its own as before.  A picture not
// taken goes with its board view (JewelScript::DeleteBoard) or with the
// next board's start.
//
// The sheet list belongs to the loading thread while `pending` stands; every
// other field is the main thread's.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/ImageResource.h"

class JewelGame;
struct RoundRecord;

struct BoardPictureAhead {
  enum class Step {
    kNone,        // nothing made ahead
    kReadSheets,  // the sheets are read (on the loading thread, or here one a frame)
    kSound,       // the board's sounds are loaded
    kCompose,     // the board's own picture is copied
    kCells,       // the cell frames are drawn into it
    kBorders,     // the borders
    kOverlays,    // the special cells' overlays
    kReady,       // the picture waits for its state
  };
  // The parts of the decorations (PaintBoardDecorations), drawn a frame each.
  static constexpr int kCellsPart = 1, kBordersPart = 2, kOverlaysPart = 4;
  static constexpr int kAllParts = kCellsPart | kBordersPart | kOverlaysPart;

  // What a picture was made for: the board view, the round, its quest, the
  // picture's key and place, and each cell of the board model (its space,
  // or kNoCellMark where there is none, and whether its goal lock opens).
  struct For {
    const JewelGame* board = nullptr;
    const RoundRecord* round = nullptr;
    int questType = 0;
    std::wstring key;
    int x = 0, y = 0;
    std::vector<int> cells;
    bool operator==(const For&) const = default;
  };
  // The sound the board picture comes in with, and the hints' sounds that
  // the first turns of play may play (loaded ahead as well).
  static constexpr const wchar_t* kSound = L"AU_BOARD_IN";
  static constexpr const wchar_t* kPopupHintSound = L"AU_POPUPHINT";
  static constexpr const wchar_t* kMoveHintSound = L"AU_HINT";
  static constexpr int kNoCellMark = 1000;
  static constexpr int kGoalLockOpeningMark = 2000;

  Step step = Step::kNone;
  For made;
  std::vector<std::wstring> sheets;
  std::vector<const wchar_t*> sounds;  // to load, one a frame
  size_t nextSound = 0;
  bool threadAsked = false;
  int waitFrames = 0;  // frames of the wait seen so far
  std::atomic<bool> pending{false};
  std::unique_ptr<ImageResource> picture;

  // Nothing made ahead any more; the sheet list stays with a thread that
  // still reads it.
  void Drop() {
    step = Step::kNone;
    waitFrames = 0;
    picture.reset();
    made = For{};
  }
  bool IsPending() const { return pending.load(std::memory_order_acquire); }
};
