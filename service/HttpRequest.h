// HttpRequest: one HTTP/1.x request as the service reads it from a peer:
// the request line, the header lines and, for a POST, the body of exactly
// Content-Length bytes.  Parse looks at the bytes received so far and says
// whether the request is whole, needs more bytes, or can never be served
// (with the status the reply carries).  Nothing is allocated beyond the
// limits of ServiceLimits.
#pragma once

#include <string>
#include <utility>
#include <vector>

class HttpRequest {
 public:
  enum class Parse {
    kIncomplete,      // more bytes may make it whole
    kComplete,        // `consumed` bytes hold the whole request
    kBadRequest,      // 400: no request line, a broken header, a bad length
    kTooLarge,        // 413: headers or body beyond the limits
    kLengthRequired,  // 411: a POST without Content-Length
    kNotImplemented,  // 501: a method other than GET and POST, or a chunked body
  };

  std::string method;
  std::string target;  // as sent: path and query
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;
  size_t consumed = 0;

  // Reads `bytes` (everything received so far) into `out`.
  static Parse Read(const std::string& bytes, HttpRequest& out);

  // The value of a header, the name compared without case; empty when absent.
  std::string Header(const std::string& name) const;
  // The target's path (before "?") and query (after it, empty without one).
  std::string Path() const;
  std::string Query() const;
};
