// The millisecond time the scene framework runs on (clocks, double clicks).
// It is ts::GetTimeMs unless another source is installed, which lets a
// replay or a test drive the framework's time frame by frame.
#pragma once

using SceneTimeSource = int (*)();

// Milliseconds from the installed source.
int SceneTimeMs();
// Installs a source; null restores ts::GetTimeMs.  Main thread only.
void SetSceneTimeSource(SceneTimeSource source);
