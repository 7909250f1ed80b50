/*
 * Checks the debug log by writing through Debug objects and reading the bytes back from debug.txt
 * in the test vendor's user folder. Most tests share a fixture that closes any earlier log,
 * installs a fake clock and lets a first object create the file; they then note the log's size as
 * a mark and compare just the text added after it. The log file, clock, switches and id counter
 * are static state shared by the whole process, so the fixtures reset what they rely on before and
 * after each test. The other tests cover runs without a log file, the wrap of the id counter,
 * narrow and wide conversion, calls back into Debug from DebugFinal, and the echo of errors to
 * standard error.
 */
#include "framework/core/Debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <thread>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/Rectangle.h"
#include "tests/framework/support/TestSupport.h"

namespace {

// FakeClock takes no argument, so its time lives in this variable. It moves only when a test
// assigns it, which lets whole log lines be compared byte for byte.
uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

// A Debug object that records what DebugFinal receives.
class Recorder : public Debug {
 public:
  explicit Recorder(const std::wstring& name) : Debug(name) {}
  void DebugFinal(const std::wstring& text) override { finals.push_back(text); }
  // Messages in the order they arrived, without the time stamp and object name of the log line.
  std::vector<std::wstring> finals;
};

class DebugLogTest : public ::testing::Test {
 protected:
  // Closing first drops a log left open by an earlier test, so that the object made at the end
  // opens a new one. The clock must be in place before that object, because its "opened." line
  // already carries the time 5230. DebugOn(true) sets the global switch, which an earlier test may
  // have turned off.
  void SetUp() override {
    Debug::CloseDebugFile();
    testsupport::UseTestVendor();
    logPath = testsupport::AppDataPath(L"debug.txt");
    Debug::SetClock(&FakeClock);
    fakeNow = 5230;
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
  }
  // The next test must not inherit an open file, the permission to write one, or the fake clock.
  void TearDown() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    Debug::SetClock(nullptr);
  }
  // The log after the first line (the "opened." line of its creator).
  std::string Log() {
    // Ordinary lines may still be buffered, so they are flushed before the file is read from disk.
    Debug::DebugFlush();
    return testsupport::ReadAll(logPath);
  }
  // The mark is the log's size at an earlier moment. It must come from the same log file, since
  // substr throws when the mark lies past the end.
  std::string LogAfter(size_t mark) { return Log().substr(mark); }

  std::string logPath;
};

std::string Narrow(const std::wstring& w) { return Debug::WS2S(w); }

// The id is matched as any digits because the counter runs on from test to test. The time stamp is
// right-aligned in ten columns, so 5230 follows six spaces.
TEST_F(DebugLogTest, CreatorLogsOpeningWithTheWholePath) {
  std::string log = Log();
  std::regex opened("^      5230: \\(:::(\\d+)\\): (.*) opened\\.\\r\\n$");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(log, m, opened)) << log;
  EXPECT_EQ(m[2].str(), logPath);
}

// The format is wide, yet %s takes a narrow argument and %ls a wide one; both must end up as plain
// narrow text in the file.
TEST_F(DebugLogTest, LineHasTimeStampFullNameAndText) {
  size_t mark = Log().size();
  Debug canvas(L"Canvas");
  fakeNow = 5230;
  canvas.DebugVar2(0, L"moved %d %ls %s", 7, L"wide", "narrow");
  std::string id = std::to_string(canvas.GetObjectId());
  EXPECT_EQ(LogAfter(mark), "      5230: (Canvas:::" + id + "): moved 7 wide narrow\r\n");
}

// Name, position and size are joined by colons with the id last. A tag that is not set leaves its
// place empty, which gives the three colons in "(Sprite:::id)". A short name replaces all of it,
// the id included.
TEST_F(DebugLogTest, FullNameUsesTagsOrShortName) {
  Debug d(L"Sprite");
  std::wstring id = std::to_wstring(d.GetObjectId());
  EXPECT_EQ(d.GetFullName(), L"(Sprite:::" + id + L")");
  d.SetPos(L"10,20");
  d.SetSize(L"5x5");
  EXPECT_EQ(d.GetFullName(), L"(Sprite:10,20:5x5:" + id + L")");
  d.SetShortName(L"S1");
  EXPECT_EQ(d.GetFullName(), L"(S1)");
  Debug unnamed;
  EXPECT_EQ(unnamed.GetFullName(), L"(:::" + std::to_wstring(unnamed.GetObjectId()) + L")");
}

