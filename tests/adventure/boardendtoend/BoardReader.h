// The hosted jewel board as a player sees it: where the round's cells lie on
// the screen (the round's keys of the game folder's "cfg/jewel.cfg"), the
// round's common kinds told apart by the centre colour of each kind's first
// cel in its item picture, a grid read from a presented picture, and the
// search for a swap that makes a run of three.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/imaging/ImagingPicture.h"
#include "tests/support/FrontBuffer.h"

namespace boarde2e {

constexpr int kColumns = 13;
constexpr int kRows = 11;
constexpr int kNoCell = -1;     // the round has no cell there
constexpr int kUnknown = -2;    // a cell whose colour matches no kind

// The sections of a plain settings file: section -> key -> value.
using Sections = std::map<std::string, std::map<std::string, std::string>>;

inline Sections ReadSettings(const std::filesystem::path& file) {
    Sections out;
    std::ifstream in(file);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

struct Grid {
    int cell[kColumns][kRows];
    bool operator==(const Grid& o) const {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (cell[c][r] != o.cell[c][r]) return false;
        return true;
    }
    // Rows top first, one character a cell: '.' none, '?' unknown, else the
    // kind's place in the round's list (1, 2, 3 ...).
    std::string Text() const {
        std::string t;
        for (int r = kRows - 1; r >= 0; --r) {
            std::string row;
            bool any = false;
            for (int c = 0; c < kColumns; ++c) {
                const int v = cell[c][r];
                any = any || v != kNoCell;
                row += v == kNoCell ? '.' : v == kUnknown ? '?' : char('1' + v);
            }
            if (any) t += row + "\n";
        }
        return t;
    }
};

struct Swap {
    int c1, r1, c2, r2;
};

class BoardReader {
public:
    // Reads round `round` of level `level` from the game folder; `error`
    // says what is missing.
    bool Load(const std::filesystem::path& gameFolder, int level, int round, std::string& error) {
        const Sections cfg = ReadSettings(gameFolder / "cfg" / "jewel.cfg");
        const std::string levelName = "level" + std::to_string(level);
        auto key = [&](const char* format) {
            char name[64];
            std::snprintf(name, sizeof name, format, round);
            return std::string(name);
        };
        auto value = [&](const std::string& section, const std::string& name) -> std::string {
            auto s = cfg.find(section);
            if (s == cfg.end()) return {};
            auto v = s->second.find(name);
            return v == s->second.end() ? std::string() : v->second;
        };
        auto point = [&](const std::string& text, int& x, int& y) {
            return std::sscanf(text.c_str(), "%d,%d", &x, &y) == 2;
        };
        int ox, oy, rx, ry;
        if (!point(value(levelName, key("r%doffset")), ox, oy) ||
            !point(value(levelName, key("r%drowoffset")), rx, ry)) {
            error = "no offsets for " + levelName + " round " + std::to_string(round);
            return false;
        }
        // The board places its cells on its own grid whatever "spacedim"
        // says (0,0 included): the reader takes that grid.
        cellW_ = cellH_ = kBoardCell;
        x0_ = ox + rx;
        y0_ = oy + ry;
        const char rowNames[] = "0123456789a";
        for (int r = 0; r < kRows; ++r) {
            char name[32];
            std::snprintf(name, sizeof name, "r%drow%c", round, rowNames[r]);
            const std::string row = value(levelName, name);
            for (int c = 0; c < kColumns; ++c) exists_[c][r] = c < int(row.size()) && row[c] != '0';
        }
        kinds_.clear();
        colours_.clear();
        for (int n = 1;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "r%ditem%dtype", round, n);
            const std::string type = value(levelName, name);
            if (type.empty()) break;
            const int kind = std::atoi(type.c_str());
            if (kind <= 0) break;
            kinds_.push_back(kind);
            // A kind with no picture (none named, or one that does not
            // decode) is played all the same; its cells cannot be told by
            // their colour and read as unknown.
            colours_.push_back(kNoColour);
            const std::string file = value("spacesitems", "item" + std::to_string(kind));
            if (file.empty()) continue;
            std::error_code missing;
            if (!std::filesystem::is_regular_file(gameFolder / file, missing)) continue;
            ImagingPicture picture;
            std::ifstream in(gameFolder / file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (!ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, nullptr))
                continue;
            // The centre of the first cel (cels are cell-sized, in a row).
            const int x = cellW_ / 2, y = cellH_ / 2;
            if (x >= picture.width || y >= picture.height) continue;
            const std::uint8_t* p = &picture.pixels[size_t(y) * picture.Pitch() + size_t(x) * 4];
            colours_.back() = kxtest::Rgb{p[2], p[1], p[0]};
        }
        if (kinds_.size() < 3) {
            error = "fewer than three kinds";
            return false;
        }
        return true;
    }

    // The middle of cell (c, r) on the screen (row 0 is the bottom row).
    int CentreX(int c) const { return x0_ + c * cellW_ + cellW_ / 2; }
    int CentreY(int r) const { return y0_ - r * cellH_ + cellH_ / 2; }
    bool Exists(int c, int r) const { return c >= 0 && c < kColumns && r >= 0 && r < kRows && exists_[c][r]; }
    int CellCount() const {
        int n = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) n += exists_[c][r];
        return n;
    }
    const std::vector<kxtest::Rgb>& Colours() const { return colours_; }
    // The screen's rectangle of all cells.
    void Bounds(int& left, int& top, int& right, int& bottom) const {
        left = 800, top = 600, right = 0, bottom = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (exists_[c][r]) {
                    left = std::min(left, x0_ + c * cellW_);
                    right = std::max(right, x0_ + (c + 1) * cellW_);
                    top = std::min(top, y0_ - r * cellH_);
                    bottom = std::max(bottom, y0_ - r * cellH_ + cellH_);
                }
    }

