// ServiceRouter: one request in, the bytes of its answer out.  The
// tournament's POST to "/quickmatch/qms" goes to the tournament desk, the
// GETs of "/dgu" and "/gametrack/Track" to the web desk; anything else,
// and a request that cannot be read, gets the HTTP status that says why.
// A tournament answer is one line followed by a line end, as the game
// reads the first line of the body.
#pragma once

#include <string>

#include "service/HttpRequest.h"
#include "service/Pc1Cipher.h"
#include "service/ServiceClock.h"
#include "service/TournamentDesk.h"
#include "service/WebDesk.h"

class ServiceStore;

class ServiceRouter {
 public:
  static constexpr const char* kTournamentPath = "/quickmatch/qms";
  static constexpr const char* kUpdatePath = "/dgu";
  static constexpr const char* kTrackPath = "/gametrack/Track";

  ServiceRouter(ServiceStore& store, const std::string& cipherKey);

  // The answer to the bytes received: a whole request, or one that the
  // reading found unfit (`parse` says how).
  std::string Answer(const HttpRequest& request, HttpRequest::Parse parse, const ServiceClock& clock);

 private:
  Pc1Cipher _cipher;
  TournamentDesk _tournament;
  WebDesk _web;
};
