// UrlOpener: the web-address check and the xdg-open spawn.
#include "platform/urlopen/UrlOpener.h"

#include <atomic>
#include <cerrno>
#include <cwctype>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/text/Utf8.h"

extern char** environ;

namespace urlopen {
namespace {

bool StartsWithNoCase(const wchar_t* s, const wchar_t* prefix) {
  for (; *prefix; ++s, ++prefix) {
    if (*s == 0 || std::towlower(static_cast<wint_t>(*s)) != static_cast<wint_t>(*prefix)) return false;
  }
  return true;
}

bool IsControlOrBlank(wchar_t c) { return c <= 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0); }

std::mutex gFailedMutex;
std::vector<std::wstring> gFailed;

// An opener that ran but ended in failure (xdg-open found no browser, or
// the browser refused the address): kept for TakeFailedOpen.
void NoteFailedOpen(const std::wstring& address) {
  std::lock_guard<std::mutex> lock(gFailedMutex);
  gFailed.push_back(address);
}

// posix_spawnp of the program with the arguments; the child is reaped on a
// helper thread so no zombie stays behind, and an exit other than 0 notes
// the address as not opened.
int SpawnAndReap(const std::vector<std::string>& args, const std::wstring& address) {
  if (args.empty()) return EINVAL;
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return rc;
  std::thread([pid, address] {
    int status = 0;
    const pid_t done = waitpid(pid, &status, 0);
    if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) NoteFailedOpen(address);
  }).detach();
  return 0;
}

std::atomic<Spawner> gSpawner{nullptr};

}  // namespace

bool IsWebAddress(const wchar_t* text) {
  if (text == nullptr) return false;
  const size_t skip = StartsWithNoCase(text, L"http://") ? 7 : StartsWithNoCase(text, L"https://") ? 8 : 0;
  if (skip == 0) return false;
  // The host: up to the first "/", "?" or "#", never empty.
  const wchar_t first = text[skip];
  if (first == 0 || first == L'/' || first == L'?' || first == L'#' || first == L':' || first == L'@') return false;
  for (const wchar_t* p = text; *p; ++p) {
    if (IsControlOrBlank(*p)) return false;
  }
  return true;
}

bool IsWebAddress(const std::wstring& text) {
  // An embedded NUL would hide what follows it from the opener.
  if (text.find(L'\0') != std::wstring::npos) return false;
  return IsWebAddress(text.c_str());
}

Result Open(const std::wstring& address) {
  if (!IsWebAddress(address)) return Result::kRefused;
  Spawner spawner = gSpawner.load(std::memory_order_acquire);
  const std::vector<std::string> argv = {"xdg-open", ToUtf8(address)};
  const int rc = spawner ? spawner(argv) : SpawnAndReap(argv, address);
  return rc == 0 ? Result::kOpened : Result::kSpawnFailed;
}

bool TakeFailedOpen(std::wstring* address) {
  std::lock_guard<std::mutex> lock(gFailedMutex);
  if (gFailed.empty()) return false;
  if (address) *address = gFailed.front();
  gFailed.erase(gFailed.begin());
  return true;
}

void SetSpawner(Spawner spawner) { gSpawner.store(spawner, std::memory_order_release); }

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) kxtext::AppendUtf8(out, static_cast<char32_t>(static_cast<unsigned>(wc)));
  return out;
}

}  // namespace urlopen
