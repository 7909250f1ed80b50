// FormFields: the "name=value&name=value" fields of a form body or of a
// query.  The tournament's body is taken as it is (its values are digits,
// "-" and "."); the web requests' queries are percent-decoded.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class FormFields {
 public:
  // False when a field repeats, a percent escape is broken or there are
  // more fields than any request of the game carries.
  bool Read(const std::string& text, bool percentDecoded);

  // The value of a field, nothing when it is absent.
  std::optional<std::string> Get(const std::string& name) const;
  size_t Count() const { return _fields.size(); }

  // "%41" to "A", "+" to a blank; nothing for a broken escape.
  static std::optional<std::string> PercentDecode(const std::string& text);

 private:
  std::vector<std::pair<std::string, std::string>> _fields;
};
