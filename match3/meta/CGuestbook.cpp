// The guest book: its swings on the sprite's clock and the players shown.
#include "match3/meta/CGuestbook.h"

#include <cmath>

#include "framework/core/Sound.h"
#include "match3/meta/MuseumHost.h"

// Turns hovering and open requests into timed swings. SetOpen and Close work out how much of a
// swing is left and pass it to StartSwing; Animate then maps the clock onto frames until the end
// time has passed. A non-zero _swingEnd means a swing is running. The wish to show the players
// waits in _showPlayersWhenOpen until an opening swing ends.
CGuestbook::CGuestbook(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority,
                       bool flag)
    : CastMemberImage(cast, image, x, y, priority, flag), _script(script) {
  SetName(L"Guestbook");
  AllowDragging(false);
  AllowClicks(true);
  AllowInput(false);
  UseTransparency(true);
  DeleteOnRemovedFromCast(true);
  SetID(kButtonId);
  SetButtonListener(script ? script->GetButtonListener() : nullptr);
}

CGuestbook::~CGuestbook() = default;

void CGuestbook::SetClickable(bool on) {
  _enabled = on;
  SetButtonListener(on && _script ? _script->GetButtonListener() : nullptr);
}

// The start is dated a full swing before the end, so it may lie in the past and a half-open book
// carries on from its present frame. With 10 frames and frame 4 shown, opening passes 0.5: the end
// is 500 ms ahead, the start 500 ms back, and Animate begins at 0.5 * 9 = 4.5, frame 4.
void CGuestbook::StartSwing(double fraction, bool opening) {
  const unsigned now = GetCurTime();
  _swingEnd = now + static_cast<unsigned>(fraction * kSwingMs);
  _swingStart = _swingEnd - kSwingMs;
  // 0 marks "no swing": a swing ending at 0 on a fresh clock ends a tick later.
  if (_swingEnd == 0) _swingEnd = 1;
  _opening = opening;
}

void CGuestbook::SetOpen(bool showPlayers) {
  _showPlayersWhenOpen = showPlayers;
  const int n = GetNumFrames();
  const int f = GetFrame();
  // A book without frames has nothing to swing: it counts as open.
  if (showPlayers && (n <= 0 || f == n - 1)) {
    CompleteOpening();
    return;
  }
  if (n <= 0) return;
  Sound::Play(L"AU_GUESTBOOK_OPEN", nullptr, 0, 0);
  StartSwing(static_cast<double>(n - f - 1) / n, true);
}

void CGuestbook::Close() {
  Sound::Play(L"AU_GUESTBOOK_CLOSE", nullptr, 0, 0);
  _showPlayersWhenOpen = false;
  const int n = GetNumFrames();
  if (n <= 0) return;
  StartSwing(static_cast<double>(GetFrame() + 1) / n, false);
}

void CGuestbook::Animate(unsigned now) {
  CastMemberImage::Animate(now);
  if (_swingEnd == 0) return;
  const int n = GetNumFrames();
  if (n <= 0) {
    _swingStart = _swingEnd = 0;
    return;
  }
  const unsigned t = GetCurTime();
  // The clock runs on unsigned milliseconds: compare by difference.
  if (static_cast<int>(t - _swingEnd) < 0) {
    const double p = static_cast<double>(static_cast<int>(t - _swingStart)) / (_swingEnd - _swingStart);
    const double shown = (_opening ? p : 1.0 - p) * (n - 1);
    const int frame = static_cast<int>(std::trunc(shown < 0 ? 0 : shown));
    if (frame != GetFrame()) SetFrame(frame, 0);
    return;
  }
  _swingStart = _swingEnd = 0;
  if (_opening) {
    // The last frame must be set first, since CompleteOpening shows the players only from there.
    SetFrame(n - 1, 0);
    if (_showPlayersWhenOpen) CompleteOpening();
  } else {
    SetFrame(0, 0);
  }
}

void CGuestbook::CompleteOpening() {
  const int n = GetNumFrames();
  if (n <= 0 || GetFrame() == n - 1) {
    _showPlayersWhenOpen = false;
    if (_script) _script->ShowPlayAsDialog(0);
    return;
  }
  // Not open yet: this notes the wish but starts no swing.
  _showPlayersWhenOpen = true;
}

void CGuestbook::OnMouseOver(int, int, bool over) {
  if (!_enabled) return;
  if (over) {
    SetOpen(false);
  } else {
    Close();
  }
}
