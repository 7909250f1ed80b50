/*
 * Writes small level descriptions to disk, reads them back through JewelConfigFile and compares
 * the resulting records, the debug log and the noted image requests with what the text should
 * give. The fixture moves each test into a folder of its own, so the relative name "cfg/jewel.cfg"
 * leads to that test's text and the log holds that test's lines. Most rules are kept as a table of
 * text fragments with a check for each; fuller files are read with a counting loader that stands
 * in for the image code. Process-wide switches, the loader and the current folder are shared
 * state: SetUp and TearDown set and restore them, and a test's loader has to outlive the file
 * whose images it made.
 */
#include "match3/levels/JewelConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "framework/core/ConfigImageLoader.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "tests/support/ConfigFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an error, so tests that depend on the
// content check for emptiness first.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test reads its own "cfg/jewel.cfg" in a game folder of its own, with
// missing-value reports on and the log in its own distributor folder.
class JewelFileTest : public ::testing::Test {
 protected:
  // The old log is closed before the distributor folder changes, and the new folder is emptied
  // before logging is switched on. In another order, lines could land in the previous test's log,
  // or a log left by an earlier run could satisfy a search.
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string clean;
    // The test name becomes part of folder names, so characters other than letters and digits turn
    // into underscores: "A/0" would give "A_0". The cast matters because isalnum is undefined for
    // a negative char.
    for (char c : name) clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    Debug::CloseDebugFile();
    // The distributor folder is the process's: the folder the cases after
    // this one write to is named again when it ends (with no distributor
    // set, the write folder already has the engine's own name).
    savedVendor = NativePath::FromUtf8(
        fs::path(NativePath::Narrow(File::GetWriteFolder())).parent_path().parent_path().filename().string());
    File::SetVendor(L"KxJewel-" + NativePath::FromUtf8(clean));
    fs::remove_all(NativePath::Narrow(File::GetAppDataFolder()));
    File::GetAppDataFolder();
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
    // From here on relative names such as "cfg/jewel.cfg" are taken from the test's own folder.
    // The former current folder is kept in `saved` so that TearDown can go back to it.
    root = kxtest::EnterConfigFolder("jeweltest", clean, saved);
    ConfigFile::_disableCfgBackupGeneration = true;
    ConfigFile::_fastFailure = true;
    ConfigImageLoader::ClearRequests();
  }
  // The loader is unset first because a test's CountingLoader is a local that is already gone by
  // now; this also covers a test that an ASSERT ended early. The log is closed before the
  // distributor name goes back, as in SetUp.
  void TearDown() override {
    ConfigImageLoader::Set(nullptr);
    ConfigImageLoader::ClearRequests();
    ConfigFile::_fastFailure = false;
    ConfigFile::TurnEncryption(true);
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    fs::current_path(saved);
    if (!savedVendor.empty()) File::SetVendor(savedVendor);
  }
  // The unnamed stream is destroyed at the end of its statement, so the text is flushed and closed
  // before the reader opens it. Binary mode keeps the line ends as written. A second call in the
  // same test replaces the earlier file.
  std::unique_ptr<JewelConfigFile> Load(const std::string& text) {
    std::ofstream(root / "cfg" / "jewel.cfg", std::ios::binary) << text;
    return std::make_unique<JewelConfigFile>(L"cfg/jewel.cfg", false);
  }
  // Flushes first, since lines still buffered would be absent from the file. It returns the whole
  // log since SetUp, so a test that wants the lines of one load takes the size beforehand and cuts
  // the text there.
  std::string Log() {
    Debug::DebugFlush();
    return ReadAll(NativePath::Narrow(File::GetAppDataFolder() + L"debug.txt"));
  }

  // The test's own game folder, and the current folder to return to.
  fs::path root, saved;
  std::wstring savedVendor;
};

// Ends inside [level1], so a case can append keys such as "r1row0=..." without a header and they
// belong to that level's first round.
const std::string kOneRound =
    "[game]\nnumlevels=1\nmaxroundsperlevel=1\n"
    "[level1]\nimg=map1\nmusic=m1\nr1imgkey_back=back\nr1time=60\n";

// A request of the standing loader for `key`, or null.
const ConfigImageRequest* Request(const std::wstring& key) {
  // A shared picture is noted under the resource it resolves to as well as its key, so either name
  // finds it. The first match wins.
  for (const ConfigImageRequest& r : ConfigImageLoader::Requests())
    if (r.key == key || (r.shared && r.resourceKey == key)) return &r;
  return nullptr;
}

// One row of the table: `what` labels failures, `file` is the complete description text, and
// `check` gets the loaded file with just the log lines that this load added.
struct FragmentCase {
  const char* what;
  std::string file;
  std::function<void(const JewelConfigFile&, const std::string& log)> check;
};

// The default for a layer of the board: eleven rows of thirteen zeros, matching the widest rows
// used in the cases.
std::vector<std::wstring> Zeros() { return std::vector<std::wstring>(11, L"0000000000000"); }

