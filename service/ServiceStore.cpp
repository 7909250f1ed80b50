/*
 * Keeps the service's records in SQLite through one shared connection. Each public call on an open
 * store takes the mutex, prepares its own Statement, binds, steps and copies the results out
 * before the lock goes. Open sets up the connection and tables before anyone else can hold the
 * object. A finished game touches two tables and so runs in an explicit transaction; the other
 * writes are single statements, which SQLite commits on their own.
 */
#include "service/ServiceStore.h"

namespace {

// How long SQLite keeps retrying when another connection holds the file's lock, before the
// statement fails.
constexpr int kBusyTimeoutMs = 2000;

// Run at every Open, so each statement must be harmless on an existing file. IF NOT EXISTS leaves
// an old table as it is: a column added here does not reach stores already created.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " name TEXT PRIMARY KEY, location TEXT NOT NULL, rating INTEGER NOT NULL,"
    " games INTEGER NOT NULL DEFAULT 0, wins INTEGER NOT NULL DEFAULT 0,"
    " losses INTEGER NOT NULL DEFAULT 0, ties INTEGER NOT NULL DEFAULT 0,"
    " first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY, seed INTEGER NOT NULL, board INTEGER NOT NULL, name TEXT NOT NULL,"
    " location TEXT NOT NULL, rating INTEGER NOT NULL, score INTEGER NOT NULL, result INTEGER NOT NULL,"
    " opp_name TEXT NOT NULL, opp_rating INTEGER NOT NULL, recorded INTEGER NOT NULL, pdata TEXT NOT NULL,"
    " day TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS games_by_seed ON games(seed, recorded);"
    "CREATE TABLE IF NOT EXISTS usage (id INTEGER PRIMARY KEY, command TEXT NOT NULL, query TEXT NOT NULL,"
    " received INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY, sender TEXT NOT NULL, recipient TEXT NOT NULL,"
    " game TEXT NOT NULL, dist TEXT NOT NULL, received INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// One prepared statement, finalised when it goes.
class Statement {
 public:
  // When preparing fails, _stmt stays null and _ok false; the later binds are then skipped and
  // Step reports an error.
  Statement(sqlite3* db, const char* sql) { _ok = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) == SQLITE_OK; }
  // Finalising null does nothing. Methods declare their Statement after the lock guard, so it is
  // finalised while the mutex is still held.
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1. One failed bind clears _ok for good, so callers can chain binds and
  // check only the final step. SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string
  // may be passed.
  Statement& Bind(int index, const std::string& text) {
    if (_ok) _ok = sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK;
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    if (_ok) _ok = sqlite3_bind_int64(_stmt, index, value) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE, or an error code.
  int Step() { return _ok ? sqlite3_step(_stmt) : SQLITE_ERROR; }
  // For statements that return no rows: a row counts as failure here.
  bool Run() { return Step() == SQLITE_DONE; }
  int Int(int column) { return sqlite3_column_int(_stmt, column); }
  int64_t Int64(int column) { return sqlite3_column_int64(_stmt, column); }
  // Columns count from 0, unlike parameters. The text is fetched before its byte count, so the
  // count is that of the UTF-8 form; NULL gives an empty string.
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(_stmt, column)) : std::string();
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
  bool _ok = false;
};

}  // namespace

std::unique_ptr<ServiceStore> ServiceStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message belongs to that
    // handle, so it is copied before the close.
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the handle, and an early return closes it through the destructor.
  std::unique_ptr<ServiceStore> store(new ServiceStore(db));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A finished game is on the disk before the game hears of it.
  if (!store->Exec("PRAGMA synchronous=FULL;") || !store->Exec(kSchema)) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

// sqlite3_close refuses while statements are open; none are, as every Statement lives within a
// single call.
ServiceStore::~ServiceStore() { sqlite3_close(_db); }

