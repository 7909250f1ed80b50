/*
 * Answers the game's web queries with one marked line and writes to the store what has to be kept.
 * VersionOrRelay serves two kinds of query: one with a from or to field goes to the outbox,
 * another has its version compared with the offered one and gets an update or the news. Track
 * files usage records. A refused query still counts as answered, with stored left true; stored is
 * false only when a store write failed, and the body is then empty.
 */
#include "service/WebDesk.h"

#include "service/FormFields.h"
#include "service/Latin1Text.h"
#include "service/ServiceLimits.h"
#include "service/ServiceStore.h"

namespace {

// The parts of a marked reply are separated by "*": a text that goes into
// one loses its stars and line ends.
std::string Part(const std::string& utf8, size_t limit) {
  std::string text = Latin1Text::Clean(Latin1Text::FromUtf8(utf8), limit);
  for (char& c : text)
    if (c == '*') c = ' ';
  return text;
}

std::vector<long> VersionParts(const std::string& version) {
  std::vector<long> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = version.find('.', start);
    const std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    long value = 0;
    for (char c : part) {
      // One bad character makes the whole part 0, so "2b" counts 0, not 2. The bound is tested
      // before each further digit, which keeps value at 1000000009 or less, within even a 32-bit
      // long.
      if (c < '0' || c > '9' || value > 100000000) {
        value = 0;
        break;
      }
      value = value * 10 + (c - '0');
    }
    parts.push_back(value);
    if (dot == std::string::npos || parts.size() > 16) return parts;
    start = dot + 1;
  }
}

}  // namespace

bool WebDesk::IsNewer(const std::string& offered, const std::string& running) {
  const std::vector<long> a = VersionParts(offered);
  const std::vector<long> b = VersionParts(running);
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    // Padding the shorter list makes "1.2" and "1.2.0" equal, so neither is newer than the other.
    const long x = i < a.size() ? a[i] : 0;
    const long y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

bool WebDesk::IsAddress(const std::string& address) {
  if (address.empty() || address.size() > ServiceLimits::kMaxAddressBytes) return false;
  for (char c : address) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return false;
  }
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
  const size_t dot = address.find('.', at + 1);
  return dot != std::string::npos && dot > at + 1 && dot + 1 < address.size();
}

WebDesk::Answer WebDesk::VersionOrRelay(const std::string& query, const ServiceClock& clock) {
  FormFields fields;
  if (!fields.Read(query, true)) return {true, "DGU*err*The request could not be read.*"};
  const std::string game = fields.Get("game").value_or("");
  const std::string dist = fields.Get("dist").value_or("");
  // Either field alone selects the relay. A missing to becomes empty and is refused by IsAddress,
  // while an empty from passes.
  if (fields.Get("from") || fields.Get("to")) {
    const std::string from = fields.Get("from").value_or("");
    const std::string to = fields.Get("to").value_or("");
    // Only the friend's address must be one (the game checks no more); the
    // sender's is kept as given, within bounds.
    bool plainSender = from.size() <= ServiceLimits::kMaxAddressBytes;
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and would count
    // as a control character.
    for (char c : from)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) plainSender = false;
    if (!IsAddress(to) || !plainSender) return {true, "DGU*err*The address was refused.*"};
    const size_t n = ServiceLimits::kMaxNameBytes;
    if (!_store.AddOutbox(Latin1Text::ToUtf8(from), Latin1Text::ToUtf8(to), Latin1Text::ToUtf8(Part(game, n)),
                          Latin1Text::ToUtf8(Part(dist, n)), clock.seconds))
      return {false, std::string()};
    return {true, "DGU*ok"};
  }

  const std::string running = fields.Get("ver").value_or("");
  const std::string offered = _store.Setting("offerversion", "");
  // A query without ver compares as version 0, so an offered version with a part above 0 is newer.
  if (!offered.empty() && IsNewer(offered, running)) {
    const bool required = _store.Setting("offerrequired", "0") == "1";
    const std::string url = Part(_store.Setting("offerurl", ""), ServiceLimits::kMaxAddressBytes);
    const std::string message = Part(_store.Setting("offermessage", ""), ServiceLimits::kMaxNewsBytes / 2);
    return {true, std::string("DGU*") + (required ? "oof*" : "ood*") + url + "*" + message + "*"};
  }
  const std::string news = Part(_store.Setting("news", kDefaultNews), ServiceLimits::kMaxNewsBytes);
  if (news.empty()) return {true, "DGU*none*"};
  return {true, "DGU*news*" + news + "*"};
}

WebDesk::Answer WebDesk::Track(const std::string& query, const ServiceClock& clock) {
  FormFields fields;
  if (query.size() > ServiceLimits::kMaxTrackQueryBytes || !fields.Read(query, true))
    return {true, "DGU*err*The record could not be read.*"};
  const std::string command = fields.Get("cmd").value_or("");
  if (command != "startgame" && command != "endlevel") return {true, "DGU*err*Unknown record.*"};
  // The query is stored whole, as it came; the parsed fields serve only to check cmd.
  if (!_store.AddUsage(command, Latin1Text::ToUtf8(query), clock.seconds)) return {false, std::string()};
  return {true, "DGU*ok"};
}
