#include "scene/GameTime.h"

#include <cstdint>

#include "scene/SceneTime.h"

// The millisecond counter wraps (after about 24.8 days as a signed value), so
// times are added and subtracted as unsigned 32-bit numbers: a difference
// across the wrap stays right.
namespace {

int Add(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
int Elapsed(int from, int to) { return int(uint32_t(to) - uint32_t(from)); }

}  // namespace

void GameTime::Start() {
    if (running_) return;
    start_ = SceneTimeMs();
    running_ = true;
}

void GameTime::Stop() {
    if (!running_) return;
    accumulated_ = Add(accumulated_, Elapsed(start_, SceneTimeMs()));
    running_ = false;
}

int GameTime::Time() const { return running_ ? Add(accumulated_, Elapsed(start_, SceneTimeMs())) : accumulated_; }
