// The hosted jewel board as a player sees it: where the round's cells lie on
// the screen (the round's keys of the game folder's "cfg/jewel.cfg"), the
// round's common kinds told apart by the centre colour of each kind's first
// cel in its item picture, how far each cell has turned (plain, silver,
// gold) told by its tile's colour in a corner the jewels leave free, a bare
// cell (its tile shows) or a covered one (a buried jewel's earth) told from
// a jewel by the jewel's inner facet, a grid read from a presented picture,
// and the search for a swap that makes a run of three, first or best for
// the cells still to turn, or that moves a jewel into a hole nothing falls
// into.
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
constexpr int kEmpty = -3;      // a cell with no jewel: its tile shows
constexpr int kBlocked = -4;    // a cell a flat cover hides (a buried jewel)

// How far a cell has turned, from its tile.
constexpr int kPlain = 0;
constexpr int kSilver = 1;
constexpr int kGold = 2;
constexpr int kTurnUnknown = kUnknown;  // a tile whose colour matches none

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
    // The tile of each cell (kPlain, kSilver, kGold, kTurnUnknown); kNoCell
    // where the round has none.  Not part of the comparison: a gold tile
    // shimmers while its jewel stands still.
    int turn[kColumns][kRows];
    // A goal lock still closed: the round's lock cell read without a jewel
    // (its cell reads kBlocked).  A run beside it opens it.
    bool lock[kColumns][kRows] = {};
    bool operator==(const Grid& o) const {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (cell[c][r] != o.cell[c][r]) return false;
        return true;
    }
    // Rows top first, one character a cell: '.' none, '?' unknown, else the
    // kind's place in the round's list (1, 2, 3 ...).
    std::string Text() const {
        return Rows(cell, [](int v) {
            return v == kUnknown ? '?' : v == kEmpty ? ' ' : v == kBlocked ? '#' : char('1' + v);
        });
    }
    // The tiles the same way: '.' none, '?' unknown, 'p' plain, 's' silver,
    // 'g' gold.
    std::string TurnText() const {
        return Rows(turn, [](int v) { return v == kPlain ? 'p' : v == kSilver ? 's' : v == kGold ? 'g' : '?'; });
    }
    // One grid's rows top first, '.' where no cell is, rows without cells
    // left out.
    template <class Grid, class Mark>
    static std::string Rows(const Grid& grid, Mark mark) {
        std::string t;
        for (int r = kRows - 1; r >= 0; --r) {
            std::string row;
            bool any = false;
            for (int c = 0; c < kColumns; ++c) {
                const int v = grid[c][r];
                any = any || v != kNoCell;
                row += v == kNoCell ? '.' : mark(v);
            }
            if (any) t += row + "\n";
        }
        return t;
    }
    // The matches still needed to turn every cell gold (an unknown tile
    // counts as one).
    int TurnsLeft() const {
        int n = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) n += NeedAt(c, r);
        return n;
    }
    int NeedAt(int c, int r) const {
        if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return 0;
        switch (turn[c][r]) {
        case kPlain: return 2;
        case kSilver: return 1;
        case kTurnUnknown: return 1;
        default: return 0;
        }
    }
};

struct Swap {
    int c1, r1, c2, r2;
};

