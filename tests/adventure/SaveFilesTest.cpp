// The saved-data document, its value operations and the save-file writers.
#include "adventure/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "adventure/BoardPlayerFiles.h"

#include "shell/FileSystemWin32.h"
#include "shell/TextUtils.h"
#include "tests/shell/FileTestSupport.h"

using namespace testfiles;

namespace {

// The root this returns is a node of doc, so doc has to outlive every read made through it. Text
// that does not parse gives null.
TiXmlNode* ParseText(const std::string& text, TiXmlDocument& doc)
{
    return SaveDocument::Parse(ts::ByteVector(text.begin(), text.end()), doc);
}

// TinyXML quotes a value that holds a double quote with single quotes.
TEST(SaveDocumentTest, LatestUserPrintsByteExact)
{
    LatestUserState state;
    state.playerName = L"Ann <\"&>";
    state.hintsLevel = 2;
    state.fullScreen = false;
    state.toolTipsEnabled = true;
    // 0.29 * 100 comes out just under 29 in binary floating point and the file holds 28: a volume
    // is saved as a whole percentage, cut and not rounded. Rounding would change the bytes
    // expected below.
    state.musicVolume = 0.29;
    state.environmentVolume = 0.5;
    state.sfxVolume = 1.0;
    SaveDocument doc;
    SaveFiles::FillLatestUser(doc, state);
    EXPECT_EQ(doc.Print(),
              "<KXN2>\n"
              "\t<_playerName data='Ann &lt;&quot;&amp;&gt;' />\n"
              "\t<_hintsLevel data=\"2\" />\n"
              "\t<FullScreen data=\"false\" />\n"
              "\t<_toolTipsEnabled data=\"true\" />\n"
              "\t<_optionsMusicVolume data=\"28\" />\n"
              "\t<_optionsEnvironmentVolume data=\"50\" />\n"
              "\t<_optionsSFXVolume data=\"100\" />\n"
              "</KXN2>\n");
}

// The count comes first, then one element per field, named by the list's key, the index, two
// underscores and the field. The volumes differ from each other, and so do the two flags, so a
// swapped pair shows in the text. Unlike the latest user's fractions, a profile's volumes are
// whole numbers and are printed unchanged.
TEST(SaveDocumentTest, ProfilesPrintByteExact)
{
    ProfileList profiles;
    profiles.push_back(std::make_unique<PlayerProfile>(PlayerProfile{L"Bo", true, false, 1, 2, 3}));
    SaveDocument doc;
    SaveFiles::FillProfiles(doc, profiles);
    EXPECT_EQ(doc.Print(),
              "<KXN2>\n"
              "\t<_playerProfiles data=\"1\" />\n"
              "\t<_playerProfiles0__name data=\"Bo\" />\n"
              "\t<_playerProfiles0__fullscreen data=\"true\" />\n"
              "\t<_playerProfiles0__toolTipsOn data=\"false\" />\n"
              "\t<_playerProfiles0__optionsMusicVolume data=\"1\" />\n"
              "\t<_playerProfiles0__optionsEnvironmentVolume data=\"2\" />\n"
              "\t<_playerProfiles0__optionsSFXVolume data=\"3\" />\n"
              "</KXN2>\n");
}

// Repeated keys are decided by type: a flag or a text comes from the first element that has data,
// a number from the last element of that name.
TEST(SaveDocumentTest, ReadersFollowTheirRules)
{
    TiXmlDocument doc;
    TiXmlNode* root = ParseText(
        "<KXN2>"
        "<b data=\"True\"/><b data=\"true\"/>"
        "<t/><t data=\"yes\"/>"
        "<s/><s data=\"first\"/><s data=\"second\"/>"
        "<i data=\"5\"/><i data=\"12abc\"/>"
        "<nodata/>"
        "<neg data=\"  -7\"/><word data=\"abc\"/><big data=\"99999999999\"/>"
        "</KXN2>",
        doc);
    ASSERT_NE(root, nullptr);
    struct BoolCase {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // "b" reads false because its first value is "True" and only the exact "true" counts. "t"
    // skips the element without data, and "yes" then gives false, not the default. The default is
    // for a key that gives no value at all.
    for (const BoolCase& c : {BoolCase{"b", true, false}, BoolCase{"t", true, false},
                              BoolCase{"missing", true, true}, BoolCase{"missing", false, false}})
        EXPECT_EQ(ReadBoolData(root, c.key, c.defaultValue), c.expected) << c.key;
    EXPECT_EQ(ReadStringData(root, "s"), L"first");
    EXPECT_EQ(ReadStringData(root, "missing"), L"");
    struct IntCase {
        const char* key;
        int start;
        int expected;
    };
    // "i" takes its last element and stops at the first character that is no digit, so "12abc"
    // gives 12. An element without data, or with a word, gives 0 and not the start value.
    // 99999999999 does not fit and ends at INT32_MAX.
    for (const IntCase& c : {IntCase{"i", -1, 12}, IntCase{"nodata", 9, 0}, IntCase{"missing", 9, 9},
                             IntCase{"neg", 0, -7}, IntCase{"word", 4, 0},
                             IntCase{"big", 0, INT32_MAX}}) {
        // ReadIntData leaves its target alone when the key is missing, so v has to hold the start
        // value beforehand; for "missing" it is still 9 afterwards.
        int v = c.start;
        ReadIntData(root, c.key, v);
        EXPECT_EQ(v, c.expected) << c.key;
        EXPECT_EQ(ReadIntDataOrDefault(root, c.key, c.start), c.expected) << c.key;
    }
}

// A root that is not null does not prove that the keys can be reached. With an XML declaration in
// front the parse succeeds, yet "a" is not found under the returned node and the default 5 comes
// back instead of 1. Text cut off in the middle of a tag and empty text give null.
TEST(SaveDocumentTest, DeclarationFirstOrBrokenTextHasNoKeys)
{
    TiXmlDocument doc;
    TiXmlNode* root = ParseText("<?xml version=\"1.0\"?><KXN2><a data=\"1\"/></KXN2>", doc);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ReadIntDataOrDefault(root, "a", 5), 5);
    TiXmlDocument broken;
    EXPECT_EQ(ParseText("<KXN2><a data=\"1\"", broken), nullptr);
    TiXmlDocument empty;
    EXPECT_EQ(ParseText("", empty), nullptr);
}

// The two letters take two and three bytes in UTF-8, so the trip from wide text to the file's
// bytes and back covers both lengths.
TEST(SaveDocumentTest, NarrowTextRoundTrips)
{
    SaveDocument doc;
    WriteStringData(doc, "_playerName", L"Zo\u00eb \u4e2d");
    const std::string printed = doc.Print();
    TiXmlDocument back;
    TiXmlNode* root = ParseText(printed, back);
    EXPECT_EQ(ReadStringData(root, "_playerName"), L"Zo\u00eb \u4e2d");
}

// Gives each test its own folder tree, with "game" as the data root and "user" as the user root.
// "Saved Games" is made in advance, because saving into a missing folder fails.
class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = dir / "user";
        std::filesystem::create_directories(dir / "game");
        std::filesystem::create_directories(user + "/Saved Games");
        fs.SetDataRoot(ts::ToWide(dir / "game"));
        fs.SetUserRoot(ts::ToWide(user).c_str());
    }
    std::string Saved(const std::string& name) { return ReadBytes(user + "/Saved Games/" + name); }
    bool Exists(const std::string& name)
    {
        return std::filesystem::exists(user + "/Saved Games/" + name);
    }

    // Members are destroyed in reverse order, so fs goes before the folder its roots point into.
    TempDir dir;
    std::string user;
    ts::FileSystemWin32 fs;
};

