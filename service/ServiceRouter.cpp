/*
 * Maps the outcome of reading a request, then its path and method, to one composed HTTP reply.
 * Unfit requests are answered before the path is looked at; the rest go to a desk, whose text
 * becomes the body. Both desks work on the same store.
 */
#include "service/ServiceRouter.h"

#include "service/HttpReply.h"

// Members are built in the order they are declared, so _cipher has to stay declared before
// _tournament, which is handed it.
ServiceRouter::ServiceRouter(ServiceStore& store, const std::string& cipherKey)
    : _cipher(cipherKey), _tournament(store, _cipher), _web(store) {}

std::string ServiceRouter::Answer(const HttpRequest& request, HttpRequest::Parse parse, const ServiceClock& clock) {
  switch (parse) {
    case HttpRequest::Parse::kComplete:
      break;
    case HttpRequest::Parse::kTooLarge:
      return HttpReply::Compose(HttpReply::kTooLarge, "The request is too large.\r\n");
    case HttpRequest::Parse::kLengthRequired:
      return HttpReply::Compose(HttpReply::kLengthRequired, "The request has no length.\r\n");
    case HttpRequest::Parse::kNotImplemented:
      return HttpReply::Compose(HttpReply::kNotImplemented, "The request is not served here.\r\n");
    // A request that never became whole is answered like a malformed one.
    case HttpRequest::Parse::kIncomplete:
    case HttpRequest::Parse::kBadRequest:
      return HttpReply::Compose(HttpReply::kBadRequest, "The request could not be read.\r\n");
  }

  const std::string path = request.Path();
  const bool post = request.method == "POST";
  if (path == kTournamentPath) {
    if (!post) return HttpReply::Compose(HttpReply::kMethodNotAllowed, "Post the tournament's form here.\r\n");
    const TournamentDesk::Answer a = _tournament.Handle(request.body, clock);
    // `stored` is false only for store failures; a form the desk refuses comes back with `stored`
    // true and its error key goes out with status 200.
    if (!a.stored) return HttpReply::Compose(HttpReply::kInternalError, "The tournament could not be stored.\r\n");
    return HttpReply::Compose(HttpReply::kOk, a.line + "\r\n");
  }
  if (path == kUpdatePath || path == kTrackPath) {
    if (post) return HttpReply::Compose(HttpReply::kMethodNotAllowed, "Only GET is served here.\r\n");
    const WebDesk::Answer a =
        path == kUpdatePath ? _web.VersionOrRelay(request.Query(), clock) : _web.Track(request.Query(), clock);
    if (!a.stored) return HttpReply::Compose(HttpReply::kInternalError, "DGU*err*The record could not be stored.*");
    return HttpReply::Compose(HttpReply::kOk, a.body);
  }
  return HttpReply::Compose(HttpReply::kNotFound, "Nothing is served at this address.\r\n");
}
