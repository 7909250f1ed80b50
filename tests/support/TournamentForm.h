// The tournament's form bodies read back as the server reads them: the
// fields in their order, each value deciphered.  Used by the request tests
// and by the tests' server, which checks each done request's "mv".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/core/PC1.h"
#include "match3/meta/TournamentRequest.h"

namespace testsupport {

struct TournamentForm {
  std::vector<std::pair<std::wstring, std::wstring>> fields;  // name, plain value

  // A body "name=value&name=value" (narrow or wide), its values deciphered.
  static TournamentForm Read(const std::wstring& body) {
    TournamentForm form;
    if (body.empty()) return form;
    for (const std::wstring& part : TournamentRequest::Split(body, L'&')) {
      const size_t eq = part.find(L'=');
      const std::wstring name = part.substr(0, eq);
      const std::wstring value = eq == std::wstring::npos ? std::wstring() : part.substr(eq + 1);
      form.fields.emplace_back(name, PC1::Decrypt(value));
    }
    return form;
  }
  static TournamentForm Read(const std::string& body) { return Read(std::wstring(body.begin(), body.end())); }

  bool Has(const std::wstring& name) const {
    for (const auto& f : fields)
      if (f.first == name) return true;
    return false;
  }
  std::wstring Get(const std::wstring& name) const {
    for (const auto& f : fields)
      if (f.first == name) return f.second;
    return std::wstring();
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const auto& f : fields) names.push_back(f.first);
    return names;
  }
  // The server's check of a done request: its mv against the one computed
  // from pdata, seed, score and rating.
  bool IntegrityHolds() const {
    const int sent = TournamentRequest::ReadInt(Get(L"mv"));
    const int computed =
        TournamentRequest::Integrity(TournamentRequest::PdataIntegers(Get(L"pdata")), TournamentRequest::ReadInt(Get(L"seed")),
                                     TournamentRequest::ReadInt(Get(L"score")), TournamentRequest::ReadInt(Get(L"rating")));
    return Has(L"mv") && sent == computed;
  }
};

}  // namespace testsupport
