// The splash animation's description: the fixed sections, the kept and
// dropped entries, the subtitle keys and font, the frame-time floor.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/TestFonts.h"

namespace spriterunnertest {
namespace {

// Each test writes a settings text, has SpriteRunnerConfigFile read it and compares the public
// fields with the values expected. Load does both steps and depends on SetUp: the text is written
// through root, but the reader gets a relative path, so root must be the current folder by then.
// TearDown clears the global configs, which belong to the class and not to one object, and returns
// to the saved folder, so that no test passes its settings or its folder on to the next.
class SpriteRunnerConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = kxtest::EnterConfigFolder("spriterunner", name, saved);
  }
  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved);
  }
  std::unique_ptr<SpriteRunnerConfigFile> Load(const std::string& text) {
    // The stream is a temporary, so the text is flushed and the file closed before the next line
    // reads it. Opening truncates, so a second Load in one test replaces the earlier text.
    std::ofstream(root / "cfg/splashanim.cfg", std::ios::binary) << text;
    return std::make_unique<SpriteRunnerConfigFile>(L"cfg/splashanim.cfg");
  }
  std::filesystem::path root, saved;
};

TEST_F(SpriteRunnerConfigFileTest, WithoutBackgroundThereIsNoAnimation) {
  // An empty file, a main section without the key and an explicit 0 must look the same: the
  // background reads as the text "0", which HasAnimation takes as none.
  for (const char* text : {"", "[main]\nseconds=4\n", "[main]\nbackground=0\n"}) {
    auto d = Load(text);
    EXPECT_EQ(d->background, L"0") << text;
    EXPECT_FALSE(d->HasAnimation()) << text;
    EXPECT_EQ(d->frameMillis, 500);
    EXPECT_EQ(d->GetName(), L"SpriteRunnerConfigFile");
  }
  // No test writes this file, so this covers construction from a file that is not there.
  auto missing = std::make_unique<SpriteRunnerConfigFile>(L"cfg/none.cfg");
  EXPECT_FALSE(missing->HasAnimation());
  EXPECT_TRUE(missing->animations.empty());
}

TEST_F(SpriteRunnerConfigFileTest, MainSectionValues) {
  auto d = Load("[main]\nbackground=img/bg.png\nseconds=4\nframemillis=100\nbgoffset=30\nbgcolor=10,20,30\n");
  EXPECT_TRUE(d->HasAnimation());
  EXPECT_EQ(d->background, L"img/bg.png");
  EXPECT_EQ(d->seconds, 4);
  EXPECT_EQ(d->frameMillis, 100);
  EXPECT_EQ(d->bgOffset, 30);
  EXPECT_EQ(d->bgColor.GetR(), 10);
  EXPECT_EQ(d->bgColor.GetG(), 20);
  EXPECT_EQ(d->bgColor.GetB(), 30);
  // The text gives three numbers only; the colour must still come out opaque.
  EXPECT_EQ(d->bgColor.GetA(), 255);
}

// A frame time of 0 or less would divide by zero and ask for state changes
// that never fall due.
TEST_F(SpriteRunnerConfigFileTest, FrameTimeBelowOneBecomesOne) {
  for (const char* millis : {"0", "-40", "0.5"}) {
    auto d = Load(std::string("[main]\nbackground=bg.png\nframemillis=") + millis + "\n");
    EXPECT_EQ(d->frameMillis, 1) << millis;
  }
  // The lowest value that passes through unchanged.
  EXPECT_EQ(Load("[main]\nbackground=bg.png\nframemillis=1\n")->frameMillis, 1);
}

TEST_F(SpriteRunnerConfigFileTest, AnEmptyImageDropsTheEntryAndAMissingOneIsAPlaceholder) {
  // Entry 1 has an empty image, so its priority 9 must vanish with it. The list closes up: anim2
  // moves to index 1 and keeps its own priority 7, while numAnimations still holds the 3 from the
  // text. An index into animations is therefore not always the number in the key.
  auto three = Load("[main]\nbackground=bg.png\n[animations]\nnum=3\nanim0img=a.png\nanim1img=\nanim1pri=9\n"
                    "anim2img=c.png\nanim2pri=7\n");
  ASSERT_EQ(three->numAnimations, 3);
  ASSERT_EQ(three->animations.size(), 2u);
  EXPECT_EQ(three->animations[0]->image, L"a.png");
  EXPECT_EQ(three->animations[1]->image, L"c.png");
  EXPECT_EQ(three->animations[1]->priority, 7) << "entry 2 is sprite 1, with its own keys";

  // Here anim1img is absent, not empty: the entry stays in the list with the image "0".
  auto two = Load("[main]\nbackground=bg.png\n[animations]\nnum=2\nanim0img=a.png\n");
  ASSERT_EQ(two->animations.size(), 2u);
  EXPECT_EQ(two->animations[1]->image, L"0");
}

