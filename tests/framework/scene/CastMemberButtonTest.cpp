// Buttons: the frame that follows the pointer, the listener's reports, the
// disabled look, the blink, and the text button's faces checked on the
// pixels of the generated sheet (DejaVu Sans, SDL 1.2 dummy video).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/CastMemberButton.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/Listeners.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFonts.h"

namespace buttontest {

constexpr int kFrameSide = 40;

class NotedButtons : public ButtonListener {
 public:
  void ButtonClicked(int id, int button) override { notes.push_back("click " + std::to_string(id)); }
  void OnButtonOver(int id, bool over) override {
    notes.push_back(std::string(over ? "over " : "off ") + std::to_string(id));
  }
  void OnMouseUp(int id) override { notes.push_back("up " + std::to_string(id)); }
  std::vector<std::string> notes;
};

class ButtonTest : public membertest::Format32Fixture {
 protected:
  // A button at (100, 100) over a four-frame sheet of opaque colours.
  CastMemberButton* MakeButton(int id) {
    auto* sheet = new ImageResource(4, 1, kFrameSide, kFrameSide, nullptr, false);
    for (int i = 0; i < 4; ++i) {
      sheet->FillRect(Fr::Rectangle(static_cast<short>(i * kFrameSide), 0, kFrameSide, kFrameSide),
                      Color(static_cast<unsigned char>(60 + 40 * i), 90, 120));
    }
    // The sheet's transparent colour is its top-left pixel's.
    Color key(255, 0, 255);
    sheet->SetPixel(0, 0, key);
    auto* b = new CastMemberButton(cast.get(), id, 100, 100, 1, sheet);
    b->SetButtonListener(&listener);
    return b;
  }

  NotedButtons listener;
};

TEST_F(ButtonTest, PressDragOffAndOnRelease) {
  CastMemberButton* b = MakeButton(7);
  EXPECT_EQ(b->GetClassMemberType(), 2);
  EXPECT_EQ(b->GetFrame(), 0);
  ASSERT_TRUE(b->MouseDown(110, 110, 1));
  EXPECT_EQ(b->GetFrame(), 1);
  b->MouseDrag(300, 300);
  EXPECT_EQ(b->GetFrame(), 0);
  b->MouseDrag(112, 112);
  EXPECT_EQ(b->GetFrame(), 1);
  Frame(1500);  // too late for a click: a tracked release over the button
  b->MouseUp(112, 112, 1);
  EXPECT_EQ(b->GetFrame(), 0);
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"click 7", "up 7"}));
}

TEST_F(ButtonTest, QuickClickReportsTheButtonAndTheRelease) {
  CastMemberButton* b = MakeButton(3);
  b->MouseDown(110, 110, 1);
  b->MouseUp(111, 111, 1);
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"click 3", "up 3"}));
  EXPECT_EQ(b->GetFrame(), 0);
}

TEST_F(ButtonTest, HoverShowsFrameTwoAndReportsBothWays) {
  CastMemberButton* b = MakeButton(4);
  ASSERT_TRUE(b->MouseMove(110, 110, true));
  EXPECT_EQ(b->GetFrame(), 2);
  EXPECT_TRUE(b->IsHovered());
  b->MouseMove(110, 110, false);
  EXPECT_EQ(b->GetFrame(), 0);
  EXPECT_FALSE(b->IsHovered());
  EXPECT_EQ(listener.notes, (std::vector<std::string>{"over 4", "off 4"}));
}

TEST_F(ButtonTest, DisabledButtonShowsFrameThreeAndReportsNothing) {
  CastMemberButton* b = MakeButton(5);
  b->SetEnabled(false);
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ(b->GetFrame(), 3);
  b->MouseMove(110, 110, true);
  b->MouseDown(110, 110, 1);
  b->MouseDrag(300, 300);
  b->MouseDrag(110, 110);
  b->MouseUp(110, 110, 1);
  b->MouseMove(110, 110, false);
  EXPECT_EQ(b->GetFrame(), 3);
  EXPECT_TRUE(listener.notes.empty());
  b->SetEnabled(true);
  EXPECT_EQ(b->GetFrame(), 0);
}

TEST_F(ButtonTest, BlinkThreeTimesAlternatesPressedAndNormal) {
  CastMemberButton* b = MakeButton(6);
  b->Blink(3);
  struct Change {
    unsigned at;
    int frame;
  };
  std::vector<Change> changes;
  int last = b->GetFrame();
  for (unsigned t = 1; t <= 900; ++t) {
    Frame(t);
    if (b->GetFrame() != last) {
      last = b->GetFrame();
      changes.push_back({t, last});
    }
  }
  ASSERT_EQ(changes.size(), 6u);
  for (size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].frame, i % 2 == 0 ? 1 : 0) << i;
    if (i > 0) {
      EXPECT_NEAR(static_cast<int>(changes[i].at - changes[i - 1].at), 100, 2) << i;
    }
  }
  EXPECT_EQ(b->GetFrame(), 0);
  EXPECT_TRUE(b->IsVisible());
}

// ---- text buttons -------------------------------------------------------------------

class TextButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // Four dark frames side by side, as the image file of the faces.
    SDL_Surface* art = casttest::Make32(4 * kFrameW, kFrameH);
    SDL_FillRect(art, nullptr, SDL_MapRGB(art->format, 0, 0, 90));
    imagePath_ = dir_ / "faces.bmp";
    ASSERT_EQ(SDL_SaveBMP(art, imagePath_.c_str()), 0);
    SDL_FreeSurface(art);
    font_ = new Font(kxtest::kDejaVuSansWide, 18);
    ConfigFile::RegisterFont(font_, L"buttonfont");
  }
  void TearDown() override {
    cast.reset();
    config_.reset();
    ConfigFile::RemoveRegisteredFont(L"buttonfont");
    delete font_;
    ButtonTest::TearDown();
  }
  ConfigFile* Config(const std::string& extra) {
    const std::string text = "[b]\nid=12\ntext=OK\npos=30,40\npriority=4\nimg=" + imagePath_ +
                             "\nregisteredfont=buttonfont\n" + extra;
    config_ = std::make_unique<ConfigFile>(L"button.cfg", text, nullptr, false, false);
    return config_.get();
  }
  // Over frame i of the faces sheet: the largest red and green channels and
  // the count of pixels where green leads (the shadow's colour).
  struct Ink {
    int maxRed = 0, maxGreen = 0, greenPixels = 0;
  };
  static Ink InkOf(ImageResource* sheet, int frame) {
    Ink ink;
    for (int y = 0; y < kFrameH; ++y) {
      for (int x = frame * kFrameW; x < (frame + 1) * kFrameW; ++x) {
        const Color c = sheet->GetPixel(x, y);
        ink.maxRed = std::max(ink.maxRed, static_cast<int>(c.GetR()));
        ink.maxGreen = std::max(ink.maxGreen, static_cast<int>(c.GetG()));
        if (c.GetG() > 100 && c.GetR() < 60) ++ink.greenPixels;
      }
    }
    return ink;
  }

  static constexpr int kFrameW = 80;
  static constexpr int kFrameH = 40;
  kxtest::TempDir dir_;
  std::string imagePath_;
  Font* font_ = nullptr;
  std::unique_ptr<ConfigFile> config_;
};

TEST_F(TextButtonTest, SectionGivesIdPositionPriorityAndFaces) {
  auto* b = new CastMemberButtonText(cast.get(), Config(""), L"b");
  EXPECT_EQ(b->GetClassMemberType(), 13);
  EXPECT_EQ(b->GetID(), 12);
  EXPECT_EQ(b->GetX(), 30);
  EXPECT_EQ(b->GetY(), 40);
  EXPECT_EQ(b->GetPriority(), 4);
  EXPECT_EQ(b->GetW(), kFrameW);
  EXPECT_EQ(b->GetFrame(), 0);
  ASSERT_NE(b->GetOwnedResource(), nullptr);
  // White captions on every frame by default.
  for (int i = 0; i < 4; ++i) EXPECT_GT(InkOf(b->GetOwnedResource(), i).maxRed, 240) << i;
}

TEST_F(TextButtonTest, ShadowOnlyWithAnOffsetAndCaptionAlphaPerFrame) {
  auto* b = new CastMemberButtonText(
      cast.get(),
      Config("shadowcol0=0,255,0,255\nshadowoffset0=3,3\nshadowcol2=0,255,0,255\nshadowoffset2=0,0\ntextalpha1=128\n"),
      L"b");
  ImageResource* faces = b->GetOwnedResource();
  ASSERT_NE(faces, nullptr);
  EXPECT_GT(InkOf(faces, 0).greenPixels, 10);  // frame 0 has its shadow
  EXPECT_EQ(InkOf(faces, 2).greenPixels, 0);   // offset (0, 0): no shadow
  EXPECT_GT(InkOf(faces, 2).maxRed, 240);
  const int half = InkOf(faces, 1).maxRed;      // white at 128 over the dark frame
  EXPECT_GT(half, 110);
  EXPECT_LT(half, 145);
  EXPECT_GT(InkOf(faces, 3).maxRed, 240);
}

TEST_F(TextButtonTest, NoCaptionWithoutRegisteredFontOrText) {
  auto* unregistered = new CastMemberButtonText(cast.get(), Config("registeredfont=nosuchfont\n"), L"b");
  EXPECT_LT(InkOf(unregistered->GetOwnedResource(), 0).maxRed, 10);
  unregistered->SetText(L"");
  EXPECT_EQ(unregistered->GetText(), L"");
  EXPECT_LT(InkOf(unregistered->GetOwnedResource(), 0).maxRed, 10);
}

TEST_F(TextButtonTest, SecondSetTextReplacesTheFaces) {
  // The first sheet is released when the second is shown (the leak checker
  // of the sanitizer build sees one that is not).
  auto* b = new CastMemberButtonText(cast.get(), Config(""), L"b");
  ImageResource* first = b->GetOwnedResource();
  b->SetText(L"");
  ImageResource* second = b->GetOwnedResource();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_LT(InkOf(second, 0).maxRed, 10);  // the new faces carry no caption
  b->SetText(L"Go");
  EXPECT_GT(InkOf(b->GetOwnedResource(), 0).maxRed, 240);
  b->SetFrame(2, 0);
  EXPECT_EQ(b->GetFrame(), 2);
}

}  // namespace buttontest
