// The board reader of the end-to-end runs on a small game folder of its
// own: it places the cells on the board's own grid whatever "spacedim" says
// (0,0 included), and a kind with no picture is read as unknown instead of
// failing the whole reading; it tells plain, silver and gold tiles where
// the jewels leave them free; and the aiming player's choice of swap on
// small boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/imaging/ImagingPicture.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A 40 x 40 picture of one colour; with a `clear` margin, only the square
// inside it is drawn.
void WritePicture(const fs::path& file, std::uint8_t r, std::uint8_t g, std::uint8_t b, int clear = 0) {
    std::vector<std::uint8_t> bgra(40 * 40 * 4);
    for (size_t i = 0; i < bgra.size(); i += 4) {
        const int x = int(i / 4 % 40), y = int(i / 4 / 40);
        const bool inside = x >= clear && x < 40 - clear && y >= clear && y < 40 - clear;
        bgra[i] = b;
        bgra[i + 1] = g;
        bgra[i + 2] = r;
        bgra[i + 3] = inside ? 255 : 0;
    }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ImagingEncodePng(bgra.data(), 40, 40, 160, png, nullptr));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST(BoardReaderTest, LeavesACatcherCellUnreadSoAStoneCaughtInItHoldsNothing) {
    kxtest::TempDir dir;
    const fs::path game = dir.path();
    WritePicture(game / "img/red.png", 200, 0, 0);
    WritePicture(game / "img/green.png", 0, 200, 0);
    WritePicture(game / "img/blue.png", 0, 0, 200);
    fs::create_directories(game / "cfg");
    std::ofstream(game / "cfg/jewel.cfg") << "[spacesitems]\nitem1=img/red.png\nitem2=img/green.png\nitem3=img/blue.png\n"
                                             "[level1]\nr1offset=100,400\nr1rowoffset=0,0\nr1row0=111\nd1row0=010\n"
                                             "r1item1type=1\nr1item2type=2\nr1item3type=3\n";
    boarde2e::BoardReader reader;
    std::string error;
    ASSERT_TRUE(reader.Load(game, 1, 1, error)) << error;
    EXPECT_EQ(reader.CellCount(), 2);
    EXPECT_FALSE(reader.Exists(1, 0));
    // The catcher's cell shows a colour of no kind (a raised stone over the
    // lip): the board still reads whole.
    std::vector<uint32_t> shot(800 * 600, 0xff000000u);
    shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(0))] = 0xffc80000u;
    shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(1))] = 0xff808080u;
    shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(2))] = 0xff00c800u;
    const boarde2e::Grid grid = reader.Read(shot);
    EXPECT_EQ(grid.cell[0][0], 0);
    EXPECT_EQ(grid.cell[1][0], boarde2e::kNoCell);
    EXPECT_EQ(grid.cell[2][0], 1);
    EXPECT_TRUE(boarde2e::BoardReader::Complete(grid));
}

TEST(BoardReaderTest, ReadsTheBoardsGridAndAKindWithoutAPicture) {
    struct Case {
        const char* spaceDim;
        const char* thirdPicture;  // the third kind's item line
    } cases[] = {
        {"spacedim=0,0\n", "item3=\n"},
        {"spacedim=40,40\n", ""},
        {"", "item3=img\n"},  // a folder's name, not a picture
    };
    for (const Case& c : cases) {
        kxtest::TempDir dir;
        const fs::path game = dir.path();
        WritePicture(game / "img/red.png", 200, 0, 0);
        WritePicture(game / "img/green.png", 0, 200, 0);
        fs::create_directories(game / "cfg");
        std::ofstream(game / "cfg/jewel.cfg") << "[game]\n" << c.spaceDim
                                              << "[spacesitems]\nitem1=img/red.png\nitem2=img/green.png\n"
                                              << c.thirdPicture
                                              << "[level1]\nr1offset=100,400\nr1rowoffset=0,0\nr1row0=111\n"
                                                 "r1item1type=1\nr1item2type=2\nr1item3type=3\n";
        boarde2e::BoardReader reader;
        std::string error;
        ASSERT_TRUE(reader.Load(game, 1, 1, error)) << c.spaceDim << c.thirdPicture << ": " << error;
        EXPECT_EQ(reader.CellCount(), 3);
        EXPECT_EQ(reader.CentreX(0), 120);
        EXPECT_EQ(reader.CentreX(2), 200);
        EXPECT_EQ(reader.CentreY(0), 420);

        // A picture with red, green and a third colour at the cells' centres.
        std::vector<uint32_t> shot(800 * 600, 0xff000000u);
        shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(0))] = 0xffc80000u;
        shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(1))] = 0xff00c800u;
        shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(2))] = 0xff0000c8u;
        const boarde2e::Grid grid = reader.Read(shot);
        EXPECT_EQ(grid.cell[0][0], 0);
        EXPECT_EQ(grid.cell[1][0], 1);
        EXPECT_EQ(grid.cell[2][0], boarde2e::kUnknown) << "the kind with no picture is not told by colour";
        EXPECT_EQ(grid.cell[3][0], boarde2e::kNoCell);
    }
}

