#include "scene/GameTime.h"

#include "scene/SceneTime.h"

void GameTime::Start() {
    if (running_) return;
    start_ = SceneTimeMs();
    running_ = true;
}

void GameTime::Stop() {
    if (!running_) return;
    accumulated_ += SceneTimeMs() - start_;
    running_ = false;
}

int GameTime::Time() const { return running_ ? accumulated_ + (SceneTimeMs() - start_) : accumulated_; }