// DebugSet gives a location to the next error alone: the first block shows code, file and line,
// the second just its text. The location is part of the text that DebugFinal receives, while the
// frame of asterisks is not.
TEST_F(DebugLogTest, ErrorBlockWithLocationOnceThenWithout) {
  Recorder obj(L"Loader");
  obj.SetShortName(L"L");
  size_t mark = Log().size();
  fakeNow = 77;
  obj.DebugSet("Loader.cpp", 42);
  obj.DebugVar2(-1, L"bad %d", 3);
  obj.DebugVar2(-1, L"again");
  // Line breaks of the frame are \r\n, while those around the location inside the message are a
  // bare \n.
  const std::string block1 =
      "***ERROR******\r\n\r\n***ERROR***\r\n        77: (L): \n\n----> Code: -1   File: Loader.cpp   Line: 42"
      "\n\n***Error***      bad 3\r\n\r\n***ERROR******\r\n\r\n";
  const std::string block2 = "***ERROR******\r\n\r\n***ERROR***\r\n        77: (L): again\r\n\r\n***ERROR******\r\n\r\n";
  EXPECT_EQ(LogAfter(mark), block1 + block2);
  ASSERT_EQ(obj.finals.size(), 2u);
  EXPECT_EQ(obj.finals[1], L"again");
  EXPECT_EQ(obj.finals[0].rfind(L"\n\n----> Code: -1", 0), 0u);
}

// The file is read directly and not through Log, whose flush would hide an error that was still
// buffered.
TEST_F(DebugLogTest, ErrorBlockIsOnDiskWithoutAFlush) {
  Debug obj(L"X");
  obj.DebugVar2(-1, L"crash ahead");
  // No DebugFlush: an error is made durable at once.
  EXPECT_NE(testsupport::ReadAll(logPath).find("crash ahead\r\n\r\n***ERROR******"), std::string::npos);
}

TEST_F(DebugLogTest, DebugSetWithLineZeroAddsNoLocation) {
  Debug obj(L"X");
  obj.SetShortName(L"X");
  size_t mark = Log().size();
  obj.DebugSet("File.cpp", 0);
  obj.DebugVar2(-1, L"plain");
  EXPECT_EQ(LogAfter(mark).find("----> Code"), std::string::npos);
}

// DebugCatch is static, so the line carries an unnamed object's full name. Five catch lines come
// first, then a blank line and the same frame an ordinary error gets.
TEST_F(DebugLogTest, CatchBlockHasFiveCatchLines) {
  size_t mark = Log().size();
  Debug::DebugCatch(L"caught something");
  std::string log = LogAfter(mark);
  std::regex block(
      "^(\\*\\*\\*CATCH-ERROR\\*\\*\\*\\r\\n){5}\\r\\n\\*\\*\\*ERROR\\*\\*\\*\\*\\*\\*\\r\\n\\r\\n\\*\\*\\*ERROR\\*\\*\\*\\r\\n"
      "      5230: \\(:::\\d+\\): caught something\\r\\n\\r\\n\\*\\*\\*ERROR\\*\\*\\*\\*\\*\\*\\r\\n\\r\\n$");
  EXPECT_TRUE(std::regex_match(log, block)) << log;
}

// The line at level 0 comes first to show that logging as such leaves the flag alone; the error at
// -1 is what clears it.
TEST_F(DebugLogTest, ErrorClearsShowFastFailure) {
  Debug::ShowFastFailure(true);
  Debug obj;
  obj.DebugVar2(0, L"info");
  EXPECT_TRUE(Debug::GetShowFastFailure());
  obj.DebugVar2(-1, L"error");
  EXPECT_FALSE(Debug::ShowFastFailure(false));
}

struct LevelCase {
  int logLevel;
  int level;
  bool written;
};

// A message is written when its level is 0 or less, or when it is strictly below the object's log
// level. With log level 2, level 1 is written and level 2 is not; with log level 0, levels 0 and
// -1 still pass.
TEST_F(DebugLogTest, LevelFilter) {
  const LevelCase cases[] = {
      {0, 1, false}, {0, 0, true}, {0, -1, true}, {0, 5, false},
      {2, 1, true},  {2, 2, false}, {2, 3, false}, {5, 4, true},
  };
  for (const LevelCase& c : cases) {
    Debug obj(L"Lvl");
    obj.SetLogLevel(c.logLevel);
    size_t mark = Log().size();
    obj.DebugVar2(c.level, L"probe");
    EXPECT_EQ(LogAfter(mark).find("probe") != std::string::npos, c.written)
        << "log level " << c.logLevel << " message level " << c.level;
  }
}

