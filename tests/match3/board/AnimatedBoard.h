// A full 13 by 11 board whose items all play their match animation (high
// or low detail), on an off-screen display, with a strip of drawn jewels for
// each item kind: what the board frame benchmark draws and the zoom cache's
// tests replay.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/match3/levels/JewelTestRound.h"

namespace jeweltest {

// A strip of cels with a jewel of its own on each (a block in the kind's
// colour, its shade by cel, with a spot off the middle), so that scaling,
// turning and blending touch real pixels and each kind and cel is a
// picture of its own, as in the game.
struct DrawnStrip {
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> image;
  DrawnStrip(int frames, int kind) {
    sheet = std::make_unique<ImageResource>(frames, 1, 40, 40, Canvas::kPerPixelAlphaFormat, false);
    if (SDL_Surface* s = sheet->GetSurface()) {
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
      for (int f = 0; f < frames; ++f) {
        const Uint8 shade = static_cast<Uint8>(120 + f * 12);
        SDL_Rect block{static_cast<Sint16>(f * 40 + 5), 5, 30, 30};
        SDL_FillRect(s, &block, SDL_MapRGBA(s->format, static_cast<Uint8>(kind * 53), shade, static_cast<Uint8>(255 - kind * 29), 0xFF));
        SDL_Rect spot{static_cast<Sint16>(f * 40 + 24), 9, 8, 8};
        SDL_FillRect(s, &spot, SDL_MapRGBA(s->format, 0xFF, 0xFF, 0xFF, 0xFF));
      }
    }
    image = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  ~DrawnStrip() {
    image.reset();
    sheet.reset();
  }
};

struct AnimatedBoard {
  RecordingBoardHost host;
  std::unique_ptr<JewelConfigFile> config = MakeConfig();
  std::unique_ptr<JewelGameLogic> logic;
  SDL_Surface* surface = nullptr;
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Cast> cast;
  std::vector<std::unique_ptr<DrawnStrip>> items, matches;
  std::unique_ptr<DrawnStrip> space;
  std::unique_ptr<JewelGame> view;

  explicit AnimatedBoard(bool high) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    manager = std::make_unique<AnimationManager>(nullptr, surface, false, false);
    cast = std::make_unique<Cast>(manager.get());
    manager->SetCast(cast.get());
    manager->DoIt();
    space = std::make_unique<DrawnStrip>(4, 0);
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) {
      items.push_back(std::make_unique<DrawnStrip>(11, k));
      matches.push_back(std::make_unique<DrawnStrip>(9, k));
      config->itemImages[k] = items.back()->image.get();
      config->itemImagesM[k] = matches.back()->image.get();
    }
    config->normalSpaceImage = config->silverSpaceImage = config->goldSpaceImage = space->image.get();
    std::vector<ItemSlot> slots;
    for (int kind = 2; kind <= 6; ++kind) slots.push_back(Slot(kind));
    const RoundRecord* round = AddRound(*config, MakeRound(1, 1, 1, slots));
    logic = std::make_unique<JewelGameLogic>(nullptr, nullptr, config.get(), false);
    Framework::SetSeed(2026);
    logic->SetLevelAndRound(1, 1);
    logic->InitRound(round);
    host.cast = cast.get();
    host.highDetail = high;
    view = std::make_unique<JewelGame>(&host, logic.get(), config.get(), nullptr, FrPoint(140, 500));
    logic->SetListener(view.get());
    logic->ChooseRoundItems();
    view->SetStopped(true);  // the animations run; the board never settles
  }
  // Every item starts its match animation where it stands.
  void StartAll() {
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r)
        if (JewelItem* i = view->GetItemSprite(c, r)) {
          i->Move(view->GetSpace(c, r)->GetX(), view->GetSpace(c, r)->GetY(), true);
          i->StartRemoval(1, false);
        }
  }
  ~AnimatedBoard() {
    logic->SetListener(nullptr);
    view.reset();
    cast.reset();
    manager.reset();  // frees the display surface with its canvas
    config->itemImages.fill(nullptr);
    config->itemImagesM.fill(nullptr);
    config->normalSpaceImage = config->silverSpaceImage = config->goldSpaceImage = nullptr;
    items.clear();
    matches.clear();
    space.reset();
  }
};

}  // namespace jeweltest
