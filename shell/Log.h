// The main program's log.  Every line goes to the in-memory history of the
// most recent lines and to the debugger output, which is silent unless a
// developer asks for it: KX_LOG_TERMINAL=1 writes every line on standard
// error.  The lines of FatalError and NoticeBox (errors and warnings told to
// the player) reach standard error once: FatalError's always, NoticeBox's as
// its box's text where no box can be shown.  Lines are free text: no time
// stamp, no level, no prefix.
#pragma once

#include <string>
#include <vector>

namespace ts {

// Lines the history keeps; older lines are dropped.
constexpr size_t kLogHistoryLines = 100;

// Safe from any thread.  The line is written unchanged (add "\n" yourself or
// let a DebugStream do it).
void WriteLog(const std::wstring& line);
// Whether KX_LOG_TERMINAL's value asks for every line on standard error:
// only "1" does (unset, empty or anything else keeps the terminal quiet).
// WriteLog reads the variable once, at the first line.
bool LogTerminalWanted(const char* value);
// Logs the text and shows it in an error box captioned "Fatal Error";
// returns the box's result (1 when it was shown and closed, 0 when no box
// could be shown).
int FatalError(const std::wstring& text);
// Logs the text and shows it to the player in a box with the caption (an
// error or a warning box), or on standard error where no box can be shown.
void NoticeBox(const std::wstring& caption, const std::wstring& text, bool error);
// A copy of the history, oldest line first.
std::vector<std::wstring> GetLogHistory();

}  // namespace ts