// An ASSERT inside a check returns from that lambda alone: the rest of the case is skipped, but
// the loop goes on to the next fragment. The table is built once, on first use.
const std::vector<FragmentCase>& Fragments() {
  static const std::vector<FragmentCase> cases = {
      {"no game section reads one level of one round",
       "[level1]\nimg=map1\nr1imgkey_back=a\nr1time=5\nr2imgkey_back=b\n[level2]\nimg=map2\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Both counts default to 1, so [level2] and r2 are left unread although the text holds
         // them. The points and bonus values below are likewise the defaults of an absent [game]
         // section.
         EXPECT_EQ(f.numLevels, 1);
         EXPECT_EQ(f.maxRoundsPerLevel, 1);
         ASSERT_EQ(f.levels.size(), 1u);
         ASSERT_EQ(f.levels[0]->rounds.size(), 1u);
         EXPECT_EQ(f.levels[0]->rounds[0]->backImageKey, L"a");
         EXPECT_EQ(f.silverPoints, 25);
         EXPECT_EQ(f.maxMultiple, 10);
         EXPECT_EQ(f.winBonusStart, 100);
         EXPECT_EQ(f.winBonusMax, 5000);
       }},
      {"no game section and no level image: no levels", "[level1]\nr1imgkey_back=a\n",
       [](const JewelConfigFile& f, const std::string&) { EXPECT_TRUE(f.levels.empty()); }},
      {"levels 1 and 3 of three are found at positions 1 and 2",
       "[game]\nnumlevels=3\nmaxroundsperlevel=2\n[level1]\nimg=a\nr2imgkey_back=x\nr2time=1\n"
       "[level3]\nimg=c\nr1imgkey_back=y\nr1time=1\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Lookups go by position among the levels found, counted from 1, while `number` keeps the
         // section's own number. With no [level2], level 3 moves up to position 2. Positions past
         // the end, zero and negative ones give null, and rounds follow the same scheme.
         ASSERT_NE(f.GetLevel(1), nullptr);
         ASSERT_NE(f.GetLevel(2), nullptr);
         EXPECT_EQ(f.GetLevel(1)->number, 1);
         EXPECT_EQ(f.GetLevel(2)->number, 3);
         EXPECT_EQ(f.GetLevel(3), nullptr);
         EXPECT_EQ(f.GetLevel(0), nullptr);
         EXPECT_EQ(f.GetLevel(-1), nullptr);
         // round 2 of level 1 sits at position 1
         ASSERT_NE(f.GetRound(1, 1), nullptr);
         EXPECT_EQ(f.GetRound(1, 1)->number, 2);
         EXPECT_EQ(f.GetRound(1, 1)->levelNumber, 1);
         EXPECT_EQ(f.GetRound(1, 2), nullptr);
         EXPECT_EQ(f.GetRound(1, 0), nullptr);
         EXPECT_EQ(f.GetRound(2, 1)->levelNumber, 3);
       }},
      {"a missing row 3 cuts the main rows at three",
       kOneRound + "r1row0=1111111111111\nr1row1=2\nr1row2=3\nr1row4=5\nai1row0=a\nai1row2=c\n",
       [](const JewelConfigFile& f, const std::string&) {
         const RoundRecord* r = f.GetRound(1, 1);
         ASSERT_NE(r, nullptr);
         // Row 4 is dropped because row 3 is absent: these lists stop at the first gap. The same
         // rule leaves the ai rows with "a" alone, since ai1row1 is missing and "c" comes after
         // it.
         EXPECT_EQ(r->rows, (std::vector<std::wstring>{L"1111111111111", L"2", L"3"}));
         EXPECT_EQ(r->aiRows, (std::vector<std::wstring>{L"a"}));
       }},
      {"eleven rows are read, the last one by the key with digit a",
       kOneRound + "r1row0=0\nr1row1=1\nr1row2=2\nr1row3=3\nr1row4=4\nr1row5=5\nr1row6=6\nr1row7=7\n"
                   "r1row8=8\nr1row9=9\nr1rowa=10\nr1row10=wrong\nb1rowa=last\n",
       [](const JewelConfigFile& f, const std::string&) {
         const RoundRecord* r = f.GetRound(1, 1);
         // The row index is a single digit in the key, so index 10 is written "a" and r1row10 is
         // ignored. The b layer has no rows 0 to 9 here, yet its last row is read: a gap doesn't
         // cut the layers as it cuts the main rows.
         ASSERT_EQ(r->rows.size(), 11u);
         EXPECT_EQ(r->rows[10], L"10");
         EXPECT_EQ(r->bRows[10], L"last");
       }},
      {"gold-quest and layer rows all missing are eleven empty rows", kOneRound + "t1row3=3333333333333\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Two defaults side by side: main and ai rows that are missing leave an empty list, while
         // the gold-quest rows and the layers are filled up with zeros. A single t row therefore
         // lands at its own index, 3, among ten rows of zeros.
         const RoundRecord* r = f.GetRound(1, 1);
         EXPECT_TRUE(r->rows.empty());
         EXPECT_TRUE(r->aiRows.empty());
         EXPECT_EQ(r->goldQuestRows, Zeros());
         EXPECT_EQ(r->bRows, Zeros());
         EXPECT_EQ(r->dRows, Zeros());
         EXPECT_EQ(r->iRows, Zeros());
         std::vector<std::wstring> t = Zeros();
         t[3] = L"3333333333333";
         EXPECT_EQ(r->tRows, t);
       }},
      {"gold-quest offsets with x -1000 fall back, any y",
       kOneRound + "r1offset=12,34\nr1rowoffset=5,6\nr1gqoffset=-1000,77\n",
       [](const JewelConfigFile& f, const std::string&) {
         const RoundRecord* r = f.GetRound(1, 1);
         // An x of -1000 marks the offset as not given, so the whole pair comes from r1offset and
         // the 77 is dropped too. A missing key has the same effect, as the row offset and the
         // back image show.
         EXPECT_EQ(r->goldQuestOffset.x, 12);
         EXPECT_EQ(r->goldQuestOffset.y, 34);
         EXPECT_EQ(r->goldQuestRowOffset.x, 5);  // key missing
         EXPECT_EQ(r->goldQuestRowOffset.y, 6);
         EXPECT_EQ(r->goldQuestBackImageKey, L"back");
       }},
      {"gold-quest values given are kept",
       kOneRound + "r1offset=12,34\nr1gqoffset=-999,1\nr1gqrowoffset=7,8\nr1imgkey_gqback=gq\n",
       [](const JewelConfigFile& f, const std::string&) {
         const RoundRecord* r = f.GetRound(1, 1);
         // One above the marker value -1000, and kept: a large negative x is a valid offset.
         EXPECT_EQ(r->goldQuestOffset.x, -999);
         EXPECT_EQ(r->goldQuestRowOffset.y, 8);
         EXPECT_EQ(r->goldQuestBackImageKey, L"gq");
       }},
      {"slot 1 of type 0 ends the list before any other slot key",
       kOneRound + "r1item1type=0\nr1item1freq=5\nr1item1required=1\nr1item2type=19\nr1item2insilverquest=1\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Slots count from 1, and entry 0 of the array is checked too, to show that it stays
         // blank. A frequency of 0 here means the slot was not read at all; a slot that is read
         // without a frequency gets -1.
         const RoundRecord* r = f.GetRound(1, 1);
         for (int k = 0; k <= 8; ++k) {
           EXPECT_EQ(r->items[k].type, 0) << k;
           EXPECT_EQ(r->items[k].freq, 0) << k;
           EXPECT_FALSE(r->items[k].required) << k;
         }
         // Slot 2 names kind 19 with its silver quest flag set, but the list has already ended, so
         // no kind flag may be raised.
         EXPECT_FALSE(r->hasKind19 || r->hasKind20 || r->hasKind21 || r->hasKind24 || r->hasKind27 ||
                      r->kind1InSilverQuest || r->kind1InGoldQuest || r->kind19InSilverQuest ||
                      r->kind19InGoldQuest);
       }},
      {"slot defaults, the kind flags and the end of the list",
       kOneRound + "r1item1type=1\nr1item1ingoldquest=0\nr1item2type=19\nr1item2insilverquest=0\n"
                   "r1item2ingoldquest=0\nr1item3type=24\nr1item3ingoldquest=0\nr1item4type=-2\nr1item5type=21\n",
       [](const JewelConfigFile& f, const std::string&) {
         const RoundRecord* r = f.GetRound(1, 1);
         // Slot 1 gives its type and the gold quest switch alone, so the other values here are the
         // reader's defaults. A frequency of -1 tells "not given" apart from a given 0.
         const ItemSlot& s = r->items[1];
         EXPECT_EQ(s.freq, -1);
         EXPECT_EQ(s.freqInGoldQuest, -1);
         EXPECT_EQ(s.max, 99);
         EXPECT_EQ(s.maxInGoldQuest, 0);
         EXPECT_EQ(s.row, 1);
         EXPECT_EQ(s.minNumInSequence, 3);
         EXPECT_EQ(s.bonusModeMax, 99);
         EXPECT_TRUE(s.allowSubstitution && s.inBonusMode && s.inNonBonusMode && s.inSilverQuest);
         EXPECT_FALSE(s.required || s.inGoldQuest);
         EXPECT_TRUE(r->kind1InSilverQuest);
         EXPECT_FALSE(r->kind1InGoldQuest);
         // slot 2 (kind 19) is out of the silver quest, slot 3 after it is in
         EXPECT_TRUE(r->hasKind19);
         EXPECT_TRUE(r->kind19InSilverQuest);
         EXPECT_FALSE(r->kind19InGoldQuest);
         EXPECT_TRUE(r->hasKind24);
         // A negative type is stored but ends the list like 0 does: the slot's maximum stays 0
         // instead of the default 99, and slot 5 with kind 21 is not reached.
         EXPECT_EQ(r->items[4].type, -2);
         EXPECT_EQ(r->items[4].max, 0);
         EXPECT_EQ(r->items[5].type, 0);
         EXPECT_FALSE(r->hasKind21);
       }},
      {"level 11 clears required and substitution",
       "[game]\nnumlevels=11\n[level10]\nimg=a\nr1imgkey_back=b\nr1time=1\nr1item1type=2\n"
       "r1item1required=1\n[level11]\nimg=a\nr1imgkey_back=b\nr1time=1\nr1item1type=2\nr1item1required=1\n"
       "r1item1allowsubstitution=1\nr1item2type=3\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Levels 10 and 11 sit at positions 1 and 2. Level 10 keeps what its slot says, which
         // puts the boundary between the two.
         ASSERT_EQ(f.levels.size(), 2u);
         EXPECT_TRUE(f.GetRound(1, 1)->items[1].required);
         EXPECT_TRUE(f.GetRound(1, 1)->items[1].allowSubstitution);
         for (int k = 1; k <= 2; ++k) {
           // Slot 1 asks for both with a 1 and is overruled. Slot 2 names neither, and its
           // substitution, which defaults to true in lower levels, is cleared as well.
           EXPECT_FALSE(f.GetRound(2, 1)->items[k].required) << k;
           EXPECT_FALSE(f.GetRound(2, 1)->items[k].allowSubstitution) << k;
         }
       }},
      {"a missing round time reads 0 and is reported; a missing music reads \"0\"",
       "[game]\nnumlevels=1\n[level1]\nimg=a\nr1imgkey_back=b\n",
       [](const JewelConfigFile& f, const std::string& log) {
         // The round is kept in spite of the missing time. The absent music and board image keys
         // read as the text "0", so a test for an empty string would not notice that they are
         // missing.
         EXPECT_EQ(f.GetRound(1, 1)->time, 0);
         EXPECT_EQ(f.GetLevel(1)->music, L"0");
         EXPECT_EQ(f.GetRound(1, 1)->boardImageKey, L"0");
         EXPECT_NE(log.find("Missing Value for cfg/jewel.cfg::[level1]r1time - Default Used - NoDefault"),
                   std::string::npos)
             << log;
       }},
      {"numlevels 14 reads eleven levels and sizes every table from that",
       "[game]\nnumlevels=14\n[level11]\nimg=a\n[level12]\nimg=b\n[music]\nAU_AMBIENT_LEVEL11=x\n"
       "AU_AMBIENT_LEVEL12=y\n[timer]\npos11=3,4\npos12=5,6\n",
       [](const JewelConfigFile& f, const std::string& log) {
         // The count is cut to 11, so [level12] is ignored although it has an image. The per-level
         // tables are indexed by level number and need one entry more than the count: 12 entries
         // make index 11 valid.
         EXPECT_EQ(f.numLevels, 11);
         ASSERT_EQ(f.levels.size(), 1u);
         EXPECT_EQ(f.levels[0]->number, 11);
         EXPECT_EQ(f.ambientMusic[11], L"x");
         EXPECT_EQ(f.timerPos.size(), 12u);
         EXPECT_EQ(f.timerPos[11].x, 3);
         EXPECT_EQ(f.menuButtonHotRectDim.size(), 12u);
         EXPECT_NE(log.find("numlevels 14 is outside 0 to 11: 11 levels are read"), std::string::npos) << log;
       }},
      {"a huge maxroundsperlevel looks for a hundred rounds and reads those there are",
       "[game]\nnumlevels=2\nmaxroundsperlevel=29999999999999999999\n[level1]\nimg=a\nr1imgkey_back=b\n"
       "r100imgkey_back=c\nr101imgkey_back=d\n",
       [](const JewelConfigFile& f, const std::string& log) {
         // The number is too large for an int and is taken as 2147483647, the value the log names,
         // before it is cut to 100. Round 100 is still found and round 101 is not looked for. As
         // just two rounds exist, round 100 ends up at index 1.
         EXPECT_EQ(f.maxRoundsPerLevel, JewelConfigFile::kMaxRoundsPerLevel);
         ASSERT_EQ(f.levels.size(), 1u);
         ASSERT_EQ(f.levels[0]->rounds.size(), 2u);
         EXPECT_EQ(f.levels[0]->rounds[1]->number, 100);
         EXPECT_NE(log.find("maxroundsperlevel 2147483647 is outside 0 to 100: 100 rounds are looked for"),
                   std::string::npos)
             << log;
       }},
      {"a slot of a kind the board has not is refused, named, and the next slot takes its place",
       kOneRound + "r1item1type=99999\nr1item1freq=7\nr1item2type=2\nr1item3type=3\nr1item4type=31\nr1item5type=4\n",
       [](const JewelConfigFile& f, const std::string& log) {
         // Accepted slots close up: file slots 2, 3 and 5 become entries 1, 2 and 3, and entry 4
         // stays blank. The log names the key as written in the file, r1item4type, not the entry
         // it would have filled. Unlike type 0, a refused kind does not end the list.
         const RoundRecord* r = f.GetRound(1, 1);
         EXPECT_EQ(r->items[1].type, 2);
         EXPECT_EQ(r->items[1].freq, -1) << "the refused slot's keys are not taken";
         EXPECT_EQ(r->items[2].type, 3);
         EXPECT_EQ(r->items[3].type, 4);
         EXPECT_EQ(r->items[4].type, 0);
         EXPECT_NE(log.find("cfg/jewel.cfg: [level1] r1item1type=99999 is refused: the item kinds are 1 to 30"),
                   std::string::npos)
             << log;
         EXPECT_NE(log.find("[level1] r1item4type=31 is refused"), std::string::npos) << log;
       }},
      {"a negative numlevels reads no level", "[game]\nnumlevels=-3\n[level1]\nimg=a\n",
       [](const JewelConfigFile& f, const std::string&) {
         // Negative counts become 0, and the per-level tables still have their entry 0, hence the
         // size of 1.
         EXPECT_EQ(f.numLevels, 0);
         EXPECT_TRUE(f.levels.empty());
         EXPECT_EQ(f.timerPos.size(), 1u);
       }},
  };
  return cases;
}

