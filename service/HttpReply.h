// HttpReply: the bytes of one answer: status line, the header lines the
// game's readers expect nothing of (type, length, closing) and the body.
#pragma once

#include <string>

namespace HttpReply {

constexpr int kOk = 200;
constexpr int kBadRequest = 400;
constexpr int kNotFound = 404;
constexpr int kMethodNotAllowed = 405;
constexpr int kRequestTimeout = 408;
constexpr int kLengthRequired = 411;
constexpr int kTooLarge = 413;
constexpr int kInternalError = 500;
constexpr int kNotImplemented = 501;
constexpr int kUnavailable = 503;

// "404 Not Found": the status as the game's request thread names it.
const char* StatusText(int status);
std::string Compose(int status, const std::string& body);

}  // namespace HttpReply
