// Helpers of the board sprites' tests: a recording double of the game
// script (JewelBoardHost), item strips in memory, and a board of cell and
// item sprites over a model written as board strings, on a cast driven by
// the hand-driven clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/board/RecordingBoardHost.h"

namespace jeweltest {

// A strip of `frames` cels of 40 x 40 in memory, 32-bit with alpha (the
// test cast has no default pixel format: a strip without a format of its
// own would have no canvas, so no frames, and no cycle would ever run).
struct Strip {
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> image;
  Strip() = default;
  explicit Strip(int frames) { Make(frames); }
  void Make(int frames) {
    sheet = std::make_unique<ImageResource>(frames, 1, 40, 40, Canvas::kPerPixelAlphaFormat, false);
    image = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  // The image before its sheet.
  void Reset() {
    image.reset();
    sheet.reset();
  }
};

inline std::unique_ptr<ConfigFile> Description(const std::string& text) {
  return std::make_unique<ConfigFile>(L"memory.cfg", text, nullptr, false, false);
}

// Cells at origin (200, 500): column c, row r at (200 + 40 c, 500 - 40 r).
class SpriteFixture : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    item.Make(11);
    match.Make(9);
    space.Make(4);
    ASSERT_EQ(item.image->GetNumFrames(), 11);
    rig.Start(1);
    host.cast = cast.get();
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) {
      rig.config->itemImages[k] = item.image.get();
      rig.config->itemImagesM[k] = match.image.get();
      rig.config->itemImagesFall[k] = match.image.get();
    }
    rig.config->markerMoveImage = rig.config->markerSelectImage = space.image.get();
    marker = new JewelMarker(cast.get(), space.image.get());
    host.marker = marker;
    board = std::make_unique<JewelGame>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    board->SetStopped(false);
    board->SetMovesAllowed(true);
  }
  void TearDown() override {
    board.reset();  // the board takes its sprites out of the cast, then the cast goes
    cast.reset();
    for (auto* table : {&rig.config->itemImages, &rig.config->itemImagesM, &rig.config->itemImagesM1,
                        &rig.config->itemImagesFall})
      table->fill(nullptr);
    rig.config->markerMoveImage = rig.config->markerSelectImage = nullptr;
    item.Reset();  // their pixels go while SDL is still up
    match.Reset();
    space.Reset();
    MemberClockFixture::TearDown();
  }
  // The board's sprites over the model's board (replacing the cells the
  // board built over the round's full board).
  void Build(const Board& items, const Board& spaces = {}) {
    rig.Board(items, spaces);
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        if (JewelSpace* old = board->GetSpace(c, r)) {
          board->SetSpace(c, r, nullptr);
          if (old->GetCast())
            old->SetCast(nullptr);
          else
            delete old;
        }
        const bool present = rig.logic->GetItem(c, r) != JewelGameLogic::kNoCell;
        auto* s = new JewelSpace(rig.config.get(), present ? cast.get() : nullptr, &host, board.get(), c, r,
                                 space.image.get(), space.image.get(), space.image.get());
        s->Move(200 + 40 * c, 500 - 40 * r, true);
        s->SetPresent(present);
        if (present) s->Show();
        board->SetSpace(c, r, s);  // the board deletes the absent ones itself
        const int kind = rig.logic->GetItem(c, r);
        if (kind > 0) {
          auto* i = new JewelItem(cast.get(), &host, board.get(), item.image.get(), match.image.get(), kind, 3);
          i->Move(s->GetX(), s->GetY(), true);
          i->SetSpace(s);
          s->SetItem(i);
          i->Show();
          board->SetItemSprite(c, r, i);
        }
      }
    host.sounds.clear();
  }
  // Members of the cast with the name.
  int Named(const std::wstring& name) {
    int n = 0;
    for (CastMember* m : cast->GetCastMembers()) n += m->GetName() == name;
    return n;
  }
  JewelSpace* S(int c, int r) { return board->GetSpace(c, r); }
  JewelItem* I(int c, int r) { return S(c, r)->GetItem(); }
  // Clicks 20 ms apart (closer ones are swallowed by the pad's repeat guard).
  void Click(int c, int r) {
    host.clock += 20;
    S(c, r)->OnMouseDown(S(c, r)->GetX() + 5, S(c, r)->GetY() + 5, 1);
  }
  void Run(unsigned ms) {
    FramesUntil(now_ + ms, 10);
    host.clock += ms;
  }

  BoardRig rig;
  RecordingBoardHost host;
  Strip item, match, space;  // 11, 9 and 4 cels, made in SetUp
  JewelMarker* marker = nullptr;
  std::unique_ptr<JewelGame> board;
};

}  // namespace jeweltest
