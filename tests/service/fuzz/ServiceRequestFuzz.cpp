// Feeds arbitrary bytes to the service as a peer would send them: read as
// an HTTP request and answered by the router (over a store in memory);
// then the same bytes as a tournament form body and as the queries of the
// web requests.  Every answer must be one whole HTTP answer whose length
// header tells its body, a tournament answer one line that fits the
// game's answer buffer, a web answer one that fits the web request's.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "service/HttpRequest.h"
#include "service/ServiceLimits.h"
#include "service/ServiceRouter.h"
#include "service/ServiceStore.h"

namespace {

ServiceRouter& Router() {
  static std::unique_ptr<ServiceStore> store = [] {
    std::string error;
    auto s = ServiceStore::Open(":memory:", error);
    if (!s) std::abort();
    return s;
  }();
  static ServiceRouter router(*store, "Kx3-Tourney.Key!");
  return router;
}

// The body of a whole answer; aborts when the answer is not one.
std::string Body(const std::string& answer) {
  if (answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  const size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) std::abort();
  const size_t at = answer.find("Content-Length: ");
  if (at == std::string::npos || at > end) std::abort();
  const std::string body = answer.substr(end + 4);
  if (std::to_string(body.size()) != answer.substr(at + 16, answer.find("\r\n", at) - at - 16)) std::abort();
  return body;
}

HttpRequest Made(const char* method, const std::string& target, const std::string& body) {
  HttpRequest r;
  r.method = method;
  r.target = target;
  r.version = "HTTP/1.1";
  r.body = body;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ServiceClock clock;
  clock.seconds = 1;
  clock.day = "2026-01-01";
  ServiceRouter& router = Router();

  HttpRequest request;
  const HttpRequest::Parse parse = HttpRequest::Read(bytes, request);
  if (parse == HttpRequest::Parse::kComplete && request.consumed > bytes.size()) std::abort();
  if (parse != HttpRequest::Parse::kIncomplete) Body(router.Answer(request, parse, clock));

  const std::string line = Body(router.Answer(Made("POST", ServiceRouter::kTournamentPath, bytes),
                                              HttpRequest::Parse::kComplete, clock));
  if (line.size() + 200 > ServiceLimits::kMaxTournamentReply || line.find("\r\n") + 2 != line.size()) std::abort();
  for (const char* path : {ServiceRouter::kUpdatePath, ServiceRouter::kTrackPath}) {
    const std::string answer = router.Answer(Made("GET", std::string(path) + "?" + bytes, ""),
                                             HttpRequest::Parse::kComplete, clock);
    Body(answer);
    if (answer.size() > ServiceLimits::kMaxWebReply) std::abort();
  }
  return 0;
}