TEST_F(JewelFileTest, FragmentsGiveTheirRecords) {
  for (const FragmentCase& c : Fragments()) {
    SCOPED_TRACE(c.what);
    // The log grows through the whole loop, so its length is noted before each load. Otherwise a
    // report from an earlier fragment could satisfy this one's check.
    const size_t mark = Log().size();
    std::unique_ptr<JewelConfigFile> file = Load(c.file);
    c.check(*file, Log().substr(mark));
  }
}

// With global settings loaded, a key the description lacks is looked for
// there too: numbers, texts, pairs and colours alike, in a level's rounds and
// slots as well; a key the description holds comes from the description.
TEST_F(JewelFileTest, MissingKeysComeFromTheGlobalSettings) {
  std::ofstream(root / "cfg" / "globals.cfg", std::ios::binary)
      << "[globals]\nstartpoints=7\ngoldpoints=9\nimg=gmap\nspacedim=5,6\ncol=1,2,3\nitemshadow=4,8\n"
         "r1imgkey_gqback=gq\nr1item1freq=33\n";
  ConfigFile::LoadGlobals();
  ASSERT_NE(ConfigFile::GlobalConfig(), nullptr);
  std::unique_ptr<JewelConfigFile> f = Load(
      "[game]\nnumlevels=1\nmaxroundsperlevel=1\ngoldpoints=50\n"
      "[level1]\nmusic=m1\nr1imgkey_back=back\nr1time=60\nr1item1type=2\n");
  // Dropped before the checks: the values must have been taken over during the load, and later
  // tests must not find these settings.
  ConfigFile::DeleteGlobalConfigs();
  ConfigFile::SetFastFailure(false);
  EXPECT_EQ(f->startPoints, 7);
  // The description says 50 and the global settings say 9: the description wins.
  EXPECT_EQ(f->goldPoints, 50);
  EXPECT_EQ(f->spaceDim, Dimension(5, 6));
  EXPECT_EQ(f->itemShadow.x, 4);
  EXPECT_EQ(f->itemShadow.y, 8);
  // The single global "col=1,2,3" supplies both colours, giving green 2 here and blue 3 for the
  // score.
  EXPECT_EQ(f->popupPointsColor.GetG(), 2);
  EXPECT_EQ(f->scoreColor.GetB(), 3);
  ASSERT_EQ(f->levels.size(), 1u);
  // [level1] has no image of its own, and a level without one is not read, so the global "img" is
  // also what makes this level exist.
  EXPECT_EQ(f->levels[0]->image, L"gmap");
  const RoundRecord* r = f->GetRound(1, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->goldQuestBackImageKey, L"gq");
  EXPECT_EQ(r->items[1].type, 2);
  EXPECT_EQ(r->items[1].freq, 33);
}