// ForceDebugOn acts on the next object constructed and then lapses, so the order of the three
// declarations matters. The forced object writes in spite of its own DebugOff, a level of 9 and
// the global switch; the other two obey the switches and the level filter.
TEST_F(DebugLogTest, SwitchesAndForcedObjects) {
  Debug plain(L"Plain");
  Debug::ForceDebugOn();
  Debug forced(L"Forced");
  Debug afterForced(L"After");
  size_t mark = Log().size();

  plain.DebugOff();
  plain.DebugVar2(0, L"plain-off");
  forced.DebugOff();
  forced.DebugVar2(9, L"forced-high");
  afterForced.DebugVar2(9, L"after-high");
  plain.DebugOn();
  plain.DebugOff(true);  // global switch off
  afterForced.DebugVar2(0, L"global-off");
  forced.DebugVar2(0, L"forced-global-off");
  afterForced.DebugOut(L"out-global-off");
  plain.DebugOn(true);
  // The second argument, number or text, is appended after one space, giving "out 5" and "a b".
  afterForced.DebugOut(L"out", 5);
  afterForced.DebugOut(L"a", L"b");

  std::string log = LogAfter(mark);
  EXPECT_EQ(log.find("plain-off"), std::string::npos);
  EXPECT_NE(log.find("forced-high"), std::string::npos);
  EXPECT_EQ(log.find("after-high"), std::string::npos);  // the force is one-shot
  // The end of the object name is part of the search because "forced-global-off" also contains
  // "global-off"; a bare search would find the forced object's line.
  EXPECT_EQ(log.find("): global-off"), std::string::npos);
  EXPECT_NE(log.find("): forced-global-off"), std::string::npos);
  EXPECT_EQ(log.find("out-global-off"), std::string::npos);
  EXPECT_NE(log.find("(After:::" + std::to_string(afterForced.GetObjectId()) + "): out 5\r\n"), std::string::npos);
  EXPECT_NE(log.find("): a b\r\n"), std::string::npos);
}

// Header lines carry the time stamp but no object name. The rule above them has 50 dashes and the
// one below 49.
TEST_F(DebugLogTest, HeaderLines) {
  Debug::SetProductName(L"KestrelCrossIII");
  Debug::SetProductVersion(L"1.0");
  size_t mark = Log().size();
  fakeNow = 1;
  Debug app(L"App");
  app.DebugInit();
  std::string expected = "         1: " + std::string(50, '-') + "\r\n" + "         1: " + Narrow(app.GetCopyright()) +
                         "\r\n" + "         1: Framework version: 1.7.5.0\r\n" +
                         "         1: KestrelCrossIII Version: 1.0 (Tovo)\r\n" + "         1: " +
                         std::string(49, '-') + "\r\n";
  EXPECT_EQ(LogAfter(mark), expected);
}

// An object takes over the UseDebugVar setting when it is constructed: withVar still writes its
// rectangle after the setting has been turned off.
TEST_F(DebugLogTest, DebugRectOnlyWithDebugVar) {
  Debug::UseDebugVar(true);
  Debug withVar(L"V");
  Debug::UseDebugVar(false);
  Debug without(L"N");
  size_t mark = Log().size();
  Fr::Rectangle r(-3, 4, 300, 40);
  without.DebugRect(0, L"skip", r);
  withVar.DebugRect(0, L"area", r);
  std::string log = LogAfter(mark);
  EXPECT_EQ(log.find("skip"), std::string::npos);
  EXPECT_NE(log.find("area - -3, 4, 300, 40\r\n"), std::string::npos);
}

// The text is 500 characters over the limit. The allowance of 100 leaves room for the time stamp,
// the object name and the line end.
TEST_F(DebugLogTest, LongTextIsBoundedAndNarrowTextThatDoesNotConvertIsNotLost) {
  Debug obj(L"Big");
  std::wstring huge(Debug::kFormatLimit + 500, L'x');
  size_t mark = Log().size();
  obj.DebugVar2(0, L"%ls", huge.c_str());
  std::string log = LogAfter(mark);
  EXPECT_LT(log.size(), Debug::kFormatLimit + 100);
  EXPECT_GT(log.size(), 10u);
  mark = Log().size();
  // The lone byte E9 does not convert to a wide character here, so formatting fails and the format
  // string itself is logged in place of the finished text.
  obj.DebugVar2(0, L"name %s", "caf\xe9");
  EXPECT_NE(LogAfter(mark).find("name %s"), std::string::npos);
}