// The kinds lined up with a covered jewel without a match, by its cell
// (column * kRows + row): the jewel is of none of them.
using CoverMisses = std::map<int, std::vector<int>>;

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
        auto value = [&](const std::string& section, const std::string& name) { return ValueOf(cfg, section, name); };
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
            // A goal lock ('4' to '6') takes no swap and holds no jewel
            // until a run beside it opens it; then its cell is played as
            // any other.
            for (int c = 0; c < kColumns; ++c) {
                exists_[c][r] = c < int(row.size()) && row[size_t(c)] != '0';
                lockCell_[c][r] = exists_[c][r] && row[size_t(c)] >= '4' && row[size_t(c)] <= '6';
            }
            // A catcher takes none of the player's swaps, and the stone it
            // catches stands raised in it, over its lip: it is left unread.
            std::snprintf(name, sizeof name, "d%drow%c", round, rowNames[r]);
            const std::string catchers = value(levelName, name);
            for (int c = 0; c < kColumns && c < int(catchers.size()); ++c)
                if (catchers[size_t(c)] != '0') exists_[c][r] = false;
        }
        kinds_.clear();
        colours_.clear();
        std::vector<ImagingPicture> items;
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
            ImagingPicture picture;
            if (!Decode(gameFolder, value("spacesitems", "item" + std::to_string(kind)), picture)) continue;
            items.push_back(picture);
            // The centre of the first cel (cels are cell-sized, in a row).
            if (!Opaque(picture, cellW_ / 2, cellH_ / 2)) continue;
            colours_.back() = ColourAt(picture, cellW_ / 2, cellH_ / 2);
        }
        if (kinds_.size() < 3) {
            error = "fewer than three kinds";
            return false;
        }
        LoadTiles(gameFolder, cfg, items);
        return true;
    }

    // The middle of cell (c, r) on the screen (row 0 is the bottom row).
    int CentreX(int c) const { return x0_ + c * cellW_ + cellW_ / 2; }
    int CentreY(int r) const { return y0_ - r * cellH_ + cellH_ / 2; }
    bool Exists(int c, int r) const { return c >= 0 && c < kColumns && r >= 0 && r < kRows && exists_[c][r]; }
    // Whether the round deals a goal lock on cell (c, r).
    bool LockCell(int c, int r) const { return Exists(c, r) && lockCell_[c][r]; }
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
                g.cell[c][r] = g.turn[c][r] = kNoCell;
                if (!exists_[c][r]) continue;
                const int x = CentreX(c), y = CentreY(r);
                if (x < 0 || x >= 800 || y < 0 || y >= 600) {
                    g.cell[c][r] = kUnknown;
                    g.turn[c][r] = kTurnUnknown;
                    continue;
                }
                const kxtest::Rgb got = kxtest::PixelAt(picture, x, y);
                g.turn[c][r] = ReadTurn(picture, c, r);
                // A jewel has a darker inner facet a fifth of a cell from
                // its middle; a bare tile or a cover is flat there.
                if (Distance(got, kxtest::PixelAt(picture, x + cellW_ / 5, y)) <= kFlat &&
                    Distance(got, kxtest::PixelAt(picture, x, y + cellH_ / 5)) <= kFlat) {
                    bool tile = false;
                    for (const kxtest::Rgb& t : tileColours_) tile = tile || (tilesKnown_ && Distance(got, t) <= kTolerance);
                    g.cell[c][r] = tile ? kEmpty : kBlocked;
                    // A lock cell without a jewel is taken for a closed lock.
                    if (lockCell_[c][r]) {
                        g.cell[c][r] = kBlocked;
                        g.lock[c][r] = true;
                    }
                    continue;
                }
                int best = kUnknown, bestDistance = kTolerance + 1;
                for (size_t k = 0; k < colours_.size(); ++k) {
                    const kxtest::Rgb& want = colours_[k];
                    if (IsNoColour(want)) continue;
                    const int d = Distance(got, want);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = int(k);
                    }
                }
                g.cell[c][r] = best;
            }
        return g;
    }

    // Whether the tiles can be told apart on the screen (every tile picture
    // decodes and the jewels leave a corner of the cell free).
    bool TilesKnown() const { return tilesKnown_; }
    // The screen point of cell (c, r) whose colour tells its tile.
    int TileX(int c) const { return x0_ + c * cellW_ + tileDx_; }
    int TileY(int r) const { return y0_ - r * cellH_ + tileDy_; }
    const kxtest::Rgb& TileColour(int turn) const { return tileColours_[turn]; }

    static bool Complete(const Grid& g) {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (g.cell[c][r] == kUnknown) return false;
        return true;
    }

    // Whether a run of three or more of one kind stands on the board: one
    // the board has still to take away, so the board has not settled.
    static bool HasRun(const Grid& g) {
        bool run[kColumns][kRows] = {};
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (MarkRuns(g, c, r, run)) return true;
        return false;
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
                    bool run[kColumns][kRows] = {};
                    if (MarkRuns(t, c, r, run) | MarkRuns(t, c2, r2, run)) {
                        out = Swap{c, r, c2, r2};
                        return true;
                    }
                }
        return false;
    }

    // The swap a player aiming at the gold takes: the one whose runs, and
    // the runs the known jewels make as they fall into their place (a
    // cascade), turn the most cells still to turn; among equals the one
    // that makes more cells still to turn fall (the items above a run drop
    // into its place: new jewels over them), then the lowest (its fall may
    // cascade further).  A board whose every run lies on gold cells is
    // stirred where the most cells still to turn stand above the run.
    // Swaps in `avoid` are passed over (tried on this very board without
    // effect).  False when the grid has no swap left to take.
    static bool FindBestSwap(const Grid& g, Swap& out, const std::vector<Swap>& avoid = {},
                             const CoverMisses& misses = {}) {
        long best = -1;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int c2 = c + dc, r2 = r + dr;
                    if (c2 >= kColumns || r2 >= kRows) continue;
                    if (!Swappable(g.cell[c][r], g.cell[c2][r2])) continue;
                    const Swap swap{c, r, c2, r2};
                    if (std::any_of(avoid.begin(), avoid.end(), [&](const Swap& a) { return Same(a, swap); }))
                        continue;
                    const long score = SwapScore(g, swap, misses);
                    if (score > best) {
                        best = score;
                        out = swap;
                    }
                }
        return best >= 0;
    }

    // Two neighbours a player can swap: two jewels of different kinds, or
    // a jewel and an empty cell (the jewel moves into it and stays).
    static bool Swappable(int a, int b) {
        if (a == kEmpty) std::swap(a, b);
        return a >= 0 && (b == kEmpty || (b >= 0 && a != b));
    }

    // How much the swap is worth to a player aiming at the gold; -1 when it
    // makes no run.  A jewel moved into an empty cell without a run fills a
    // hole no jewel falls into (one under a covered cell), worth more the
    // lower the cell.
    static long SwapScore(const Grid& g, const Swap& s, const CoverMisses& misses = {}) {
        Grid t = g;
        std::swap(t.cell[s.c1][s.r1], t.cell[s.c2][s.r2]);
        bool run[kColumns][kRows] = {};
        const bool any = MarkRuns(t, s.c1, s.r1, run) | MarkRuns(t, s.c2, s.r2, run);
        if (!any) {
            // A hole no jewel falls into is filled first.  Then the jewel
            // under a cover, which cannot be seen: a person lines up two of a
            // kind with it, one kind after another (a try that matched
            // nothing is not taken again on the same board).  Both come
            // before runs that turn nothing.
            const bool intoHole = g.cell[s.c1][s.r1] == kEmpty || g.cell[s.c2][s.r2] == kEmpty;
            int coverCell = -1, coverKind = -1;
            if (!intoHole)
                return LinesUpWithACover(g, t, s, misses, coverCell, coverKind) ? kCoverTry : -1;
            // A jewel moved up into a hole falls back into its place: only a
            // move across or down fills it.
            const bool up = s.c1 == s.c2 && (g.cell[s.c1][std::max(s.r1, s.r2)] == kEmpty);
            if (up) return -1;
            const int hole = g.cell[s.c1][s.r1] == kEmpty ? s.r1 : s.r2;
            // A jewel taken from under a cover (which holds up what lies
            // above it) leaves a hole that nothing fills either: the hole
            // only moves.
            const int fromC = g.cell[s.c1][s.r1] == kEmpty ? s.c2 : s.c1;
            for (int r = (g.cell[s.c1][s.r1] == kEmpty ? s.r2 : s.r1) + 1; r < kRows; ++r)
                if (g.cell[fromC][r] == kBlocked) return -1;
            return kHoleFill + (kRows - hole);
        }
        // The turns each cell still needs; a match turns a cell once.
        int need[kColumns][kRows];
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) need[c][r] = g.NeedAt(c, r);
        auto turn = [&](const bool (&cells)[kColumns][kRows]) {
            long n = 0;
            for (int c = 0; c < kColumns; ++c)
                for (int r = 0; r < kRows; ++r)
                    if (cells[c][r] && need[c][r] > 0) {
                        --need[c][r];
                        ++n;
                    }
            return n;
        };
        long cells = 0, lowest = kRows;
        int lowestInColumn[kColumns];
        std::fill(std::begin(lowestInColumn), std::end(lowestInColumn), kRows);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!run[c][r]) continue;
                ++cells;
                lowestInColumn[c] = std::min(lowestInColumn[c], r);
                lowest = std::min<long>(lowest, r);
            }
        long stirred = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = lowestInColumn[c]; r < kRows; ++r)
                if (!run[c][r]) stirred += g.NeedAt(c, r) > 0;
        long turned = turn(run);
        // A closed lock beside the run opens: its cell is then one more to
        // turn twice, worth as much as two cells turned.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!g.lock[c][r]) continue;
                bool beside = false;
                for (const auto& [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                    const int x = c + dc, y = r + dr;
                    beside = beside || (x >= 0 && x < kColumns && y >= 0 && y < kRows && run[x][y]);
                }
                if (beside) turned += 2;
            }
        // The cascade of the jewels known: the matched ones go, those above
        // fall, and the new ones (unknown) match nothing.
        bool gone[kColumns][kRows];
        std::copy(&run[0][0], &run[0][0] + kColumns * kRows, &gone[0][0]);
        for (int step = 0; step < kCascadeSteps; ++step) {
            Collapse(t, gone);
            bool again[kColumns][kRows] = {};
            bool more = false;
            for (int c = 0; c < kColumns; ++c)
                for (int r = 0; r < kRows; ++r) more |= MarkRuns(t, c, r, again);
            if (!more) break;
            turned += turn(again);
            std::copy(&again[0][0], &again[0][0] + kColumns * kRows, &gone[0][0]);
        }
        // With nothing turned or stirred, the swap nearest the cells left:
        // a person works round the last cells, so that the jewels beside
        // them change, and does not take the lowest run anywhere on the
        // board over and over while a corner waits.
        long nearest = kColumns + kRows;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!run[c][r]) continue;
                for (int c2 = 0; c2 < kColumns; ++c2)
                    for (int r2 = 0; r2 < kRows; ++r2)
                        if (g.NeedAt(c2, r2) > 0) nearest = std::min<long>(nearest, std::abs(c - c2) + std::abs(r - r2));
            }
        const long near = kColumns + kRows - nearest;
        return turned * 10000000 + stirred * 100000 + near * 1000 + cells * 10 + (kRows - lowest);
    }

