// The synthetic pointer motion that makes the items under the pointer look
// at it again (a button that changed its cel, a button just made): a motion
// of 0 at the last pointer position, queued in the application's input
// queue, and only from the application's main thread (loading threads
// build widgets too and must not touch the queue).
#pragma once

// Queues the motion when called on the main thread of a running
// application; nothing otherwise.
void QueueSyntheticMouseMove();

// Where the motions go instead (tests count them); the thread that installs
// the sink counts as the main thread.  Null restores the application's
// queue.
using SyntheticMouseMoveSink = void (*)();
void SetSyntheticMouseMoveSink(SyntheticMouseMoveSink sink);