// A round holds up to eight item slots: each one given is read, the eighth
// included; a ninth key is past the list.
TEST_F(JewelFileTest, EveryItemSlotUpToTheEighthIsRead) {
  // Slot k gets kind k + 1 and frequency 10 * k, so a shifted slot would show up in both values.
  // With 7 given, slot 8 must stay blank; with 8 it holds kind 9 and frequency 80; with 9 the last
  // key, kind 10, has nowhere to go.
  for (const int given : {7, 8, 9}) {
    std::string text = kOneRound;
    for (int k = 1; k <= given; ++k)
      text += "r1item" + std::to_string(k) + "type=" + std::to_string(k + 1) + "\nr1item" + std::to_string(k) +
              "freq=" + std::to_string(10 * k) + "\n";
    std::unique_ptr<JewelConfigFile> f = Load(text);
    const RoundRecord* r = f->GetRound(1, 1);
    ASSERT_NE(r, nullptr) << given;
    for (int k = 1; k <= RoundRecord::kSlots; ++k) {
      EXPECT_EQ(r->items[k].type, k <= given ? k + 1 : 0) << given << " slots given, slot " << k;
      EXPECT_EQ(r->items[k].freq, k <= given ? 10 * k : 0) << given << " slots given, slot " << k;
    }
    EXPECT_EQ(r->GetSlot(RoundRecord::kSlots + 1), nullptr);
  }
}

