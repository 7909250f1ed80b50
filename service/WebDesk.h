// WebDesk: the update server and the tracking server of the game's web
// requests, answered with the markers the game looks for.
//
// "/dgu" with "ver", "game" and "dist": the version check.  An update is
// offered ("DGU*ood*address*message*", or "oof*" when it is required)
// when the settings name a version newer than the game's; otherwise the
// news line of the main menu ("DGU*news*text*"), or "DGU*none*".
// "/dgu" with "from" and "to": tell-a-friend; the message is kept in the
// outbox ("DGU*ok"); a friend's address that cannot be one is refused
// ("DGU*err*").
// "/gametrack/Track" with a usage record: stored ("DGU*ok").
#pragma once

#include <string>

#include "service/ServiceClock.h"

class ServiceStore;

class WebDesk {
 public:
  static constexpr const char* kDefaultNews =
      "The local tournament is open: win a tournament board and your game becomes a rival for the next player.";

  explicit WebDesk(ServiceStore& store) : _store(store) {}

  struct Answer {
    bool stored = true;  // false: the store failed
    std::string body;
  };
  Answer VersionOrRelay(const std::string& query, const ServiceClock& clock);
  Answer Track(const std::string& query, const ServiceClock& clock);

  // "1.2.10" after "1.2.9": the dotted numbers compared in turn (a part
  // that is no number counts 0, a missing part 0).
  static bool IsNewer(const std::string& offered, const std::string& running);
  // The friend's address: one "@" not first, a "." after it, no blanks or
  // control characters, at most 254 bytes.
  static bool IsAddress(const std::string& address);

 private:
  ServiceStore& _store;
};
