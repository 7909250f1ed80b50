// UrlOpener: hands a web address to the desktop's opener.
//
// Only http: and https: addresses with a host are opened: the address goes,
// as one argument, to xdg-open started through posix_spawnp (no shell), and
// the child is reaped on a helper thread, which notes an opener that ended
// in failure (TakeFailedOpen).  Anything else is refused, so no
// outside text can name a program or a file to run.  The spawn can be
// replaced, so tests see what would be started without starting it.
//
// Any thread; SetSpawner is for tests and is set before any opening.
#pragma once

#include <string>
#include <vector>

namespace urlopen {

// Starts argv[0] with the arguments; 0 when it was started, else an errno.
using Spawner = int (*)(const std::vector<std::string>& argv);

// Results of Open.
enum class Result {
  kOpened,       // the opener was started
  kRefused,      // not a web address: nothing was started
  kSpawnFailed,  // the opener could not be started
};

// True for an http: or https: address (scheme case-insensitive) with a host
// after "//" and no blanks or control characters anywhere.
bool IsWebAddress(const wchar_t* text);
bool IsWebAddress(const std::wstring& text);

// Opens the address when IsWebAddress accepts it, as given (no trimming).
Result Open(const std::wstring& address);

// An address whose opener was started but ended in failure (the desktop
// has no browser for it), oldest first, once each; false when none.  The
// opener is waited for on a helper thread, so a failure shows up a moment
// after Open answered kOpened.
bool TakeFailedOpen(std::wstring* address);

// The spawn Open uses; null puts back the real one (posix_spawnp, reaped).
void SetSpawner(Spawner spawner);

// UTF-8 of wide text (code points above U+10FFFF become U+FFFD).
std::string ToUtf8(const std::wstring& text);

}  // namespace urlopen