// No loader is set, so no picture is made and the requests themselves are examined. Their
// `columns` is the number of frames in the strip.
TEST_F(JewelFileTest, ItemStripsAskForTheirFrames) {
  std::unique_ptr<JewelConfigFile> f =
      Load("[spacesitems]\nitem3m=img/i3m.png\nitem4=img/i4.png\nitem4frames=7\nitem4mouseoverlastframe=6\n"
           "item4fall1=img/f.png\nburied0=img/b0.png\nitem0=img/never.png\nnormalspaceimg=img/n.png\n"
           "silverspaceimg=img/s.png\nitem5=a.png\nitem5frames=100000\nitem6=b.png\nitem6frames=-4\n");
  const ConfigImageRequest* m = Request(L"item3m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->path, L"img/i3m.png");
  EXPECT_TRUE(m->perPixelAlpha);
  // Nine frames is the default for an item strip when no frame count is given.
  EXPECT_EQ(m->columns, 9);
  EXPECT_EQ(m->rows, 1);
  EXPECT_EQ(Request(L"item3"), nullptr);
  EXPECT_EQ(f->itemImages[3], nullptr);
  EXPECT_EQ(f->itemMouseOverLastFrame[3], 3);  // read without "item3"
  EXPECT_EQ(f->itemMouseOverLastFrame[4], 6);
  EXPECT_EQ(f->itemMouseOverLastFrame[0], 0);
  // The count of 7 applies to item4's own strip; its fall strip on the next line keeps the default
  // of 9.
  EXPECT_EQ(Request(L"item4")->columns, 7);
  EXPECT_EQ(Request(L"item4fall1")->columns, 9);
  // Frame counts are held between 1 and kMaxFrames: 100000 is cut to the limit and -4 is raised to
  // 1.
  EXPECT_EQ(Request(L"item5")->columns, JewelConfigFile::kMaxFrames);
  EXPECT_EQ(Request(L"item6")->columns, 1);
  EXPECT_EQ(Request(L"item0"), nullptr);  // kind 0 has only a buried image
  const ConfigImageRequest* b = Request(L"buried0");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->columns, 1);
  EXPECT_FALSE(Request(L"normalspaceimg")->perPixelAlpha);
  EXPECT_EQ(Request(L"normalspaceimg")->columns, 4);
  EXPECT_TRUE(Request(L"silverspaceimg")->perPixelAlpha);
  EXPECT_EQ(Request(L"silverspaceimg")->columns, 9);
}

