/*
 * Builds a whole HTTP answer as one string: Compose puts the text from StatusText into the status
 * line, adds the headers and an empty line, and appends the body unchanged.
 */
#include "service/HttpReply.h"

namespace HttpReply {

const char* StatusText(int status) {
  switch (status) {
    case kOk:
      return "200 OK";
    case kBadRequest:
      return "400 Bad Request";
    case kNotFound:
      return "404 Not Found";
    case kMethodNotAllowed:
      return "405 Method Not Allowed";
    case kRequestTimeout:
      return "408 Request Timeout";
    case kLengthRequired:
      return "411 Length Required";
    case kTooLarge:
      return "413 Request Entity Too Large";
    case kNotImplemented:
      return "501 Not Implemented";
    case kUnavailable:
      return "503 Service Unavailable";
    // A status without a case also gets this text, so the line then says 500 whatever number was
    // passed.
    default:
      return "500 Internal Server Error";
  }
}

std::string Compose(int status, const std::string& body) {
  std::string reply = std::string("HTTP/1.1 ") + StatusText(status) +
                      "\r\nContent-Type: text/plain; charset=ISO-8859-1\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  return reply + body;
}

}  // namespace HttpReply
