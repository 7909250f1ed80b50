// The engine's user-facing messages and its diagnostic lines.  On this build
// both go to stderr (the engine has no window of its own); a sink can be
// installed to see them, e.g. by a host that logs elsewhere.
#pragma once

namespace Whorl {

// A message the engine shows the user, captioned "Whorl Framework Message".
// Ready-made texts go through a "%s" format, never as the format itself.
void ShowEngineMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A diagnostic line about bad data that the engine skipped.
void LogEngineLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every message and line after formatting in place of stderr
// (null: stderr).
using EngineMessageSink = void (*)(const char* text);
void SetEngineMessageSink(EngineMessageSink sink);

}  // namespace Whorl
