// KX3LocalService: the local tournament and web service of the match-three
// game.  KX3LocalService --data-dir DIR --port-file FILE [--port N]
// listens on 127.0.0.1 (port N, or a free one when N is 0 or absent),
// writes the port into FILE once it listens, keeps its store in DIR and
// answers until SIGTERM or SIGINT, then exits 0.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "service/LocalService.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Usage(const char* why) {
  std::fprintf(stderr, "KX3LocalService: %s\nusage: KX3LocalService --data-dir DIR --port-file FILE [--port N]\n",
               why);
  return kExitUsage;
}

bool ReadPort(const char* text, int& port) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LocalService::Options options;
  bool hasPortFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
    const char* value = argv[++i];
    if (arg == "--data-dir") {
      options.dataFolder = value;
    } else if (arg == "--port-file") {
      options.portFile = value;
      hasPortFile = true;
    } else if (arg == "--port") {
      if (!ReadPort(value, options.port)) return Usage("the port must be a number from 0 to 65535");
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (options.dataFolder.empty()) return Usage("--data-dir is required");
  if (!hasPortFile || options.portFile.empty()) return Usage("--port-file is required");

  // The end signals are taken by sigwait below: every thread the service
  // starts inherits this mask, so none of them is interrupted by one.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGTERM);
  sigaddset(&endSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  LocalService service;
  std::string error;
  if (!service.Start(options, error)) {
    std::fprintf(stderr, "KX3LocalService: %s\n", error.c_str());
    return kExitFailure;
  }
  std::fprintf(stderr, "KX3LocalService: listening on 127.0.0.1:%d\n", service.Port());
  int received = 0;
  sigwait(&endSignals, &received);
  service.Stop();
  return 0;
}
