// WorldMap: the map room's input switch over its location markers, its two
// buttons and the script's room menu button.  Nothing in the game makes a
// world map; the script keeps an empty slot, and every caller tests it
// before it asks the map anything.  Main thread only.
#pragma once

#include <vector>

class CastMember;
class CastMemberButton;
class MuseumHost;

class WorldMap {
 public:
  // A location marker with the mouse point it last saw and its hover times.
  struct Marker {
    CastMember* member = nullptr;
    int mouseX = 0, mouseY = 0;
    int previousHover = 0, currentHover = 0, hoverStart = 0, hoverEnd = 0;
  };

  explicit WorldMap(MuseumHost* script) : _script(script) {}
  virtual ~WorldMap() = default;
  WorldMap(const WorldMap&) = delete;
  WorldMap& operator=(const WorldMap&) = delete;

  // The buttons and markers take input or not; switched on, each marker
  // starts its hover timing afresh from the cursor's place.
  virtual void SetInputEnabled(bool on);
  // Input on again, the room menu button too.
  virtual void RestoreInput();

  std::vector<Marker>& Markers() { return _markers; }
  CastMemberButton* buttons[2] = {nullptr, nullptr};

 private:
  MuseumHost* _script;
  std::vector<Marker> _markers;
};
