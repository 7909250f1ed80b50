// Settings sections, the option list and the player list, read through the
// file system and rewritten into the user root.
#include "shell/ConfigSection.h"
#include "shell/FileSystemWin32.h"
#include "shell/GameProfile.h"
#include "shell/OptionList.h"
#include "shell/PlayerList.h"

#include "tests/shell/FileTestSupport.h"

using namespace testfiles;

namespace {

// Gives each test its own data root and user root, and makes fs the active file system, through
// which the classes under test find their files by relative path.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = dir / "game";
        user = dir / "user";
        std::filesystem::create_directories(data + "/CFG");
        std::filesystem::create_directories(user + "/CFG");
        fs.SetDataRoot(ts::ToWide(data));
        fs.SetUserRoot(ts::ToWide(user).c_str());
        ts::SetActiveFileSystem(&fs);
    }
    // The pointer is cleared before fs is destroyed with the fixture, so it never dangles between
    // tests.
    void TearDown() override { ts::SetActiveFileSystem(nullptr); }

    // Declared first and so destroyed last, after the file system that works inside it.
    TempDir dir;
    std::string data;
    std::string user;
    ts::FileSystemWin32 fs;
};

// The Windows line ends are deliberate: loading must strip the carriage returns, and saving writes
// plain line feeds.
const char* const kFiveLines = "[main]\r\nmusicVolume=80\r\n; note\r\n[other]\r\nx=1\r\n";

TEST_F(ConfigTest, LoadsOnlyItsSection)
{
    WriteBytes(user + "/CFG/options.cfg", kFiveLines);
    ts::ConfigSection s(L"CFG\\options.cfg");
    ASSERT_TRUE(s.Load(L"main"));
    // The setting and the comment; the next section header ends the list. A comment is kept as an
    // entry of kind 0 with its raw text, and CountValues leaves it out.
    ASSERT_EQ(s.Entries().size(), 2u);
    EXPECT_EQ(s.Entries()[1].kind, 0);
    EXPECT_EQ(s.Entries()[1].raw, "; note");
    EXPECT_EQ(s.CountValues(), 1);
    EXPECT_EQ(s.GetInt(L"musicVolume", 0), 80);
    EXPECT_EQ(s.GetInt(L"x", -1), -1) << "keys of other sections are not kept";
    ts::ConfigSection upper(L"CFG\\options.cfg");
    EXPECT_FALSE(upper.Load(L"Main")) << "section names are case-sensitive";
}

TEST_F(ConfigTest, RewriteKeepsOtherSectionsAndComments)
{
    WriteBytes(user + "/CFG/options.cfg", kFiveLines);
    ts::ConfigSection s(L"CFG\\options.cfg");
    ASSERT_TRUE(s.Load(L"main"));
    s.SetString(L"fullScreen", L"1");
    ASSERT_TRUE(s.Save());
    // The new key goes in after the last setting and before the trailing comment, while the other
    // section is carried over.
    EXPECT_EQ(ReadBytes(user + "/CFG/options.cfg"),
              "[main]\nmusicVolume=80\nfullScreen=1\n; note\n[other]\nx=1\n");
}

TEST_F(ConfigTest, SaveOfAMissingSectionAppendsIt)
{
    WriteBytes(user + "/CFG/menu.cfg", "# top\n\n  [links]  \n  a = b  \n");
    ts::ConfigSection s(L"CFG/menu.cfg");
    // A failed load still fixes the section's name, so Save knows to append [main].
    EXPECT_FALSE(s.Load(L"main"));
    s.SetString(L"k", L"v");
    ASSERT_TRUE(s.Save());
    // Rewriting drops empty lines and trims the blanks around each line, but those around "=" in
    // another section stay.
    EXPECT_EQ(ReadBytes(user + "/CFG/menu.cfg"), "# top\n[links]\na = b\n[main]\nk=v\n");
}

TEST_F(ConfigTest, KeysKeepTheirBlanks)
{
    WriteBytes(data + "/CFG/vendor.cfg", "[vendor]\na = 1\nname=Tovo Games\njunk line\n");
    ts::ConfigSection s(L"CFG\\vendor.cfg");
    ASSERT_TRUE(s.Load(L"vendor"));
    EXPECT_EQ(s.CountValues(), 2) << "a line without '=' is dropped";
    // The line "a = 1" is split at the equals sign without trimming: the key is "a " and the value
    // " 1", so a lookup of "a" finds nothing.
    EXPECT_EQ(s.GetString(L"a", L"none"), L"none");
    EXPECT_EQ(s.GetString(L"a ", L"none"), L" 1");
    EXPECT_EQ(s.GetString(L"name", L""), L"Tovo Games");
    // The value comes first and the key second. Unlike GetString, this call matches "a" with the
    // stored key "a " and changes that entry, so the count stays at 2. An empty key is refused.
    EXPECT_TRUE(s.SetOrAddValue(L"2", L"a"));
    EXPECT_EQ(s.GetString(L"a ", L""), L"2");
    EXPECT_EQ(s.CountValues(), 2);
    EXPECT_FALSE(s.SetOrAddValue(L"2", L""));
}