// A game folder of three kinds whose jewels leave a margin of `margin`
// pixels free, with plain, silver and gold tiles.
void WriteTiledFolder(const fs::path& game, int margin) {
    WritePicture(game / "img/red.png", 200, 0, 0, margin);
    WritePicture(game / "img/green.png", 0, 200, 0, margin);
    WritePicture(game / "img/blue.png", 0, 0, 200, margin);
    WritePicture(game / "img/plain.png", 30, 40, 70);
    WritePicture(game / "img/silver.png", 220, 210, 180);
    WritePicture(game / "img/gold.png", 250, 200, 60);
    fs::create_directories(game / "cfg");
    std::ofstream(game / "cfg/jewel.cfg") << "[spacesitems]\nitem1=img/red.png\nitem2=img/green.png\nitem3=img/blue.png\n"
                                             "normalspaceimg=img/plain.png\nsilverspaceimg=img/silver.png\n"
                                             "goldspaceimg=img/gold.png\n"
                                             "[level1]\nr1offset=100,400\nr1rowoffset=0,0\nr1row0=1111\n"
                                             "r1item1type=1\nr1item2type=2\nr1item3type=3\n";
}

// The reader of such a folder, round 1 of level 1 loaded.
void LoadTiledReader(const fs::path& game, int margin, boarde2e::BoardReader& reader) {
    WriteTiledFolder(game, margin);
    std::string error;
    ASSERT_TRUE(reader.Load(game, 1, 1, error)) << error;
}

TEST(BoardReaderTest, TellsEachCellsTileInTheCornerTheJewelsLeaveFree) {
    kxtest::TempDir dir;
    boarde2e::BoardReader reader;
    ASSERT_NO_FATAL_FAILURE(LoadTiledReader(dir.path(), 8, reader));
    ASSERT_TRUE(reader.TilesKnown());
    // Corner points 0 to 7 are free of every jewel: the middle one is read.
    EXPECT_EQ(reader.TileX(1) - reader.CentreX(1), 4 - 20);
    EXPECT_EQ(reader.TileY(0) - reader.CentreY(0), 4 - 20);

    // Four cells on a picture of another colour: a plain tile, a silver
    // one, a gold one, and a colour that is none of them; a red jewel at
    // every centre.
    std::vector<uint32_t> shot(800 * 600, 0xff102030u);
    const uint32_t tiles[] = {0xff1e2846u, 0xffdcd2b4u, 0xfffac83cu, 0xff00ff00u};
    for (int c = 0; c < 4; ++c) {
        shot[size_t(reader.TileY(0)) * 800 + size_t(reader.TileX(c))] = tiles[c];
        shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(c))] = 0xffc80000u;
    }
    const boarde2e::Grid grid = reader.Read(shot);
    EXPECT_EQ(grid.TurnText(), "psg?.........\n");
    EXPECT_EQ(grid.Text(), "1111.........\n") << "the jewels are read as before";
    EXPECT_EQ(grid.TurnsLeft(), 2 + 1 + 0 + 1) << "an unknown tile counts as one turn";
}

TEST(BoardReaderTest, TilesAreUnknownWhereTheJewelsCoverTheWholeCell) {
    kxtest::TempDir dir;
    boarde2e::BoardReader reader;
    ASSERT_NO_FATAL_FAILURE(LoadTiledReader(dir.path(), 0, reader));
    EXPECT_FALSE(reader.TilesKnown());
    std::vector<uint32_t> shot(800 * 600, 0xff1e2846u);
    EXPECT_EQ(reader.Read(shot).TurnText(), "????.........\n");
}

