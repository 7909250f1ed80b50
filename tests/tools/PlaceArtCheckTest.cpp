// The places' look as the content check sees it, on pictures of its own:
// backdrops laid out alike whatever their colours, and objects that props
// half hide, hide wholly or leave bare.
#include "tools/contentcheck/PlaceArtCheck.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/ArtRender.h"
#include "tools/common/Recipe.h"

namespace {

using tools::ArtPicture;
using tools::PieceKind;
using tools::SceneArt;
using tools::ScenePiece;

// Builds small RGBA pictures in memory, lays them out as the pieces of a scene and asserts which
// reports the content check gives about them. Filled makes a buffer, Paint overwrites rectangles
// in it, Piece wraps it with a kind and a position, and Mentions searches the reports. The order
// of a scene's pieces is the drawing order, so a piece hides what was pushed before it. The last
// two tests render recipes with artgen instead and read the pixels back from cairo surfaces, for
// the layout comparison or for direct checks of alpha.
struct Rgb {
    uint8_t r, g, b;
};

// Four bytes a pixel, R, G, B, A, row after row with no padding. The colour is stored as given,
// not multiplied by alpha, so an alpha of 0 makes a clear picture to paint on.
ArtPicture Filled(int w, int h, Rgb c, uint8_t alpha = 255)
{
    ArtPicture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = c.r;
        p.rgba[i + 1] = c.g;
        p.rgba[i + 2] = c.b;
        p.rgba[i + 3] = alpha;
    }
    return p;
}

// Replaces pixels, alpha included, and blends nothing: painting with alpha 0 cuts a hole, which
// some cases below rely on. The rectangle is clipped to the picture, so it may reach over any
// edge.
void Paint(ArtPicture& p, int x0, int y0, int w, int h, Rgb c, uint8_t alpha = 255)
{
    for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x) {
            uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = alpha;
        }
}

// A landscape of 800 x 600 in three colours: sky over ground, with a few
// blocks (houses, trees) standing where `spots` puts them.
ArtPicture Landscape(Rgb sky, Rgb ground, Rgb block, int horizon, const std::vector<std::pair<int, int>>& spots)
{
    ArtPicture p = Filled(tools::kBackdropWidth, tools::kBackdropHeight, sky);
    // The ground goes down to the last row. The blocks end just above the horizon: with a horizon
    // of 380 they fill rows 290 to 379 and leave the ground whole.
    Paint(p, 0, horizon, p.width, p.height - horizon, ground);
    for (auto [x, w] : spots)
        Paint(p, x, horizon - 90, w, 90, block);
    return p;
}

ScenePiece Piece(const char* name, PieceKind kind, int x, int y, ArtPicture picture)
{
    ScenePiece piece;
    piece.name = name;
    piece.kind = kind;
    piece.x = x;
    piece.y = y;
    piece.picture = std::move(picture);
    return piece;
}

// Both texts must occur in the same report; two reports with one text each do not count.
bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b = "")
{
    for (const std::string& e : errors)
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos)
            return true;
    return false;
}

// Pairs of left edge and width: the first block fills columns 60 to 149, the last 640 to 739, with
// sky left between neighbours.
const std::vector<std::pair<int, int>> kVillage = {{60, 90}, {220, 110}, {420, 80}, {640, 100}};

// One layout painted in other colours is still that layout; another layout
// is not, even in the same colours.
TEST(PlaceArt, ARecolouredLayoutIsTheSameLayout)
{
    const ArtPicture dusk = Landscape({40, 50, 80}, {110, 70, 120}, {230, 200, 150}, 380, kVillage);
    const ArtPicture day = Landscape({150, 200, 210}, {200, 170, 120}, {250, 240, 220}, 380, kVillage);
    // It takes day's exact colours but another horizon and a single block, so likeness of colour
    // alone cannot make the two pass as one layout.
    const ArtPicture other = Landscape({150, 200, 210}, {200, 170, 120}, {250, 240, 220}, 250, {{330, 200}});
    EXPECT_GT(tools::LayoutLikeness(dusk, day), 0.9);
    EXPECT_LT(tools::LayoutLikeness(day, other), tools::kMostLayoutLikeness);
    EXPECT_EQ(tools::LayoutLikeness(day, Filled(400, 300, {1, 2, 3})), 0) << "pictures of different sizes";
    // The size written here must equal the backdrop constants that Landscape uses; otherwise the 0
    // would come from the differing sizes, as above, and not from the flatness.
    EXPECT_EQ(tools::LayoutLikeness(Filled(800, 600, {9, 9, 9}), day), 0) << "a flat picture has no layout";
}