TEST_F(SaveFilesTest, LatestUserIsWrittenAndReadBack)
{
    LatestUserState state;
    state.playerName = L"Ann";
    state.hintsLevel = 4;
    ASSERT_TRUE(SaveFiles::SaveLatestUser(fs, state));
    // Only the owner may read or write the save.
    EXPECT_EQ(Mode(user + "/Saved Games/LatestUser.xml"), 0600u);
    ts::ByteVector bytes;
    // The path is relative to the user root and uses backslashes; it has to reach the same file
    // that was checked with slashes above.
    ASSERT_TRUE(SaveFiles::ReadSaveFile(fs, L"Saved Games\\LatestUser.xml", bytes));
    TiXmlDocument doc;
    TiXmlNode* root = SaveDocument::Parse(bytes, doc);
    EXPECT_EQ(ReadStringData(root, "_playerName"), L"Ann");
    EXPECT_EQ(ReadIntDataOrDefault(root, "_hintsLevel", 0), 4);
    EXPECT_TRUE(ReadBoolData(root, "FullScreen", false));
}

// A state without a player name is refused before the file is touched, so the last known user
// stays on disk.
TEST_F(SaveFilesTest, EmptyPlayerNameLeavesLatestUserUntouched)
{
    WriteBytes(user + "/Saved Games/LatestUser.xml", "previous");
    EXPECT_FALSE(SaveFiles::SaveLatestUser(fs, LatestUserState{}));
    EXPECT_EQ(Saved("LatestUser.xml"), "previous");
}