TEST_F(SpriteRunnerConfigFileTest, EntryDefaultsAndStoredValues) {
  auto d = Load("[main]\nbackground=bg.png\n[animations]\nnum=2\nanim0img=a.png\n"
                "anim1img=b.png\nanim1frames=4\nanim1pos=10,20\nanim1shadow=3,4\nanim1pri=2\nanim1loops=-5\n"
                "anim1speed=80\nanim1begindelay=5\nanim1loopdelay=6\nanim1transparency=2\nanim1alpha=127.9\n"
                "anim1visible=0\nanim1smooth=0\nanim1scale=0.5\nanim1rotation=12.5\nanim1rotmillis=40\n"
                "anim1sequence=0,1,2\nanim1mirror=h\n");
  ASSERT_EQ(d->animations.size(), 2u);
  // Entry 0 sets nothing but its image, so these fields show the defaults. The reference points
  // into d, which must outlive it.
  const AnimData& a = *d->animations[0];
  EXPECT_EQ(a.frames, 1);
  EXPECT_EQ(a.pos.x, 0);
  EXPECT_EQ(a.priority, 5);
  EXPECT_EQ(a.loops, 0);
  EXPECT_EQ(a.transparency, 1);
  EXPECT_EQ(a.alpha, 255);
  EXPECT_TRUE(a.visible);
  EXPECT_TRUE(a.smooth);
  EXPECT_FLOAT_EQ(a.scale, 1.0f);
  EXPECT_FLOAT_EQ(a.rotation, 0.0f);
  EXPECT_TRUE(a.sequence.empty());
  EXPECT_TRUE(a.mirror.empty());
  const AnimData& b = *d->animations[1];
  EXPECT_EQ(b.frames, 4);
  EXPECT_EQ(b.pos.x, 10);
  EXPECT_EQ(b.pos.y, 20);
  EXPECT_EQ(b.shadow.x, 3);
  EXPECT_EQ(b.shadow.y, 4);
  EXPECT_EQ(b.priority, 2);
  // A negative loop count is stored as given, without the kind of floor the frame time has.
  EXPECT_EQ(b.loops, -5);
  EXPECT_EQ(b.speed, 80);
  EXPECT_EQ(b.beginDelay, 5);
  EXPECT_EQ(b.loopDelay, 6);
  EXPECT_EQ(b.transparency, 2);
  // The fraction is cut off, not rounded: 127.9 gives 127.
  EXPECT_EQ(b.alpha, 127);
  EXPECT_FALSE(b.visible);
  EXPECT_FALSE(b.smooth);
  EXPECT_FLOAT_EQ(b.scale, 0.5f);
  EXPECT_FLOAT_EQ(b.rotation, 12.5f);
  EXPECT_EQ(b.rotationMillis, 40);
  EXPECT_EQ(b.sequence, L"0,1,2");
  EXPECT_EQ(b.mirror, L"h");
}

TEST_F(SpriteRunnerConfigFileTest, AHugeEntryCountReadsABoundedNumber) {
  auto d = Load("[main]\nbackground=bg.png\n[animations]\nnum=2000000000\nanim0img=a.png\n");
  // The count is kept as written and only the reading is capped. Entries after the first have no
  // image key and so become placeholders, which is why the list reaches the cap exactly.
  EXPECT_EQ(d->numAnimations, 2000000000);
  EXPECT_EQ(d->animations.size(), static_cast<size_t>(SpriteRunnerConfigFile::kMaxAnimations));
}

TEST_F(SpriteRunnerConfigFileTest, SubtitleKeysAndFontOnlyWithAFontSize) {
  // The keys hold values other than the defaults, so a reader that ignored the missing font size
  // would show up below.
  auto none = Load("[main]\nbackground=bg.png\n[subtitle]\npos=5,6\njustify=2\nwidth=300\nfont=f.ttf\n");
  EXPECT_EQ(none->subtitleFontSize, 0);
  EXPECT_EQ(none->subtitleFont, nullptr);
  EXPECT_EQ(none->subtitlePos.x, 0) << "not read without a font size";
  EXPECT_EQ(none->subtitleWidth, 0);
  EXPECT_TRUE(none->subtitleFontName.empty());

  // SDL_ttf must be running before a font can be opened. The inner block destroys the description
  // before TTF_Quit, since a font may not be closed after the library has shut down.
  ASSERT_EQ(TTF_Init(), 0);
  {
    auto with = Load(std::string("[main]\nbackground=bg.png\n[subtitle]\nfontsize=14\npos=5,6\nshadow=1,2\n"
                                 "col=200,100,50\nshadowcol=1,2,3\njustify=2\nwidth=300\nfontstyle=1\nfont=") +
                     kxtest::kDejaVuSans + "\n");
    EXPECT_EQ(with->subtitleFontSize, 14);
    ASSERT_NE(with->subtitleFont, nullptr);
    EXPECT_EQ(with->subtitlePos.x, 5);
    EXPECT_EQ(with->subtitlePos.y, 6);
    EXPECT_EQ(with->subtitleShadow.y, 2);
    EXPECT_EQ(with->subtitleColor.GetR(), 200);
    EXPECT_EQ(with->subtitleShadowColor.GetB(), 3);
    EXPECT_EQ(with->subtitleJustify, 2);
    EXPECT_EQ(with->subtitleWidth, 300);
    EXPECT_EQ(with->subtitleFontStyle, 1);
    // A width above zero shows that the font can measure text, not merely that the pointer is set.
    EXPECT_GT(with->subtitleFont->TextDim(L"Splash").w, 0);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace spriterunnertest
