/*
 * Turns the bytes received so far into a request or a verdict on them. Read starts again from the
 * first byte at each call: it finds the end of the head, checks the request line and the header
 * lines, then takes the body's length from the headers and asks for more until that many bytes are
 * there. The fields of the result are whole only with kComplete.
 */
#include "service/HttpRequest.h"

#include <strings.h>

#include "service/ServiceLimits.h"

namespace {

bool IsTokenChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b <= 0x20 || b >= 0x7F) return false;
  return std::string("()<>@,;:\\\"/[]?={}").find(c) == std::string::npos;
}

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

// A line of the head up to its CR LF (a bare LF also ends it).
bool NextLine(const std::string& head, size_t& at, std::string& line) {
  const size_t lf = head.find('\n', at);
  if (lf == std::string::npos) return false;
  size_t end = lf;
  // The test against `at` keeps the look back inside this line when the line is empty.
  if (end > at && head[end - 1] == '\r') --end;
  line = head.substr(at, end - at);
  at = lf + 1;
  return true;
}

}  // namespace

HttpRequest::Parse HttpRequest::Read(const std::string& bytes, HttpRequest& out) {
  out = HttpRequest();
  // The head ends at the first empty line.
  size_t headEnd = bytes.find("\r\n\r\n");
  size_t bodyStart = headEnd == std::string::npos ? std::string::npos : headEnd + 4;
  const size_t bareEnd = bytes.find("\n\n");
  if (bareEnd != std::string::npos && (headEnd == std::string::npos || bareEnd < headEnd)) {
    headEnd = bareEnd;
    bodyStart = bareEnd + 2;
  }
  if (headEnd == std::string::npos) {
    return bytes.size() > ServiceLimits::kMaxHeaderBytes ? Parse::kTooLarge : Parse::kIncomplete;
  }
  if (headEnd > ServiceLimits::kMaxHeaderBytes) return Parse::kTooLarge;
  // After CR LF the cut keeps the CR, and the added LF completes the last line's end. After bare
  // LFs it keeps the first LF, and the added one makes the empty line that stops the header loop.
  const std::string head = bytes.substr(0, headEnd + 1) + "\n";

  size_t at = 0;
  std::string line;
  if (!NextLine(head, at, line)) return Parse::kBadRequest;
  const size_t sp1 = line.find(' ');
  const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
  // Exactly two blanks are allowed. In "GET /a HTTP/1.1" they stand at 3 and 6, so the target is
  // the two characters from 4.
  if (sp1 == std::string::npos || sp2 == std::string::npos || line.find(' ', sp2 + 1) != std::string::npos)
    return Parse::kBadRequest;
  out.method = line.substr(0, sp1);
  out.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  out.version = line.substr(sp2 + 1);
  if (out.method.empty() || out.target.empty() || out.target[0] != '/') return Parse::kBadRequest;
  for (char c : out.method)
    if (!IsTokenChar(c)) return Parse::kBadRequest;
  for (char c : out.target)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return Parse::kBadRequest;
  if (out.version != "HTTP/1.1" && out.version != "HTTP/1.0") return Parse::kBadRequest;

  while (NextLine(head, at, line)) {
    if (line.empty()) break;
    if (static_cast<int>(out.headers.size()) >= ServiceLimits::kMaxHeaderLines) return Parse::kTooLarge;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return Parse::kBadRequest;
    const std::string name = line.substr(0, colon);
    for (char c : name)
      if (!IsTokenChar(c)) return Parse::kBadRequest;
    out.headers.emplace_back(name, Trim(line.substr(colon + 1)));
  }

  if (out.method != "GET" && out.method != "POST") return Parse::kNotImplemented;
  if (!out.Header("Transfer-Encoding").empty()) return Parse::kNotImplemented;

  size_t length = 0;
  bool hasLength = false;
  for (const auto& [name, value] : out.headers) {
    if (strcasecmp(name.c_str(), "Content-Length") != 0) continue;
    // At most nine digits reach the conversion, so n stays at or below 999999999 and cannot
    // overflow.
    if (value.empty() || value.size() > 9) return value.size() > 9 ? Parse::kTooLarge : Parse::kBadRequest;
    size_t n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return Parse::kBadRequest;
      n = n * 10 + static_cast<size_t>(c - '0');
    }
    // Two lengths that differ leave the body's end unknown.
    if (hasLength && n != length) return Parse::kBadRequest;
    length = n;
    hasLength = true;
  }
  if (out.method == "POST" && !hasLength) return Parse::kLengthRequired;
  if (length > ServiceLimits::kMaxBodyBytes) return Parse::kTooLarge;
  // bodyStart is never past the end of `bytes`, so the subtraction cannot wrap; adding nothing to
  // `length` keeps the comparison exact.
  if (bytes.size() - bodyStart < length) return Parse::kIncomplete;
  out.body = bytes.substr(bodyStart, length);
  // Counts head and body: a head ending at byte 40 with a body of 10 gives 50.
  out.consumed = bodyStart + length;
  return Parse::kComplete;
}

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::string();
}

// Without a "?" find gives npos, and substr then returns the whole target.
std::string HttpRequest::Path() const { return target.substr(0, target.find('?')); }

std::string HttpRequest::Query() const {
  const size_t q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}
