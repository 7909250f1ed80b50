// The contest's settings against the current time: which dates and times
// keep a contest, which end it (and delete the scrambled twin), which are
// invalid, the entered mark, and where the recipient comes from.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/ConfigFile.h"
#include "tests/match3/flow/JewelScriptContestSupport.h"

namespace {

using contesttest::ClockValue;
using contesttest::kApril1;
using contesttest::kFebruary1;
using contesttest::kMarch1;
using contesttest::kMarch31Last;
using contesttest::kMarchDates;

// Checks the decision that the script takes about the contest while it is being made. A test
// writes the settings, sets the clock, builds the script and then looks at whether there is a
// contest, so anything changed after the build comes too late. Dropping the script between rounds
// lets one test try several settings on the same folder.
class JewelScriptContestSettings : public contesttest::ContestFixture {};

// There are three outcomes: the contest runs, it is over, or it is early or invalid. The March
// dates run up to 1270079999 and are over at 1270080000. An end before the start counts as over
// even when the clock is before both. Without an end time the last day lasts until 23:59:59; an
// end at 12:00:00 is already past at that second.
TEST_F(JewelScriptContestSettings, DatesDecideWhetherAContestRunsAndAnOverOneLosesItsTwin) {
  struct Case {
    const char* name;
    std::string dates;
    long long now;
    bool running;
    // False only where the contest is over. Early, invalid or missing dates leave the twin in
    // place.
    bool twinKept;
  } cases[] = {
      {"LastSecondOfTheLastDay", kMarchDates, kMarch31Last, true, true},
      {"FirstSecondOfTheFirstDay", kMarchDates, kMarch1, true, true},
      {"OneSecondTooLate", kMarchDates, kApril1, false, false},
      {"OneSecondTooEarly", kMarchDates, kMarch1 - 1, false, true},
      {"EndBeforeStartIsOver", "start_day=1\nstart_month=4\nstart_year=2010\nend_day=1\nend_month=3\nend_year=2010\n",
       kMarch31Last, false, false},
      {"EndBeforeStartIsOverEvenBeforeBoth",
       "start_day=1\nstart_month=4\nstart_year=2010\nend_day=1\nend_month=3\nend_year=2010\n", kFebruary1, false,
       false},
      {"MonthZeroIsInvalid", "start_day=1\nstart_month=0\nstart_year=2010\nend_day=31\nend_month=3\nend_year=2010\n",
       kMarch31Last, false, true},
      {"Year1899IsInvalid", "start_day=1\nstart_month=3\nstart_year=1899\nend_day=31\nend_month=3\nend_year=2010\n",
       kMarch31Last, false, true},
      {"EndDayZeroIsInvalid", "start_day=1\nstart_month=3\nstart_year=2010\nend_day=0\nend_month=3\nend_year=2010\n",
       kMarch31Last, false, true},
      {"BeforeTheEpochIsInvalid", "start_day=1\nstart_month=3\nstart_year=1960\nend_day=31\nend_month=3\nend_year=2010\n",
       kMarch31Last, false, true},
      {"Day32OfJanuaryIsFebruaryFirst",
       "start_day=32\nstart_month=1\nstart_year=2010\nend_day=31\nend_month=3\nend_year=2010\n", kFebruary1, true, true},
      {"AndNotASecondBefore", "start_day=32\nstart_month=1\nstart_year=2010\nend_day=31\nend_month=3\nend_year=2010\n",
       kFebruary1 - 1, false, true},
      {"AnEndHourCutsTheLastDay", std::string(kMarchDates) + "end_hour=12\nend_minute=0\nend_second=0\n",
       kMarch31Last, false, false},
      {"NoDatesAtAll", "", kMarch31Last, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteContest(c.dates);
    // Written anew for each case, since a case that is over deletes it.
    WriteHomeFile("cfg/contest.cfge", "scrambled");
    ClockValue() = c.now;
    MakeContest();
    EXPECT_EQ(Contest() != nullptr, c.running);
    EXPECT_EQ(HomeFileExists("cfg/contest.cfge"), c.twinKept);
    script.reset();
  }
}

// The clock stays inside the window, so the enabled flag or the entered mark is the only thing
// that can turn the contest down.
TEST_F(JewelScriptContestSettings, DisabledOrAlreadyEnteredMeansNoContest) {
  ClockValue() = kMarch31Last;
  WriteContest(kMarchDates, "", 0);
  MakeContest();
  EXPECT_EQ(Contest(), nullptr) << "enabled 0";
  script.reset();

  WriteContest();
  WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowwebupdater=0\nallowloadingthread=0\ntsetnocderetne=1\n");
  MakeContest();
  EXPECT_EQ(Contest(), nullptr) << "entered before";
  script.reset();

  WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowwebupdater=0\nallowloadingthread=0\ntsetnocderetne=2\n");
  MakeContest();
  EXPECT_NE(Contest(), nullptr) << "only 1 marks an entry";
}

// The second half writes the contest file by hand because WriteContest puts an address into it.
TEST_F(JewelScriptContestSettings, TheRecipientIsTheFilesElseTheDistributorsNeverEmptyByAccident) {
  ClockValue() = kMarch31Last;
  WriteContest();
  MakeContest();
  ASSERT_NE(Contest(), nullptr);
  EXPECT_EQ(Contest()->recipient, L"desk@example.com");
  script.reset();

  // Without "address" in the contest file the distributor's setting holds.
  WriteFile("cfg/contest.cfg", std::string("[contest]\nenabled=1\n") + kMarchDates + contesttest::DialogSections());
  WriteFile("cfg/distributor.cfg", "[contest]\naddress=entries@example.org\n");
  MakeContest();
  ASSERT_NE(Contest(), nullptr);
  EXPECT_EQ(Contest()->recipient, L"entries@example.org");
}

}  // namespace
