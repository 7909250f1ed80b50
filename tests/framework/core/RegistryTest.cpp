/*
 * Checks Registry, which offers registry-style keys and values, together with the RegistryStore
 * that keeps them in a file. The tests write through the fixture's Registry and go to the store
 * for what Registry does not offer: reloading from disk, finding the file, or storing a value past
 * Registry's limits. Each test starts from an empty Software\KxTest key under HKEY_CURRENT_USER,
 * which is also the current key for its reads and writes.
 */
#include "framework/core/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/core/NativePath.h"
#include "framework/core/RegistryStore.h"
#include "tests/framework/support/TestSupport.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vendor = testsupport::UseTestVendor();
    ASSERT_TRUE(reg.SetRootKey(HKEY_CURRENT_USER));
    // The sub-key goes first because DeleteKey refuses a key that still has one. The results are
    // not checked, since a key may be left from an earlier run or not.
    reg.DeleteKey(L"Software\\KxTest\\Sub");
    reg.DeleteKey(L"Software\\KxTest");
    ASSERT_TRUE(reg.CreateKey(L"Software\\KxTest"));
  }
  RegistryStore& Store() { return RegistryStore::For("HKEY_CURRENT_USER"); }
  Registry reg;
  std::wstring vendor;
};

TEST_F(RegistryTest, ValuesSurviveAReload) {
  EXPECT_TRUE(reg.WriteString(L"Name", L"Player One"));
  EXPECT_TRUE(reg.WriteInt(L"Count", -123456));
  EXPECT_TRUE(reg.WriteString(L"odd=na[me]%", L"v"));
  // Reading the file again makes the checks below depend on what was written to disk, including
  // the name with characters that have a meaning in the file's own syntax.
  Store().Reload();
  EXPECT_EQ(reg.ReadString(L"Name", L"none"), "Player One");
  EXPECT_EQ(reg.ReadString(L"NAME", L"none"), "Player One");  // names ignore case
  EXPECT_EQ(reg.ReadInt(L"Count", 0), -123456);
  EXPECT_EQ(reg.ReadString(L"odd=na[me]%", L"none"), "v");
  EXPECT_EQ(reg.GetDataType(L"Name"), REG_SZ);
  EXPECT_EQ(reg.GetDataType(L"Count"), REG_BINARY);
  EXPECT_EQ(reg.GetDataSize(L"Name"), 11);  // with its terminating zero
  EXPECT_EQ(reg.GetValueCount(), 3);
  EXPECT_TRUE(reg.DeleteValue(L"Name"));
  EXPECT_FALSE(reg.ValueExists(L"Name"));
  EXPECT_EQ(reg.ReadString(L"Name", L"gone"), "gone");
}

TEST_F(RegistryTest, FileAndFolderArePrivate) {
  ASSERT_TRUE(reg.WriteInt(L"x", 1));
  struct stat st;
  ASSERT_EQ(::stat(Store().FilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(NativePath::FolderOf(Store().FilePath()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // rfind with position 0 can match only at the start, so this tests that the path begins with the
  // user's data folder, the vendor and "Registry".
  EXPECT_EQ(Store().FilePath().rfind(File::GetUserDataHome() + "/" + NativePath::Narrow(vendor) + "/Registry/", 0), 0u);
}

TEST_F(RegistryTest, StringLimits) {
  EXPECT_FALSE(reg.WriteString(L"long", std::wstring(255, L'a')));
  EXPECT_FALSE(reg.ValueExists(L"long"));
  // The limit of 255 bytes includes the terminating zero: 254 characters just fit, and 255 would
  // need 256 bytes.
  EXPECT_TRUE(reg.WriteString(L"long", std::wstring(254, L'a')));
  EXPECT_EQ(reg.ReadString(L"long", L""), std::string(254, 'a'));
  // A stored string longer than 255 bytes is not handed out.
  std::vector<unsigned char> big(300, 'b');
  // Goes to the store directly, because WriteString would refuse a value of this length.
  ASSERT_TRUE(Store().SetValue("Software\\KxTest", "big", REG_SZ, big));
  EXPECT_EQ(reg.ReadString(L"big", L"fallback"), "fallback");
  // Not a 4-byte value, or not there: the fallback.
  EXPECT_EQ(reg.ReadInt(L"long", 17), 17);
  EXPECT_EQ(reg.ReadInt(L"missing", 18), 18);
  // A key name longer than the registry allows.
  EXPECT_FALSE(reg.CreateKey(L"Software\\" + std::wstring(256, L'k')));
}

TEST_F(RegistryTest, KeysAndRoots) {
  EXPECT_FALSE(reg.SetRootKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000005u))));
  EXPECT_EQ(reg.GetRootKey(), HKEY_CURRENT_USER);
  EXPECT_TRUE(reg.SetKey(L"software\\kxtest", false));  // paths ignore case
  EXPECT_FALSE(reg.SetKey(L"Software\\KxTest\\Nope", false));
  // The path stays as it was last set, in the caller's spelling: the failed SetKey before this did
  // not move it.
  EXPECT_EQ(reg.GetCurrentPath(), L"software\\kxtest");
  EXPECT_TRUE(reg.SetKey(L"Software\\KxTest\\Sub", true));
  // Back to the parent, since GetSubKeyCount counts below the current key.
  EXPECT_TRUE(reg.SetKey(L"Software\\KxTest", false));
  EXPECT_EQ(reg.GetSubKeyCount(), 1);
  EXPECT_FALSE(reg.DeleteKey(L"Software\\KxTest"));  // it still has a sub-key
  EXPECT_TRUE(reg.DeleteKey(L"Software\\KxTest\\Sub"));
  EXPECT_TRUE(reg.DeleteKey(L"Software\\KxTest\\Sub"));  // absent counts as deleted
  EXPECT_EQ(reg.GetSubKeyCount(), 0);
  EXPECT_FALSE(reg.KeyExists(L"Software\\KxTest", HKEY_USERS));
  EXPECT_TRUE(reg.SetKey(L"", false));
  EXPECT_FALSE(reg.PathIsValid());
  reg.ClearKey();
  EXPECT_EQ(reg.GetRootKey(), HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryTest, DamagedFileKeepsTheGoodLines) {
  ASSERT_TRUE(reg.WriteInt(L"good", 5));
  std::string text = testsupport::ReadAll(Store().FilePath());
  // Damage goes before and after the good text, so the reload has to get past bad lines to reach
  // the key, and a bad line after it must not undo what was read.
  testsupport::WriteAll(Store().FilePath(),
                        "garbage without equals\n[unclosed\nbad=1:ABC\nbad2=x:00\n" + text + "tail=3:zz\n");
  Store().Reload();
  EXPECT_EQ(reg.ReadInt(L"good", 0), 5);
  EXPECT_FALSE(reg.ValueExists(L"bad"));
  EXPECT_FALSE(reg.ValueExists(L"tail"));
}

}  // namespace