private:
    static std::string ValueOf(const Sections& cfg, const std::string& section, const std::string& name) {
        auto s = cfg.find(section);
        if (s == cfg.end()) return {};
        auto v = s->second.find(name);
        return v == s->second.end() ? std::string() : v->second;
    }
    // A picture of the game folder named by a settings value; false when
    // none is named or it does not decode.
    static bool Decode(const std::filesystem::path& gameFolder, const std::string& file, ImagingPicture& picture) {
        if (file.empty()) return false;
        std::error_code missing;
        if (!std::filesystem::is_regular_file(gameFolder / file, missing)) return false;
        std::ifstream in(gameFolder / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, nullptr);
    }
    static const std::uint8_t* PixelOf(const ImagingPicture& p, int x, int y) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) return nullptr;
        return &p.pixels[size_t(y) * p.Pitch() + size_t(x) * 4];
    }
    static bool Opaque(const ImagingPicture& p, int x, int y) {
        const std::uint8_t* px = PixelOf(p, x, y);
        return px && px[3] == 255;
    }
    static bool Clear(const ImagingPicture& p, int x, int y) {
        const std::uint8_t* px = PixelOf(p, x, y);
        return !px || px[3] < 16;
    }
    static kxtest::Rgb ColourAt(const ImagingPicture& p, int x, int y) {
        const std::uint8_t* px = PixelOf(p, x, y);
        return kxtest::Rgb{px[2], px[1], px[0]};
    }

    // The first cels of the plain, silver and gold tiles, read on the cel's
    // diagonal from its top-left corner (the item shadows fall right and
    // down): of the points where every tile is solid and no kind's jewel
    // reaches, the middle one.
    void LoadTiles(const std::filesystem::path& gameFolder, const Sections& cfg,
                   const std::vector<ImagingPicture>& items) {
        tilesKnown_ = false;
        ImagingPicture tiles[3];
        const char* names[3] = {"normalspaceimg", "silverspaceimg", "goldspaceimg"};
        for (int i = 0; i < 3; ++i)
            if (!Decode(gameFolder, ValueOf(cfg, "spacesitems", names[i]), tiles[i])) return;
        std::vector<int> free;
        for (int d = 0; d < cellW_ / 2; ++d) {
            bool ok = true;
            for (const ImagingPicture& tile : tiles) ok = ok && Opaque(tile, d, d);
            for (const ImagingPicture& item : items) ok = ok && Clear(item, d, d);
            if (ok) free.push_back(d);
        }
        if (free.empty()) return;
        tileDx_ = tileDy_ = free[free.size() / 2];
        for (int i = 0; i < 3; ++i) tileColours_[i] = ColourAt(tiles[i], tileDx_, tileDy_);
        tilesKnown_ = true;
    }

    int ReadTurn(const std::vector<uint32_t>& picture, int c, int r) const {
        if (!tilesKnown_) return kTurnUnknown;
        const int x = TileX(c), y = TileY(r);
        if (x < 0 || x >= 800 || y < 0 || y >= 600) return kTurnUnknown;
        const kxtest::Rgb got = kxtest::PixelAt(picture, x, y);
        int best = kTurnUnknown, bestDistance = kTolerance + 1;
        for (int turn : {kPlain, kSilver, kGold}) {
            const kxtest::Rgb& want = tileColours_[turn];
            const int d = std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
            if (d < bestDistance) {
                bestDistance = d;
                best = turn;
            }
        }
        return best;
    }

    // Filling a hole, and a try at a covered jewel after it, are worth more
    // than any run that turns nothing, less than one that turns a cell.
    static constexpr long kHoleFill = 9500000;
    static constexpr long kCoverTry = 9000000;
    // Whether the swap puts a swapped jewel and another of its kind in one
    // line of three with a covered cell (not a closed lock) that still
    // waits to be turned; the cover's cell and the kind lined up with it
    // come back, and kinds in `misses` for that cover are passed over.
