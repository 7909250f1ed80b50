// ResFont: fonts from definitions and from files, each with a cache of its
// own named after its id.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestFonts.h"
#include "ResTestSupport.h"
#include "scene/ResFont.h"
#include "scene/XmlData.h"
#include "shell/Font.h"

namespace {


// Checks fonts that the resource manager builds from list entries and from direct calls, down to
// the PNG cache each one leaves under user/fonts. The base SetUp runs first because it makes the
// manager, then one TrueType file is copied to two paths. Define hands a list entry to the
// manager, and the tests follow a font from its resource to the inner font and its cache.
class ResFontTest : public restest::ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        if (!std::filesystem::exists(kxtest::kDejaVuSans))
            GTEST_SKIP() << "no TrueType file to build fonts from";
        // The skip above returns from SetUp and keeps the test body from running; without it
        // copy_file would throw on the absent source.
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::copy_file(kxtest::kDejaVuSans, root / "Sans.ttf");
        std::filesystem::copy_file(kxtest::kDejaVuSans, root / "fonts/Sans.ttf");
    }
    void Define(const std::string& entry)
    {
        // A failed ASSERT here ends just this helper, so the calling test would go on with nothing
        // defined.
        XmlData list;
        ASSERT_TRUE(list.Parse("<r>" + entry + "</r>", L""));
        manager->LoadDefinitions(list, nullptr);
    }
};

}  // namespace

TEST_F(ResFontTest, DefinitionGivesFileSizeAndStyles)
{
    Define("<font id='title' file='Sans.ttf' size='14' bold='yes' perm='yes'/>");
    ResFont* font = manager->LoadFont(L"title");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(manager->LoadFont(L"title"), font);
    EXPECT_TRUE(font->IsPerm());
    EXPECT_EQ(font->GetSize(), 14);
    EXPECT_EQ(font->GetFile(), L"Sans.ttf");
    ASSERT_NE(font->GetFont(), nullptr);
    EXPECT_TRUE(font->GetFont()->IsLoaded());
    EXPECT_TRUE(font->GetFont()->IsBold());
    EXPECT_EQ(font->GetFont()->GetId(), L"title");
    // The cache takes the id, title, and not the file name Sans.ttf.
    EXPECT_TRUE(std::filesystem::exists(root / "user/fonts/title.png"));
}

TEST_F(ResFontTest, MissingFontFileFailsWithALogLine)
{
    Define("<font id='lost' file='fonts/none.ttf' size='12'/>");
    // Made after Define, so the count covers the load alone.
    restest::LogWatch log;
    EXPECT_EQ(manager->LoadFont(L"lost"), nullptr);
    EXPECT_FALSE(manager->IsLoaded(L"lost"));
    EXPECT_EQ(log.Count(L"LoadFont(lost)"), 1);
}

TEST_F(ResFontTest, CreatedFontsGetTheirIdBeforeTheirCache)
{
    ResFont* small = manager->CreateFont(L"Sans.ttf", 12, false, false, false);
    ResFont* large = manager->CreateFont(L"fonts/Sans.ttf", 20, false, false, false);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The id is the path with its slash turned into an underscore, then the size and 00 for these
    // flags: fonts/Sans.ttf at 20 gives fonts_Sans.ttf_20_00.
    EXPECT_EQ(small->GetId(), L"Sans.ttf_12_00");
    EXPECT_EQ(large->GetId(), L"fonts_Sans.ttf_20_00");
    // Each font was built under its own id, so each has a cache of its own.
    EXPECT_EQ(small->GetFont()->GetId(), small->GetId());
    EXPECT_EQ(large->GetFont()->GetId(), large->GetId());
    EXPECT_TRUE(std::filesystem::exists(root / "user/fonts/Sans.ttf_12_00.png"));
    EXPECT_TRUE(std::filesystem::exists(root / "user/fonts/fonts_Sans.ttf_20_00.png"));
    // Both files hold the same bytes, so with a shared cache the two heights would agree.
    EXPECT_NE(small->GetFont()->GetGlyph(L'W').height, large->GetFont()->GetGlyph(L'W').height);

    // Never reused: the same request makes a second resource of that id;
    // the first stays the one found until it is unloaded.
    ResFont* again = manager->CreateFont(L"Sans.ttf", 12, false, false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, small);
    EXPECT_EQ(manager->FindLoaded(L"Sans.ttf_12_00"), small);
    // Unload takes the object and not the id, so the second font of that name survives.
    manager->Unload(small);
    EXPECT_EQ(manager->FindLoaded(L"Sans.ttf_12_00"), again);
    manager->Unload(again);
    EXPECT_FALSE(manager->IsLoaded(L"Sans.ttf_12_00"));

    EXPECT_EQ(manager->CreateFont(L"none.ttf", 12, false, false, false), nullptr);
}