TEST_F(ConfigTest, DataRootWinsOverTheUserCopy)
{
    WriteBytes(data + "/CFG/game.cfg", "[main]\nv=data\n");
    ts::ConfigSection s(L"CFG\\game.cfg");
    ASSERT_TRUE(s.Load(L"main"));
    s.SetString(L"v", L"user");
    ASSERT_TRUE(s.Save());
    // The value was loaded from the data root, yet Save writes to the user root and leaves the
    // data copy as it was.
    EXPECT_EQ(ReadBytes(user + "/CFG/game.cfg"), "[main]\nv=user\n");
    ts::ConfigSection again(L"CFG\\game.cfg");
    ASSERT_TRUE(again.Load(L"main"));
    EXPECT_EQ(again.GetString(L"v", L""), L"data");
    // Once the data copy is gone, the same relative path resolves to the user's file.
    std::filesystem::remove(data + "/CFG/game.cfg");
    ts::ConfigSection userOnly(L"CFG\\game.cfg");
    ASSERT_TRUE(userOnly.Load(L"main"));
    EXPECT_EQ(userOnly.GetString(L"v", L""), L"user");
}

TEST_F(ConfigTest, SaveReportsAFileThatCannotBeWritten)
{
    ts::ConfigSection s(L"NoFolder\\x.cfg");
    // The result is ignored: there is no file to load, and only the save matters here.
    s.Load(L"main");
    s.SetString(L"k", L"v");
    // Save does not create the missing folder; it reports failure instead.
    EXPECT_FALSE(s.Save());
}

TEST_F(ConfigTest, OptionListReadsAndWritesNumberedOptions)
{
    WriteBytes(user + "/CFG/opt.cfg", "[main]\nmusicVolume=70\nappWidth=800\n");
    ts::OptionList options;
    EXPECT_FALSE(options.Load()) << "no path";
    options.Set(ts::kFullScreen, L"1");
    EXPECT_EQ(options.Get(ts::kFullScreen), L"") << "writes before a load are ignored";
    options.SetPath(L"CFG\\opt.cfg");
    ASSERT_TRUE(options.Load());
    EXPECT_EQ(options.Get(ts::kMusicVolume), L"70");
    EXPECT_EQ(options.Get(ts::kAppWidth), L"800");
    EXPECT_EQ(options.Get(ts::kWideScreenSupport), L"");
    // The option's number is turned into its key name, and a key the file did not have is added at
    // the end of the section.
    options.Set(ts::kScretchScreen, L"0");
    ASSERT_TRUE(options.Save());
    EXPECT_EQ(ReadBytes(user + "/CFG/opt.cfg"),
              "[main]\nmusicVolume=70\nappWidth=800\nscretchScreen=0\n");
}

TEST_F(ConfigTest, PlayerListSavesInNameOrderAndLoadsBack)
{
    ts::PlayerList list;
    list.SetPath(L"players.xml");
    list.AddPlayer(L"bob");
    const std::uint32_t annId = list.AddPlayer(L"Ann");
    list.SetAttributeInt(L"bob", L"level", 3);
    list.SetAttribute(L"Ann", L"title", L"Queen & co");
    // Setting an attribute for an unknown name adds no player, as the list of names loaded below
    // shows.
    list.SetAttribute(L"nobody", L"x", L"y");
    list.SetCurrentPlayer(L"Ann");
    ASSERT_TRUE(list.Save());
    // The id is drawn at run time, so the expected text is built from it. It is stored in
    // hexadecimal, at most eight digits for 32 bits.
    char id[16];
    std::snprintf(id, sizeof id, "%x", annId);
    const std::string text = ReadBytes(user + "/players.xml");
    // Compares only up to bob's element, whose id was not kept. Ann comes first although bob was
    // added first, and each attribute becomes a child element with its text escaped.
    EXPECT_EQ(text.substr(0, text.find("<Player name=\"bob\"")),
              std::string("<root>\n\t<Player name=\"Ann\" uniqueID=\"") + id
                  + "\" current=\"1\">\n\t\t<title>Queen &amp; co</title>\n\t</Player>\n\t");

    ts::PlayerList loaded;
    loaded.SetPath(L"players.xml");
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetNames(), (std::vector<std::wstring>{L"Ann", L"bob"}));
    EXPECT_EQ(loaded.GetCurrentPlayer(), L"Ann");
    EXPECT_EQ(loaded.GetCurrentPlayerId(), annId);
    EXPECT_EQ(loaded.GetAttributeInt(L"bob", L"level"), 3);
    EXPECT_EQ(loaded.GetAttribute(L"Ann", L"title"), L"Queen & co");
    // A missing attribute reads as 0, and an unknown player gives an empty text.
    EXPECT_EQ(loaded.GetAttributeInt(L"bob", L"missing"), 0);
    EXPECT_EQ(loaded.GetAttribute(L"carl", L"title"), L"");
}