public:
    static bool LinesUpWithACover(const Grid& g, const Grid& t, const Swap& s, const CoverMisses& misses,
                                  int& coverCell, int& coverKind) {
        auto kindAt = [&](int c, int r) {
            return c >= 0 && c < kColumns && r >= 0 && r < kRows ? t.cell[c][r] : kNoCell;
        };
        auto cover = [&](int c, int r) {
            return c >= 0 && c < kColumns && r >= 0 && r < kRows && t.cell[c][r] == kBlocked && !g.lock[c][r] &&
                   g.NeedAt(c, r) > 0;
        };
        for (const auto& [pc, pr] : {std::pair{s.c1, s.r1}, std::pair{s.c2, s.r2}}) {
            const int kind = t.cell[pc][pr];
            if (kind < 0) continue;
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}})
                for (int start = -2; start <= 0; ++start) {
                    int covers = 0, same = 0, at = -1;
                    for (int i = 0; i < 3; ++i) {
                        const int c = pc + (start + i) * dc, r = pr + (start + i) * dr;
                        if (cover(c, r)) {
                            ++covers;
                            at = c * kRows + r;
                        } else if (kindAt(c, r) == kind) {
                            ++same;
                        }
                    }
                    if (covers != 1 || same != 2) continue;
                    const auto missed = misses.find(at);
                    if (missed != misses.end() &&
                        std::find(missed->second.begin(), missed->second.end(), kind) != missed->second.end())
                        continue;
                    coverCell = at;
                    coverKind = kind;
                    return true;
                }
        }
        return false;
    }

