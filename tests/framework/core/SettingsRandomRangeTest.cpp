// Random ranges inside settings values: "[[low/high]]" without the global
// settings file, "[low,high]" with it.  Whether the range gives integers or
// decimals depends on a "." anywhere from the opening mark to the end of the
// value, not only between the marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <ostream>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/EngineSecrets.h"
#include "framework/core/NativePath.h"
#include "framework/core/Rand15.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/support/ConfigFolder.h"

namespace {

namespace fs = std::filesystem;

class RandomRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseTestVendor();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root = kxtest::EnterConfigFolder("rangetest", name, saved);
    Rand15::Seed(12345);
  }
  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::TurnEncryption(true);
    EngineSecrets::RestoreDefaults();
    fs::current_path(saved);
  }
  fs::path root, saved;
};

struct RangeCase {
  bool globals;             // with the global settings file loaded
  const char* value;        // the value as written in the file
  double low, high;         // the bounds of the drawn number
  bool decimal;             // whether decimals are expected
  const wchar_t* suffix;    // the text that follows the number
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << (c.globals ? "with globals: " : "without globals: ") << c.value; }

class RandomRangeCases : public RandomRangeTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RandomRangeCases, DrawsIntegersOrDecimalsAsTheRestOfTheValueSays) {
  const RangeCase& c = GetParam();
  if (c.globals) {
    testsupport::WriteAll("cfg/globals.cfg", "[x]\ny=1\n");
    testsupport::WriteAll("cfg/strings.cfg", "[text]\n");
    ConfigFile::LoadGlobals();
  }
  testsupport::WriteAll("r.cfg", std::string("[s]\nk=") + c.value + "\n");
  ConfigFile cfg(L"r.cfg");
  bool sawFraction = false;
  for (int draw = 0; draw < 40; ++draw) {
    std::wstring v = cfg.Value(L"s", L"k", L"").Text();
    const std::wstring suffix = c.suffix;
    ASSERT_GE(v.size(), suffix.size());
    ASSERT_EQ(v.substr(v.size() - suffix.size()), suffix) << NativePath::Narrow(v);
    std::wstring number = v.substr(0, v.size() - suffix.size());
    wchar_t* end = nullptr;
    double x = std::wcstod(number.c_str(), &end);
    ASSERT_EQ(*end, L'\0') << NativePath::Narrow(v);
    EXPECT_GE(x, c.low);
    EXPECT_LE(x, c.high);
    if (x != std::floor(x)) sawFraction = true;
    if (!c.decimal) {
      EXPECT_EQ(number.find(L'.'), std::wstring::npos) << NativePath::Narrow(v);
    }
  }
  EXPECT_EQ(sawFraction, c.decimal) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RandomRangeCases,
    ::testing::Values(RangeCase{false, "[[1/3]]", 1, 3, false, L""},
                      RangeCase{false, "[[1/3]] sec.", 1, 3, true, L" sec."},
                      RangeCase{false, "[[0.5/1.5]]", 0.5, 1.5, true, L""},
                      RangeCase{false, "[[3/1]] x", 1, 3, false, L" x"},
                      RangeCase{true, "[1,6]", 1, 6, false, L""},
                      RangeCase{true, "[1,6] sec.", 1, 6, true, L" sec."}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
      return std::string(info.param.globals ? "WithGlobals" : "WithoutGlobals") + std::to_string(info.index);
    });

}  // namespace
