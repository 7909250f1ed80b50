#include "match3/levels/JewelKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <string>

namespace {

template <typename... Args>
std::wstring BySwprintf(const wchar_t* format, Args... args) {
  wchar_t buffer[256];
  const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

// Every shape of key the readers build, with numbers at the edges of int:
// the keys must be the very strings the description's writers used.
TEST(JewelKeys, BuildTheKeysSwprintfWould) {
  for (int n : {0, 1, 7, 9, 10, 11, 15, 16, 99, 100, 12345, -1, -42, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(jewelkeys::Key(L"level%d", n), BySwprintf(L"level%d", n));
    EXPECT_EQ(jewelkeys::Key(L"r%drow%x", 3, n), BySwprintf(L"r%drow%x", 3, n));
    EXPECT_EQ(jewelkeys::Key(L"r%ditem%d%ls", n, 4, L"freqingoldquest"),
              BySwprintf(L"r%ditem%d%ls", n, 4, L"freqingoldquest"));
    EXPECT_EQ(jewelkeys::Key(L"r%d-l%d-q%d", n, n, 2), BySwprintf(L"r%d-l%d-q%d", n, n, 2));
    EXPECT_EQ(jewelkeys::Key(L"%d%%x", n), BySwprintf(L"%d%%x", n));
    EXPECT_EQ(jewelkeys::Key(L"AU_AMBIENT_LEVEL%d", n), BySwprintf(L"AU_AMBIENT_LEVEL%d", n));
  }
}

TEST(JewelKeys, AKeyBuiltIntoAStringReplacesWhatItHeld) {
  std::wstring out = L"a much longer key that was there before";
  jewelkeys::KeyTo(out, L"r%drow%x", 2, 10);
  EXPECT_EQ(out, L"r2rowa");
  jewelkeys::KeyTo(out, L"plain");
  EXPECT_EQ(out, L"plain");
}

TEST(JewelKeys, AConversionWithNoValueLeftWritesNothing) {
  // Not written by any reader; a format longer than its values must not
  // read past them.
  EXPECT_EQ(jewelkeys::Key(L"r%d-q%d-%ls", 5), L"r5-q-");
  EXPECT_EQ(jewelkeys::Key(L"end%"), L"end%");
}

}  // namespace
