// CollectionHost: what the collection pages (the jewels', the artifacts'
// and the trophies') read of the game script that owns them: what the
// player was awarded, the rooms' buttons a page hides while it shows, and
// the tournament room's input.  The game script implements it.  Main
// thread only.
#pragma once

class CastMemberButton;
class WorldMap;

class CollectionHost {
 public:
  virtual ~CollectionHost() = default;

  virtual bool GetJewelAwarded(int kind) = 0;
  virtual int GetArtifactAwarded(int artifact) = 0;
  virtual bool GetTrophyAwarded(int trophy) = 0;
  virtual void SetTournamentRoomInputEnabled(bool on) = 0;
  virtual WorldMap* GetWorldMap() const = 0;
  virtual CastMemberButton* GetTournamentRoomMenuButton() const = 0;
  // The input of the map room behind a page (its exhibits and menu button).
  virtual void SetMapRoomInputEnabled(bool) {}
};
