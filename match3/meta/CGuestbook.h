// CGuestbook: the museum's guest book in the entryway.  It swings open
// while the mouse rests on it and shut when the mouse leaves, a full swing
// between its first (closed) and last (open) frame taking one second of
// the sprite's clock; a click (button 108) opens it fully and then shows
// the players.  A book without frames does not swing: a click shows the
// players at once.
//
// Its cast deletes the book when it is removed.  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMemberImage.h"

class Cast;
class MuseumHost;

class CGuestbook : public CastMemberImage {
 public:
  static constexpr int kButtonId = 108;
  static constexpr unsigned kSwingMs = 1000;

  CGuestbook(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority, bool flag);
  ~CGuestbook() override;

  void OnMouseOver(int x, int y, bool over) override;
  void Animate(unsigned now) override;
  bool GetEnabled() override { return _enabled; }

  // Takes clicks for the script (true) or none.
  virtual void SetClickable(bool on);
  // Swings open; with `showPlayers` the players are shown once it is open.
  virtual void SetOpen(bool showPlayers);
  // Swings shut.
  virtual void Close();
  // Shows the players once the book is open.
  virtual void CompleteOpening();

  bool IsSwinging() const { return _swingEnd != 0; }
  bool IsOpening() const { return _opening; }
  unsigned GetSwingStart() const { return _swingStart; }
  unsigned GetSwingEnd() const { return _swingEnd; }
  bool ShowsPlayersWhenOpen() const { return _showPlayersWhenOpen; }

 private:
  // Sets the swing's times to end `fraction` of a full swing from the clock.
  void StartSwing(double fraction, bool opening);

  MuseumHost* _script;
  bool _showPlayersWhenOpen = false;
  bool _enabled = true;
  unsigned _swingStart = 0, _swingEnd = 0;
  bool _opening = true;
};