// Hands out real allocations so that AddressSanitizer sees each image
// released exactly once.
class CountingLoader : public ConfigImageLoader {
 public:
  // The eight bytes serve as a unique address and must not be used as a real Image. The name is
  // kept so that the release order can be read afterwards.
  Image* NewImage(ConfigFile&, const ConfigImageRequest& request) override {
    Image* image = reinterpret_cast<Image*>(new char[8]);
    names[image] = request.shared ? request.resourceKey : request.key;
    return image;
  }
  void ReleaseImage(Image* image) override {
    // at() throws for an address that is not in the map, so releasing an image twice, or one this
    // loader didn't make, can't pass unnoticed. The memory goes back as char[], the type it was
    // allocated with.
    released.push_back(names.at(image));
    names.erase(image);
    delete[] reinterpret_cast<char*>(image);
  }
  // The address of fontTag stands for the one registered font. It is good for comparing, not for
  // use as a Font.
  Font* GetRegisteredFont(const std::wstring& name) override {
    return name == L"FONT16" ? reinterpret_cast<Font*>(&fontTag) : nullptr;
  }
  // Images still held, by address, and below them the names of those given back, in order of
  // release.
  std::map<Image*, std::wstring> names;
  std::vector<std::wstring> released;
  int fontTag = 0;
};

std::string FixturePath() { return std::string(KX_TEST_DATA_DIR) + "/jewel.cfg"; }

// The loader is declared before the file, so even when an ASSERT leaves early the file is
// destroyed first and can still hand back its images.
TEST_F(JewelFileTest, CompleteFileLoadsAndReleasesEveryImageInOrder) {
  CountingLoader loader;
  ConfigImageLoader::Set(&loader);
  const size_t mark = Log().size();
  std::unique_ptr<JewelConfigFile> f = Load(ReadAll(FixturePath()));
  EXPECT_EQ(Log().substr(mark).find("Missing Value"), std::string::npos) << Log().substr(mark);
  EXPECT_EQ(f->GetName(), L"JewelConfigFile");
  EXPECT_EQ(f->NumErrors(), 0);
  EXPECT_EQ(f->numLevels, 2);
  EXPECT_EQ(f->spaceDim.w, 40);
  EXPECT_TRUE(f->winOnFirstMove == false);
  EXPECT_EQ(f->dialogShadow.x, 4);
  ASSERT_EQ(f->levels.size(), 2u);
  const JewelLevelRecord* l2 = f->GetLevel(2);
  EXPECT_EQ(l2->music, L"AU_AMBIENT_LEVEL2");
  EXPECT_EQ(l2->awardItemTypeInGoldQuest, 7);
  EXPECT_EQ(l2->openRegion1InGoldQuest, 101);
  ASSERT_EQ(l2->rounds.size(), 2u);
  const RoundRecord* r = f->GetRound(2, 2);
  EXPECT_EQ(r->boardImageKey, L"IMG_BOARD_2_2");
  EXPECT_EQ(r->rows.size(), 11u);
  EXPECT_EQ(r->goal, 2);
  EXPECT_EQ(r->time, 170);
  EXPECT_EQ(r->addTime, 20u);
  EXPECT_EQ(r->gameMode, 1);
  EXPECT_EQ(r->items[1].type, 1);
  EXPECT_EQ(r->items[3].type, 19);
  EXPECT_EQ(r->items[3].freq, 40);
  EXPECT_EQ(r->items[4].type, 0);
  EXPECT_TRUE(r->hasKind19);
  EXPECT_NE(f->normalSpaceImage, nullptr);
  EXPECT_NE(f->markerSelectImage, nullptr);
  EXPECT_NE(f->itemImages[1], nullptr);
  EXPECT_NE(f->itemImagesM[1], nullptr);
  EXPECT_EQ(f->itemImagesM1[1], nullptr);
  EXPECT_NE(f->youWinImage, nullptr);
  EXPECT_EQ(f->popupPointsFont, reinterpret_cast<Font*>(&loader.fontTag));
  EXPECT_EQ(f->popupPointsColor.r, 255);
  EXPECT_EQ(f->popupPointsTime, 800);
  EXPECT_EQ(f->bigTextOffsets[11], 11);
  EXPECT_EQ(f->timerPos[2].y, 22);
  EXPECT_EQ(f->menuButtonHotRectDim[1].h, 30);
  EXPECT_EQ(f->scoreWidth, 120);
  EXPECT_EQ(f->ambientMusic[1], L"AU_AMBIENT_LEVEL1");
  EXPECT_EQ(f->endRoundMusic, L"AU_ENDROUND_MUSIC");
  // Hint pictures are kept as path texts and not loaded with the file.
  EXPECT_EQ(f->hintImages[15], L"img/jewel/hint15.png");
  EXPECT_EQ(f->scoreText, L"Score");
  // Counted just before the file goes. An empty map together with the same number of releases
  // shows that nothing was kept back and nothing was released twice.
  const size_t loaded = loader.names.size();
  f.reset();
  EXPECT_TRUE(loader.names.empty());
  ASSERT_EQ(loader.released.size(), loaded);
  // item strips first, then the spaces, then the markers and the results
  EXPECT_EQ(loader.released.front(), L"item1");
  // The index of a name's first release; a name that was not released gives the length of the
  // list.
  const auto at = [&](const std::wstring& k) {
    return std::find(loader.released.begin(), loader.released.end(), k) - loader.released.begin();
  };
  EXPECT_LT(at(L"buried2"), at(L"normalspaceimg"));
  EXPECT_LT(at(L"goldspaceimg3"), at(L"markermove"));
  EXPECT_EQ(loader.released.back(), L"youwinimgname");
}

