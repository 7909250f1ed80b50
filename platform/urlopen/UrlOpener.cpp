// UrlOpener: the web-address check and the xdg-open spawn.
#include "platform/urlopen/UrlOpener.h"

#include <atomic>
#include <cerrno>
#include <cwctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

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

// posix_spawnp of the program with the arguments; the child is reaped on a
// helper thread so no zombie stays behind.
int SpawnAndReap(const std::vector<std::string>& args) {
  if (args.empty()) return EINVAL;
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return rc;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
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
  const int rc = spawner ? spawner(argv) : SpawnAndReap(argv);
  return rc == 0 ? Result::kOpened : Result::kSpawnFailed;
}

void SetSpawner(Spawner spawner) { gSpawner.store(spawner, std::memory_order_release); }

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    unsigned c = static_cast<unsigned>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace urlopen
