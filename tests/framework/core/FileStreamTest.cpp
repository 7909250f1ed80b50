// File objects over SDL streams and reading through scrambled copies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/EngineSecrets.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test has a distributor folder of its own (the user's copies) and a
// folder of its own below the working folder (the files beside the
// program), named by relative paths as the engine names them.
class FileStreamTest : public ::testing::Test {
 protected:
  // The user's folder is emptied first, and GetAppDataFolder is then called for its effect of
  // making the folder again. The scrambler key is fixed so that the scrambled bytes are the same
  // in each test.
  void SetUp() override {
    testsupport::UseTestVendor();
    fs::remove_all(testsupport::AppDataPath(L""));
    File::GetAppDataFolder();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = "filestream/" + name + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    EngineSecrets::SetScramblerKey(0x5A);
  }
  // One test changes the key, which is shared by the whole process.
  void TearDown() override { EngineSecrets::RestoreDefaults(); }

  // A relative engine path inside the test's folder.
  std::wstring Path(const std::string& file) const { return NativePath::FromUtf8(dir + file); }
  // The file beside the program.
  void PutBeside(const std::string& file, const std::string& bytes) const { testsupport::WriteAll(dir + file, bytes); }
  // The user's copy.
  std::string UserPath(const std::string& file) const { return testsupport::AppDataPath(Path(file)); }
  // The user's copy keeps the whole relative path, so the folders below the user's folder must
  // exist before the file is written.
  void PutUser(const std::string& file, const std::string& bytes) const {
    fs::create_directories(fs::path(UserPath(file)).parent_path());
    testsupport::WriteAll(UserPath(file), bytes);
  }
  // DecryptData changes the buffer in place, here a copy of the argument. The tests use it to
  // scramble, and expect LoadEncryptedFile to turn the result back into the plain bytes.
  static std::string Scrambled(std::string bytes) {
    File::DecryptData(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    return bytes;
  }
  // Permission bits only. The structure starts zeroed, so a file that cannot be examined gives 0
  // and fails the comparison with 0600.
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
  }

  std::string dir;
};

// Reads one block of n bytes. A read that does not fill the block gives "<short>", so a
// half-filled buffer can never pass for file content.
std::string ReadBlock(File& f, int n) {
  std::string out(static_cast<size_t>(n), '\0');
  return f.Read(out.data(), n) == 1 ? out : std::string("<short>");
}

TEST_F(FileStreamTest, ReadPrefersTheUsersCopy) {
  PutBeside("a.txt", "beside");
  File beside(Path("a.txt"));
  ASSERT_TRUE(beside.OpenR());
  EXPECT_EQ(ReadBlock(beside, 6), "beside");
  beside.Close();

  PutUser("a.txt", "users!");
  File user(Path("a.txt"));
  ASSERT_TRUE(user.OpenR());
  EXPECT_EQ(ReadBlock(user, 6), "users!");
}

// The user's folder lies under the user data home of the moment: a copy
// written under one home is not read once the home is another.
TEST_F(FileStreamTest, TheUsersFolderFollowsTheUserDataHome) {
  PutBeside("h.txt", "beside");
  PutUser("h.txt", "first!");
  const std::wstring first = File::GetWriteFolder();
  // The value is copied into a string at once, because setenv may invalidate the pointer that
  // getenv returned.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  // Made absolute because the folder the engine reports is compared with it from the first
  // character.
  const fs::path other = fs::absolute("filestream/other-home");
  fs::remove_all(other);
  ::setenv("XDG_DATA_HOME", other.c_str(), 1);

  const std::wstring second = File::GetWriteFolder();
  EXPECT_EQ(second, File::GetAppDataFolder());
  EXPECT_EQ(NativePath::Narrow(second).rfind(other.string() + "/", 0), 0u) << NativePath::Narrow(second);
  EXPECT_TRUE(fs::is_directory(NativePath::Narrow(second))) << "made on first use";
  // The user's copy was written under the first home, so under the new one only the file beside
  // the program is left to open.
  File moved(Path("h.txt"));
  ASSERT_TRUE(moved.OpenR());
  EXPECT_EQ(ReadBlock(moved, 6), "beside");
  moved.Close();

  // A variable that was unset must be removed again and not set to an empty text. Later tests
  // depend on the first home being back.
  if (saved.empty()) {
    ::unsetenv("XDG_DATA_HOME");
  } else {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  }
  EXPECT_EQ(File::GetWriteFolder(), first);
  File back(Path("h.txt"));
  ASSERT_TRUE(back.OpenR());
  EXPECT_EQ(ReadBlock(back, 6), "first!");
}