// The fixture with the lines of `section` (its header up to the next) taken out.
std::string WithoutSection(const std::string& text, const std::string& section) {
  const size_t at = text.find("[" + section + "]\n");
  if (at == std::string::npos) return text;
  // A header counts only at the start of a line, so a bracket inside a value doesn't end the
  // section. Resuming at next + 1 keeps the following header's bracket. For the last section
  // everything up to the end goes, and an unknown section leaves the text as it is.
  const size_t next = text.find("\n[", at + 1);
  return text.substr(0, at) + (next == std::string::npos ? "" : text.substr(next + 1));
}

// Removes the first match together with its line end. The match isn't tied to the start of a line,
// so `line` must be chosen so that its first hit is the one meant.
std::string WithoutLine(const std::string& text, const std::string& line) {
  const size_t at = text.find(line + "\n");
  return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + line.size() + 1);
}

// A file that lacks what places the round's items says so once per section,
// naming the file, the section and the keys, both read plain from memory and
// through the scrambled copy made of the file; a whole file says nothing.
// The quest goal kinds are read per level; a level without the keys keeps
// goal kind 0 (its goal locks stay closed).
TEST_F(JewelFileTest, QuestGoalKindsAreReadPerLevel) {
  CountingLoader loader;
  ConfigImageLoader::Set(&loader);
  std::string text = ReadAll(FixturePath());
  const size_t at = text.find("[level2]");
  ASSERT_NE(at, std::string::npos);
  // The position after the header's line end puts the new keys directly under [level2], before its
  // own keys.
  text.insert(text.find('\n', at) + 1, "hiddenquestgoal=3\nsilverquestgoal=1\ngoldquestgoal=2\n");
  std::unique_ptr<JewelConfigFile> f = Load(text);
  ASSERT_EQ(f->levels.size(), 2u);
  const JewelLevelRecord* l1 = f->GetLevel(1);
  const JewelLevelRecord* l2 = f->GetLevel(2);
  EXPECT_EQ(l1->hiddenQuestGoal, 0);
  EXPECT_EQ(l1->silverQuestGoal, 0);
  EXPECT_EQ(l1->goldQuestGoal, 0);
  EXPECT_EQ(l2->hiddenQuestGoal, 3);
  EXPECT_EQ(l2->silverQuestGoal, 1);
  EXPECT_EQ(l2->goldQuestGoal, 2);
  f.reset();  // its images go back to the loader that made them
  ConfigImageLoader::Set(nullptr);
}

// A round may name the room picture it stands on when hosted; a round that
// names none keeps the level's.
TEST_F(JewelFileTest, AHostedRoomPictureIsReadPerRound) {
  CountingLoader loader;
  ConfigImageLoader::Set(&loader);
  std::string text = ReadAll(FixturePath());
  const size_t at = text.find("[level2]");
  ASSERT_NE(at, std::string::npos);
  text.insert(text.find('\n', at) + 1, "r2imgkey_hostedroom=IMG_ROOM_CASTLE\n");
  std::unique_ptr<JewelConfigFile> f = Load(text);
  ASSERT_NE(f->GetRound(2, 2), nullptr);
  EXPECT_EQ(f->GetRound(2, 2)->hostedRoomImageKey, L"IMG_ROOM_CASTLE");
  ASSERT_NE(f->GetRound(2, 1), nullptr);
  // A missing room key reads as an empty text, unlike a missing music, which reads "0".
  EXPECT_EQ(f->GetRound(2, 1)->hostedRoomImageKey, L"");
  f.reset();  // its images go back to the loader that made them
  ConfigImageLoader::Set(nullptr);
}

