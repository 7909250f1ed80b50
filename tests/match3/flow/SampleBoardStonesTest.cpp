// The sample board's stones on the cells a player has turned: each plain
// kind's first cel laid over the first cel of the gold and the silver tile
// (light tiles, as light as the lightest stones) keeps an edge that reads
// against the tile all round the stone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/SampleGameFolder.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

constexpr int kCell = 40;
// The stone's centre in its cel and how far out its edge is looked for.
constexpr int kCentre = kCell / 2 - 1;
constexpr int kEdgeFrom = 12, kEdgeTo = kCentre;
constexpr int kRays = 16;
constexpr double kPi = 3.14159265358979323846;
// An edge that reads at a glance, on every side (the contrast that text
// must reach on the sample's screens).
constexpr double kEdgeContrast = 4.5;

bool LoadSheet(const char* name, ImagingPicture& sheet) {
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/img/jewel/" + name + ".png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  return ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sheet, nullptr) &&
         sheet.height == kCell && sheet.width >= kCell;
}

double Luminance(double r, double g, double b) {
  auto lin = [](double c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The weakest side of the stone: along each ray from its centre, the
// strongest contrast between the stone laid on the tile and the bare tile.
double WeakestEdge(const ImagingPicture& stone, const ImagingPicture& tile) {
  double weakest = 1e9;
  for (int ray = 0; ray < kRays; ++ray) {
    const double a = 2 * kPi * ray / kRays;
    double best = 1.0;
    for (int d = kEdgeFrom; d <= kEdgeTo; ++d) {
      const int x = kCentre + int(std::lround(d * std::cos(a))), y = kCentre + int(std::lround(d * std::sin(a)));
      if (x < 0 || y < 0 || x >= kCell || y >= kCell) continue;
      const std::uint8_t* s = &stone.pixels[size_t(y) * stone.Pitch() + size_t(x) * 4];
      const std::uint8_t* t = &tile.pixels[size_t(y) * tile.Pitch() + size_t(x) * 4];
      const double alpha = s[3] / 255.0;
      auto over = [&](int i) { return s[i] * alpha + t[i] * (1 - alpha); };
      best = std::max(best, Contrast(Luminance(over(2), over(1), over(0)), Luminance(t[2], t[1], t[0])));
    }
    weakest = std::min(weakest, best);
  }
  return weakest;
}

TEST(SampleBoardStones, EveryPlainKindStandsOutOnATurnedCell) {
  const char* const tiles[] = {"goldspaceimg", "silverspaceimg"};
  for (const char* tileName : tiles) {
    ImagingPicture tile;
    ASSERT_TRUE(LoadSheet(tileName, tile)) << tileName;
    for (int kind = 2; kind <= 6; ++kind) {
      const std::string name = "item" + std::to_string(kind);
      ImagingPicture stone;
      ASSERT_TRUE(LoadSheet(name.c_str(), stone)) << name;
      EXPECT_GE(WeakestEdge(stone, tile), kEdgeContrast) << "kind " << kind << " on " << tileName;
    }
  }
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