TEST_F(DebugLogTest, LeakReportListsLivingObjects) {
  for (int i = 0; i < 5; ++i) Debug pad;  // ids 0 to 3 are never reported
  Debug survivor(L"Survivor");
  // The probe reads the id counter and is gone again before the report. With a probe id of 12,
  // next is 13 and the report must say 12 objects were used.
  int next;
  { Debug probe; next = probe.GetObjectId() + 1; }
  size_t mark = Log().size();
  // The report is written as the file closes, so it is read straight from disk afterwards.
  Debug::CloseDebugFile();
  std::string log = testsupport::ReadAll(logPath).substr(mark);
  std::string id = std::to_string(survivor.GetObjectId());
  EXPECT_NE(log.find("Object Not Cleaned UP: " + id + "-Survivor\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("You Left 1 objects not cleaned up - out of " + std::to_string(next - 1) + " objects used\r\n"),
            std::string::npos) << log;
  EXPECT_FALSE(Debug::HasLogFile());
}

// A class's log meant to live until the process ends is not reported; a
// new name puts it back into the report.
TEST_F(DebugLogTest, LeakReportLeavesOutAnObjectKeptForTheProcess) {
  Debug kept(L"Kept");
  kept.KeepForTheProcess();
  Debug renamed(L"Before");
  renamed.KeepForTheProcess();
  renamed.SetName(L"Renamed");
  size_t mark = Log().size();
  Debug::CloseDebugFile();
  std::string log = testsupport::ReadAll(logPath).substr(mark);
  EXPECT_EQ(log.find("-Kept\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Object Not Cleaned UP: " + std::to_string(renamed.GetObjectId()) + "-Renamed\r\n"),
            std::string::npos) << log;
  // Two objects are alive, but the kept one is missing from the count as well as from the list.
  EXPECT_NE(log.find("You Left 1 objects not cleaned up"), std::string::npos) << log;
}

// With no object left alive the report gives a total in place of the list. The total is the
// probe's own id, found as in the leak test above.
TEST_F(DebugLogTest, LeakReportOfACleanRun) {
  for (int i = 0; i < 5; ++i) Debug pad;
  int next;
  { Debug probe; next = probe.GetObjectId() + 1; }
  size_t mark = Log().size();
  Debug::CloseDebugFile();
  std::string log = testsupport::ReadAll(logPath).substr(mark);
  EXPECT_EQ(log.find("Object Not Cleaned UP"), std::string::npos) << log;
  EXPECT_NE(log.find("Total objects used - " + std::to_string(next - 1) + "\r\n"), std::string::npos) << log;
}

TEST_F(DebugLogTest, NewLogAfterCloseStartsEmpty) {
  Debug obj(L"Old");
  obj.DebugVar2(0, L"old line");
  Debug::CloseDebugFile();
  // Constructing this object opens the next log, which replaces the old file and does not append
  // to it.
  Debug creator(L"New");
  EXPECT_EQ(Log().find("old line"), std::string::npos);
  EXPECT_NE(Log().find("opened."), std::string::npos);
}

// Four threads with 200 lines each give 800 matches. Removing every whole line must leave nothing,
// so a torn or mixed line shows up as a remainder. The shared short name lets one pattern fit all
// threads, and the fake time is not changed while they run.
TEST_F(DebugLogTest, ThreadsWriteWholeLines) {
  size_t mark = Log().size();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      Debug obj(L"T" + std::to_wstring(t));
      obj.SetShortName(L"T");
      for (int i = 0; i < 200; ++i) obj.DebugVar2(0, L"line %d %d", t, i);
    });
  }
  for (auto& th : threads) th.join();
  std::string log = LogAfter(mark);
  std::regex line("      5230: \\(T\\): line \\d \\d+\\r\\n");
  auto begin = std::sregex_iterator(log.begin(), log.end(), line);
  EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 800);
  EXPECT_EQ(std::regex_replace(log, line, ""), "");
}

