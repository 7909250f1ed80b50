// Line reading and writing of 8-bit and UTF-16 text files.
#include "framework/core/TextFileUnicode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A distributor folder of the test's own (user's copies, and the log) and a
// folder below the working folder for the files beside the program.
class TextFileUnicodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log of an earlier test is closed before the folder that holds it is deleted. Logging is
    // allowed and switched on only at the end, so the log that a test reads back holds no lines
    // from the test before it.
    Debug::CloseDebugFile();
    testsupport::UseTestVendor();
    fs::remove_all(testsupport::AppDataPath(L""));
    File::GetAppDataFolder();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The running test's name becomes its folder, so two tests can use the same file name without
    // meeting. Whatever an earlier run left there is removed first.
    dir = "textfile/" + name + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
  }
  void TearDown() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
  }

  // The path is relative to the working folder. UserPath puts the same relative path below the
  // user's folder, so one name given to TextFileUnicode stands for two possible places on disk.
  std::wstring Path(const std::string& file) const { return NativePath::FromUtf8(dir + file); }
  void PutBeside(const std::string& file, const std::string& bytes) const { testsupport::WriteAll(dir + file, bytes); }
  std::string UserPath(const std::string& file) const { return testsupport::AppDataPath(Path(file)); }
  void PutUser(const std::string& file, const std::string& bytes) const {
    // The user's copy sits as deep as the relative path, textfile, then the test's name, so these
    // folders must exist before the bytes are written.
    fs::create_directories(fs::path(UserPath(file)).parent_path());
    testsupport::WriteAll(UserPath(file), bytes);
  }
  static std::string Log() {
    // Lines still held in memory would be missing from the file, so the flush has to come before
    // the read. The text returned is the whole log since SetUp, which is why the order of checks
    // matters in tests that expect a message to be absent.
    Debug::DebugFlush();
    return testsupport::ReadAll(testsupport::AppDataPath(L"debug.txt"));
  }
  static std::vector<std::wstring> ReadLines(TextFileUnicode& f) {
    std::vector<std::wstring> lines;
    std::wstring line;
    while (f.GetLine(line)) lines.push_back(line);
    return lines;
  }

  std::string dir;
};

using Lines = std::vector<std::wstring>;

// No file is opened here, so the mode seen is the one an object has before OpenIn or OpenOut
// chooses another.
TEST_F(TextFileUnicodeTest, StartsInUtf16ModeWhenFullNamesWork) {
  TextFileUnicode f(Path("any.txt"));
  EXPECT_EQ(TextFileUnicode::WideNameSwitch(), 1);
  EXPECT_EQ(f.Unicode(), TextFileUnicode::kUtf16);
  EXPECT_EQ(f.GetName(), Path("any.txt"));
}