// Takes no lock: AddGame calls it with the mutex held, and locking the non-recursive mutex again
// would hang.
bool ServiceStore::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// ?4 fills both first_seen and last_seen of a new row; on a known name only the location and
// last_seen change. The game count stays 0 until AddGame, which is how TournamentDesk recognises a
// newcomer.
bool ServiceStore::RegisterPlayer(const std::string& name, const std::string& location, int rating, int64_t now) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db,
              "INSERT INTO players(name, location, rating, first_seen, last_seen) VALUES(?1, ?2, ?3, ?4, ?4)"
              " ON CONFLICT(name) DO UPDATE SET location = excluded.location, last_seen = excluded.last_seen");
  return s.Bind(1, name).Bind(2, location).Bind(3, rating).Bind(4, now).Run();
}

std::optional<ServiceStore::Player> ServiceStore::FindPlayer(const std::string& name) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db, "SELECT name, location, rating, games, wins, losses, ties FROM players WHERE name = ?1");
  s.Bind(1, name);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  Player p;
  p.name = s.Text(0);
  p.location = s.Text(1);
  p.rating = s.Int(2);
  p.games = s.Int(3);
  p.wins = s.Int(4);
  p.losses = s.Int(5);
  p.ties = s.Int(6);
  return p;
}

bool ServiceStore::AddGame(const Game& g, const std::string& location, int newRating) {
  std::lock_guard<std::mutex> lock(_mutex);
  // IMMEDIATE claims the write lock at the start, so waiting for another writer happens here and
  // not halfway through the two inserts.
  if (!Exec("BEGIN IMMEDIATE;")) return false;
  Statement add(_db,
                "INSERT INTO games(seed, board, name, location, rating, score, result, opp_name, opp_rating,"
                " recorded, pdata, day, created) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
  add.Bind(1, g.seed).Bind(2, g.board).Bind(3, g.name).Bind(4, g.location).Bind(5, g.rating).Bind(6, g.score);
  add.Bind(7, g.resultHalves).Bind(8, g.opponentName).Bind(9, g.opponentRating).Bind(10, g.recorded ? 1 : 0);
  add.Bind(11, g.pdata).Bind(12, g.day).Bind(13, g.created);
  // A new player's row starts with one game; for a known one the same values are added to the
  // totals, while the rating is replaced by newRating.
  Statement player(_db,
                   "INSERT INTO players(name, location, rating, games, wins, losses, ties, first_seen, last_seen)"
                   " VALUES(?1, ?2, ?3, 1, ?4, ?5, ?6, ?7, ?7) ON CONFLICT(name) DO UPDATE SET"
                   " location = excluded.location, rating = excluded.rating, games = games + 1,"
                   " wins = wins + excluded.wins, losses = losses + excluded.losses, ties = ties + excluded.ties,"
                   " last_seen = excluded.last_seen");
  player.Bind(1, g.name).Bind(2, location).Bind(3, newRating);
  // The result counts half points: 2 is a win, 1 a tie, 0 a loss. A result of 1 binds 0, 0, 1, so
  // exactly one total grows; other values would raise only the game count.
  player.Bind(4, g.resultHalves == 2 ? 1 : 0).Bind(5, g.resultHalves == 0 ? 1 : 0).Bind(6, g.resultHalves == 1 ? 1 : 0);
  player.Bind(7, g.created);
  // The player's row is not touched when the game's insert fails.
  if (!add.Run() || !player.Run()) {
    Exec("ROLLBACK;");
    return false;
  }
  if (!Exec("COMMIT;")) {
    // A failed commit can leave the transaction open, and the next BEGIN on this shared connection
    // would then fail.
    Exec("ROLLBACK;");
    return false;
  }
  return true;
}

// For a rating of 1500, a game at 1480 (20 away) comes before one at 1530 (30 away). The player's
// own games are left out by exact name.
std::vector<ServiceStore::Game> ServiceStore::RecordedGames(int seed, const std::string& exclude, int rating,
                                                            int limit) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db,
              "SELECT id, seed, board, name, location, rating, score, result, opp_name, opp_rating, pdata, day,"
              " created FROM games WHERE seed = ?1 AND recorded = 1 AND name <> ?2"
              " ORDER BY abs(rating - ?3), id DESC LIMIT ?4");
  s.Bind(1, seed).Bind(2, exclude).Bind(3, rating).Bind(4, limit);
  std::vector<Game> games;
  // An error ends the loop just as the last row does, so the caller gets the games read so far,
  // perhaps none.
  while (s.Step() == SQLITE_ROW) {
    Game g;
    g.id = s.Int64(0);
    g.seed = s.Int(1);
    g.board = s.Int(2);
    g.name = s.Text(3);
    g.location = s.Text(4);
    g.rating = s.Int(5);
    g.score = s.Int(6);
    g.resultHalves = s.Int(7);
    g.opponentName = s.Text(8);
    g.opponentRating = s.Int(9);
    g.recorded = true;
    g.pdata = s.Text(10);
    g.day = s.Text(11);
    g.created = s.Int64(12);
    games.push_back(std::move(g));
  }
  return games;
}

