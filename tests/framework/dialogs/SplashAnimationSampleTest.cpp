// The shipped splash description in the built game folder: it holds an
// animation, every value it must have is there, and every file it names
// (pictures, font, music, sounds) lies in the folder.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <set>

#include "framework/core/NativePath.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/ImageResource.h"
#include "tests/support/ConfigFolder.h"

namespace splashsampletest {
namespace {

namespace fs = std::filesystem;
using Command = AnimatedAppScript::Command;

#ifdef KX_HAS_SAMPLE_SET
// Runs inside the built game folder, so the relative names in the description resolve as they do
// for the game. The old folder is kept and put back for the tests that follow.
class SplashAnimationSample : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = fs::current_path();
    fs::current_path(KX_GAME_DIR);
    // Drops shared configurations that an earlier test may have loaded from another folder;
    // TearDown drops this folder's in turn.
    ConfigFile::DeleteGlobalConfigs();
  }
  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    fs::current_path(saved);
  }
  static bool Lies(const std::wstring& file) { return NativePath::FileExists(NativePath::Narrow(file)); }
  fs::path saved;
};

TEST_F(SplashAnimationSample, LoadsWithEveryFileItNames) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    // The description holds an open font, so this inner block ends its life before TTF_Quit, which
    // must come after the fonts are closed.
    SpriteRunnerConfigFile d(AnimatedAppScript::kDescriptionFile);
    EXPECT_EQ(d.NumErrors(), 0);
    ASSERT_TRUE(d.HasAnimation());
    EXPECT_TRUE(Lies(d.background)) << d.background;
    EXPECT_GT(d.seconds, 0);
    EXPECT_GT(d.frameMillis, 0);
    // Whole frames per second come first, then the seconds: 40 ms and 10 s give 25 * 10 = 250
    // frames, while 30 ms counts as 33 a second.
    const int total = (1000 / d.frameMillis) * d.seconds;
    for (const wchar_t* key : {L"justify", L"width", L"font", L"fontstyle"}) {
      EXPECT_TRUE(d.ValueExists(L"subtitle", key)) << key;
    }
    EXPECT_TRUE(Lies(d.subtitleFontName)) << d.subtitleFontName;
    ASSERT_NE(d.subtitleFont, nullptr);
    EXPECT_GT(d.subtitleFont->TextDim(L"A calm adventure").w, 0);
    ASSERT_EQ(static_cast<int>(d.animations.size()), d.numAnimations) << "no entry is dropped";
    for (int i = 0; i < d.numAnimations; ++i) {
      EXPECT_TRUE(d.ValueExists(L"animations", L"anim" + std::to_wstring(i) + L"img")) << i;
      const AnimData& a = *d.animations[static_cast<size_t>(i)];
      ASSERT_TRUE(Lies(a.image)) << a.image;
      ImageResource sheet(a.image, a.frames, 1, nullptr, true, false);
      EXPECT_TRUE(sheet.IsValid()) << a.image;
      // A remainder would mean that the frames are not equally wide: 400 pixels in 8 frames is 50
      // each, 404 leaves 4 over.
      EXPECT_EQ(sheet.GetW() % a.frames, 0) << a.image << " divides into its frames";
    }
    // Every keyframe names a kept sprite, falls inside the show, and every
    // file a scene command names lies in the folder.
    std::set<int> commands;
    for (const std::wstring& section : d.GetSectionsThatStartWith(L"frame")) {
      // In a section named frame12-3, the number after the first five letters is read up to the
      // dash and gives frame 12; the part after the dash gives sprite 3.
      const int frame = std::stoi(section.substr(5));
      const size_t dash = section.find(L'-');
      ASSERT_NE(dash, std::wstring::npos) << section;
      const int sprite = std::stoi(section.substr(dash + 1));
      EXPECT_GE(frame, 1) << section;
      EXPECT_LT(frame, total) << section;
      EXPECT_LT(sprite, static_cast<int>(d.animations.size())) << section;
      for (const std::wstring& key : d.GetKeysInSection(section)) {
        const int command = static_cast<int>(static_cast<double>(d.Value(section, key, L"NoDefault")));
        commands.insert(command);
        // The file name is the key's text before the first comma, or the whole key when there is
        // none.
        const std::wstring file = key.substr(0, key.find(L','));
        // Only these commands name a file. Music may carry the word fadeout instead, which must
        // not be looked up in the folder.
        if (command == Command::kCrossFade || command == Command::kBackground || command == Command::kSound ||
            (command == Command::kMusic && file != L"fadeout")) {
          EXPECT_TRUE(Lies(file)) << section << " " << key;
        }
      }
    }
    // The show uses the whole vocabulary the sample promises.
    for (int c : {Command::kVisibility, Command::kMove, Command::kScale, Command::kLoop, Command::kFrameSequence,
                  Command::kMirror, Command::kCrossFade, Command::kMusic, Command::kSubtitle, Command::kSound}) {
      EXPECT_TRUE(commands.count(c)) << c;
    }
  }
  TTF_Quit();
}
#endif

}  // namespace
}  // namespace splashsampletest