// Having no profiles is a valid state, so removing the file counts as success, whereas a latest
// user without a name is reported as a failure.
TEST_F(SaveFilesTest, EmptyProfileListDeletesTheFile)
{
    WriteBytes(user + "/Saved Games/Profiles.xml", "previous");
    EXPECT_TRUE(SaveFiles::SaveProfiles(fs, ProfileList{}));
    EXPECT_FALSE(Exists("Profiles.xml"));
}

TEST_F(SaveFilesTest, FailedWriteKeepsThePreviousSave)
{
    WriteBytes(user + "/Saved Games/Profiles.xml", "<KXN2 />");
    WriteBytes(user + "/Saved Games/LatestUser.xml", "<KXN2 />");
    ProfileList profiles;
    // One default profile is enough to make the list non-empty; an empty one would delete the file
    // instead of writing it.
    profiles.push_back(std::make_unique<PlayerProfile>());
    LatestUserState state;
    state.playerName = L"Ann";
    {
        // Both new documents are longer than the limit, so their writes break off midway. The old
        // files can survive only if a writer leaves them alone until the new text is complete.
        FileSizeLimit limit(16);
        EXPECT_FALSE(SaveFiles::SaveProfiles(fs, profiles));
        EXPECT_FALSE(SaveFiles::SaveLatestUser(fs, state));
    }
    EXPECT_EQ(Saved("Profiles.xml"), "<KXN2 />");
    EXPECT_EQ(Saved("LatestUser.xml"), "<KXN2 />");
    std::filesystem::remove_all(user + "/Saved Games");
    EXPECT_FALSE(SaveFiles::SaveLatestUser(fs, state)) << "a missing folder is reported";
}

TEST_F(SaveFilesTest, PlayerSavesStayInsideSavedGames)
{
    SaveDocument doc;
    WriteIntData(doc, "_currentLevel", 3);
    ASSERT_TRUE(SaveFiles::WritePlayerSave(fs, L"Ann Lee", doc));
    EXPECT_EQ(Saved("Ann Lee.xml"), doc.Print());
    ts::ByteVector bytes;
    EXPECT_TRUE(SaveFiles::ReadPlayerSave(fs, L"Ann Lee", bytes));
    EXPECT_EQ(AsString(bytes), doc.Print());

    // This file lies one folder above the saves, where "../victim" would lead, and ".xml" is the
    // file an empty name would give. Both must still read "keep" after the loop.
    WriteBytes(user + "/victim.xml", "keep");
    WriteBytes(user + "/Saved Games/.xml", "keep");
    // The name with a zero character is built with its length, since the literal alone would end
    // after "a".
    const std::wstring hostile[] = {
        L"", L"..\\victim", L"../victim", L"..", L"a/b", L"a\\b", L"/etc/passwd",
        std::wstring(L"a\0b", 3), L"tab\there", L"line\nbreak", L"bell\x7f", L"c1\x85",
        std::wstring(300, L'x'),
    };
    for (const std::wstring& name : hostile) {
        LogWatch log;
        EXPECT_FALSE(SaveFiles::IsSafePlayerName(name)) << ts::ToNarrow(name);
        EXPECT_FALSE(SaveFiles::WritePlayerSave(fs, name, doc)) << ts::ToNarrow(name);
        EXPECT_FALSE(SaveFiles::ReadPlayerSave(fs, name, bytes)) << ts::ToNarrow(name);
        EXPECT_FALSE(SaveFiles::RemovePlayerSave(fs, name)) << ts::ToNarrow(name);
        // Write, read and remove each log one refusal, while IsSafePlayerName answers without
        // logging, hence 3 for four calls.
        EXPECT_EQ(log.Count("refused a player name"), 3) << ts::ToNarrow(name);
    }
    EXPECT_EQ(ReadBytes(user + "/victim.xml"), "keep");
    EXPECT_EQ(Saved(".xml"), "keep");
    // Dots, spaces, apostrophes and braces are fine inside a name; ".." is refused above, but "Dr.
    // Who" is not.
    for (const wchar_t* ok : {L"Zo\u00eb", L"O'Neil", L"Dr. Who", L"{click=1}x"})
        EXPECT_TRUE(SaveFiles::IsSafePlayerName(ok)) << ts::ToNarrow(ok);

    EXPECT_TRUE(SaveFiles::RemovePlayerSave(fs, L"Ann Lee"));
    EXPECT_FALSE(Exists("Ann Lee.xml"));
}