// The states seen here are 0 before the first open, 2 while open, 1 after a close and 3 after a
// failed open. On a file that is not open, Read and Write return 0 while Tell and Seek return -1.
TEST_F(FileStreamTest, StatesAndMissingFile) {
  File f(Path("missing.bin"));
  EXPECT_EQ(f.GetState(), 0);
  EXPECT_FALSE(f.Open("r"));
  EXPECT_EQ(f.GetState(), 3);
  char buffer[4];
  EXPECT_EQ(f.Read(buffer, 4), 0);
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_EQ(f.Seek(0, SEEK_SET), -1);
  EXPECT_EQ(f.Write(L"abc"), 0);
  EXPECT_FALSE(f.OpenRW()) << "rw opens existing files only";
  EXPECT_FALSE(fs::exists(UserPath("missing.bin")));
  EXPECT_FALSE(f.Open("x"));
  EXPECT_EQ(f.GetState(), 3);

  PutBeside("there.bin", "x");
  File g(Path("there.bin"));
  ASSERT_TRUE(g.OpenR());
  EXPECT_EQ(g.GetState(), 2);
  EXPECT_TRUE(g.Close());
  EXPECT_EQ(g.GetState(), 1);
}

// Read returns 1 for a full block and 0 otherwise, never a byte count. Seek returns the new
// position: from the end at 10, a step of -3 gives 7. A refused seek on an open file gives -2,
// distinct from the -1 of a file that is not open.
TEST_F(FileStreamTest, ReadIsWholeBlocksOnly) {
  PutBeside("b.bin", "0123456789");
  File f(Path("b.bin"));
  ASSERT_TRUE(f.OpenR());
  EXPECT_EQ(ReadBlock(f, 4), "0123");
  EXPECT_EQ(f.Tell(), 4);
  EXPECT_EQ(ReadBlock(f, 6), "456789");
  EXPECT_EQ(f.Read(nullptr, 1), 0);
  ASSERT_EQ(f.Seek(8, SEEK_SET), 8);
  EXPECT_EQ(ReadBlock(f, 4), "<short>") << "only two bytes are left";
  EXPECT_EQ(f.Seek(0, SEEK_END), 10);
  EXPECT_EQ(f.Seek(-3, SEEK_CUR), 7);
  EXPECT_EQ(f.Seek(0, 7), -2) << "unknown origin";
  EXPECT_EQ(f.Seek(-1, SEEK_SET), -2) << "before the start";
}

// The count limits the text only when it is above 0 and below the length; 0, a negative count or
// one past the end writes everything. Each character is cut to its low byte, so U+010D becomes
// 0x0D. An empty text counts as nothing written and returns 0.
TEST_F(FileStreamTest, WriteNarrowsAndLimitsTheText) {
  struct Case {
    std::wstring text;
    int count;
    int result;
    std::string bytes;
  } cases[] = {
      {L"abcd", -1, 1, "abcd"},
      {L"abcd", 2, 1, "ab"},
      {L"abcd", 0, 1, "abcd"},
      {L"abcd", 9, 1, "abcd"},
      {L"\u00e9\u010d", -1, 1, "\xe9\x0d"},  // low byte of each character
      {L"", -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Debug::WS2S(c.text) + " count " + std::to_string(c.count));
    // Every case writes the same file, so opening for writing must start from nothing: "ab" after
    // "abcd" would otherwise keep the old tail.
    File f(Path("w.txt"));
    ASSERT_TRUE(f.OpenW());
    EXPECT_EQ(f.Write(c.text, c.count), c.result);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(testsupport::ReadAll(UserPath("w.txt")), c.bytes);
  }
}

TEST_F(FileStreamTest, WriteReplacesTheTargetOnlyOnClose) {
  PutUser("c.txt", "old");
  File f(Path("c.txt"));
  ASSERT_TRUE(f.OpenW());
  ASSERT_EQ(f.Write(L"new text"), 1);
  EXPECT_EQ(testsupport::ReadAll(UserPath("c.txt")), "old") << "the old file stays until Close";
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(testsupport::ReadAll(UserPath("c.txt")), "new text");
  EXPECT_EQ(Mode(UserPath("c.txt")), 0600u);
  EXPECT_FALSE(fs::exists(dir + "c.txt")) << "nothing is written beside the program";
  // The folder belongs to this test alone, so any second entry would be something the write left
  // behind.
  for (const auto& entry : fs::directory_iterator(fs::path(UserPath("c.txt")).parent_path())) {
    EXPECT_EQ(entry.path().filename().string(), "c.txt") << "no temporary file is left";
  }
}

