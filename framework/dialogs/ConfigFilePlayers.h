// ConfigFilePlayers: the engine's list of local players over one settings
// file ("players.cfg"): names in the order they were added, an id, an
// optional location and rating, and the current player.  Every change is
// written to disk at once.
//
// Sections: "info" (count, n, curplayer, curplayerid, curplayerloc,
// curplayerrating), "players" (name = order value), "playerid",
// "playerloc", "playerrating" (name = attribute).  Names are keys as typed,
// but for the characters the settings syntax reads ("[", "=", "#", ";",
// "%", control codes, blanks at either end), which are written "%XX"; so
// is the current player's name.  "count" is the number of players.
//
// The file keeps its previous sound version as its backup copy
// ("players.cfgb") whenever it is replaced; a copy that does not read as a
// sound list is moved aside ("players.cfg.damaged-<date>"), never written
// over, the backup is read in its place, and the log says what came back
// or was lost.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"

class ConfigFilePlayers : public ConfigFile {
 public:
  explicit ConfigFilePlayers(const std::wstring& name);

  // The names in the order they were added (ascending order value); names
  // with equal values in descending key order.  Rebuilt on every call.
  virtual std::vector<std::wstring>& GetSortedPlayers();
  // Adds (or re-adds, moving it to the end) a player with a new id.
  virtual void AddPlayer(const std::wstring& name);
  virtual void AddLocation(const std::wstring& name, const std::wstring& location);
  virtual void AddRating(const std::wstring& name, int rating);
  // Removes the player (exact name) and its profile files; true when it
  // existed.  A name that could leave the profile folder deletes no file.
  virtual bool DeletePlayer(const std::wstring& name);
  virtual void SetCurrentPlayer(const std::wstring& name);
  // The stored name equal to `name` when both are upper-cased, else "".
  virtual std::wstring ContainsPlayer(const std::wstring& name);

  // True when a player name may name profile files: not empty, no folder
  // separator, no "..", no ":" and no control character.
  static bool IsSafeFileName(const std::wstring& name);
  // A name as the file stores it, and back.
  static std::wstring EscapeName(const std::wstring& name);
  static std::wstring UnescapeName(const std::wstring& key);
  // Whether a read list is sound: at least one entry, numbers for order
  // values, "n" (1 and up) and ratings, ids from 0 to 2147483647, and
  // "count" (when there) equal to the number of players.
  static bool IsSoundList(const KeyMap& keys);

  int GetNextOrder() const { return _nextOrder; }
  const std::wstring& GetCurrentName() const { return _curName; }
  int GetCurrentId() const { return _curId; }
  const std::wstring& GetCurrentLocation() const { return _curLocation; }
  const std::wstring& GetCurrentRating() const { return _curRating; }

 private:
  int IntValue(const std::wstring& section, const std::wstring& key, double def);
  void WriteCount();

  int _nextOrder = 1;
  std::wstring _curName;
  int _curId = 0;
  std::wstring _curLocation;
  std::wstring _curRating;
  std::vector<std::wstring> _sorted;
};
