/*
 * Reads the time through one replaceable function pointer, loaded once per call so the null check
 * and the call use the same source.
 */
#include "scene/SceneTime.h"

#include <atomic>

#include "shell/Clock.h"

namespace {

std::atomic<SceneTimeSource> gSource{nullptr};

}  // namespace

int SceneTimeMs() {
    const SceneTimeSource source = gSource.load(std::memory_order_acquire);
    return source ? source() : ts::GetTimeMs();
}

void SetSceneTimeSource(SceneTimeSource source) { gSource.store(source, std::memory_order_release); }
