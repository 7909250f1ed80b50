// The sample set's sources as a player reads them: button pictures label
// their commands in one style, check boxes read on or off by their tick
// alone, and the texts that teach one control name the same control.
#include <gtest/gtest.h>

#include <cairo.h>
#include <tinyxml.h>

#include <algorithm>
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

// A cel of a rendered recipe: its picture, and which cel and loop.
struct Cel {
    cairo_surface_t* image;
    int size, cel, loop;

    // The brightness (0-255, straight alpha) of a pixel, or -1 where it is
    // nearly clear.
    int Brightness(int x, int y) const
    {
        cairo_surface_flush(image);
        const unsigned char* p = cairo_image_surface_get_data(image) +
                                 (loop * size + y) * cairo_image_surface_get_stride(image) + (cel * size + x) * 4;
        if (p[3] < 60) return -1;
        return (p[0] + p[1] + p[2]) * 255 / (3 * p[3]);  // premultiplied BGRA
    }
};

// Inside the box, clear of its outline and shadow: the dark (ink) pixels of
// a cel, and the pixels where another cel differs much from it.
struct Marks {
    int ink = 0, unlike = 0;
};
Marks MarksOf(const Cel& here, const Cel& other)
{
    Marks marks;
    for (int y = here.size / 4; y < here.size * 3 / 4; ++y)
        for (int x = here.size / 5; x < here.size * 4 / 5; ++x) {
            const int a = here.Brightness(x, y), b = other.Brightness(x, y);
            if (a >= 0 && a < 90) ++marks.ink;
            if (a >= 0 && b >= 0 && std::abs(a - b) > 60) ++marks.unlike;
        }
    return marks;
}

struct Rendered {
    cairo_surface_t* image = nullptr;
    int size = 0, cels = 0;
    ~Rendered()
    {
        if (image) cairo_surface_destroy(image);
    }
};

void Render(const std::string& file, Rendered& out)
{
    tools::Recipe recipe;
    std::string error;
    ASSERT_TRUE(recipe.Load(std::string(KX_CONTENT_DIR) + "/" + file, &error)) << error;
    out.image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(out.image, nullptr) << file << ": " << error;
    out.size = recipe.Int("width", 0);
    out.cels = recipe.Int("cels", 0);
    ASSERT_EQ(recipe.Int("height", 0), out.size) << file;
}

// The check boxes: every cel of the off picture (normal, pressed, rolled
// over, greyed) is an empty box and every cel of the on picture carries a
// tick, so a box under the pointer or the keyboard focus never reads as
// ticked.  The options' boxes are one recipe, off on loop 0 and on on loop
// 1; the tip's are two recipes.
TEST(SampleLooks, ACheckBoxReadsOnOrOffByItsTick)
{
    struct Box {
        const char* off;
        int offLoop;
        const char* on;
        int onLoop;
    } const boxes[] = {
        {"art/images/startup/checkbox.png.art", 0, "art/images/startup/checkbox.png.art", 1},
        {"art/images/tooltip/checkBoxEmpty.png.art", 0, "art/images/inventory/checkBox.png.art", 0},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.on);
        Rendered off, on;
        ASSERT_NO_FATAL_FAILURE(Render(box.off, off));
        ASSERT_NO_FATAL_FAILURE(Render(box.on, on));
        ASSERT_EQ(off.size, on.size);
        for (int cel = 0; cel < std::min(off.cels, on.cels); ++cel) {
            const Cel offCel{off.image, off.size, cel, box.offLoop}, onCel{on.image, on.size, cel, box.onLoop};
            EXPECT_EQ(MarksOf(offCel, onCel).ink, 0) << "the off box's cel " << cel << " shows a mark";
            EXPECT_GE(MarksOf(onCel, offCel).unlike, on.size) << "the on box's cel " << cel << " shows no tick";
        }
    }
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

// The shop's rows (top to bottom: freeze time, jewel board, hints,
// dragonfly, jewel sense) stand evenly apart: each row's name, its line
// and its buy button are as far below the row above as every other row's.
TEST(SampleLooks, TheShopsRowsStandEvenlyApart)
{
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile((fs::path(KX_CONTENT_DIR) / "xml/scripts/upgradeScript.xml").string().c_str()));
    const char* rows[] = {"freeze", "jewelboard", "hints", "dragonfly", "jewelsense"};
    for (const char* part : {"label", "about", "buy"}) {
        std::vector<int> ys;
        for (const char* row : rows) {
            const std::string name = std::string("upgrade_") + part + "_" + row;
            int y = -1;
            std::vector<const TiXmlElement*> stack = {doc.RootElement()};
            while (!stack.empty()) {
                const TiXmlElement* e = stack.back();
                stack.pop_back();
                if (!e) continue;
                if (e->Attribute("name") && name == e->Attribute("name") && e->Attribute("position")) {
                    const std::string at = e->Attribute("position");
                    y = std::atoi(at.substr(at.find(',') + 1).c_str());
                }
                for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) stack.push_back(c);
            }
            ASSERT_GE(y, 0) << name << " is not in the shop's script";
            ys.push_back(y);
        }
        for (size_t i = 2; i < ys.size(); ++i)
            EXPECT_EQ(ys[i] - ys[i - 1], ys[1] - ys[0]) << part << ": rows " << rows[i - 1] << " and " << rows[i];
    }
}

}  // namespace
