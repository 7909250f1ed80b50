// Feeds arbitrary bytes, as a server's reply, to the web updater's reply
// reading: the markers, the zero byte that ends the text, the 1024-byte cut.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/WebUpdater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WebUpdater::Reply r = WebUpdater::ParseReply(bytes);
  if (r.fullReply.size() > WebUpdater::kReplyLimit || r.replyText.size() > WebUpdater::kReplyLimit) std::abort();
  if (r.ok && (r.answered || !r.fullReply.empty())) std::abort();
  if (r.answered && r.response.size() != r.replyText.size()) std::abort();
  return 0;
}
