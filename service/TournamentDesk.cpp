#include "service/TournamentDesk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "service/FormFields.h"
#include "service/Latin1Text.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceLimits.h"
#include "service/ServiceStore.h"
#include "service/TournamentForm.h"

namespace {

// Recorded games looked at for one opponent: the closest that fits the
// game's answer buffer is taken.
constexpr int kOpponentCandidates = 8;
// Room for the status line and the header lines of the reply.
constexpr size_t kReplyHeadRoom = 200;
// The name a player without one plays under.
constexpr const char* kGuestName = "Guest";

const TournamentDesk::ComputerOpponent kComputerOpponents[] = {
    {1200, "Pebble", "Sandy Cove"},    {1350, "Tumble", "Mill Lane"},  {1500, "Marble", "Old Quarry"},
    {1650, "Garnet", "Rivermouth"},    {1800, "Sapphire", "Hill Fort"}, {2000, "Diamond", "High Tower"},
};

int ClampRating(int rating) { return std::clamp(rating, ServiceLimits::kMinRating, ServiceLimits::kMaxRating); }

// A stored text as it goes into a reply token.
std::string Token(const std::string& utf8, size_t limit) {
  return Latin1Text::Clean(Latin1Text::FromUtf8(utf8), limit);
}

std::string PlayerName(const std::string& sent) {
  const std::string name = Latin1Text::Clean(sent, ServiceLimits::kMaxNameBytes);
  return Latin1Text::ToUtf8(name.empty() ? std::string(kGuestName) : name);
}

}  // namespace

int TournamentDesk::NewRating(int rating, int opponentRating, int resultHalves, int experience) {
  const int k = experience <= 10 ? 40 - std::max(experience, 0) : 15;
  const double expected =
      1.0 / (1.0 + std::pow(10.0, (ClampRating(opponentRating) - ClampRating(rating)) / 400.0));
  const double change = k * (resultHalves / 2.0 - expected);
  return ClampRating(ClampRating(rating) + static_cast<int>(std::lround(change)));
}

const TournamentDesk::ComputerOpponent& TournamentDesk::ComputerFor(int rating) {
  const ComputerOpponent* best = &kComputerOpponents[0];
  for (const ComputerOpponent& c : kComputerOpponents)
    if (std::abs(c.rating - rating) < std::abs(best->rating - rating)) best = &c;
  return *best;
}

const TournamentDesk::ComputerOpponent& TournamentDesk::Gentlest() {
  const ComputerOpponent* gentlest = &kComputerOpponents[0];
  for (const ComputerOpponent& c : kComputerOpponents)
    if (c.rating < gentlest->rating) gentlest = &c;
  return *gentlest;
}

TournamentDesk::Answer TournamentDesk::Handle(const std::string& body, const ServiceClock& clock) {
  FormFields fields;
  if (!fields.Read(body, false)) return {true, TournamentForm::ErrorKey(TournamentForm::Problem::kBadParams)};
  TournamentForm::Command command = TournamentForm::Command::kNone;
  TournamentForm::Start start;
  TournamentForm::Done done;
  const TournamentForm::Problem problem = TournamentForm::Read(fields, _cipher, command, start, done);
  if (problem != TournamentForm::Problem::kNone) return {true, TournamentForm::ErrorKey(problem)};
  if (command == TournamentForm::Command::kStart)
    return Start(start.name, start.location, start.seed, start.rating, clock);

  const std::string name = PlayerName(done.name);
  const std::string location = Latin1Text::ToUtf8(Latin1Text::Clean(done.location, ServiceLimits::kMaxLocationBytes));
  const int newRating = NewRating(done.rating, done.opponentRating, done.resultHalves, done.experience);
  ServiceStore::Game game;
  game.seed = done.seed;
  game.board = done.board;
  game.name = name;
  game.location = location;
  game.rating = ClampRating(done.rating);
  game.score = done.score;
  game.resultHalves = done.resultHalves;
  game.opponentName = Latin1Text::ToUtf8(Latin1Text::Clean(done.opponentName, ServiceLimits::kMaxNameBytes));
  game.opponentRating = ClampRating(done.opponentRating);
  // Only a game with moves can be replayed; the game withholds the others.
  game.recorded = done.storeData == 1 && !done.moves.empty();
  game.pdata = done.pdata;
  game.day = clock.day;
  game.created = clock.seconds;
  if (!_store.AddGame(game, location, newRating)) return {false, std::string()};
  const std::optional<ServiceStore::BoardStats> stats = _store.Stats(done.seed, clock.day);
  if (!stats) return {false, std::string()};

  const size_t n = ServiceLimits::kMaxNameBytes;
  std::string line = std::to_string(newRating) + "|" + std::to_string(stats->average) + "|" +
                     std::to_string(stats->games) + "|||0|" + Token(stats->topName, n) + "|" +
                     Token(stats->topLocation, n);
  if (stats->hasToday) {
    line += "|" + std::to_string(stats->todayScore) + "|" + Token(stats->todayName, n) + "|" +
            Token(stats->todayLocation, n);
  }
  return {true, line};
}

TournamentDesk::Answer TournamentDesk::Start(const std::string& sentName, const std::string& sentLocation, int seed,
                                             int rating, const ServiceClock& clock) {
  const std::string name = PlayerName(sentName);
  const std::string location = Latin1Text::ToUtf8(Latin1Text::Clean(sentLocation, ServiceLimits::kMaxLocationBytes));
  if (!_store.RegisterPlayer(name, location, ClampRating(rating), clock.seconds)) return {false, std::string()};

  const size_t n = ServiceLimits::kMaxNameBytes;
  for (const ServiceStore::Game& g : _store.RecordedGames(seed, name, ClampRating(rating), kOpponentCandidates)) {
    // A record that no longer reads whole is never handed to a game.
    const std::optional<std::vector<TournamentForm::Move>> moves = TournamentForm::ReadMoves(g.pdata);
    if (!moves || moves->empty()) continue;
    const std::string head = Token(g.name, n) + "|" + Token(g.location, n) + "|" + std::to_string(g.rating) + "|0|";
    // Enciphered as the game sends its own; a record too long for that
    // goes plain (the game reads both), one too long for either not at all.
    const std::string enciphered = _cipher.Encrypt(g.pdata);
    if (head.size() + enciphered.size() + kReplyHeadRoom <= ServiceLimits::kMaxTournamentReply)
      return {true, head + enciphered};
    if (head.size() + g.pdata.size() + kReplyHeadRoom <= ServiceLimits::kMaxTournamentReply)
      return {true, head + g.pdata};
  }
  // A player with no finished game on record meets the gentlest computer
  // opponent first; from the next game on, the one closest in rating.
  const std::optional<ServiceStore::Player> known = _store.FindPlayer(name);
  if (!known) return {false, std::string()};
  const ComputerOpponent& c = known->games == 0 ? Gentlest() : ComputerFor(ClampRating(rating));
  return {true, std::string(c.name) + "|" + c.location + "|" + std::to_string(c.rating) + "|1"};
}
