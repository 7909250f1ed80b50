// ServiceStore: the service's SQLite file: the tournament's players and
// their ratings, every finished game with its move record (the recorded
// opponents of later players), the usage records of the tracker, the
// tell-a-friend outbox (kept, never sent anywhere) and the web service's
// settings (the news line and the update offer).
//
// One connection, used under a lock by every connection thread; every
// statement binds its values.  Texts are UTF-8.  A failed statement makes
// the call return false (or nothing), never throws.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ServiceStore {
 public:
  // Opens (and on first use creates) the store; ":memory:" keeps it in
  // memory.  Nothing and the reason when the file cannot be used.
  static std::unique_ptr<ServiceStore> Open(const std::string& path, std::string& error);
  ~ServiceStore();
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  struct Player {
    std::string name;
    std::string location;
    int rating = 0;
    int games = 0;
    int wins = 0;
    int losses = 0;
    int ties = 0;
  };
  // A player met for the first time starts at `rating`; a known one keeps
  // the rating the service holds and takes the new location.
  bool RegisterPlayer(const std::string& name, const std::string& location, int rating, int64_t now);
  std::optional<Player> FindPlayer(const std::string& name);

  struct Game {
    int64_t id = 0;
    int seed = 0;
    int board = 0;
    std::string name;
    std::string location;
    int rating = 0;
    int score = 0;
    int resultHalves = 0;
    std::string opponentName;
    int opponentRating = 0;
    bool recorded = false;  // the move record may be replayed to others
    std::string pdata;
    std::string day;  // "YYYY-MM-DD", local time
    int64_t created = 0;
  };
  // Stores a finished game and the player's new rating and record, in one
  // transaction.
  bool AddGame(const Game& game, const std::string& location, int newRating);
  // Recorded games of the seed by other players than `exclude`, the
  // closest in rating to `rating` first (the newest among equals).
  std::vector<Game> RecordedGames(int seed, const std::string& exclude, int rating, int limit);

  struct BoardStats {
    int games = 0;
    int average = 0;
    int topScore = 0;
    std::string topName, topLocation;
    bool hasToday = false;
    int todayScore = 0;
    std::string todayName, todayLocation;
  };
  std::optional<BoardStats> Stats(int seed, const std::string& day);

  bool AddUsage(const std::string& command, const std::string& query, int64_t now);
  bool AddOutbox(const std::string& from, const std::string& to, const std::string& game, const std::string& dist,
                 int64_t now);

  // The web service's settings: "news", "offerversion", "offerurl",
  // "offermessage", "offerrequired".
  std::string Setting(const std::string& key, const std::string& fallback);
  bool SetSetting(const std::string& key, const std::string& value);

 private:
  explicit ServiceStore(sqlite3* db) : _db(db) {}
  bool Exec(const char* sql);

  std::mutex _mutex;
  sqlite3* _db;
};
