// InputMethodSystem: the desktop's input-method editor as the plug-in's
// input-method driver sees it.  This system has none: it reports itself
// unavailable, and opening, closing or cancelling a composition does
// nothing.  Main thread.
#pragma once

namespace kxime {

// False: no input-method editor is there to hook (unless a test stands one
// in with SetAvailable).
bool Available();
void SetAvailable(bool available);
// Switches the editor on or off for the game window (nothing here).
void SetOpenStatus(bool open);
// Cancels the composition in progress (nothing here).
void CancelComposition();
// How often the commands above were given (tests read them).
int OpenStatusCalls();
int CancelCalls();

}  // namespace kxime
