// A versus board as a player reads it from the presented picture: whose
// turn it is (the waiting side's figure is darkened by its silhouette), and
// whether the catchers at the foot of their columns show their lips.  The
// places come from the game folder's settings: the figures' from the
// avatars' layout ("cfg/animations/avatars.cfg", section "Defines"), the
// catchers' from the round's "d" rows and offsets ("cfg/jewel.cfg").
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/ApplicationWin32.h"
#include "tests/adventure/boardendtoend/BoardPlayer.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"
#include "tests/support/FrontBuffer.h"

namespace playthrough {

class VersusBoardLook {
public:
    // Reads the layout of round `round` of level `level`; false (with the
    // reason) when a place is missing.
    bool Load(const std::filesystem::path& gameFolder, int level, int round, std::string& error) {
        const boarde2e::Sections avatars =
            boarde2e::ReadSettings(gameFolder / "cfg" / "animations" / "avatars.cfg");
        const boarde2e::Sections jewel = boarde2e::ReadSettings(gameFolder / "cfg" / "jewel.cfg");
        auto value = [](const boarde2e::Sections& cfg, const std::string& section, const std::string& key) {
            auto s = cfg.find(section);
            if (s == cfg.end()) return std::string();
            auto v = s->second.find(key);
            return v == s->second.end() ? std::string() : v->second;
        };
        const std::string x = value(avatars, "Defines", "OSGOOD_X"), y = value(avatars, "Defines", "AVATAR_SOUTH_AMERICA_POS_Y");
        if (x.empty() || y.empty()) {
            error = "no place for the player's figure";
            return false;
        }
        coatX_ = std::stoi(x) + kCoatInCel[0];
        coatY_ = std::stoi(y) + kCoatInCel[1];
        const std::string section = "level" + std::to_string(level);
        char key[32];
        std::snprintf(key, sizeof key, "r%doffset", round);
        int ox = 0, oy = 0, rx = 0, ry = 0;
        if (std::sscanf(value(jewel, section, key).c_str(), "%d,%d", &ox, &oy) != 2) {
            error = "no board offset";
            return false;
        }
        std::snprintf(key, sizeof key, "r%drowoffset", round);
        if (std::sscanf(value(jewel, section, key).c_str(), "%d,%d", &rx, &ry) != 2) {
            error = "no row offset";
            return false;
        }
        std::snprintf(key, sizeof key, "d%drow0", round);
        const std::string catchers = value(jewel, section, key);
        lips_.clear();
        for (int c = 0; c < int(catchers.size()); ++c) {
            if (catchers[size_t(c)] == '0') continue;
            int dx = 0, dy = 0;
            std::sscanf(value(jewel, "spacesitems", "catchercol" + std::to_string(c + 1) + "offset").c_str(), "%d,%d",
                        &dx, &dy);
            // The lip's column: the catcher's picture stands at the cell's
            // corner plus its offset, the lip along its top.
            lips_.push_back({ox + rx + 40 * c + dx + 20, oy + ry + dy});
        }
        return true;
    }

    // Her figure stands lit (her turn), not darkened by its silhouette.
    bool HerTurn(const std::vector<uint32_t>& picture) const {
        const kxtest::Rgb p = kxtest::PixelAt(picture, coatX_, coatY_);
        return p.r + p.g + p.b > kLitCoat;
    }
    // How many of the round's catchers show their sand lip (somewhere in
    // the few rows below the picture's top where it is drawn).
    int LipsShown(const std::vector<uint32_t>& picture) const {
        int n = 0;
        for (const auto& [x, top] : lips_) {
            bool shown = false;
            for (int y = top; y < top + kLipBand && y < 600; ++y) {
                const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
                shown = shown || std::abs(p.r - kSand.r) + std::abs(p.g - kSand.g) + std::abs(p.b - kSand.b) <= kTolerance;
            }
            n += shown;
        }
        return n;
    }
    int Catchers() const { return int(lips_.size()); }

private:
    // A point of the player's coat in his figure's cel, below his head.
    static constexpr int kCoatInCel[2] = {95, 165};
    // The coat in sand lies far above this sum of channels; under the
    // silhouette's ink, far below.
    static constexpr int kLitCoat = 330;
    static constexpr int kLipBand = 16;  // the lip picture's rows and its shadow's
    static constexpr kxtest::Rgb kSand{205, 178, 133};
    static constexpr int kTolerance = 80;

    int coatX_ = 0, coatY_ = 0;
    std::vector<std::pair<int, int>> lips_;
};

// The versus board watched frame by frame while it is played: the turns as
// the figures show them, the most catcher lips seen at once, a player held
// while the rival moves, and the board's picture kept now and then for a
// board that does not end.
class VersusBoardWatch {
public:
    explicit VersusBoardWatch(const VersusBoardLook& look) : look_(look) {}

    // One frame of play; `keep` is where the board's picture is kept
    // (every kKeepFrames frames), empty for none.
    void Frame(boarde2e::BoardPlayer& player, const std::filesystem::path& keep) {
        ++frames_;
        std::vector<uint32_t> picture;
        kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
        if (picture.size() != 800u * 600u) return;
        const bool hers = look_.HerTurn(picture);
        if (!turnRead_ || hers != herTurnShown_) (hers ? herTurns_ : rivalTurns_) += 1;
        turnRead_ = true;
        herTurnShown_ = hers;
        lipsSeen_ = std::max(lipsSeen_, look_.LipsShown(picture));
        // A player waits while the rival moves; a drag begun is finished.
        player.SetHeld(!hers);
        if (!keep.empty() && frames_ % kKeepFrames == 0) WriteShownPicture(keep);
    }

    int HerTurns() const { return herTurns_; }
    int RivalTurns() const { return rivalTurns_; }
    int LipsSeen() const { return lipsSeen_; }
    int Frames() const { return frames_; }

private:
    static constexpr int kKeepFrames = 150;

    const VersusBoardLook& look_;
    int herTurns_ = 0, rivalTurns_ = 0, lipsSeen_ = 0, frames_ = 0;
    bool herTurnShown_ = false, turnRead_ = false;
};

}  // namespace playthrough