TEST_F(JewelFileTest, MissingPlacesAndCutFilesAreNamed) {
  const std::string whole = ReadAll(FixturePath());
  ASSERT_FALSE(whole.empty());
  // Cut by bytes, not at a line. The expected message below is built from whatever follows the
  // last line end, so it stays right if the fixture's length changes.
  const std::string half = whole.substr(0, whole.size() / 2);
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> named;  // lines the log must hold
    std::vector<std::string> quiet;  // texts it must not
  };
  // The last two cases fix when a file counts as cut short. A complete last line that merely lacks
  // its end is accepted, and so is an odd line that has one; the report needs an unended last line
  // that is also incomplete.
  const std::vector<Case> cases = {
      {"the whole file", whole, {}, {"default places", "cut short"}},
      {"cut at half",
       half,
       {"looks cut short: its last line \"" + half.substr(half.rfind('\n') + 1) + "\" has no line end",
        "has no section [specialbutton]: default places are used for the free-gold button, its count and its label",
        "has no section [timer]: default places are used for the round's clock"},
       {}},
      {"cut at a line end", whole.substr(0, whole.find("[specialbutton]")),
       {"has no section [specialbutton]", "has no section [score]"},
       {"cut short", "[timer]", "[bigtext]"}},
      {"a section missing", WithoutSection(whole, "specialbutton"),
       {"has no section [specialbutton]: default places are used for the free-gold button"},
       {"cut short", "[timer]", "[score]"}},
      {"keys missing", WithoutLine(WithoutLine(whole, "pos2=20,22"), "tournamentpos=20,520"),
       {"[timer] lacks pos2: default places are used for the round's clock",
        "[specialbutton] lacks tournamentpos: default places are used for the free-gold button"},
       {"cut short", "has no section"}},
      {"a last line whole but unended", whole.substr(0, whole.size() - 1), {}, {"cut short", "default places"}},
      {"a stray last line that ends", whole + "stray\n", {}, {"cut short", "default places"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "cfg/cut" + std::to_string(n++) + ".cfg";
    // Each case has its own file name. The log lines begin with that name, so they can't be
    // mistaken for another case's.
    std::ofstream(root / name, std::ios::binary) << c.file;
    for (bool scrambled : {false, true}) {
      SCOPED_TRACE(scrambled ? "scrambled copy" : "plain");
      // Taken anew for both readings, or the plain reading's lines would count as repeats in the
      // scrambled one.
      const size_t mark = Log().size();
      // Set before the file is constructed, because reading happens in the constructor. The plain
      // reading takes its text from memory, the scrambled one goes through the file on disk.
      ConfigFile::TurnEncryption(scrambled);
      std::unique_ptr<JewelConfigFile> f =
          scrambled ? std::make_unique<JewelConfigFile>(NativePath::FromUtf8(name), false)
                    : std::make_unique<JewelConfigFile>(NativePath::FromUtf8(name), c.file);
      // Asked again, a section is not named again.
      f->NoteMissingPlaces(L"specialbutton", {L"pos", L"tournamentpos"}, L"the free-gold button");
      const std::string log = Log().substr(mark);
      for (const std::string& line : c.named) {
        // Messages that start with a section follow the file name after a colon, the others after
        // a space: "cfg/cut4.cfg: [timer] lacks pos2" but "cfg/cut3.cfg has no section".
        EXPECT_NE(log.find(name + (line[0] == '[' ? ": " : " ") + line), std::string::npos) << line << "\n" << log;
        // Looks for a second copy after the first, which the repeated request above would have
        // caused. If the line is absent, first + 1 wraps to 0 and the search finds nothing again,
        // so only the check above fails.
        const size_t first = log.find(line);
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "named twice: " << line;
      }
      for (const std::string& text : c.quiet) EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
    }
  }
}

// The sample game's own file: every value the reader needs is there, the
// board images it names all load, and the sections it leaves out fall back
// to their defaults.
TEST_F(JewelFileTest, SampleGameFileLoadsWithoutMissingValues) {
  CountingLoader loader;
  ConfigImageLoader::Set(&loader);
  const size_t mark = Log().size();
  const std::string sample = std::string(KX_TEST_DATA_DIR) + "/../../../content/loose/cfg/jewel.cfg";
  const std::string text = ReadAll(sample);
  // Stops here with the path in the message, since a file that wasn't found would read as an empty
  // description. The sample is then loaded from a copy in the test's folder.
  ASSERT_FALSE(text.empty()) << sample;
  std::unique_ptr<JewelConfigFile> f = Load(text);
  EXPECT_EQ(Log().substr(mark).find("Missing Value"), std::string::npos) << Log().substr(mark);
  EXPECT_EQ(f->NumErrors(), 0);
  EXPECT_EQ(f->numLevels, 3);
  ASSERT_EQ(f->levels.size(), 3u);
  // The counting loader makes an image for whatever it is asked, so a non-null pointer shows that
  // the description names the picture, not that the picture file can be read.
  for (int n : {1, 2, 3, 19}) {
    EXPECT_NE(f->itemImages[n], nullptr) << n;
    EXPECT_NE(f->itemImagesM[n], nullptr) << n;
  }
  EXPECT_NE(f->buriedImages[2], nullptr);
  EXPECT_NE(f->goldSpaceImage3, nullptr);
  EXPECT_NE(f->markerMoveImage, nullptr);
  EXPECT_NE(f->youWinImage, nullptr) << "the results board's win words";
  EXPECT_EQ(f->hintImages[1], L"img/jewel/hint1.png");  // the tutorial popups have their pictures
  EXPECT_EQ(f->menuButtonHotRectDim[1].h, 44);  // the sample menu button's hot rectangle
  EXPECT_EQ(f->timerTicks, 20);
  // Every place of the round and the tournament room is given.
  EXPECT_EQ(Log().substr(mark).find("default places"), std::string::npos) << Log().substr(mark);
  EXPECT_EQ(Log().substr(mark).find("cut short"), std::string::npos) << Log().substr(mark);
}

}  // namespace