private:
    // The board's cascades looked at (each step's fall of known jewels).
    static constexpr int kCascadeSteps = 4;

    // The items of the `gone` cells taken away: in every column the items
    // left drop, in order, into the lowest of its cells; the cells above
    // them get new jewels, unknown here.
    // A covered cell stays where it is and holds up what lies above it:
    // the cells under it get nothing new.
    static void Collapse(Grid& g, const bool (&gone)[kColumns][kRows]) {
        for (int c = 0; c < kColumns; ++c) {
            for (int from = 0; from < kRows;) {
                int to = from;
                while (to < kRows && g.cell[c][to] != kBlocked) ++to;
                const bool top = to == kRows;
                int kept[kRows], n = 0;
                for (int r = from; r < to; ++r)
                    if (g.cell[c][r] != kNoCell && g.cell[c][r] != kEmpty && !gone[c][r]) kept[n++] = g.cell[c][r];
                int next = 0;
                for (int r = from; r < to; ++r)
                    if (g.cell[c][r] != kNoCell) g.cell[c][r] = next < n ? kept[next++] : top ? kUnknown : kEmpty;
                from = to + 1;
            }
        }
    }

    static bool Same(const Swap& a, const Swap& b) {
        return (a.c1 == b.c1 && a.r1 == b.r1 && a.c2 == b.c2 && a.r2 == b.r2) ||
               (a.c1 == b.c2 && a.r1 == b.r2 && a.c2 == b.c1 && a.r2 == b.r1);
    }
    // Marks the runs of three or more of one kind through (c, r), across
    // and up; true when there is one.
    static bool MarkRuns(const Grid& g, int c, int r, bool (&run)[kColumns][kRows]) {
        const int kind = g.cell[c][r];
        if (kind < 0) return false;
        auto same = [&](int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows && g.cell[x][y] == kind; };
        bool any = false;
        int left = c, right = c, low = r, high = r;
        while (same(left - 1, r)) --left;
        while (same(right + 1, r)) ++right;
        while (same(c, low - 1)) --low;
        while (same(c, high + 1)) ++high;
        if (right - left + 1 >= 3) {
            for (int x = left; x <= right; ++x) run[x][r] = true;
            any = true;
        }
        if (high - low + 1 >= 3) {
            for (int y = low; y <= high; ++y) run[c][y] = true;
            any = true;
        }
        return any;
    }

    static constexpr int kTolerance = 60;
    // How far two points of a flat picture may differ (a jewel's facet
    // lies 70 and more from its middle).
    static constexpr int kFlat = 24;
    static int Distance(const kxtest::Rgb& a, const kxtest::Rgb& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The side of the board's cells on the screen.
    static constexpr int kBoardCell = 40;
    // The colour of a kind without a picture: one no pixel has.
    static constexpr kxtest::Rgb kNoColour{-1000, -1000, -1000};
    static bool IsNoColour(const kxtest::Rgb& c) { return c.r == kNoColour.r && c.g == kNoColour.g && c.b == kNoColour.b; }

    int x0_ = 0, y0_ = 0, cellW_ = 0, cellH_ = 0;
    bool exists_[kColumns][kRows] = {};
    bool lockCell_[kColumns][kRows] = {};
    std::vector<int> kinds_;
    std::vector<kxtest::Rgb> colours_;
    bool tilesKnown_ = false;
    int tileDx_ = 0, tileDy_ = 0;
    kxtest::Rgb tileColours_[3] = {};
};

}  // namespace boarde2e