std::optional<ServiceStore::BoardStats> ServiceStore::Stats(int seed, const std::string& day) {
  std::lock_guard<std::mutex> lock(_mutex);
  BoardStats b;
  // The aggregate yields one row even for a seed without games, so a missing row means failure.
  // avg is then NULL and coalesce makes it 0; scores 10 and 11 average 10.5, rounded to 11.
  Statement count(_db, "SELECT count(*), coalesce(round(avg(score)), 0) FROM games WHERE seed = ?1");
  count.Bind(1, seed);
  if (count.Step() != SQLITE_ROW) return std::nullopt;
  b.games = count.Int(0);
  b.average = count.Int(1);
  // Among equal scores the lowest id, the game stored first, keeps the top place.
  Statement top(_db, "SELECT score, name, location FROM games WHERE seed = ?1 ORDER BY score DESC, id LIMIT 1");
  top.Bind(1, seed);
  if (top.Step() == SQLITE_ROW) {
    b.topScore = top.Int(0);
    b.topName = top.Text(1);
    b.topLocation = top.Text(2);
  }
  Statement today(_db,
                  "SELECT score, name, location FROM games WHERE seed = ?1 AND day = ?2 ORDER BY score DESC, id"
                  " LIMIT 1");
  // The day is compared as text, so it must have the form that games were stored with.
  today.Bind(1, seed).Bind(2, day);
  if (today.Step() == SQLITE_ROW) {
    // Tells a day without games from one whose best score is 0.
    b.hasToday = true;
    b.todayScore = today.Int(0);
    b.todayName = today.Text(1);
    b.todayLocation = today.Text(2);
  }
  return b;
}

bool ServiceStore::AddUsage(const std::string& command, const std::string& query, int64_t now) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db, "INSERT INTO usage(command, query, received) VALUES(?1, ?2, ?3)");
  return s.Bind(1, command).Bind(2, query).Bind(3, now).Run();
}

bool ServiceStore::AddOutbox(const std::string& from, const std::string& to, const std::string& game,
                             const std::string& dist, int64_t now) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db, "INSERT INTO outbox(sender, recipient, game, dist, received) VALUES(?1, ?2, ?3, ?4, ?5)");
  return s.Bind(1, from).Bind(2, to).Bind(3, game).Bind(4, dist).Bind(5, now).Run();
}

// The fallback also covers a failed query; a value stored as empty text is returned as it is.
std::string ServiceStore::Setting(const std::string& key, const std::string& fallback) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db, "SELECT value FROM settings WHERE key = ?1");
  s.Bind(1, key);
  return s.Step() == SQLITE_ROW ? s.Text(0) : fallback;
}

bool ServiceStore::SetSetting(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(_mutex);
  Statement s(_db,
              "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  return s.Bind(1, key).Bind(2, value).Run();
}