TEST(PlaceArt, TwoPlacesLaidOutAlikeAreReportedByName)
{
    auto scene = [](const char* file, ArtPicture backdrop) {
        SceneArt s;
        s.file = file;
        s.pieces.push_back(Piece("backdrop", PieceKind::kProp, 0, 0, std::move(backdrop)));
        return s;
    };
    std::vector<SceneArt> scenes;
    scenes.push_back(scene("garden.xml", Landscape({150, 200, 210}, {90, 140, 90}, {250, 240, 220}, 380, kVillage)));
    // Same horizon and blocks as the garden but another ground and block colour, so the pair must
    // be found by layout.
    scenes.push_back(scene("ruins.xml", Landscape({150, 200, 210}, {200, 170, 120}, {120, 90, 60}, 380, kVillage)));
    scenes.push_back(scene("temple.xml", Landscape({150, 200, 210}, {200, 90, 60}, {200, 90, 60}, 300, {{300, 220}})));
    SceneArt bare;
    bare.file = "bare.xml";
    bare.pieces.push_back(Piece("small", PieceKind::kProp, 0, 0, Filled(100, 100, {9, 9, 9})));
    scenes.push_back(bare);
    std::vector<std::string> errors;
    tools::CheckOwnLayouts(scenes, &errors);
    EXPECT_TRUE(Mentions(errors, "garden.xml and ruins.xml", "laid out alike")) << ::testing::PrintToString(errors);
    // A report may name a pair in either order, so both orders are ruled out for the temple.
    EXPECT_FALSE(Mentions(errors, "temple.xml and")) << ::testing::PrintToString(errors);
    EXPECT_FALSE(Mentions(errors, "and temple.xml")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(Mentions(errors, "bare.xml has no backdrop")) << ::testing::PrintToString(errors);
    // One report for the alike pair and one for the missing backdrop. The exact count also catches
    // a further report about a scene that should pass.
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
}

// A 20 x 20 object at (100, 100) and what is drawn around it: a prop over
// some of its rows, listed before or after it, of some kind and alpha.
TEST(PlaceArt, AnObjectMustBeHalfHiddenByAPropDrawnOverIt)
{
    // The function gets a scene that already holds the backdrop and the object, and may add pieces
    // after them or insert one in front.
    struct Case {
        const char* what;
        std::function<void(SceneArt&)> around;
        const char* fault;  // in the report; null when none
    };
    // It fills columns and rows 100 to 119, 400 pixels, so one row fully covered is 5 %.
    const ScenePiece object = Piece("Key", PieceKind::kObject, 100, 100, Filled(20, 20, {240, 190, 80}));
    // At x = 90 a strip spans columns 90 to 129, the object's full width, so the share hidden
    // depends on the rows alone.
    auto strip = [](int rows, uint8_t alpha = 255) { return Filled(40, rows, {90, 140, 90}, alpha); };
    // The piece is captured by value because the returned function runs later, when the parameter
    // is gone.
    auto after = [](ScenePiece p) { return [p](SceneArt& s) { s.pieces.push_back(p); }; };
    // Worked shares: the bush from row 112 hides 8 rows, 160 of 400 pixels or 40 %, and passes;
    // the grass from row 118 hides 2 rows, 10 %, and is reported. The bush at x = 121 starts past
    // the object's last column, 119, and hides 0 %.
    const Case cases[] = {
        {"nothing over it", [](SceneArt&) {}, "is 0 % under the props"},
        {"a bush over its lowest 8 rows", after(Piece("bush", PieceKind::kProp, 90, 112, strip(12))), nullptr},
        {"a bush beside it, touching nothing", after(Piece("bush", PieceKind::kProp, 121, 100, strip(20))),
         "is 0 % under"},
        {"a sliver of 2 rows", after(Piece("grass", PieceKind::kProp, 90, 118, strip(2))), "is 10 % under"},
        {"a rock over all of it", after(Piece("rock", PieceKind::kProp, 90, 95, strip(30))), "too hidden"},
        {"two rocks over 14 of its columns, its middle free",
         [&](SceneArt& s) {
             ArtPicture p = Filled(20, 20, {120, 110, 100});
             // Clears columns 7 to 12, so 14 of 20 stay covered: 280 of 400 pixels, 70 %. The
             // object's middle lies in the gap, so the report must come from the share and not
             // from a covered middle.
             Paint(p, 7, 0, 6, 20, {0, 0, 0}, 0);
             s.pieces.push_back(Piece("rock", PieceKind::kProp, 100, 100, p));
         },
         "too hidden"},
        {"a prop listed before it lies behind it",
         [](SceneArt& s) { s.pieces.insert(s.pieces.begin(), Piece("bush", PieceKind::kProp, 90, 112, Filled(40, 12, {1, 1, 1}))); },
         "is 0 % under"},
        {"a coin over it is no prop", after(Piece("coin", PieceKind::kOther, 90, 112, strip(12))), "is 0 % under"},
        {"a faint mist over it hides nothing", after(Piece("mist", PieceKind::kProp, 90, 112, strip(12, 100))),
         "is 0 % under"},
        {"a bush with a faint wisp over its middle",
         [&](SceneArt& s) {
             // Once its first row is cleared, the bush hides rows 111 to 119: 180 of 400 pixels,
             // 45 %. The share is thus moderate, and what is left to report is the single pixel
             // over the middle, where even an alpha of 1 counts.
             ArtPicture p = strip(13);
             Paint(p, 0, 0, 40, 1, {0, 0, 0}, 0);
             Paint(p, 20, 0, 1, 1, {90, 140, 90}, 1);  // (110, 110), the object's middle
             s.pieces.push_back(Piece("bush", PieceKind::kProp, 90, 110, p));
         },
         "has its middle under bush"},
        {"two props that share the hiding",
         [&](SceneArt& s) {
             s.pieces.push_back(Piece("fern", PieceKind::kProp, 90, 116, strip(4)));
             // The fern hides 4 rows, 80 pixels, and the urn 4 columns, another 80. They overlap
             // in 16, so together they hide 144 of 400, 36 %.
             s.pieces.push_back(Piece("urn", PieceKind::kProp, 116, 100, Filled(10, 20, {200, 90, 60})));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SceneArt scene;
        scene.file = "place.xml";
        // The backdrop is a prop too and lies across the object's whole area. It comes before the
        // object, so it must not count as cover.
        scene.pieces.push_back(Piece("backdrop", PieceKind::kProp, 0, 0, Filled(300, 300, {150, 200, 210})));
        scene.pieces.push_back(object);
        c.around(scene);
        std::vector<std::string> errors;
        tools::CheckObjectsHalfHidden(scene, &errors);
        // A null fault means no report at all is allowed. The continue also keeps the null from
        // reaching Mentions, whose std::string parameter cannot be built from it.
        if (!c.fault) {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << ::testing::PrintToString(errors);
            continue;
        }
        EXPECT_TRUE(Mentions(errors, "hidden object Key of place.xml", c.fault))
            << c.what << ": " << ::testing::PrintToString(errors);
    }
}

// Only an object's opaque pixels count: a cel with a clear margin is as
// hidden as its drawn part is.
TEST(PlaceArt, OnlyTheObjectsOwnPixelsCount)
{
    ArtPicture key = Filled(40, 40, {0, 0, 0}, 0);
    Paint(key, 10, 10, 20, 20, {240, 190, 80});
    SceneArt scene;
    scene.file = "place.xml";
    scene.pieces.push_back(Piece("Key", PieceKind::kObject, 100, 100, key));
    // Rows 0-9 and 22-29 of the cel's clear margin and drawn part alike.
    ArtPicture over = Filled(40, 40, {0, 0, 0}, 0);
    Paint(over, 0, 0, 40, 10, {90, 140, 90});
    // Rows 22 to 29 cross the drawn part, 8 rows of 20 pixels; the rest lies over clear margin.
    // Were the margin counted, the result would be 1120 of 1600 instead of 160 of 400.
    Paint(over, 0, 22, 40, 18, {90, 140, 90});
    scene.pieces.push_back(Piece("bush", PieceKind::kProp, 100, 100, over));
    // The index is the object's place in the scene's pieces, 0 here since no backdrop was pushed.
    const tools::Cover cover = tools::CoverOf(scene, 0);
    EXPECT_EQ(cover.opaque, 400);
    EXPECT_EQ(cover.covered, 160);  // rows 22-29 of the drawn 10-29
    // The middle, (20, 20) in the cel, lies in rows 10 to 21, which the bush leaves clear.
    EXPECT_TRUE(cover.middleFree);
}

// What artgen paints: the village in two colours and seeds is one layout;
// the ruins, the valley and the temple are each their own, also against
// one another.
TEST(PlaceArt, EachBackdropLayoutOfArtgenIsItsOwn)
{
    auto render = [](const std::string& keys) {
        tools::Recipe recipe;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // must return a picture.
        EXPECT_TRUE(recipe.Parse("painter = scene\nwidth = 800\nheight = 600\nnoise = 0.03\n" + keys, nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        ArtPicture p;
        if (!image) {
            ADD_FAILURE() << error;
            return p;
        }
        // Cairo asks for a flush before the pixels are read directly, so that pending drawing is
        // in them.
        cairo_surface_flush(image);
        p = Filled(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image), {0, 0, 0});
        const unsigned char* data = cairo_image_surface_get_data(image);
        // Rows are a stride apart in bytes, which may be more than four times the width.
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const unsigned char* px = data + y * stride + x * 4;  // an opaque picture: BGRA
                // Swaps blue and red into the order of ArtPicture. Alpha is left at 255, and an
                // opaque pixel needs no division by it.
                Paint(p, x, y, 1, 1, {px[2], px[1], px[0]});
            }
        cairo_surface_destroy(image);
        return p;
    };
    const ArtPicture garden = render("hue = leaf\nhouses = 4\nseed = 21\n");
    const ArtPicture recoloured = render("hue = terracotta\nhouses = 3\nseed = 24\n");
    // The same limit serves both ways: at or above it two pictures are one layout, below it each
    // is its own.
    EXPECT_GE(tools::LayoutLikeness(garden, recoloured), tools::kMostLayoutLikeness);
    const std::vector<std::pair<const char*, ArtPicture>> own = {
        {"village", garden},
        {"ruins", render("layout = ruins\nhue = sand\nseed = 22\n")},
        {"valley", render("layout = valley\nhue = plum\nseed = 23\n")},
        {"temple", render("layout = temple\nhue = terracotta\nseed = 24\n")},
        {"gardens", render("layout = gardens\nhue = leaf\nseed = 21\n")},
    };
    // Starting j after i compares each pair once and no picture with itself: 5 layouts give 10
    // pairs.
    for (size_t i = 0; i < own.size(); ++i)
        for (size_t j = i + 1; j < own.size(); ++j)
            EXPECT_LT(tools::LayoutLikeness(own[i].second, own[j].second), tools::kMostLayoutLikeness)
                << own[i].first << " and " << own[j].first;
}

// A prop stands on its cel's bottom edge and leaves its top left corner
// clear, whatever its shape: it is something in front, not a panel.
TEST(PlaceArt, ACoverStandsOnTheGroundAndIsNoPanel)
{
    for (const char* shape : {"bush", "fern", "rock", "block", "urn", "grass"}) {
        tools::Recipe recipe;
        ASSERT_TRUE(recipe.Parse(std::string("painter = cover\nwidth = 72\nheight = 44\nshape = ") + shape + "\n",
                                 nullptr));
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
        ASSERT_NE(image, nullptr) << shape << ": " << error;
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        // Alpha is the fourth byte of a BGRA pixel. The lambda reads the surface's own memory, so
        // it must not be called after the destroy below.
        auto alpha = [&](int x, int y) { return int(data[y * stride + x * 4 + 3]); };
        // Column 36 is the middle of 72, and row 42 is one above the last of 44. A failure here
        // does not end the test, so the surface is still freed.
        EXPECT_EQ(alpha(36, 42), 255) << shape << ": the bottom middle";
        EXPECT_EQ(alpha(1, 1), 0) << shape << ": the top left corner";
        cairo_surface_destroy(image);
    }
}

}  // namespace