TEST(DebugNoLog, NothingIsWrittenWithoutTheSwitch) {
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  testsupport::UseTestVendor();
  std::string path = testsupport::AppDataPath(L"debug.txt");
  ::unlink(path.c_str());
  Debug obj(L"Quiet");
  obj.DebugVar2(-1, L"error");
  obj.DebugRaw(L"raw");
  Debug::DebugCatch(L"catch");
  EXPECT_FALSE(Debug::HasLogFile());
  // A nonzero result means the file does not exist. The unlink above makes this meaningful, since
  // an earlier test may have left a log there.
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(DebugIds, IdsRunUpTo99998ThenRestartAt999) {
  // The counter may stand anywhere when this test starts, so objects are made and dropped until
  // one gets kMaxId. The guard ends the loop if that id never comes.
  int last = -1;
  // Create objects until the counter passes its top.
  for (int guard = 0; guard < Debug::kNameTableSize + 10; ++guard) {
    Debug d;
    if (d.GetObjectId() == Debug::kMaxId) {
      last = d.GetObjectId();
      break;
    }
  }
  ASSERT_EQ(last, Debug::kMaxId);
  Debug wrapped;
  EXPECT_EQ(wrapped.GetObjectId(), Debug::kWrapId);
  Debug following;
  EXPECT_EQ(following.GetObjectId(), Debug::kWrapId + 1);
  // A copy keeps the id of its source and does not take a new one.
  Debug copy(following);
  EXPECT_EQ(copy.GetObjectId(), following.GetObjectId());
}

TEST(DebugConversions, NarrowWideRoundTripOfEveryByte) {
  // Starts at 1 because a zero byte would end the C string. Byte b therefore stands at index b -
  // 1.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  Debug d;
  const wchar_t* wide = d.C2W(all.c_str());
  EXPECT_EQ(wide[0x41 - 1], L'A');
  // Bytes from 0x80 up widen as signed 16-bit values, so 0x80 becomes 0xFF80. The low byte is
  // unchanged, which is why narrowing restores every byte.
  EXPECT_EQ(static_cast<unsigned>(wide[0x80 - 1]), 0xFF80u);
  EXPECT_EQ(static_cast<unsigned>(wide[0xFF - 1]), 0xFFFFu);
  EXPECT_EQ(std::string(d.W2C(wide)), all);
  EXPECT_EQ(Debug::WS2S(Debug::S2WS(all)), all);
  EXPECT_EQ(d.C2W(nullptr), nullptr);
  EXPECT_EQ(d.W2C(nullptr), nullptr);
  EXPECT_STREQ(d.C2W(""), L"");
}

TEST(DebugMutex, LogMutexIsReentrant) {
  // DebugFinal runs under the log mutex; taking it again there must not
  // deadlock.
  struct Nested : Debug {
    void DebugFinal(const std::wstring&) override {
      Debug::DebugFlush();
      seen = true;
    }
    // Shows that DebugFinal really ran; without it the test would pass even if the nested call
    // never happened.
    bool seen = false;
  };
  Debug::CloseDebugFile();
  testsupport::UseTestVendor();
  Debug::AllowDebugDotText(true);
  Nested n;
  n.DebugVar2(0, L"x");
  EXPECT_TRUE(n.seen);
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
}

// ---- the error echo ----------------------------------------------------------
// Without a log file (the hosted game), the engine's error lines reach
// standard error unless the echo is turned off; other lines never do, and a
// log file, when there is one, takes errors whatever the echo says.

class DebugErrorEchoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    testsupport::UseTestVendor();
  }
  void TearDown() override {
    // The flag is static and the tests below leave it off, so it is turned on again for whatever
    // runs next.
    Debug::SetErrorEcho(true);
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
  }

  // What one line at the level writes on standard error.
  static std::string Said(int level, const wchar_t* text) {
    // Constructed before the capture starts, so that what is captured comes from the one message.
    Debug board(L"Board");
    ::testing::internal::CaptureStderr();
    board.DebugVar2(level, L"%ls", text);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(DebugErrorEchoTest, ErrorsReachStandardErrorOnlyWhileTheEchoIsOn) {
  struct Case {
    bool echo;
    int level;
    bool said;
  };
  const Case cases[] = {
      {true, -1, true},  {true, -2, true},  {true, 0, false},  {true, 3, false},
      {false, -1, false}, {false, -2, false}, {false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "echo " << c.echo << ", level " << c.level);
    Debug::SetErrorEcho(c.echo);
    EXPECT_EQ(Debug::GetErrorEcho(), c.echo);
    const std::string said = Said(c.level, L"cfg/jewel.cfg has no section [timer]");
    EXPECT_EQ(said.find("board library: (Board:::") != std::string::npos, c.said) << said;
    EXPECT_EQ(said.find("cfg/jewel.cfg has no section [timer]\n") != std::string::npos, c.said) << said;
  }
}

TEST_F(DebugErrorEchoTest, ALogFileTakesErrorsWhateverTheEcho) {
  // Allowed before board is constructed, because constructing an object is what opens the file.
  Debug::AllowDebugDotText(true);
  const std::string path = testsupport::AppDataPath(L"debug.txt");
  Debug::SetErrorEcho(false);
  Debug board(L"Board");
  ::testing::internal::CaptureStderr();
  board.DebugVar2(-1, L"%ls", L"kept in the file");
  const std::string said = ::testing::internal::GetCapturedStderr();
  Debug::DebugFlush();
  EXPECT_EQ(said, "");
  EXPECT_NE(testsupport::ReadAll(path).find("kept in the file"), std::string::npos);
}

}  // namespace