    // The kind's index whose colour lies nearest the cell's centre, or
    // kUnknown when none is close.
    Grid Read(const std::vector<uint32_t>& picture) const {
        Grid g;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                g.cell[c][r] = kNoCell;
                if (!exists_[c][r]) continue;
                const int x = CentreX(c), y = CentreY(r);
                if (x < 0 || x >= 800 || y < 0 || y >= 600) {
                    g.cell[c][r] = kUnknown;
                    continue;
                }
                const kxtest::Rgb got = kxtest::PixelAt(picture, x, y);
                int best = kUnknown, bestDistance = kTolerance + 1;
                for (size_t k = 0; k < colours_.size(); ++k) {
                    const kxtest::Rgb& want = colours_[k];
                    if (IsNoColour(want)) continue;
                    const int d = std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = int(k);
                    }
                }
                g.cell[c][r] = best;
            }
        return g;
    }

    static bool Complete(const Grid& g) {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (g.cell[c][r] == kUnknown) return false;
        return true;
    }

    // A swap of two neighbours after which a run of three or more of one
    // kind passes through one of them; false when the grid has none.
    static bool FindSwap(const Grid& g, Swap& out) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int c2 = c + dc, r2 = r + dr;
                    if (c2 >= kColumns || r2 >= kRows) continue;
                    if (g.cell[c][r] < 0 || g.cell[c2][r2] < 0 || g.cell[c][r] == g.cell[c2][r2]) continue;
                    Grid t = g;
                    std::swap(t.cell[c][r], t.cell[c2][r2]);
                    if (RunThrough(t, c, r) || RunThrough(t, c2, r2)) {
                        out = Swap{c, r, c2, r2};
                        return true;
                    }
                }
        return false;
    }

private:
    static constexpr int kTolerance = 60;
    // The side of the board's cells on the screen.
    static constexpr int kBoardCell = 40;
    // The colour of a kind without a picture: one no pixel has.
    static constexpr kxtest::Rgb kNoColour{-1000, -1000, -1000};
    static bool IsNoColour(const kxtest::Rgb& c) { return c.r == kNoColour.r && c.g == kNoColour.g && c.b == kNoColour.b; }

    static bool RunThrough(const Grid& g, int c, int r) {
        const int kind = g.cell[c][r];
        auto same = [&](int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows && g.cell[x][y] == kind; };
        int across = 1, up = 1;
        for (int x = c - 1; same(x, r); --x) ++across;
        for (int x = c + 1; same(x, r); ++x) ++across;
        for (int y = r - 1; same(c, y); --y) ++up;
        for (int y = r + 1; same(c, y); ++y) ++up;
        return across >= 3 || up >= 3;
    }

    int x0_ = 0, y0_ = 0, cellW_ = 0, cellH_ = 0;
    bool exists_[kColumns][kRows] = {};
    std::vector<int> kinds_;
    std::vector<kxtest::Rgb> colours_;
};

}  // namespace boarde2e
