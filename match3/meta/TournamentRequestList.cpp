/*
 * Holds each request from Start until Poll finds its outcome or the list ends. Poll takes a
 * finished request out of the vector before calling its game, so a request added during that call
 * does not disturb the loop.
 */
#include "match3/meta/TournamentRequestList.h"

#include "match3/meta/JewelGameTournament.h"

TournamentRequestList::~TournamentRequestList() {
  for (auto& request : _requests) {
    if (JewelGameTournament* owner = request->GetOwner()) owner->ForgetRequest(request.get());
    request->DetachOwner();
  }
  _requests.clear();
}

KXTournamentSocket* TournamentRequestList::Start(Framework* framework, JewelGameTournament* owner,
                                                 const std::wstring& body) {
  if (_hasServer)
    _requests.push_back(std::make_unique<KXTournamentSocket>(framework, owner, body, _server));
  else
    _requests.push_back(std::make_unique<KXTournamentSocket>(framework, owner, body));
  return _requests.back().get();
}

void TournamentRequestList::Poll() {
  for (size_t i = 0; i < _requests.size();) {
    int code = 0;
    std::wstring text, help;
    if (!_requests[i]->TakeOutcome(code, text, help)) {
      ++i;
      continue;
    }
    std::unique_ptr<KXTournamentSocket> finished = std::move(_requests[i]);
    // The next request moves into slot i, so i is not advanced.
    _requests.erase(_requests.begin() + static_cast<std::ptrdiff_t>(i));
    if (JewelGameTournament* owner = finished->GetOwner()) {
      // Detached before the callback; the request itself is deleted only after the callback
      // returns.
      finished->DetachOwner();
      owner->OnRequestFinished(code, text, help);
    }
  }
}