// A cell is bare where its middle and the points of a jewel's inner facet
// show one flat colour: a tile's colour there is an empty cell, any other a
// cover (a buried jewel's earth).  A jewel's facet differs from its middle.
TEST(BoardReaderTest, TellsBareTilesAndCoversFromJewels) {
    kxtest::TempDir dir;
    boarde2e::BoardReader reader;
    ASSERT_NO_FATAL_FAILURE(LoadTiledReader(dir.path(), 8, reader));
    ASSERT_TRUE(reader.TilesKnown());
    std::vector<uint32_t> shot(800 * 600, 0xff102030u);
    const auto fill = [&](int c, uint32_t colour) {
        for (int y = reader.CentreY(0) - 20; y < reader.CentreY(0) + 20; ++y)
            for (int x = reader.CentreX(c) - 20; x < reader.CentreX(c) + 20; ++x) shot[size_t(y) * 800 + size_t(x)] = colour;
    };
    fill(0, 0xff1e2846u);  // the plain tile, bare
    fill(1, 0xffc8b48cu);  // a flat sand cover
    fill(2, 0xff640000u);  // a red jewel: its middle brighter than its facet
    shot[size_t(reader.CentreY(0)) * 800 + size_t(reader.CentreX(2))] = 0xffc80000u;
    fill(3, 0xfffac83cu);  // the gold tile, bare
    const boarde2e::Grid grid = reader.Read(shot);
    EXPECT_EQ(grid.cell[0][0], boarde2e::kEmpty);
    EXPECT_EQ(grid.cell[1][0], boarde2e::kBlocked);
    EXPECT_EQ(grid.cell[2][0], 0);
    EXPECT_EQ(grid.cell[3][0], boarde2e::kEmpty) << "a gold tile is no gold jewel";
    EXPECT_TRUE(boarde2e::BoardReader::Complete(grid)) << "bare and covered cells are read";
}

// A grid from rows top first ('.' no cell, digits the kinds, ' ' an empty
// cell, '#' a covered one, 'L' a closed goal lock) and the tiles
// likewise ('p', 's', 'g'); row 0 is the last line.
boarde2e::Grid MakeGrid(const std::vector<std::string>& kinds, const std::vector<std::string>& turns) {
    boarde2e::Grid g;
    for (int c = 0; c < boarde2e::kColumns; ++c)
        for (int r = 0; r < boarde2e::kRows; ++r) g.cell[c][r] = g.turn[c][r] = boarde2e::kNoCell;
    for (size_t line = 0; line < kinds.size(); ++line) {
        const int r = int(kinds.size() - 1 - line);
        for (size_t c = 0; c < kinds[line].size(); ++c) {
            if (kinds[line][c] == '.') continue;
            const char k = kinds[line][c];
            g.cell[c][r] = k == ' ' ? boarde2e::kEmpty : k == '#' || k == 'L' ? boarde2e::kBlocked : k - '0';
            g.lock[c][r] = k == 'L';
            const char t = turns[line][c];
            g.turn[c][r] = t == 'p' ? boarde2e::kPlain : t == 's' ? boarde2e::kSilver : boarde2e::kGold;
        }
    }
    return g;
}

bool SameSwap(const boarde2e::Swap& a, const boarde2e::Swap& b) {
    return (a.c1 == b.c1 && a.r1 == b.r1 && a.c2 == b.c2 && a.r2 == b.r2) ||
           (a.c1 == b.c2 && a.r1 == b.r2 && a.c2 == b.c1 && a.r2 == b.r1);
}

