/*
 * Splits "name=value" text into a list of pairs and looks values up by exact name. Read drops the
 * earlier fields, cuts the text at each "&" and a part at its first "=", decodes both halves on
 * request, and uses Get to refuse a repeated name. After a false result the pairs taken before the
 * failure are still held.
 */
#include "service/FormFields.h"

#include "service/ServiceLimits.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> FormFields::PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Two characters must follow the "%": in "%4" i is 0 and the size 2, so 2 >= 2 refuses it.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%41" gives 4 * 16 + 1 = 65, "A".
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool FormFields::Read(const std::string& text, bool percentDecoded) {
  _fields.clear();
  // The game ends its body with a line end after the counted bytes; a
  // peer that counts it in leaves it on the last value.
  std::string rest = text;
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  if (rest.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t amp = rest.find('&', start);
    const std::string part = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      std::string name = part.substr(0, eq);
      std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
      if (percentDecoded) {
        // Decoding comes after the split, so an escaped "%26" stays inside its value and separates
        // nothing.
        auto n = PercentDecode(name);
        auto v = PercentDecode(value);
        if (!n || !v) return false;
        name = *n;
        value = *v;
      }
      if (_fields.size() >= ServiceLimits::kMaxFormFields || Get(name)) return false;
      _fields.emplace_back(std::move(name), std::move(value));
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return true;
}

std::optional<std::string> FormFields::Get(const std::string& name) const {
  for (const auto& [key, value] : _fields)
    if (key == name) return value;
  return std::nullopt;
}
