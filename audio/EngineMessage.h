// The engine's user-facing messages and its diagnostic lines.
//
// A message is shown in a box captioned "Whorl Framework Message" (or, where
// no box can be shown, as a line on stderr).  A box blocks its thread until
// it is closed, and only the thread that started the engine may show one:
// a message raised elsewhere (the output thread), or while an entry point
// holds the engine lock, waits in a queue and is shown by the next call of
// an entry point on the starting thread, once the lock is released.
// Diagnostic lines go to stderr only.  A sink, when installed, receives
// every message and line after formatting in place of all of that.
#pragma once

namespace Whorl {

// A message the engine shows the user, captioned "Whorl Framework Message".
// Ready-made texts go through a "%s" format, never as the format itself.
void ShowEngineMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A diagnostic line about bad data that the engine skipped.
void LogEngineLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every message and line after formatting in place of the box and
// stderr (null: box and stderr).
using EngineMessageSink = void (*)(const char* text);
void SetEngineMessageSink(EngineMessageSink sink);

// The calling thread becomes the one that shows the engine's messages; from
// now on messages are queued until ShowQueuedEngineMessages.  (VelaInit.)
void BeginEngineMessages();
// Shows the queued messages, in order, when called on the thread given to
// BeginEngineMessages; elsewhere does nothing.  Call without the engine lock.
void ShowQueuedEngineMessages();
// Shows what is queued (on the calling thread) and goes back to showing
// each message at once on whatever thread raises it.  (VelaShutdown.)
void EndEngineMessages();

}  // namespace Whorl
