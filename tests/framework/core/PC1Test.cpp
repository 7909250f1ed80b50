/*
 * Checks the PC1 text cipher through its two calls: Encrypt turns each character into a signed
 * decimal number followed by a full stop, and Decrypt reads such numbers back. Both take their key
 * from EngineSecrets, which is shared by the whole process, so a test that changes it has to
 * restore it.
 */
#include "framework/core/PC1.h"

#include <gtest/gtest.h>

#include <regex>

#include "framework/core/EngineSecrets.h"

namespace {

TEST(PC1, RoundTrip) {
  // Texts whose characters survive the engine's narrowing and widening:
  // ASCII, and bytes 0x80 to 0xFF as the widening makes them (U+FF80 on).
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
  const std::wstring allBytes = Debug::S2WS(bytes);
  const std::wstring texts[] = {L"", L"a", L"hello tournament", L"score=12345&name=Bob", allBytes,
                                std::wstring(1000, L'z')};
  for (const std::wstring& t : texts) EXPECT_EQ(PC1::Decrypt(PC1::Encrypt(t)), t) << t.size() << " characters";
}

TEST(PC1, FramingIsSignedDecimalBytes) {
  std::wstring plain;
  for (int c = 1; c < 256; c += 3) plain += static_cast<wchar_t>(c);
  // The loop takes 1, 4, 7 and so on to 253, which makes 85 characters, so 85 numbers are expected
  // below.
  std::wstring framed = PC1::Encrypt(plain);
  std::string narrow(framed.begin(), framed.end());
  std::regex part("(-?\\d{1,3})\\.");
  size_t count = 0;
  bool sawNegative = false;
  for (auto it = std::sregex_iterator(narrow.begin(), narrow.end(), part); it != std::sregex_iterator(); ++it) {
    int v = std::stoi((*it)[1].str());
    EXPECT_GE(v, -128);
    EXPECT_LE(v, 127);
    sawNegative |= v < 0;
    ++count;
  }
  EXPECT_EQ(count, plain.size());
  EXPECT_TRUE(sawNegative);
  // Taking out every well-formed number must leave nothing, which rules out stray characters
  // between or after them.
  EXPECT_EQ(std::regex_replace(narrow, part, ""), "");
}

TEST(PC1, NoStateBetweenCalls) {
  EXPECT_EQ(PC1::Encrypt(L"same text"), PC1::Encrypt(L"same text"));
  EXPECT_EQ(PC1::Encrypt(L""), L"");
  EXPECT_EQ(PC1::Decrypt(L""), L"");
  // Each byte's cipher depends on the ones before it.
  EXPECT_NE(PC1::Encrypt(L"ab").substr(0, PC1::Encrypt(L"ab").find(L'.')),
            PC1::Encrypt(L"xb").substr(0, PC1::Encrypt(L"xb").find(L'.')));
}

TEST(PC1, DecryptReadsOnlyTerminatedNumbers) {
  std::wstring framed = PC1::Encrypt(L"abc");
  std::wstring cut = framed.substr(0, framed.size() - 1);  // final "." missing
  // Two of the three numbers still end in a full stop. The third is dropped, not read as far as it
  // goes.
  EXPECT_EQ(PC1::Decrypt(cut), L"ab");
  // A part that is no number reads as 0.
  EXPECT_EQ(PC1::Decrypt(L"junk."), PC1::Decrypt(L"0."));
  EXPECT_EQ(PC1::Decrypt(L"no dots at all"), L"");
}

TEST(PC1, KeyComesFromTheSettings) {
  std::wstring before = PC1::Encrypt(L"secret");
  // A refused key leaves the earlier one in force, as the unchanged cipher text shows.
  EXPECT_FALSE(EngineSecrets::SetPc1Key(L"short"));
  EXPECT_EQ(PC1::Encrypt(L"secret"), before);
  ASSERT_TRUE(EngineSecrets::SetPc1Key(L"0123456789abcdef"));
  std::wstring other = PC1::Encrypt(L"secret");
  EXPECT_NE(other, before);
  EXPECT_EQ(PC1::Decrypt(other), L"secret");
  EngineSecrets::RestoreDefaults();
  EXPECT_EQ(PC1::Encrypt(L"secret"), before);
}

}  // namespace