// The folder sub does not exist in the user's folder beforehand, so opening for writing has to
// make it. Flush brings the data to the target file but leaves the stream open, and the next write
// continues after "ab".
TEST_F(FileStreamTest, FlushKeepsWrittenDataAndAppends) {
  File f(Path("sub/d.txt"));
  ASSERT_TRUE(f.OpenW());
  ASSERT_EQ(f.Write(L"ab"), 1);
  ASSERT_TRUE(f.Flush());
  EXPECT_EQ(testsupport::ReadAll(UserPath("sub/d.txt")), "ab");
  EXPECT_EQ(f.GetState(), 2);
  ASSERT_EQ(f.Write(L"cd"), 1);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(testsupport::ReadAll(UserPath("sub/d.txt")), "abcd");
}

// Both modes begin with the content of the file beside the program when the user has no copy, and
// put the result in the user's folder.
TEST_F(FileStreamTest, AppendAndReadWriteStartFromTheFileBesideTheProgram) {
  PutBeside("e.txt", "start");
  File a(Path("e.txt"));
  ASSERT_TRUE(a.OpenA());
  ASSERT_EQ(a.Write(L"+more"), 1);
  ASSERT_TRUE(a.Close());
  EXPECT_EQ(testsupport::ReadAll(UserPath("e.txt")), "start+more");
  EXPECT_EQ(testsupport::ReadAll(dir + "e.txt"), "start") << "the file beside the program is untouched";

  PutBeside("f.txt", "0123456789");
  File rw(Path("f.txt"));
  ASSERT_TRUE(rw.OpenRW());
  ASSERT_EQ(rw.Seek(2, SEEK_SET), 2);
  // Overwrites in place and inserts nothing: from position 2, the bytes "23" become "AB" and the
  // length stays 10.
  ASSERT_EQ(rw.Write(L"AB"), 1);
  ASSERT_EQ(rw.Seek(0, SEEK_SET), 0);
  EXPECT_EQ(ReadBlock(rw, 10), "01AB456789");
  ASSERT_TRUE(rw.Close());
  EXPECT_EQ(testsupport::ReadAll(UserPath("f.txt")), "01AB456789");
  EXPECT_EQ(testsupport::ReadAll(dir + "f.txt"), "0123456789");

  File fresh(Path("g.txt"));
  ASSERT_TRUE(fresh.OpenA()) << "append creates a missing file";
  ASSERT_EQ(fresh.Write(L"x"), 1);
  ASSERT_TRUE(fresh.Close());
  EXPECT_EQ(Mode(UserPath("g.txt")), 0600u);
}

// SaveData of a text also writes its terminating zero, so "abc" takes four bytes, and LoadData
// into a text drops it again. Both open and close the file themselves, which leaves state 1.
TEST_F(FileStreamTest, SaveAndLoadData) {
  File f(Path("h.bin"));
  ASSERT_TRUE(f.SaveData(std::wstring(L"abc")));
  EXPECT_EQ(testsupport::ReadAll(UserPath("h.bin")), std::string("abc\0", 4));
  std::wstring text;
  ASSERT_TRUE(f.LoadData(text));
  EXPECT_EQ(text, L"abc");
  EXPECT_EQ(f.GetState(), 1);

  std::string binary("\x00\x01\xff\x80zz", 6);
  ASSERT_TRUE(f.SaveData(binary.data(), static_cast<int>(binary.size())));
  // LoadData allocates the array and the caller releases it with delete[]. The length starts at -1
  // so that a value left unset would be noticed.
  char* data = nullptr;
  int len = -1;
  ASSERT_TRUE(f.LoadData(&data, len));
  ASSERT_EQ(len, 6);
  EXPECT_EQ(std::string(data, 6), binary);
  delete[] data;

  // Bytes above 0x7F widen as signed values.
  PutUser("i.txt", "A\xe9");
  File g(Path("i.txt"));
  ASSERT_TRUE(g.LoadData(text));
  EXPECT_EQ(text, std::wstring(L"A\xffe9"));

  // Bad arguments are refused before the target is touched, so the bytes saved earlier are still
  // there.
  EXPECT_FALSE(f.SaveData(nullptr, 3));
  EXPECT_FALSE(f.SaveData(binary.data(), -1));
  EXPECT_EQ(testsupport::ReadAll(UserPath("h.bin")), binary) << "a refused save keeps the file";
}