TEST(BoardReaderTest, TheAimingPlayerTakesTheSwapThatTurnsTheMostCellsLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> kinds, turns;
        boarde2e::Swap want;  // either order of its two cells
    } cases[] = {
        // Two swaps make runs: swapping columns 2 and 3 in row 0 (the first
        // one found) or in row 1.  Row 0's run lies on gold, row 1's on plain
        // cells.
        {"a run over cells still to turn", {"0010", "0010"}, {"pppp", "gggg"}, {2, 1, 3, 1}},
        // A silver cell still needs one turn, a gold one none.
        {"silver before gold", {"2212", "0010"}, {"ssss", "gggg"}, {2, 1, 3, 1}},
        // Every run lies on gold: the swap whose run has cells still to turn
        // standing above it, which fall into new jewels (the left run is
        // found first).
        {"the board stirred under the cells left",
         {"3434.4343", "0010.2212"},
         {"gggg.pppg", "gggg.gggg"},
         {7, 0, 8, 0}},
        // Both runs turn three plain cells and stir one; the right one's
        // fall brings the 7 of row 2 between the 7s of row 1, a cascade that
        // turns three more.
        // No swap makes a run: a jewel moves into the empty cell under the
        // covered one (nothing falls into it), never into the cover.
        {"a jewel into the hole under a cover", {"01#0", "12 1"}, {"pppp", "pppp"}, {1, 0, 2, 0}},
        // No swap makes a run: two 1s lined up with the covered jewel, whose
        // kind cannot be seen (it may be a 1).
        {"a try at the covered jewel", {"13.", "21#"}, {"pp.", "ppp"}, {0, 0, 0, 1}},
        // A run that turns cells comes before such a try.
        {"a run before a try at a cover", {"0100", "13#4"}, {"pppp", "ggpg"}, {0, 1, 1, 1}},
        // A jewel moved up into the hole would fall back: the one beside it
        // is moved across.
        {"a hole filled across, not from below", {"0#2", "1 2", "314"}, {"ppp", "ppp", "ggg"}, {0, 1, 1, 1}},
        // The hole under one cover is not filled from under the other: that
        // moves the hole, which nothing fills either; the run is taken.
        {"a hole not moved under another cover", {"3##3", "1 11"}, {"gppg", "gggg"}, {0, 0, 1, 0}},
        // A run wins over filling a hole.
        {"a run before a hole", {"0#100", "1 011"}, {"ppppp", "ppppp"}, {2, 0, 2, 1}},
        // One cell is left, in the corner, and no run reaches it: the run
        // beside it is taken, not the lower one across the board.
        {"the run nearest the last cell left",
         {"56785678", "78563343", "00106857"},
         {"gggggggg", "gggggggg", "gggggggp"},
         {6, 1, 7, 1}},
        // Both runs turn three plain cells; the upper one ends beside the
        // closed lock and opens it as well.
        {"a run beside a closed lock", {"0100L", "0100."}, {"ppppp", "pppp."}, {0, 1, 1, 1}},
        // A lock diagonal to a run stays closed: the lower run wins.
        {"a lock diagonal to the run", {"....L", "0100.", "0100."}, {"....p", "pppp.", "pppp."}, {0, 0, 1, 0}},
        {"a cascade of the jewels known",
         {"5432.23745", "2345.45177", "0010.11656"},
         {"gggg.ggggg", "pggg.ggppp", "pppg.pppgg"},
         {7, 0, 7, 1}},
    };
    for (const Case& c : cases) {
        const boarde2e::Grid grid = MakeGrid(c.kinds, c.turns);
        boarde2e::Swap got{};
        ASSERT_TRUE(boarde2e::BoardReader::FindBestSwap(grid, got)) << c.name;
        EXPECT_TRUE(SameSwap(got, c.want)) << c.name << ": took " << got.c1 << "," << got.r1 << " - " << got.c2
                                           << "," << got.r2 << "\n" << grid.Text();
    }
}

// A kind lined up with a covered jewel without a match is not tried on it
// again, on this board or a later one.
TEST(BoardReaderTest, AKindTriedOnACoverIsNotTriedThereAgain) {
    const boarde2e::Grid grid = MakeGrid({"13.", "21#"}, {"pp.", "ppp"});
    boarde2e::Swap got{};
    ASSERT_TRUE(boarde2e::BoardReader::FindBestSwap(grid, got));
    ASSERT_TRUE(SameSwap(got, {0, 0, 0, 1}));
    const int cover = 2 * boarde2e::kRows + 0;
    boarde2e::Swap none{};
    EXPECT_FALSE(boarde2e::BoardReader::FindBestSwap(grid, none, {}, {{cover, {1}}})) << "1 missed on the cover";
    EXPECT_TRUE(boarde2e::BoardReader::FindBestSwap(grid, none, {}, {{cover, {3}}})) << "only 3 missed";
}

TEST(BoardReaderTest, ASwapThatChangedNothingIsPassedOver) {
    const boarde2e::Grid grid = MakeGrid({"0010", "0010"}, {"gggg", "pppp"});
    boarde2e::Swap best{};
    ASSERT_TRUE(boarde2e::BoardReader::FindBestSwap(grid, best));
    boarde2e::Swap next{};
    ASSERT_TRUE(boarde2e::BoardReader::FindBestSwap(grid, next, {best}));
    EXPECT_FALSE(SameSwap(next, best));
    EXPECT_EQ(next.r1, 1) << "the other run, on gold";
    boarde2e::Swap none{};
    EXPECT_FALSE(boarde2e::BoardReader::FindBestSwap(grid, none, {best, next})) << "no swap left to take";
    EXPECT_FALSE(boarde2e::BoardReader::FindBestSwap(MakeGrid({"0101"}, {"pppp"}), none)) << "no run to make";
}

}  // namespace
