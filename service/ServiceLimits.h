// ServiceLimits: every bound of the local service in one place, each with
// its reason.  A peer's request is read, parsed and answered only within
// these; beyond them it gets an error reply and the connection closes.
#pragma once

#include <cstddef>

namespace ServiceLimits {

// The request line and the header lines together: the game's requests
// carry four short header lines.
constexpr size_t kMaxHeaderBytes = 16 * 1024;
constexpr int kMaxHeaderLines = 64;
// A tournament form body: the game refuses to send a whole request above
// one MiB (the done request of the longest record it keeps).
constexpr size_t kMaxBodyBytes = 1024 * 1024;
// Fields of one form or query: the done request has 17, a usage record 24.
constexpr size_t kMaxFormFields = 48;
// A whole exchange (reading the request and writing the reply) of one
// connection; a silent or trickling peer is cut off after it.
constexpr int kConnectionTimeoutMs = 5000;
// Connections served at once; more are refused at once with 503.
constexpr int kMaxConnections = 32;

// The tournament game's answer buffer is 25120 bytes, headers included:
// every tournament reply stays below it.
constexpr size_t kMaxTournamentReply = 25000;
// The web requests' answer buffer is 1024 bytes, headers included.
constexpr size_t kMaxWebReply = 1000;
// The news line's own share of a web reply.
constexpr size_t kMaxNewsBytes = 700;

// Texts kept for a player (the game's own inputs are shorter).
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxLocationBytes = 64;
constexpr size_t kMaxAddressBytes = 254;
constexpr size_t kMaxTrackQueryBytes = 1000;

// A move record: at most 4000 moves (what the game replays), each turning
// at most every cell of the 13 by 11 board.
constexpr int kMaxMoves = 4000;
constexpr int kMaxCellsPerMove = 13 * 11;
constexpr int kMaxColumn = 12;
constexpr int kMaxRow = 10;

// Ratings the service keeps.
constexpr int kMinRating = 100;
constexpr int kMaxRating = 3000;
constexpr int kStartingRating = 1500;

}  // namespace ServiceLimits