TEST_F(FileStreamTest, LoadDataOfAMissingFile) {
  File f(Path("none.bin"));
  // Any pointer that is not null will do, and it is never followed; it shows that a failed load
  // resets both outputs.
  char* data = reinterpret_cast<char*>(&f);
  int len = 5;
  EXPECT_FALSE(f.LoadData(&data, len));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_FALSE(f.LoadData(nullptr, len));
  std::wstring text = L"stale";
  EXPECT_FALSE(f.LoadData(text));
  EXPECT_EQ(text, L"");

  PutBeside("empty.bin", "");
  File e(Path("empty.bin"));
  // An empty file is a success, unlike a missing one. It yields length 0 and a buffer holding just
  // a terminating zero, which still has to be released.
  ASSERT_TRUE(e.LoadData(&data, len));
  EXPECT_EQ(len, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], '\0');
  delete[] data;
}

TEST_F(FileStreamTest, LoadEncryptedFileRefusesNullOutputs) {
  PutBeside("k.cfg", "plain");
  void* data = nullptr;
  int len = 0;
  struct Case {
    void** data;
    int* len;
  } cases[] = {{nullptr, &len}, {&data, nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    EXPECT_FALSE(File::LoadEncryptedFile(Path("k.cfg"), c.data, c.len));
  }
  EXPECT_EQ(data, nullptr);
  EXPECT_FALSE(fs::exists(UserPath("k.cfge"))) << "nothing was read, so no copy is made";
}

TEST_F(FileStreamTest, LoadEncryptedFileWithNeitherFile) {
  // Both outputs start with values that cannot be mistaken for the reset ones.
  void* data = &data;
  int len = 7;
  EXPECT_FALSE(File::LoadEncryptedFile(Path("absent.cfg"), &data, &len));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(len, 0);
}

TEST_F(FileStreamTest, LoadEncryptedFileMakesTheCopyInTheUserFolderAndReadsItNextTime) {
  // Holds a zero byte and bytes above 0x7F, to show that the data is handled by length and not as
  // a C string. Taking sizeof less one drops the literal's own terminator and keeps the inner
  // zero.
  static const char kPlain[] = "level=3\r\nname=\xe9t\xe9\0end";
  const std::string plain(kPlain, sizeof kPlain - 1);
  PutBeside("l.cfg", plain);
  void* data = nullptr;
  int len = 0;
  ASSERT_TRUE(File::LoadEncryptedFile(Path("l.cfg"), &data, &len));
  ASSERT_EQ(len, static_cast<int>(plain.size()));
  EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(len)), plain);
  delete[] static_cast<char*>(data);

  ASSERT_TRUE(fs::exists(UserPath("l.cfge")));
  EXPECT_EQ(testsupport::ReadAll(UserPath("l.cfge")), Scrambled(plain));
  // Without this check, a scrambler that changed nothing would satisfy the comparison above.
  EXPECT_NE(Scrambled(plain), plain);
  EXPECT_FALSE(fs::exists(dir + "l.cfge")) << "the game folder is never written";
  EXPECT_EQ(Mode(UserPath("l.cfge")), 0600u);

  // The next read comes from the scrambled copy, not from the plain file.
  PutBeside("l.cfg", "changed");
  // The result is still the first content. Once a scrambled copy exists, a later change to the
  // plain file is not seen.
  ASSERT_TRUE(File::LoadEncryptedFile(Path("l.cfg"), &data, &len));
  EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(len)), plain);
  delete[] static_cast<char*>(data);
}

TEST_F(FileStreamTest, LoadEncryptedFileReadsAShippedScrambledCopy) {
  const std::string plain = "shipped";
  PutBeside("m.cfge", Scrambled(plain));
  void* data = nullptr;
  int len = 0;
  ASSERT_TRUE(File::LoadEncryptedFile(Path("m.cfg"), &data, &len)) << "the plain file is not needed";
  EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(len)), plain);
  delete[] static_cast<char*>(data);
  EXPECT_FALSE(fs::exists(UserPath("m.cfge"))) << "no copy is made of a scrambled file";

  // With another key the same file reads differently: the key is shared.
  EngineSecrets::SetScramblerKey(0x11);
  // A different key is not detected: the load succeeds and simply returns other bytes.
  ASSERT_TRUE(File::LoadEncryptedFile(Path("m.cfg"), &data, &len));
  EXPECT_NE(std::string(static_cast<char*>(data), static_cast<size_t>(len)), plain);
  delete[] static_cast<char*>(data);
}

}  // namespace
