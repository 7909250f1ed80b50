// The art generator: the cel grid of a recipe, painting each cel inside its
// own cell, and clear refusals of bad recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cairo.h>

#include <string>
#include <utility>

#include "tools/artgen/ArtRender.h"
#include "tools/artgen/CelGrid.h"
#include "tools/artgen/Palette.h"

namespace {

TEST(CelGrid, ImageSizeAndCelsFollowTheGrid)
{
    struct Case {
        int w, h, cels, loops;
        int imageW, imageH;
        int loop, cel;
        tools::CelRect rect;
    };
    const Case cases[] = {
        {64, 64, 4, 2, 256, 128, 1, 1, {64, 64, 64, 64}},  // the sixth cel of 4 x 2
        {40, 40, 8, 1, 320, 40, 0, 7, {280, 0, 40, 40}},   // last cel of a coin strip
        {120, 40, 4, 2, 480, 80, 1, 0, {0, 40, 120, 40}},  // toggle button, "on" loop
        {800, 600, 1, 1, 800, 600, 0, 0, {0, 0, 800, 600}},
        {11, 7, 3, 3, 33, 21, 2, 2, {22, 14, 11, 7}},      // a 3 x 3 frame
    };
    for (const Case& c : cases) {
        const tools::CelGrid grid(c.w, c.h, c.cels, c.loops);
        std::string error;
        ASSERT_TRUE(grid.Valid(&error)) << error;
        EXPECT_EQ(grid.ImageWidth(), c.imageW);
        EXPECT_EQ(grid.ImageHeight(), c.imageH);
        EXPECT_EQ(grid.Cel(c.loop, c.cel), c.rect) << c.w << "x" << c.h;
        EXPECT_TRUE(tools::CelGrid::Divides(c.imageW, c.imageH, c.cels, c.loops));
    }
}

TEST(CelGrid, RefusesGridsOutsideTheLimits)
{
    struct Case {
        int w, h, cels, loops;
    };
    const Case bad[] = {
        {0, 10, 1, 1}, {10, -1, 1, 1}, {10, 10, 0, 1}, {10, 10, 1, 0},
        {10, 10, tools::CelGrid::kMaxCels + 1, 1}, {tools::CelGrid::kMaxSide + 1, 10, 1, 1},
        {2049, 10, 2, 1},  // 4098 wide
    };
    for (const Case& c : bad) {
        std::string error;
        EXPECT_FALSE(tools::CelGrid(c.w, c.h, c.cels, c.loops).Valid(&error)) << c.w << " " << c.cels;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(tools::CelGrid(2048, 10, 2, 1).Valid(nullptr));
}

TEST(CelGrid, DividesOnlyWithoutPixelsLeftOver)
{
    struct Case {
        int w, h, cels, loops;
        bool divides;
    };
    const Case cases[] = {
        {256, 128, 4, 2, true}, {100, 10, 3, 1, false}, {100, 10, 4, 3, false},
        {3, 3, 4, 1, false},    {8, 8, 0, 1, false},    {8, 8, 8, 8, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::CelGrid::Divides(c.w, c.h, c.cels, c.loops), c.divides) << c.w << "/" << c.cels;
}

// Alpha of one pixel of an ARGB32 image.
int AlphaAt(cairo_surface_t* image, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(image);
    return data[y * cairo_image_surface_get_stride(image) + x * 4 + 3];
}

TEST(ArtRender, EachCelIsPaintedInsideItsOwnCell)
{
    tools::Recipe recipe;
    ASSERT_TRUE(recipe.Parse("painter = coin\nwidth = 40\nheight = 30\ncels = 8\nloops = 2\n", nullptr));
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(cairo_image_surface_get_width(image), 320);
    EXPECT_EQ(cairo_image_surface_get_height(image), 60);
    const tools::CelGrid grid = tools::RecipeGrid(recipe);
    for (int loop = 0; loop < 2; ++loop)
        for (int cel = 0; cel < 8; ++cel) {
            const tools::CelRect r = grid.Cel(loop, cel);
            // The coin sits at the cel's centre; the cel's corners stay clear.
            EXPECT_GT(AlphaAt(image, r.x + r.width / 2 - 1, r.y + r.height / 2), 200) << loop << "," << cel;
            EXPECT_EQ(AlphaAt(image, r.x, r.y), 0);
            EXPECT_EQ(AlphaAt(image, r.x + r.width - 1, r.y + r.height - 1), 0);
        }
    cairo_surface_destroy(image);
}

TEST(ArtRender, ABackdropFillsEveryCelBehindThePicture)
{
    tools::Recipe recipe;
    ASSERT_TRUE(recipe.Parse("painter = icon\nicon = key\nwidth = 40\nheight = 40\ncels = 2\nbackdrop = parchment\n",
                             nullptr));
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    for (int x : {0, 39, 40, 79})
        EXPECT_EQ(AlphaAt(image, x, 0), 255) << x;
    cairo_surface_destroy(image);
}

TEST(ArtRender, ButtonCelsDifferByState)
{
    tools::Recipe recipe;
    ASSERT_TRUE(recipe.Parse("painter = button\nwidth = 60\nheight = 30\ncels = 4\ncolor = teal\n", nullptr));
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    // The middle pixel of each cel: pressed is darker than normal, rolled
    // over lighter, disabled half transparent.
    auto luma = [&](int cel) {
        const unsigned char* p = cairo_image_surface_get_data(image) + 15 * cairo_image_surface_get_stride(image) +
                                 (cel * 60 + 30) * 4;
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(luma(1), luma(0));
    EXPECT_GT(luma(2), luma(0));
    EXPECT_EQ(AlphaAt(image, 30, 15), 255);
    EXPECT_LT(AlphaAt(image, 3 * 60 + 30, 15), 160);
    cairo_surface_destroy(image);
}

// The museum's props open cel by cel: at one point of the picture the
// first cel shows the shut prop and the last the open one (the door's leaf
// gives way to the dark room behind it, the rope's middle is gone from
// between the posts, the book's cover turns to its pages).
TEST(ArtRender, PropCelsShowTheirOpeningStepByStep)
{
    struct Case {
        const char* recipe;
        int width, cels, x, y;
    } cases[] = {
        {"painter = door\nwidth = 200\nheight = 180\ncels = 6\ncolor = plum\n", 200, 6, 130, 90},
        {"painter = rope\nwidth = 200\nheight = 40\ncels = 9\n", 200, 9, 100, 24},
        {"painter = book\nwidth = 90\nheight = 70\ncels = 5\n", 90, 5, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(c.recipe, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        ASSERT_NE(image, nullptr) << error;
        auto pixel = [&](int cel) {
            const unsigned char* p = cairo_image_surface_get_data(image) + c.y * cairo_image_surface_get_stride(image) +
                                     (cel * c.width + c.x) * 4;
            return std::string(reinterpret_cast<const char*>(p), 4);
        };
        EXPECT_EQ(AlphaAt(image, c.x, c.y), 255) << "the shut prop is there";
        EXPECT_NE(pixel(0), pixel(c.cels - 1));
        EXPECT_NE(pixel(1), pixel(c.cels - 1)) << "the opening goes on past the second cel";
        cairo_surface_destroy(image);
    }
}

// A village backdrop with the museum's front draws the portico where the
// recipe puts it (its pediment in stone over the sky that is there without
// it) and refuses a front without its four numbers.
TEST(ArtRender, AVillageShowsTheMuseumsFrontWhereItsRecipeSaysOnly)
{
    const std::string village = "painter = scene\nwidth = 200\nheight = 150\ntime = dusk\nhue = teal\nseed = 3\n";
    auto render = [](const std::string& text, std::string* error) {
        tools::Recipe recipe;
        EXPECT_TRUE(recipe.Parse(text, nullptr));
        return tools::RenderRecipe(recipe, error);
    };
    std::string error;
    cairo_surface_t* plain = render(village, &error);
    cairo_surface_t* museum = render(village + "museum = 100, 100, 100, 70\n", &error);
    ASSERT_NE(plain, nullptr) << error;
    ASSERT_NE(museum, nullptr) << error;
    auto pixel = [](cairo_surface_t* image, int x, int y) {
        cairo_surface_flush(image);
        const unsigned char* p = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + x * 4;
        return std::string(reinterpret_cast<const char*>(p), 4);
    };
    EXPECT_NE(pixel(plain, 100, 45), pixel(museum, 100, 45)) << "the pediment stands in the sky";
    EXPECT_EQ(pixel(plain, 10, 10), pixel(museum, 10, 10)) << "the sky beside it is untouched";
    cairo_surface_destroy(plain);
    cairo_surface_destroy(museum);
    error.clear();
    EXPECT_EQ(render(village + "museum = 100, 100\n", &error), nullptr);
    EXPECT_NE(error.find("museum"), std::string::npos) << error;
}

// The clock's digit drum: a digit's resting cel and the 0 after the 9 show
// the same picture, each digit its own, and a cel between two rests shows
// neither of them (the drum is rolling).
TEST(ArtRender, DigitCelsShowTheirDigits)
{
    tools::Recipe recipe;
    ASSERT_TRUE(recipe.Parse("painter = digits\nwidth = 18\nheight = 24\ncels = 55\n", nullptr));
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    cairo_surface_flush(image);
    auto cel = [&](int c) {
        std::string pixels;
        for (int y = 0; y < 24; ++y)
            pixels.append(reinterpret_cast<const char*>(cairo_image_surface_get_data(image)) +
                              y * cairo_image_surface_get_stride(image) + c * 18 * 4,
                          18 * 4);
        return pixels;
    };
    EXPECT_EQ(cel(0), cel(50)) << "0 rests on cel 50 and, after the 9, on cel 0";
    for (int d = 1; d <= 9; ++d) {
        EXPECT_NE(cel(50 - 5 * d), cel(50 - 5 * (d - 1))) << d;
        EXPECT_NE(cel(50 - 5 * d + 2), cel(50 - 5 * d)) << d;
        EXPECT_NE(cel(50 - 5 * d + 2), cel(50 - 5 * (d - 1))) << d;
    }
    cairo_surface_destroy(image);
}

// A map marker: each place its own picture, the chosen cel its own look,
// the count's badge (top right) opaque only when asked for, and the corners
// outside the medallion, badge and ribbon left clear.
TEST(ArtRender, PlaceMarkersShowTheirPlaceTheirChoiceAndTheirBadge)
{
    auto render = [](const std::string& place, const std::string& badge) {
        tools::Recipe recipe;
        EXPECT_TRUE(recipe.Parse("painter = place\nplace = " + place + "\nlabel = Name\nbadge = " + badge +
                                     "\nwidth = 104\nheight = 92\ncels = 2\nmedallion = 56\nmedallion_y = 0.391\n",
                                 nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    };
    auto cel = [](cairo_surface_t* image, int c) {
        cairo_surface_flush(image);
        std::string pixels;
        for (int y = 0; y < 92; ++y)
            pixels.append(reinterpret_cast<const char*>(cairo_image_surface_get_data(image)) +
                              y * cairo_image_surface_get_stride(image) + c * 104 * 4,
                          104 * 4);
        return pixels;
    };
    cairo_surface_t* palace = render("palace", "yes");
    cairo_surface_t* ruins = render("ruins", "no");
    ASSERT_TRUE(palace && ruins);
    EXPECT_NE(cel(palace, 0), cel(ruins, 0));
    EXPECT_NE(cel(palace, 0), cel(palace, 1)) << "the chosen marker looks chosen";
    EXPECT_EQ(AlphaAt(palace, 87, 18), 255) << "the badge";
    EXPECT_EQ(AlphaAt(ruins, 96, 10), 0) << "no badge asked for";
    EXPECT_EQ(AlphaAt(palace, 52, 36), 255) << "the medallion's middle";
    EXPECT_EQ(AlphaAt(palace, 52, 80), 255) << "the name's ribbon";
    EXPECT_EQ(AlphaAt(palace, 2, 2), 0);
    cairo_surface_destroy(palace);
    cairo_surface_destroy(ruins);
}

// A ride's backdrop joins its own copy: its last column runs on into its
// first at every height, and it covers the whole strip.
TEST(ArtRender, AStripJoinsItsOwnCopyWithoutASeam)
{
    tools::Recipe recipe;
    ASSERT_TRUE(recipe.Parse("painter = strip\nwidth = 400\nheight = 120\nhue = teal\nswells = 4\n", nullptr));
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    ASSERT_NE(image, nullptr) << error;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int worst = 0;
    for (int y = 0; y < 120; ++y) {
        EXPECT_EQ(AlphaAt(image, 0, y), 255) << y;
        EXPECT_EQ(AlphaAt(image, 399, y), 255) << y;
        for (int ch = 0; ch < 3; ++ch)
            worst = std::max(worst, std::abs(int(data[y * stride + ch]) - int(data[y * stride + 399 * 4 + ch])));
    }
    EXPECT_LT(worst, 40) << "the copies' join shows";
    cairo_surface_destroy(image);
}

TEST(ArtRender, EachFigureCelHasItsHeadAtItsOwnPlace)
{
    // Two busts with their heads at x 20 and x 40 of their cels; the
    // silhouettes of the same heads are dark; the glow fills its cel.
    const std::string base = "width = 60\nheight = 80\ncels = 2\nheadx = 20,40\nheady = 30\nhead = 10\n";
    for (const char* part : {"figure", "silhouette"}) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(std::string("painter = figure\npart = ") + part + "\n" + base, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        ASSERT_NE(image, nullptr) << error;
        const tools::CelGrid grid = tools::RecipeGrid(recipe);
        for (int cel = 0; cel < 2; ++cel) {
            const tools::CelRect r = grid.Cel(0, cel);
            const int head = cel == 0 ? 20 : 40, other = cel == 0 ? 40 : 20;
            // The head's centre (just below the hair) is painted, the same
            // place of the other cel's head is clear above the shoulders.
            EXPECT_GT(AlphaAt(image, r.x + head, r.y + 34), 150) << part << " " << cel;
            EXPECT_EQ(AlphaAt(image, r.x + other + (cel == 0 ? 12 : -12), r.y + 22), 0) << part << " " << cel;
        }
        cairo_surface_destroy(image);
    }
}

TEST(ArtRender, AFigureAndItsGlowStayInsideTheirCel)
{
    // Heads near the cel's left and right sides: no part of the bust or of
    // the glow reaches the cel's edges, where a neighbouring cel begins or
    // the picture's end would cut it off; the glow is lit behind the shoulders.
    const std::string base = "width = 130\nheight = 190\ncels = 2\nheadx = 30,100\nheady = 100\nhead = 28\n";
    for (const char* part : {"figure", "silhouette", "glow"}) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(std::string("painter = figure\npart = ") + part + "\n" + base, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        ASSERT_NE(image, nullptr) << error;
        const tools::CelGrid grid = tools::RecipeGrid(recipe);
        for (int cel = 0; cel < 2; ++cel) {
            const tools::CelRect r = grid.Cel(0, cel);
            int edge = 0;
            for (int y = 0; y < r.height; ++y)
                edge = std::max({edge, AlphaAt(image, r.x, r.y + y), AlphaAt(image, r.x + r.width - 1, r.y + y)});
            for (int x = 0; x < r.width; ++x) edge = std::max(edge, AlphaAt(image, r.x + x, r.y));
            EXPECT_LT(edge, 8) << part << " " << cel;
            EXPECT_GT(AlphaAt(image, r.x + (cel == 0 ? 30 : 100), r.y + 150), 60) << part << " " << cel;
        }
        cairo_surface_destroy(image);
    }
}

// The red, green and blue (0..255) of an opaque pixel.
tools::Rgba RgbAt(cairo_surface_t* image, int x, int y)
{
    cairo_surface_flush(image);
    const unsigned char* p =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + x * 4;
    return tools::Rgba{p[2] / 255.0, p[1] / 255.0, p[0] / 255.0, p[3] / 255.0};
}

bool Near(const tools::Rgba& a, const tools::Rgba& b, double within)
{
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within && std::abs(a.b - b.b) < within;
}

cairo_surface_t* Render(const std::string& text)
{
    tools::Recipe recipe;
    EXPECT_TRUE(recipe.Parse(text, nullptr)) << text;
    std::string error;
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    EXPECT_NE(image, nullptr) << error;
    return image;
}

// The world map reads as a map: land under each of its places, sea away
// from them, the coast in sand between, and a road that runs between two
// places over the land.
TEST(ArtRender, TheWorldMapHasLandUnderItsPlacesAndSeaAroundThem)
{
    cairo_surface_t* map = Render("painter = worldmap\nwidth = 600\nheight = 400\nsea = teal\nland = parchment\n"
                                  "land_at = 150,200 420,180\nland_radius = 80\nroads = 150,200 420,180\n");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(Near(RgbAt(map, 150, 160), tools::Colour("parchment"), 0.08)) << "land at the first place";
    EXPECT_TRUE(Near(RgbAt(map, 420, 230), tools::Colour("parchment"), 0.08)) << "land at the second place";
    EXPECT_TRUE(Near(RgbAt(map, 580, 390), tools::Colour("teal"), 0.12)) << "sea in the far corner";
    EXPECT_TRUE(Near(RgbAt(map, 300, 20), tools::Colour("teal"), 0.12)) << "sea between the lands, far from them";
    // Along the road's middle some pixels are darker than the land (dashes).
    int darker = 0;
    for (int x = 200; x < 380; ++x)
        if (RgbAt(map, x, 190).r < tools::Colour("parchment").r - 0.15) ++darker;
    EXPECT_GT(darker, 0) << "the road shows on the land";
    cairo_surface_destroy(map);
}

// A hall reads as a room: the wall in its hue between the pilasters, the
// dusk behind its windows (only when it has them), its runner down the
// middle of the floor, and its parts (a framed picture) over the wall.
TEST(ArtRender, AHallHasItsWallWindowsFloorAndParts)
{
    const std::string room = "painter = hall\nwidth = 800\nheight = 600\nhue = teal\npilasters = 4\nfloor = 0.7\n";
    cairo_surface_t* lobby = Render(room + "windows = 1\nrug = terracotta\n");
    cairo_surface_t* closed = Render(room + "windows = 0\npart1 = 500 100 200 120 stretch | painter = panel | "
                                            "width = 100 | height = 60 | color = gold | radius = 4\n");
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(closed, nullptr);
    // The wall beside a bay's window (x 30) and under the cornice.
    EXPECT_TRUE(Near(RgbAt(lobby, 30, 200), tools::Colour("teal"), 0.15)) << "the wall in its hue";
    // The middle of the first bay: a window's pane (dusk) or the bare wall.
    const tools::Rgba pane = RgbAt(lobby, 80, 250), wall = RgbAt(closed, 80, 250);
    EXPECT_FALSE(Near(pane, tools::Colour("teal"), 0.15)) << "the window shows the sky, not the wall";
    EXPECT_TRUE(Near(wall, tools::Colour("teal"), 0.15)) << "a closed hall keeps its wall there";
    EXPECT_TRUE(Near(RgbAt(lobby, 400, 590), tools::Colour("terracotta"), 0.1)) << "the runner down the middle";
    EXPECT_FALSE(Near(RgbAt(closed, 400, 590), tools::Colour("terracotta"), 0.2)) << "no runner unless asked";
    EXPECT_TRUE(Near(RgbAt(closed, 600, 160), tools::Colour("gold"), 0.1)) << "the part stands in its box";
    EXPECT_FALSE(Near(RgbAt(closed, 600, 240), tools::Colour("gold"), 0.2)) << "and nowhere below it";
    cairo_surface_destroy(lobby);
    cairo_surface_destroy(closed);
}

// A surround is opaque everywhere but its window, which is clear to its
// rounded corners; a window that leaves the image is refused.
TEST(ArtRender, ASurroundCoversAllButItsWindow)
{
    cairo_surface_t* surround = Render("painter = surround\nwidth = 200\nheight = 150\ncolor = night\n"
                                       "window_x = 50\nwindow_y = 0\nwindow_w = 150\nwindow_h = 120\nradius = 10\n");
    ASSERT_NE(surround, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{49, 60}, std::pair{199, 121}, std::pair{120, 149}, std::pair{50, 0}})
        EXPECT_EQ(AlphaAt(surround, x, y), 255) << "covered at " << x << "," << y;
    for (auto [x, y] : {std::pair{51, 60}, std::pair{125, 1}, std::pair{190, 110}, std::pair{120, 60}})
        EXPECT_EQ(AlphaAt(surround, x, y), 0) << "clear at " << x << "," << y;
    cairo_surface_destroy(surround);

    for (const char* window : {"window_x = 60\nwindow_y = 0\nwindow_w = 150\nwindow_h = 120\n",
                               "window_x = 0\nwindow_y = 40\nwindow_w = 150\nwindow_h = 120\n",
                               "window_x = 0\nwindow_y = 0\nwindow_w = 0\nwindow_h = 120\n"}) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(std::string("painter = surround\nwidth = 200\nheight = 150\n") + window, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        EXPECT_EQ(image, nullptr) << window;
        EXPECT_NE(error.find("window lies inside"), std::string::npos) << error;
        if (image)
            cairo_surface_destroy(image);
    }
}

// A scene with a shore has the sea in its hue from the horizon and a sand
// beach in front; without one, its ground is in its hue down to the bottom.
TEST(ArtRender, AShoreSceneHasSeaThenBeach)
{
    const char* common = "painter = scene\nwidth = 800\nheight = 600\nhue = teal\nhouses = 0\nseed = 3\n";
    cairo_surface_t* beach = Render(std::string(common) + "shore = 0.78\n");
    cairo_surface_t* field = Render(common);
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(field, nullptr);
    // Between the bushes, low on the picture; and in the sea, clear of waves.
    for (int x : {100, 500}) {
        EXPECT_TRUE(Near(RgbAt(beach, x, 500), tools::Colour("sand"), 0.12)) << "sand in front at " << x;
        EXPECT_FALSE(Near(RgbAt(field, x, 500), tools::Colour("sand"), 0.12)) << "no beach without a shore at " << x;
    }
    EXPECT_TRUE(Near(RgbAt(beach, 300, 430), tools::Colour("teal"), 0.12)) << "the sea below the horizon";
    cairo_surface_destroy(beach);
    cairo_surface_destroy(field);
}

// Scenery that drifts past on a ride has its own shape: a hill stands on the
// bottom edge and leaves the top corners clear, a tree has its trunk below
// its crown, a cloud floats clear of its bottom edge; a flat panel (what
// scenery used to be) fills its corners.
TEST(ArtRender, RideSceneryIsShapedNotAPanel)
{
    cairo_surface_t* hill = Render("painter = hill\nwidth = 200\nheight = 90\ncolor = leaf\n");
    cairo_surface_t* tree = Render("painter = tree\nwidth = 60\nheight = 90\ncolor = leaf\n");
    ASSERT_TRUE(hill && tree);
    EXPECT_EQ(AlphaAt(hill, 100, 86), 255);
    EXPECT_EQ(AlphaAt(hill, 4, 4), 0);
    EXPECT_EQ(AlphaAt(hill, 195, 4), 0);
    EXPECT_EQ(AlphaAt(tree, 30, 85), 255) << "the trunk";
    EXPECT_EQ(AlphaAt(tree, 30, 27), 255) << "the crown";
    EXPECT_EQ(AlphaAt(tree, 3, 85), 0);
    cairo_surface_t* cloud = Render("painter = cloud\nwidth = 200\nheight = 90\n");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(AlphaAt(cloud, 100, 60), 255) << "the cloud's body";
    EXPECT_EQ(AlphaAt(cloud, 2, 2), 0);
    EXPECT_EQ(AlphaAt(cloud, 100, 88), 0) << "a cloud does not stand on the bottom edge";
    cairo_surface_destroy(hill);
    cairo_surface_destroy(tree);
    cairo_surface_destroy(cloud);
}

// A tab's mark is ivory in the middle of every cel, also on the disabled
// cel (at its half alpha), and each mark is its own; the selected tab looks
// chosen on every cel.
TEST(ArtRender, TabMarksShowOnEveryCel)
{
    auto tab = [](const std::string& glyph) {
        return Render("painter = button\nwidth = 44\nheight = 30\ncels = 4\ncolor = plum\nglyph = " + glyph + "\n");
    };
    cairo_surface_t* shard = tab("shard");
    cairo_surface_t* list = tab("list");
    cairo_surface_t* plain = Render("painter = button\nwidth = 44\nheight = 30\ncels = 4\ncolor = plum\n");
    ASSERT_TRUE(shard && list && plain);
    for (int cel = 0; cel < 3; ++cel) {
        const int x = cel * 44 + 21 + (cel == 1 ? 1 : 0), y = 14 + (cel == 1 ? 1 : 0);
        EXPECT_TRUE(Near(RgbAt(list, x, y), tools::Colour("ivory"), 0.1)) << "cel " << cel;
        EXPECT_FALSE(Near(RgbAt(plain, x, y), tools::Colour("ivory"), 0.3)) << "cel " << cel;
    }
    EXPECT_GT(RgbAt(list, 3 * 44 + 21, 14).r - RgbAt(plain, 3 * 44 + 21, 14).r, 0.1)
        << "the disabled cel keeps its mark";
    auto ivoryPixels = [](cairo_surface_t* image) {
        std::string marks;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 44; ++x)
                marks += AlphaAt(image, x, y) == 255 && Near(RgbAt(image, x, y), tools::Colour("ivory"), 0.1) ? '#' : '.';
        return marks;
    };
    EXPECT_NE(ivoryPixels(shard), ivoryPixels(list));
    // The selected tab is disabled while it is shown: its disabled cel
    // still reads as chosen, opaque and in its own colour.
    cairo_surface_t* chosen =
        Render("painter = button\nwidth = 44\nheight = 30\ncels = 4\ncolor = gold\nselected = yes\n");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(AlphaAt(chosen, 3 * 44 + 8, 15), 255);
    EXPECT_TRUE(Near(RgbAt(chosen, 3 * 44 + 8, 15), RgbAt(chosen, 8, 15), 0.02));
    cairo_surface_destroy(chosen);
    cairo_surface_destroy(shard);
    cairo_surface_destroy(list);
    cairo_surface_destroy(plain);
}

// A book moved right ("left") shows its cover where the side panel stands
// and its pages, halved by the spine, in the rest.
TEST(ArtRender, ABookMovedRightLeavesItsLeftEdgeToTheCover)
{
    cairo_surface_t* moved = Render("painter = spread\nwidth = 400\nheight = 100\ncolor = plum\nleft = 120\n");
    cairo_surface_t* plain = Render("painter = spread\nwidth = 400\nheight = 100\ncolor = plum\n");
    ASSERT_TRUE(moved && plain);
    const auto paper = tools::Colour("parchment");
    EXPECT_FALSE(Near(RgbAt(moved, 100, 50), paper, 0.15)) << "cover, not page, left of the book";
    EXPECT_TRUE(Near(RgbAt(plain, 100, 50), paper, 0.15)) << "the plain book's page is there";
    EXPECT_TRUE(Near(RgbAt(moved, 200, 50), paper, 0.15)) << "the left page";
    EXPECT_TRUE(Near(RgbAt(moved, 330, 50), paper, 0.15)) << "the right page";
    cairo_surface_destroy(moved);
    cairo_surface_destroy(plain);
}

// A mark placed high on a tab ("glyph_y") shows in the top part of every
// cel, the part a neighbour leaves in view; the snowflake is one.
TEST(ArtRender, AMarkPlacedHighShowsInTheTopOfTheTab)
{
    cairo_surface_t* snow =
        Render("painter = button\nwidth = 40\nheight = 40\ncels = 4\ncolor = teal\nglyph = snow\nglyph_y = 0.3\n");
    cairo_surface_t* plain = Render("painter = button\nwidth = 40\nheight = 40\ncels = 4\ncolor = teal\n");
    ASSERT_TRUE(snow && plain);
    // Inside the rim (a rolled-over cel has an ivory one).
    auto ivory = [](cairo_surface_t* image, int cel, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = cel * 40 + 8; x < cel * 40 + 32; ++x)
                n += AlphaAt(image, x, y) == 255 && Near(RgbAt(image, x, y), tools::Colour("ivory"), 0.1);
        return n;
    };
    for (int cel = 0; cel < 3; ++cel) {
        EXPECT_GT(ivory(snow, cel, 2, 20) - ivory(plain, cel, 2, 20), 10) << "cel " << cel;
        EXPECT_EQ(ivory(snow, cel, 22, 34), ivory(plain, cel, 22, 34))
            << "cel " << cel << ": nothing of the mark under the neighbour";
    }
    cairo_surface_destroy(snow);
    cairo_surface_destroy(plain);
}

// A labelled toggle ("More games") shows its gold "on" mark whole: the
// label on that loop stands clear of the mark's dot.
TEST(ArtRender, AToggleMarkStaysClearOfItsLabel)
{
    cairo_surface_t* link = Render("painter = button\nwidth = 130\nheight = 40\ncels = 4\nloops = 2\ncolor = sand\n"
                                   "label = More games\ntext_size = 15\n");
    ASSERT_NE(link, nullptr);
    // The dot: radius 5 about (14, 19) of the "on" loop's first cel.
    int inked = 0;
    for (int y = 15; y <= 23; ++y)
        for (int x = 10; x <= 18; ++x)
            if ((x - 14) * (x - 14) + (y - 19) * (y - 19) <= 16 && !Near(RgbAt(link, x, 40 + y), tools::Colour("gold"), 0.15))
                ++inked;
    EXPECT_EQ(inked, 0) << "the label runs over the mark";
    cairo_surface_destroy(link);
}

TEST(ArtRender, RefusesBadRecipes)
{
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"painter = teapot\nwidth = 10\nheight = 10\n", "unknown painter"},
        {"painter = coin\nwidth = 0\nheight = 10\n", "at least 1"},
        {"painter = coin\nwidth = 10\nheight = 10\ncels = x\n", "not a number"},
        {"painter = icon\nicon = dragon\nwidth = 10\nheight = 10\n", "unknown icon"},
        {"painter = place\nplace = moon\nwidth = 10\nheight = 10\n", "unknown place"},
        {"painter = bar\nstate = half\nwidth = 10\nheight = 10\n", "empty, full or stroke"},
        {"painter = figure\npart = hat\nwidth = 10\nheight = 10\n", "unknown figure part"},
        {"painter = scene\nlayout = moon\nwidth = 10\nheight = 10\n", "unknown layout"},
        {"painter = cover\nshape = teapot\nwidth = 10\nheight = 10\n", "unknown shape"},
        {"painter = vignette\nwidth = 40\nheight = 40\npart1 = 0 0 | painter = coin\n", "begins with its box"},
        {"painter = vignette\nwidth = 40\nheight = 40\npart1 = 0 0 20 20 squash | painter = coin\n", "cover, contain or stretch"},
        {"painter = vignette\nwidth = 40\nheight = 40\npart1 = 0 0 20 20 repeat 99 1 2 0 | painter = coin\n", "\"repeat\" takes"},
        {"painter = vignette\nwidth = 40\nheight = 40\npart1 = 0 0 20 20\n", "names its recipe"},
        {"painter = vignette\nwidth = 40\nheight = 40\nborder = 20\n", "leaves no window"},
        {"painter = vignette\nwidth = 40\nheight = 40\npart2 = 0 0 20 20 | painter = teapot\n", "part2: "},
        {"painter = hall\nwidth = 200\nheight = 150\npart3 = 0 0 20 20 | painter = teapot\n", "part3: "},
    };
    for (const Case& c : cases) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(c.text, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        EXPECT_EQ(image, nullptr) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        if (image)
            cairo_surface_destroy(image);
    }
    tools::Recipe recipe;
    std::string error;
    EXPECT_FALSE(recipe.Parse("painter = coin\nno equals sign\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(Palette, NamesAndShades)
{
    tools::Rgba c;
    ASSERT_TRUE(tools::PaletteColour("terracotta", &c));
    EXPECT_NEAR(c.r * 255, 0xC8, 0.01);
    EXPECT_NEAR(c.g * 255, 0x55, 0.01);
    ASSERT_TRUE(tools::PaletteColour("#1F6F78", &c));
    EXPECT_NEAR(c.b * 255, 0x78, 0.01);
    EXPECT_FALSE(tools::PaletteColour("chartreuse", &c));
    EXPECT_FALSE(tools::PaletteColour("#12345", &c));
    const tools::Rgba dark = tools::Shade(tools::Colour("gold"), -0.4);
    EXPECT_NEAR(dark.r, tools::Colour("gold").r * 0.6, 1e-9);
}

}  // namespace

// A picture of several objects sets each in a box of its own, in rows of
// "columns", the short last row centred; a name or colour it does not know
// is refused rather than drawn as something else.
TEST(ArtRender, APictureOfSeveralObjectsDrawsEachInItsOwnBox)
{
    cairo_surface_t* group = Render("painter = icon\nwidth = 120\nheight = 80\ncels = 1\n"
                                    "icons = cup:plum clock bell:terracotta star:gold book\ncolumns = 3\n");
    ASSERT_NE(group, nullptr);
    // Boxes of 40: three across the top row, two centred under them.
    struct Box {
        int x, y;
    };
    for (const Box& b : {Box{0, 0}, Box{40, 0}, Box{80, 0}, Box{20, 40}, Box{60, 40}}) {
        int drawn = 0;
        for (int y = b.y + 4; y < b.y + 36; ++y)
            for (int x = b.x + 4; x < b.x + 36; ++x) drawn += AlphaAt(group, x, y) > 200;
        EXPECT_GT(drawn, 100) << "the box at " << b.x << "," << b.y << " holds its object";
    }
    // The short row's corners stay clear.
    for (const Box& b : {Box{2, 60}, Box{117, 60}}) EXPECT_EQ(AlphaAt(group, b.x, b.y), 0) << b.x << "," << b.y;
    cairo_surface_destroy(group);

    for (const char* bad : {"icons = cup teapot\n", "icons = cup:nocolour\n", "icons =\n"}) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(std::string("painter = icon\nwidth = 80\nheight = 40\ncels = 1\n") + bad, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        EXPECT_EQ(image, nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        if (image) cairo_surface_destroy(image);
    }
}

// A hit pad gives the clear pixels near a solid one the least alpha: a ring's
// hole and the rim about a shape take clicks, what the eye sees is the same,
// and no cel pads from its neighbour's pixels.
TEST(ArtRender, AHitPadTakesTheClicksNearAShapeAndChangesNothingSeen)
{
    // Two cels of 20 x 20: a square ring in the first (solid 5..14, its
    // hole 8..11), and in the second one solid pixel at its left edge, by
    // the first cel's right edge, which is solid too.
    const tools::CelGrid grid(20, 20, 2, 1);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    cairo_surface_flush(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::fill(data, data + stride * 20, uint8_t(0));
    auto set = [&](int x, int y, uint8_t a) { data[y * stride + x * 4 + 3] = a; };
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            if (x < 8 || x > 11 || y < 8 || y > 11) set(x, y, 255);
    set(19, 10, 255);
    set(20, 0, 255);
    set(0, 19, 100);  // faint: pads nothing, and stays as it is
    cairo_surface_mark_dirty(image);
    tools::AddHitPad(image, grid, 2);

    struct Case {
        int x, y, alpha;
        const char* what;
    } cases[] = {
        {9, 9, 1, "the ring's hole"},          {3, 10, 1, "two pixels left of the ring"},
        {2, 10, 0, "three pixels away"},       {3, 3, 0, "beyond the pad on the diagonal"},
        {10, 5, 255, "the ring itself"},       {20, 10, 0, "the next cel beside a solid edge"},
        {21, 0, 1, "the next cel's own pad"},  {1, 18, 0, "near a faint pixel"},
        {0, 19, 100, "the faint pixel"},
    };
    for (const Case& c : cases) EXPECT_EQ(AlphaAt(image, c.x, c.y), c.alpha) << c.what;
    // A padded pixel is premultiplied black: nothing to see.
    const uint8_t* hole = data + 9 * stride + 9 * 4;
    EXPECT_EQ(hole[0] + hole[1] + hole[2], 0);
    cairo_surface_destroy(image);

    // The recipe key pads the picture it renders, and only its clear pixels.
    cairo_surface_t* plain = Render("painter = icon\nwidth = 48\nheight = 48\nicon = key\ncolor = terracotta\n");
    cairo_surface_t* padded =
        Render("painter = icon\nwidth = 48\nheight = 48\nicon = key\ncolor = terracotta\nhit_pad = 6\n");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(padded, nullptr);
    int gained = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const int before = AlphaAt(plain, x, y), after = AlphaAt(padded, x, y);
            if (before != 0) EXPECT_EQ(after, before) << x << "," << y;
            else gained += after == 1;
        }
    EXPECT_GT(gained, 0);
    cairo_surface_destroy(plain);
    cairo_surface_destroy(padded);
}