// A saved game is named "<name>.xml": the name may have at most 251 bytes
// (UTF-8), so that the file name keeps within 255.  A name that passes
// makes its file; one byte more is refused before any file is tried.
TEST_F(SaveFilesTest, NameLengthsAtTheFileNameLimit)
{
    const std::wstring e2 = L"\u00e9";    // two bytes
    const std::wstring e3 = L"\u20ac";    // three bytes
    auto times = [](const std::wstring& part, int n) {
        std::wstring out;
        for (int i = 0; i < n; ++i)
            out += part;
        return out;
    };
    // The longest name leaves room in 255 bytes for the longest ending that
    // either program puts after it (the hosted game's tournament record while
    // it is written: 43 bytes).
    const struct {
        // The limit counts UTF-8 bytes, not letters: 106 * 2 and 70 * 3 + 2 both make 212 and
        // pass, while 107 letters of 213 bytes fail. 251 bytes would fit with ".xml" alone, but
        // not with the longer endings.
        const char* what;
        std::wstring name;
        bool usable;
    } cases[] = {
        {"212 bytes", std::wstring(212, L'n'), true},
        {"213 bytes", std::wstring(213, L'n'), false},
        {"240 bytes", std::wstring(240, L'n'), false},
        {"251 bytes", std::wstring(251, L'n'), false},
        {"256 bytes", std::wstring(256, L'n'), false},
        {"106 two-byte letters: 212 bytes", times(e2, 106), true},
        {"106 two-byte letters and one more: 213 bytes in 107 letters", times(e2, 106) + L"n", false},
        {"70 three-byte signs and two more: 212 bytes", times(e3, 70) + L"nn", true},
        {"71 three-byte signs: 213 bytes", times(e3, 71), false},
    };
    SaveDocument doc;
    WriteIntData(doc, "_currentLevel", 2);
    for (const auto& c : cases) {
        LogWatch log;
        EXPECT_EQ(SaveFiles::IsSafePlayerName(c.name), c.usable) << c.what;
        EXPECT_EQ(SaveFiles::WritePlayerSave(fs, c.name, doc), c.usable) << c.what;
        // A second save keeps the first as its backup.
        EXPECT_EQ(SaveFiles::WritePlayerSave(fs, c.name, doc), c.usable) << c.what;
        ts::ByteVector bytes;
        EXPECT_EQ(SaveFiles::ReadPlayerSave(fs, c.name, bytes), c.usable) << c.what;
        EXPECT_EQ(SaveFiles::RemovePlayerSave(fs, c.name), c.usable) << c.what;
        // Two writes, one read and one remove make the 4 refusals.
        EXPECT_EQ(log.Count("refused a player name"), c.usable ? 0 : 4) << c.what;
        if (!c.usable)
            continue;
        // Every other file either program may make of the name can be made:
        // the parked save and backup, a finished game's file, and the hosted
        // game's profile and records, each through its temporary file.
        std::vector<std::wstring> paths;
        std::wstring save;
        ASSERT_TRUE(SaveFiles::PlayerSavePath(c.name, save));
        paths.push_back(SaveFiles::ParkedPath(save));
        paths.push_back(SaveFiles::ParkedPath(save + L".bak"));
        paths.push_back(SaveFiles::FinishedSavePath(c.name));
        // Only the part after the last slash counts towards the name's length. The temporary
        // ending adds 13 bytes, so if this name fits, the final one does too.
        for (const std::string& board : BoardPlayerFiles::PathsOf(c.name))
            paths.push_back(ts::ToWide(board.substr(board.rfind('/') + 1) + ".kxtmp-a1B2c3"));
        // An empty list would let the loop below pass without checking any board file.
        ASSERT_FALSE(BoardPlayerFiles::PathsOf(c.name).empty()) << c.what;
        for (const std::wstring& path : paths) {
            const std::wstring file = path.substr(path.find_last_of(L"\\/") + 1);
            const std::string made = user + "/Saved Games/" + ts::ToNarrow(file);
            // The file system itself is the judge here: opening fails if the name is too long for
            // it. The unnamed stream closes at the end of this statement, before the file is
            // removed.
            EXPECT_TRUE(std::ofstream(made).good()) << c.what << ": " << ts::ToNarrow(file).size() << " bytes";
            std::filesystem::remove(made);
        }
    }
}

} // namespace
