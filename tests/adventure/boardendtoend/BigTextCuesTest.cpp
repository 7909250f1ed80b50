// The shipped big texts of the jewel board end as the board's flow expects:
// each animation state a big text plays, followed through its ChangeState
// chain, ends in a cue point that names the big text that ended.  The
// flow reads that number to go on ("You win" to the round's end, "Ready" to
// "Go", ...); a cue it does not know leaves the round standing for good, as
// the opponent game's "You win" once did (it plays as state 129 but is big
// text 128).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/adventure/boardendtoend/BoardReader.h"

namespace {

// The cue point the chain from `state` ends in; -1 when it ends without one
// (no ChangeState and no CuePoint) or loops.
int CueAtEnd(const boarde2e::Sections& cfg, int state, std::string& path) {
    std::set<int> seen;
    while (seen.insert(state).second) {
        path += " " + std::to_string(state);
        const auto section = cfg.find("State" + std::to_string(state));
        if (section == cfg.end()) return -1;
        const auto cue = section->second.find("CuePoint");
        if (cue != section->second.end()) return std::stoi(cue->second);
        const auto next = section->second.find("ChangeState");
        if (next == section->second.end()) return -1;
        state = std::stoi(next->second);  // "state,delay": the number before the comma
    }
    return -1;
}

TEST(BigTextCuesTest, EveryBigTextEndsInTheCueOfItsOwnNumber) {
    const boarde2e::Sections cfg =
        boarde2e::ReadSettings(std::filesystem::path(KX_GAME_DIR) / "cfg/animations/bigtextbounce.cfg");
    ASSERT_FALSE(cfg.empty()) << "no big-text animation in the game folder " << KX_GAME_DIR;
    struct Case {
        const char* text;
        int state;  // the animation state the big text plays
        int cue;    // the big text's number, which its end must name
    } cases[] = {
        {"no more moves", 1, 1},
        {"ready", 2, 2},
        {"go", 3, 3},
        {"time is up", 5, 5},
        {"complete", 8, 8},
        {"bonus mode", 18, 18},
        {"the first rival wins", 120, 120},
        {"the second rival wins", 122, 122},
        {"the third rival wins", 124, 124},
        {"trophy awarded", 127, 127},
        {"you win", 128, 128},
        {"you win, against a computer opponent", 129, 128},
        {"tie", 130, 130},
        {"first to", 131, 131},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(CueAtEnd(cfg, c.state, path), c.cue) << c.text << ": states" << path;
    }
}

}  // namespace
