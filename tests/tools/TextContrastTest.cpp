// Texts of the sample set that read: the colour pairs of the texts the
// player must read, taken from the content's own recipes (and the search
// list's colour from the game), reach the 4.5 : 1 contrast of the house
// rules (the WCAG formula) on every shade of the panel under them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "adventure/flow/SearchListStyle.h"
#include "tools/artgen/Palette.h"
#include "tools/common/Recipe.h"

namespace {

constexpr double kLeastContrast = 4.5;
// A panel's gradient runs from this much lighter at its top to its colour.
constexpr double kPanelTopLighter = 0.10;

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const tools::Rgba& c)
{
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(const tools::Rgba& a, const tools::Rgba& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

tools::Recipe Load(const std::string& relative)
{
    tools::Recipe recipe;
    std::string error;
    EXPECT_TRUE(recipe.Load(std::string(KX_CONTENT_DIR) + "/" + relative, &error)) << relative << ": " << error;
    return recipe;
}

tools::Rgba Named(const std::string& name)
{
    tools::Rgba c;
    EXPECT_TRUE(tools::PaletteColour(name, &c)) << "not a colour: " << name;
    return c;
}

// The least contrast of a text colour on a panel, over the panel's gradient.
double LeastOnPanel(const tools::Rgba& text, const tools::Rgba& panel)
{
    return std::min(Contrast(text, panel), Contrast(text, tools::Shade(panel, kPanelTopLighter)));
}

TEST(TextContrast, WcagFormulaGivesTheKnownRatios)
{
    EXPECT_NEAR(Contrast(Named("#000000"), Named("#FFFFFF")), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Named("#777777"), Named("#FFFFFF")), 4.48, 0.01);
    // The pair the board's banner had: ivory on terracotta.
    EXPECT_LT(LeastOnPanel(Named("ivory"), Named("terracotta")), kLeastContrast);
}

TEST(TextContrast, TheBoardsOutOfTimeNotesReadOnTheirBand)
{
    const tools::Recipe banner = Load("art/images/banners/KX_text_out_of_time_board.png.art");
    ASSERT_TRUE(banner.Has("note1"));
    const tools::Rgba notes = Named(banner.Text("note_color", "ink"));
    const tools::Rgba band = Named(banner.Text("color", "parchment"));
    EXPECT_GE(LeastOnPanel(notes, band), kLeastContrast)
        << banner.Text("note_color") << " on " << banner.Text("color");
}

TEST(TextContrast, TheSearchListsNamesReadOnTheInventoryPaper)
{
    const tools::Recipe paper = Load("art/images/startup/paper_bg.png.art");
    const tools::Rgba panel = Named(paper.Text("color", "parchment"));
    const ts::Color c = searchlist::kTextColor;
    const tools::Rgba text{c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
    EXPECT_GE(LeastOnPanel(text, panel), kLeastContrast);
    // A struck name stays ink under a thin stroke of another colour.
    const tools::Recipe stroke = Load("art/images/startup/paper_line.png.art");
    EXPECT_LE(stroke.Int("height", 0), 2);
    EXPECT_GT(Contrast(Named(stroke.Text("color", "ink")), text), 1.5);
}

TEST(TextContrast, TheSearchListsFontReadsOnA640By480Screen)
{
    std::ifstream in(std::string(KX_CONTENT_DIR) + "/xml/Resources.xml");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const std::string id = "id=\"SearchListFont\"";
    const size_t at = text.find(id);
    ASSERT_NE(at, std::string::npos);
    const size_t size = text.find("size=\"", at);
    ASSERT_NE(size, std::string::npos);
    const int pixels = std::atoi(text.c_str() + size + 6);
    // At 640 x 480 the picture is drawn at 0.8 of its size: a capital of
    // DejaVu Sans (0.73 of the size) stays 8 pixels tall or more.
    EXPECT_GE(pixels * 0.73 * 0.8, 8.0) << "size " << pixels;
    // And the lines do not run into each other.
    EXPECT_GE(searchlist::kLineStep, pixels + 2);
}

}  // namespace
