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

// Every read through the index answers as the walk over the file does.
TEST(SaveKeys, ReadsAnswerAsTheWalkOverTheFileDoes) {
    TiXmlDocument doc;
    TiXmlNode* root = ParseInto(doc, kFile);
    ASSERT_NE(root, nullptr);
    const SaveKeys keys(root);
    EXPECT_EQ(keys.ElementCount(), 12u);
    for (const char* key : {"_timeLeft", "_coinNum", "_coinNumber", "_coinNu", "_playerName", "_flag", "_twice",
                            "_bare", "_a", "", "_missing", "_zzz", "KXN2"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ReadIntDataOrDefault(keys, key, -5), ReadIntDataOrDefault(root, key, -5));
        EXPECT_EQ(ReadStringData(keys, key), ReadStringData(root, key));
        for (bool def : {false, true}) EXPECT_EQ(ReadBoolData(keys, key, def), ReadBoolData(root, key, def));
        int walked = 0;
        for (TiXmlElement* e = FirstKey(root, key); e; e = NextKey(e, key)) ++walked;
        EXPECT_EQ(keys.Named(key).size(), static_cast<size_t>(walked));
        EXPECT_EQ(keys.Has(key), walked > 0);
    }
    // The repeats stay in the file's order: the last one decides a number.
    EXPECT_EQ(ReadIntDataOrDefault(keys, "_coinNum", 0), 9);
    EXPECT_EQ(ReadStringData(keys, "_twice"), L"first");
    EXPECT_EQ(ReadIntDataOrDefault(keys, "_bare", 3), 0);
    ASSERT_EQ(keys.Named("_coinNum").size(), 3u);
    EXPECT_STREQ(keys.Named("_coinNum")[0].element->Attribute("data"), "5");
    EXPECT_STREQ(keys.Named("_coinNum")[2].element->Attribute("data"), "9");
}

TEST(SaveKeys, ARootWithoutElementsOrNoRootHoldsNoKey) {
    TiXmlDocument doc;
    TiXmlNode* root = ParseInto(doc, "<KXN2></KXN2>");
    ASSERT_NE(root, nullptr);
    for (const SaveKeys& keys : {SaveKeys(root), SaveKeys(nullptr)}) {
        EXPECT_EQ(keys.ElementCount(), 0u);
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
