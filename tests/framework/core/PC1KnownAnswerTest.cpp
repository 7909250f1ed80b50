// Known answers of the PC1 cipher (128-bit key form), computed from the
// published algorithm outside this code: a slip that enciphers and
// deciphers alike (the key fed back with the wrong byte, a changed
// constant) still round-trips, but no longer gives these texts.
#include <gtest/gtest.h>

#include "framework/core/EngineSecrets.h"
#include "framework/core/PC1.h"

namespace {

TEST(PC1KnownAnswers, FramedCipherTexts) {
  ASSERT_TRUE(EngineSecrets::SetPc1Key(L"0123456789abcdef"));
  struct Case {
    const wchar_t* plain;
    const wchar_t* framed;
  } cases[] = {
      {L"Hello, world!", L"-42.26.73.110.15.49.111.-61.-80.0.-67.36.123."},
      // A repeated byte gives no repeated cipher: the key takes in each plain byte.
      {L"AAAAAAAA", L"-33.98.34.-24.33.-78.-81.111."},
      {L"score=12345&name=Kestrel",
       L"-19.-91.23.48.103.30.-5.-19.44.-118.52.-83.-59.-75.18.118.-60.-114.111.-110.-35.-7.-42.-33."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framed);
    EXPECT_EQ(PC1::Encrypt(c.plain), c.framed);
    EXPECT_EQ(PC1::Decrypt(c.framed), c.plain);
  }
  EngineSecrets::RestoreDefaults();
}

}  // namespace
