// The board reader of the end-to-end runs on a small game folder of its
// own: it places the cells on the board's own grid whatever "spacedim" says
// (0,0 included), and a kind with no picture is read as unknown instead of
// failing the whole reading.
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

// A 40 x 40 picture of one colour.
void WritePicture(const fs::path& file, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> bgra(40 * 40 * 4);
    for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = b;
        bgra[i + 1] = g;
        bgra[i + 2] = r;
        bgra[i + 3] = 255;
    }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ImagingEncodePng(bgra.data(), 40, 40, 160, png, nullptr));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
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

}  // namespace
