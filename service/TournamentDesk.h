// TournamentDesk: the tournament server's side of the game's two requests.
//
// start: the player is registered (met for the first time, at the rating
// the game sent) and gets an opponent: the recorded game of another
// player on the same board (same seed), closest in rating, replayed move
// by move by the game; or, when none is recorded, a computer opponent: the
// gentlest for a player's first game, else one of about the player's
// rating.  Reply: name|location|rating|computer flag
// [|move record, enciphered].
//
// done: the move record is checked (its form and the integrity value);
// the game is stored (as a recorded opponent for others when the game
// says so and it holds moves), the player's rating moves by the usual
// expected-score rule, and the reply carries the new rating, the board's
// average score (the score to beat), the board's best player and today's
// best: rating|average|games|||0|best name|best location|today's best|
// today's name|today's location.
#pragma once

#include <string>

#include "service/ServiceClock.h"

class Pc1Cipher;
class ServiceStore;

class TournamentDesk {
 public:
  TournamentDesk(ServiceStore& store, const Pc1Cipher& cipher) : _store(store), _cipher(cipher) {}

  struct Answer {
    bool stored = true;  // false: the store failed, nothing was answered
    std::string line;    // the reply's one line, without its line end
  };
  Answer Handle(const std::string& body, const ServiceClock& clock);

  // The player's rating after a game: rating + K (result - expected), with
  // K 40 minus the games played up to 10 games, then 15 (as the game's own
  // update when it cannot reach the server); kept within the service's bounds.
  static int NewRating(int rating, int opponentRating, int resultHalves, int experience);

  struct ComputerOpponent {
    int rating;
    const char* name;
    const char* location;
  };
  // The computer opponent closest in rating.
  static const ComputerOpponent& ComputerFor(int rating);
  // The lowest-rated computer opponent: a new player's first.
  static const ComputerOpponent& Gentlest();

 private:
  Answer Start(const std::string& name, const std::string& location, int seed, int rating, const ServiceClock& clock);

  ServiceStore& _store;
  const Pc1Cipher& _cipher;
};
