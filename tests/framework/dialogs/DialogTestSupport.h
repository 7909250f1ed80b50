// Helpers of the dialog tests: a dialog that notes its notices and can be
// given its canvas and marked shown by hand (showing comes with the input
// layer), image sheets with one colour per frame whose top-left pixel is the
// colour key, DejaVu Sans, and pixel reads of 32-bit surfaces.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/support/TestFonts.h"

namespace dialogtest {

using Notes = std::vector<std::string>;

// Notes every DialogItemSet it is told, as "set id,sub,state".
class NotedListener : public DialogListener {
 public:
  void DialogItemSet(int, int itemId, int subId, bool state) override {
    notes.push_back("set " + std::to_string(itemId) + "," + std::to_string(subId) + "," + (state ? "1" : "0"));
  }
  Notes notes;
};

class TestDialog : public CastMemberDialog {
 public:
  TestDialog(Cast* cast, DialogListener* listener) : CastMemberDialog(cast, 7, nullptr, listener) {}
  // The canvas Show would make, at the member's size; the dialog shown.
  void MakeCanvas(int w, int h) {
    _canvas.reset(CreateCanvas(w, h));
    SetDimensions(w, h);
    InitCanvas();
  }
  void MarkShown() { _shown = true; }
  void DialogItemSet(int, int itemId, int subId, bool state) override {
    own.push_back("set " + std::to_string(itemId) + "," + std::to_string(subId) + "," + (state ? "1" : "0"));
  }
  Notes own;
};

constexpr Uint32 kKey = 0xFE00FE;
constexpr Uint32 kFrameColours[] = {0x2040A0, 0x30C030, 0xC03030, 0x808000, 0x008080};

inline Uint32 Px(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] & 0x00FFFFFFu;
}
inline Uint32 Px(Canvas* c, int x, int y) { return Px(c->GetSurface(), x, y); }
inline Color Rgb(Uint32 v) { return Color((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255); }

class DialogFixture : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    font = std::make_unique<Font>(kxtest::kDejaVuSansWide, 14);
    dialog = new TestDialog(cast.get(), &listener);
    dialog->Move(100, 50, false);
  }
  void TearDown() override {
    cast.reset();  // the dialog and its items go first
    images.clear();
    sheets.clear();
    font.reset();
    Format32Fixture::TearDown();
  }
  // frames × rows frames of fw × fh, frame i in kFrameColours[i], the
  // top-left pixel the key colour.
  Image* Sheet(int frames, int fw, int fh, int rows = 1) {
    auto canvas = std::make_unique<Canvas>(frames * fw, rows * fh, Format()->format);
    for (int i = 0; i < frames; ++i) {
      for (int r = 0; r < rows; ++r) canvas->FillRect(Fr::Rectangle(i * fw, r * fh, fw, fh), Rgb(kFrameColours[(i + r) % 5]));
    }
    Color key = Rgb(kKey);
    canvas->SetPixel(0, 0, key);
    images.push_back(std::make_unique<Image>(canvas.get()));
    sheets.push_back(std::move(canvas));
    return images.back().get();
  }
  // A picture of one colour.
  Image* Plain(int w, int h, Uint32 colour) {
    auto canvas = std::make_unique<Canvas>(w, h, Format()->format);
    canvas->FillRect(Fr::Rectangle(0, 0, w, h), Rgb(colour));
    images.push_back(std::make_unique<Image>(canvas.get()));
    sheets.push_back(std::move(canvas));
    return images.back().get();
  }

  std::unique_ptr<Font> font;
  NotedListener listener;
  TestDialog* dialog = nullptr;
  std::vector<std::unique_ptr<Canvas>> sheets;
  std::vector<std::unique_ptr<Image>> images;
};

}  // namespace dialogtest
