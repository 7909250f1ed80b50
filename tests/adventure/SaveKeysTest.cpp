#include "adventure/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "adventure/SaveDocument.h"

namespace {

// A file as a damaged or hand-edited save may hold it: keys out of order,
// a key given twice (the second without data), a key given three times,
// names that share a start, and an element with no data at all.
const char kFile[] =
    "<KXN2>"
    "<_timeLeft data=\"900\"/>"
    "<_coinNum data=\"5\"/>"
    "<_coinNum data=\"7\"/>"
    "<_playerName data=\"Ann\"/>"
    "<_coinNumber data=\"8\"/>"
    "<_flag data=\"true\"/>"
    "<_twice data=\"first\"/>"
    "<_twice/>"
    "<_coinNum data=\"9\"/>"
    "<_bare/>"
    "<_flag data=\"false\"/>"
    "<_a data=\"1\"/>"
    "</KXN2>";

TiXmlNode* ParseInto(TiXmlDocument& doc, const char* text) {
    const std::string s(text);
    return SaveDocument::Parse(ts::ByteVector(s.begin(), s.end()), doc);
}

// Each read through the index, and the same read of the document (which
// makes an index of its own), as the file's repeats decide it: the first
// element with data gives a flag or a text, the last element a number.
TEST(SaveKeys, RepeatsMissingKeysAndNamesThatShareAStartReadAsTheFileSays) {
    TiXmlDocument doc;
    TiXmlNode* root = ParseInto(doc, kFile);
    ASSERT_NE(root, nullptr);
    const SaveKeys keys(root);
    EXPECT_EQ(keys.ElementCount(), 12);
    struct Case {
        const char* key;
        size_t named;
        int number;  // -5: missing
        const wchar_t* text;
        bool flag;   // with the default false
    };
    const Case cases[] = {
        {"_timeLeft", 1, 900, L"900", false},
        {"_coinNum", 3, 9, L"5", false},
        {"_coinNumber", 1, 8, L"8", false},
        {"_coinNu", 0, -5, L"", false},
        {"_playerName", 1, 0, L"Ann", false},
        {"_flag", 2, 0, L"true", true},
        {"_twice", 2, 0, L"first", false},
        {"_bare", 1, 0, L"", false},
        {"_a", 1, 1, L"1", false},
        {"", 0, -5, L"", false},
        {"_missing", 0, -5, L"", false},
        {"KXN2", 0, -5, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keys.Named(c.key).size(), c.named);
        EXPECT_EQ(keys.Has(c.key), c.named > 0);
        EXPECT_EQ(ReadIntDataOrDefault(keys, c.key, -5), c.number);
        EXPECT_EQ(ReadIntDataOrDefault(root, c.key, -5), c.number);
        EXPECT_EQ(ReadStringData(keys, c.key), c.text);
        EXPECT_EQ(ReadStringData(root, c.key), c.text);
        EXPECT_EQ(ReadBoolData(keys, c.key, false), c.flag);
        // A key without data keeps the default.
        const bool noData = c.named == 0 || std::string(c.key) == "_bare";
        EXPECT_EQ(ReadBoolData(root, c.key, true), noData ? true : c.flag);
    }
    // The repeats stay in the file's order.
    ASSERT_EQ(keys.Named("_coinNum").size(), 3u);
    EXPECT_STREQ(keys.Named("_coinNum")[0].element->Attribute("data"), "5");
    EXPECT_STREQ(keys.Named("_coinNum")[1].element->Attribute("data"), "7");
    EXPECT_STREQ(keys.Named("_coinNum")[2].element->Attribute("data"), "9");
}

TEST(SaveKeys, ARootWithoutElementsOrNoRootHoldsNoKey) {
    TiXmlDocument doc;
    TiXmlNode* root = ParseInto(doc, "<KXN2></KXN2>");
    ASSERT_NE(root, nullptr);
    for (const SaveKeys& keys : {SaveKeys(root), SaveKeys(nullptr)}) {
        EXPECT_EQ(keys.ElementCount(), 0);
        EXPECT_FALSE(keys.Has("_coinNum"));
        int value = 4;
        ReadIntData(keys, "_coinNum", value);
        EXPECT_EQ(value, 4);
        ReadIntData(keys, nullptr, value);
        EXPECT_EQ(value, 4);
        EXPECT_EQ(ReadStringData(keys, nullptr), L"");
    }
}

}  // namespace