TEST_F(ConfigTest, PlayerListNamesAndBadFiles)
{
    ts::PlayerList list;
    const std::uint32_t first = list.AddPlayer(L"bob");
    list.AddPlayer(L"Ann");
    std::uint32_t second = first;
    // A new draw may happen to equal the first id, so it is tried up to four times. Each try adds
    // one more "bob" to the list of names.
    for (int i = 0; i < 4 && second == first; ++i)
        second = list.AddPlayer(L"bob");
    EXPECT_NE(second, first) << "adding again draws a new id";
    // The lookup gives the id of the latest addition.
    EXPECT_EQ(list.FindPlayer(L"bob")->uniqueId, second);
    EXPECT_EQ(list.GetSortedNames().front(), L"Ann") << "capitals sort first";
    list.RemovePlayer(L"bob");
    EXPECT_TRUE(list.HasPlayer(L"bob")) << "only the first of the names goes";
    // The player's record goes at once, although HasPlayer still finds a remaining copy of the
    // name.
    EXPECT_EQ(list.FindPlayer(L"bob"), nullptr);

    // Cut off inside a tag, so the parser must reject the file.
    WriteBytes(user + "/bad.xml", "<root><Player name=\"x\"");
    ts::PlayerList bad;
    bad.SetPath(L"bad.xml");
    EXPECT_FALSE(bad.Load());
    bad.SetPath(L"absent.xml");
    EXPECT_FALSE(bad.Load());
    WriteBytes(user + "/odd.xml",
               "<root><Player uniqueID=\"1\"/><Player name=\"z\" uniqueID=\"zz\"><e/></Player></root>");
    ts::PlayerList odd;
    odd.SetPath(L"odd.xml");
    ASSERT_TRUE(odd.Load());
    EXPECT_EQ(odd.GetNames(), std::vector<std::wstring>{L"z"}) << "nameless players are skipped";
    // "zz" is not a hexadecimal number, so the id reads as 0 and the player is kept.
    EXPECT_EQ(odd.FindPlayer(L"z")->uniqueId, 0u);
    // The empty child element brings no attribute.
    EXPECT_TRUE(odd.FindPlayer(L"z")->attributes.empty());
}

} // namespace

namespace {

// A damaged settings file is told by name: a section that cannot be found,
// and lines of the section that are no setting, are logged and not used;
// what they held takes the reader's default.
TEST_F(ConfigTest, ADamagedFileIsToldByNameAndItsNoiseIsNotUsed)
{
    struct Case {
        const char* what;
        // A std::string with an explicit length, since the noise holds zero bytes that would end a
        // plain literal early.
        std::string bytes;
        int noSection;    // "has no section" lines logged
        // Counts log lines, not bad lines: "noise in its section" has several unusable lines but
        // expects a single message. Comments and empty lines are not counted as unusable.
        int unusable;     // "no setting and not used" lines logged
        int folder;       // the value read for folder=, default 7
    } const cases[] = {
        {"sound", "[vendor]\nfolder=3\n; a note\n\n", 0, 0, 3},
        {"cut before its section", "[ven", 1, 0, 7},
        {"noise", std::string("\x13\x8f\x01\x7f=\x02\xff\n\x00\x00[x]", 12), 1, 0, 7},
        {"noise in its section", std::string("[vendor]\nfol\x01\x02=9\nfolder=4\n\x05garbage\x06\nno setting\n", 47), 0, 1,
         4},
        {"a key without a name", "[vendor]\n=5\n", 0, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(user + "/CFG/vendor.cfg", c.bytes);
        LogWatch log;
        ts::ConfigSection s(L"CFG\\vendor.cfg");
        // The result is ignored because some cases have no such section; GetInt must then give the
        // default 7.
        s.Load(L"vendor");
        EXPECT_EQ(s.GetInt(L"folder", 7), c.folder);
        EXPECT_EQ(log.Count("'CFG\\vendor.cfg' has no section [vendor]"), c.noSection);
        // Matches only the start of the message, which differs from the "has no section" wording,
        // so the two counts stay apart.
        EXPECT_EQ(log.Count("'CFG\\vendor.cfg' [vendor]: "), c.unusable);
    }
    // A file that is not there is no damage: nothing is logged.
    std::filesystem::remove(user + "/CFG/vendor.cfg");
    LogWatch log;
    ts::ConfigSection missing(L"CFG\\vendor.cfg");
    EXPECT_FALSE(missing.Load(L"vendor"));
    EXPECT_EQ(log.Count("vendor.cfg"), 0);
}

}  // namespace