TEST_F(TextFileUnicodeTest, WritesTheExactBytesOfEachMode) {
  struct Case {
    int mode;
    std::string bytes;
  } cases[] = {
      {TextFileUnicode::kEightBit, std::string("a\xe9\r\n\r\nb\r\n")},
      {TextFileUnicode::kUtf16, std::string("\xff\xfe" "a\0\xe9\0\r\0\n\0" "\r\0\n\0" "b\0\r\0\n\0", 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TextFileUnicode f(Path("out.txt"));
    ASSERT_TRUE(f.OpenOut(c.mode));
    EXPECT_EQ(f.Unicode(), c.mode);
    ASSERT_TRUE(f.WriteLine(L"a\u00e9"));
    ASSERT_TRUE(f.WriteLine(L""));
    ASSERT_TRUE(f.WriteLine(L"b"));
    // The count takes in the mark and the line ends, and it is right before Close, while the file
    // in the user's folder need not be there yet.
    EXPECT_EQ(f.BytesWritten(), static_cast<long>(c.bytes.size()));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(testsupport::ReadAll(UserPath("out.txt")), c.bytes);
  }
}

TEST_F(TextFileUnicodeTest, EncodingsRoundTrip) {
  // The 8-bit lines stay at or below U+00FF, one byte a character. In the UTF-16 lines U+1F600
  // does not fit into one unit: it is stored as the pair D83D DE00 and must come back as the
  // character it was.
  struct Case {
    int mode;
    Lines lines;
  } cases[] = {
      {TextFileUnicode::kEightBit, {L"plain", L"", L"caf\u00e9 \u00ff\u0080", L"tab\tend"}},
      {TextFileUnicode::kUtf16, {L"\u010d\u0161\u017e", L"", L"\u4e2d\u6587", L"\U0001F600 beyond 16 bits", L"\u00ff"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TextFileUnicode out(Path("rt.txt"));
    ASSERT_TRUE(out.OpenOut(c.mode));
    for (const std::wstring& line : c.lines) ASSERT_TRUE(out.WriteLine(line));
    ASSERT_TRUE(out.Close());

    TextFileUnicode in(Path("rt.txt"));
    // OpenIn is told no mode, so the reader has to find the encoding in the bytes themselves. The
    // file is found although nothing lies beside the program, because OpenOut wrote it to the
    // user's folder.
    ASSERT_TRUE(in.OpenIn(false));
    EXPECT_EQ(ReadLines(in), c.lines);
  }
}

TEST_F(TextFileUnicodeTest, ReadsFilesOfBothEncodings) {
  // In the CR LF case the last character, U+010D, is stored as 0D 01. Its first byte equals a
  // carriage return, so lines must be split on 16-bit units and not on bytes. In the odd-length
  // case, 5 bytes are the mark, one whole unit for "z" and a single byte that is dropped. A final
  // line end adds no empty line after it.
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"8-bit, CR LF, no final line end", "one\r\ntw\xe9\r\n\r\nlast", {L"one", L"tw\u00e9", L"", L"last"}},
      {"8-bit, final line end", "x\n", {L"x"}},
      {"a lone FF is 8-bit", "\xff", {L"\u00ff"}},
      {"FE FF is no mark", "\xfe\xff", {L"\u00fe\u00ff"}},
      {"UTF-16 with CR LF", std::string("\xff\xfe" "a\0\r\0\n\0\x0d\x01", 10), {L"a", L"\u010d"}},
      {"UTF-16, odd last byte dropped", std::string("\xff\xfe" "z\0q", 5), {L"z"}},
      {"UTF-16 lone surrogate kept", std::string("\xff\xfe\x00\xd8" "a\0", 6), {std::wstring(1, wchar_t(0xD800)) + L"a"}},
      {"only the mark", "\xff\xfe", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBeside("in.txt", c.bytes);
    TextFileUnicode f(Path("in.txt"));
    ASSERT_TRUE(f.OpenIn(false));
    EXPECT_EQ(ReadLines(f), c.lines);
    // The old text shows that GetLine empties its argument even when it returns false, so a caller
    // never sees the previous line again.
    std::wstring line = L"stale";
    EXPECT_FALSE(f.GetLine(line)) << "the end stays the end";
    EXPECT_EQ(line, L"");
    EXPECT_TRUE(f.Close());
  }
}

TEST_F(TextFileUnicodeTest, ReadsTheUsersCopyFirst) {
  PutBeside("p.txt", "beside\n");
  TextFileUnicode f(Path("p.txt"));
  ASSERT_TRUE(f.OpenIn(false));
  EXPECT_EQ(ReadLines(f), Lines{L"beside"});
  f.Close();

  // The file beside the program is still there, so reading "user" shows a preference and not a
  // fallback.
  PutUser("p.txt", "user\n");
  ASSERT_TRUE(f.OpenIn(false)) << "a closed object opens again";
  EXPECT_EQ(ReadLines(f), Lines{L"user"});
}

TEST_F(TextFileUnicodeTest, WritesOnlyIntoTheUserFolderAndReplacesOnClose) {
  PutUser("q.txt", "old\r\n");
  TextFileUnicode f(Path("q.txt"));
  ASSERT_TRUE(f.OpenOut(TextFileUnicode::kEightBit));
  ASSERT_TRUE(f.WriteLine(L"new"));
  EXPECT_EQ(testsupport::ReadAll(UserPath("q.txt")), "old\r\n") << "the old file stays until Close";
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(testsupport::ReadAll(UserPath("q.txt")), "new\r\n");
  // The relative path exists only below the user's folder; writing leaves the working folder
  // alone.
  EXPECT_FALSE(fs::exists(dir + "q.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(UserPath("q.txt").c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and write
  // and gives nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TextFileUnicode nested(Path("deep/er/r.txt"));
  ASSERT_TRUE(nested.OpenOut(TextFileUnicode::kUtf16)) << "missing folders are made";
  ASSERT_TRUE(nested.WriteLine(L"x"));
  ASSERT_TRUE(nested.Close());
  EXPECT_TRUE(fs::exists(UserPath("deep/er/r.txt")));
}

TEST_F(TextFileUnicodeTest, MissingFileIsAnError) {
  // The quiet open must come first. The log is searched as a whole, so a message from the loud
  // open would still be found there.
  TextFileUnicode quiet(Path("none.txt"));
  EXPECT_FALSE(quiet.OpenIn(true));
  EXPECT_EQ(Log().find("OpenIn failed"), std::string::npos) << "quiet means no log";

  TextFileUnicode loud(Path("none.txt"));
  EXPECT_FALSE(loud.OpenIn(false));
  std::string log = Log();
  EXPECT_NE(log.find("***ERROR***"), std::string::npos);
  EXPECT_NE(log.find("OpenIn failed - fopen returned NULL"), std::string::npos) << log;
  std::wstring line;
  EXPECT_FALSE(loud.GetLine(line));
}

TEST_F(TextFileUnicodeTest, MisuseIsRefusedAndLogged) {
  PutBeside("s.txt", "line\n");
  TextFileUnicode f(Path("s.txt"));
  EXPECT_FALSE(f.WriteLine(L"closed")) << "not writing";
  ASSERT_TRUE(f.OpenIn(false));
  // The quiet refusal is tried before the loud one, since "already open" may not be in the log
  // until the second call. The OpenOut check then looks for its own prefix, because the shorter
  // text is there by now.
  EXPECT_FALSE(f.OpenIn(true));
  EXPECT_EQ(Log().find("already open"), std::string::npos);
  EXPECT_FALSE(f.OpenIn(false));
  EXPECT_NE(Log().find("OpenIn failed - already open"), std::string::npos);
  EXPECT_FALSE(f.OpenOut(TextFileUnicode::kEightBit));
  EXPECT_NE(Log().find("OpenOut failed - already open"), std::string::npos);
  EXPECT_FALSE(f.WriteLine(L"reading")) << "not writing";
  EXPECT_EQ(ReadLines(f), Lines{L"line"}) << "the failed calls left the reading alone";
  f.Close();

  TextFileUnicode w(Path("t.txt"));
  ASSERT_TRUE(w.OpenOut(TextFileUnicode::kUtf16));
  ASSERT_TRUE(w.WriteLine(L"\u010d"));
  EXPECT_FALSE(w.OpenOut(TextFileUnicode::kEightBit));
  EXPECT_EQ(w.Unicode(), TextFileUnicode::kUtf16) << "a refused OpenOut keeps the file's mode";
  std::wstring line;
  EXPECT_FALSE(w.GetLine(line)) << "not reading";
  ASSERT_TRUE(w.WriteLine(L"z"));
  ASSERT_TRUE(w.Close());
  // The mark, then 6 bytes for U+010D and its line end and 6 for "z" and its own, make 14. A
  // refused call that had written anything or changed the mode would show here.
  EXPECT_EQ(testsupport::ReadAll(UserPath("t.txt")), std::string("\xff\xfe\x0d\x01\r\0\n\0z\0\r\0\n\0", 14));

  TextFileUnicode bad(Path("u.txt"));
  // A mode of 0 is neither of the two encodings. It is refused before a file appears in the user's
  // folder.
  EXPECT_FALSE(bad.OpenOut(0));
  EXPECT_FALSE(fs::exists(UserPath("u.txt")));
}

}  // namespace
