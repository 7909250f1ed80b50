// The sample set's sources as a player reads them: button pictures label
// their commands in one style, check boxes read on or off by their tick
// alone, and the texts that teach one control name the same control.
#include <gtest/gtest.h>

#include <cairo.h>
#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/ArtRender.h"
#include "tools/common/Recipe.h"

namespace {

namespace fs = std::filesystem;

// Every art recipe of the sample set, with its path.
std::vector<std::pair<fs::path, tools::Recipe>> Recipes()
{
    std::vector<std::pair<fs::path, tools::Recipe>> recipes;
    for (const auto& entry : fs::recursive_directory_iterator(KX_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".art") continue;
        tools::Recipe recipe;
        std::string error;
        EXPECT_TRUE(recipe.Load(entry.path().string(), &error)) << entry.path() << ": " << error;
        recipes.emplace_back(entry.path(), recipe);
    }
    return recipes;
}

// A button's label is a command and starts with a capital ("OK", "Menu",
// "Continue"); a label of one sign ("<", "?", "v" for down) is a mark, not
// a word.  A
// maker's byline ("by Tovo") is a credit, not a command.
TEST(SampleLooks, ButtonLabelsStartWithACapital)
{
    int labels = 0;
    for (const auto& [path, recipe] : Recipes()) {
        if (recipe.Text("painter") != "button" || !recipe.Has("label")) continue;
        const std::string label = recipe.Text("label");
        if (label.size() < 2 || label.rfind("by ", 0) == 0) continue;
        ++labels;
        for (char ch : label)
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(ch)))
                    << path.lexically_relative(KX_CONTENT_DIR) << ": \"" << label << "\"";
                break;
            }
    }
    EXPECT_GT(labels, 10) << "the sample set's button recipes were not found";
}

// The brightness (0-255, straight alpha) of a cel's pixel, or -1 where it
// is nearly clear.
int Brightness(cairo_surface_t* image, int cel, int loop, int size, int x, int y)
{
    cairo_surface_flush(image);
    const unsigned char* p = cairo_image_surface_get_data(image) + (loop * size + y) * cairo_image_surface_get_stride(image) +
                             (cel * size + x) * 4;
    if (p[3] < 60) return -1;
    return (p[0] + p[1] + p[2]) * 255 / (3 * p[3]);  // premultiplied BGRA
}

// Inside the box, clear of its outline and shadow: the dark (ink) pixels,
// and the pixels where the cel of the other loop differs much from it.
struct Marks {
    int ink = 0, unlike = 0;
};
Marks MarksOf(cairo_surface_t* image, int cel, int loop, int size)
{
    Marks marks;
    for (int y = size / 4; y < size * 3 / 4; ++y)
        for (int x = size / 5; x < size * 4 / 5; ++x) {
            const int here = Brightness(image, cel, loop, size, x, y);
            const int other = Brightness(image, cel, 1 - loop, size, x, y);
            if (here >= 0 && here < 90) ++marks.ink;
            if (here >= 0 && other >= 0 && std::abs(here - other) > 60) ++marks.unlike;
        }
    return marks;
}

// The options' check boxes: loop 0 off, loop 1 on.  Every cel of the off
// loop (normal, pressed, rolled over, greyed) is an empty box and every cel
// of the on loop carries a tick, so a box under the pointer or the keyboard
// focus never reads as ticked.
TEST(SampleLooks, ACheckBoxReadsOnOrOffByItsTick)
{
    tools::Recipe recipe;
    std::string error;
    ASSERT_TRUE(recipe.Load(std::string(KX_CONTENT_DIR) + "/art/images/startup/checkbox.png.art", &error)) << error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    const int size = recipe.Int("width", 0);
    ASSERT_EQ(recipe.Int("height", 0), size);
    ASSERT_EQ(recipe.Int("loops", 0), 2);
    for (int cel = 0; cel < recipe.Int("cels", 0); ++cel) {
        EXPECT_EQ(MarksOf(image, cel, 0, size).ink, 0) << "the off box's cel " << cel << " shows a mark";
        EXPECT_GE(MarksOf(image, cel, 1, size).unlike, size) << "the on box's cel " << cel << " shows no tick";
    }
    cairo_surface_destroy(image);
}

// The texts that a script's elements give the named item (made or set).
std::vector<std::string> TextsOf(const std::string& file, const std::string& name)
{
    std::vector<std::string> texts;
    TiXmlDocument doc;
    EXPECT_TRUE(doc.LoadFile((std::string(KX_CONTENT_DIR) + "/xml/scripts/" + file).c_str())) << file;
    std::vector<const TiXmlElement*> open = {doc.RootElement()};
    while (!open.empty()) {
        const TiXmlElement* e = open.back();
        open.pop_back();
        if (!e) continue;
        const char* n = e->Attribute("name");
        const char* target = e->Attribute("target");
        const char* text = e->Attribute("text");
        if (text && ((n && name == n) || (target && name == target))) texts.push_back(text);
        for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
            open.push_back(child);
    }
    return texts;
}

// The shop and the rules both tell how time is frozen in a scene: by the
// snowflake tab above the clock (the clock itself takes no click).
TEST(SampleLooks, TheShopAndTheRulesTellTheSameWayToFreezeTime)
{
    const std::vector<std::string> shops = TextsOf("upgradeScript.xml", "upgrade_about_freeze");
    ASSERT_EQ(shops.size(), 1u);
    const std::string shop = shops[0];
    std::string rules;
    for (const std::string& page : TextsOf("helpScript.xml", "help_text"))
        if (page.find("Freeze time") != std::string::npos) rules = page;
    ASSERT_FALSE(rules.empty()) << "no page of the rules tells of freezing time";
    for (const std::string& text : {shop, rules}) {
        EXPECT_NE(text.find("snowflake tab above the clock"), std::string::npos) << text;
        EXPECT_EQ(text.find("Click the clock"), std::string::npos) << text;
    }
}

}  // namespace
