// How the program is told to end from outside its window: the end signals
// (SIGTERM, SIGHUP) and a lost display (the game's X window destroyed under
// the program, or the X server gone).  Each ends the game as a window close
// does: the message pump turns it into the close of the first window, whose
// procedure asks the game to save and quit.
#pragma once

namespace win32 {

// Installs the signal handlers and, on the X11 video driver, the X error
// handlers; once, from the message pump once video runs.  Main thread.
void InstallEndHandlers();

// The end signals take their default action again (the process ends on
// them): for the time a program that no longer runs its loop waits on a
// box, such as its "cannot start" box.  The next pump installs them again.
void ReleaseEndSignals();

// The display is gone: the next pump closes the first window.  Any thread,
// also from a signal handler.
void NoteDisplayLost();

// Whether the X server reported the game's window gone.  Such a window
// cannot be hidden or destroyed (SDL would wait for ever for the server to
// unmap it): the program's teardown ends the process before that.
bool DisplayWasLost();

// Whether an end (a signal, a lost display) waits for the pump; taking it
// clears it.  Called by the pump.
bool TakeEndRequest();
bool EndRequested();

// Runs when the X server itself is gone: the program cannot return to its
// loop (every X call would fail), so the hook (the shell's: the game's close
// handling, which saves) runs there, and then the process ends.
using DisplayGoneHook = void (*)();
void SetDisplayGoneHook(DisplayGoneHook hook);

}  // namespace win32
