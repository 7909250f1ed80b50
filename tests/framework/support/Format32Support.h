// A member-clock fixture whose default pixel format is 32-bit (no alpha
// channel), as the sprite, text and Flash member tests draw in, with
// SDL_ttf up for the ones that render text.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/scene/Canvas.h"
#include "tests/framework/support/MemberClockSupport.h"

namespace membertest {

class Format32Fixture : public MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
    format_ = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format_->format);
  }
  void TearDown() override {
    cast.reset();  // members go before the format and the fonts
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format_);
    TTF_Quit();
    MemberClockFixture::TearDown();
  }
  SDL_Surface* Format() const { return format_; }

 private:
  SDL_Surface* format_ = nullptr;
};

}  // namespace membertest
