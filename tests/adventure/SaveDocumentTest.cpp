#include "adventure/SaveDocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// The same elements as TinyXML's own printer gives them with a tab indent:
// the bytes every save file written so far holds, which a save must keep.
std::string PrintedByTinyXml(const Elements& elements) {
    TiXmlDocument doc;
    auto* root = new TiXmlElement("KXN2");
    doc.LinkEndChild(root);
    for (const auto& [key, data] : elements) {
        if (key.empty()) continue;
        auto* e = new TiXmlElement(key.c_str());
        e->SetAttribute("data", data.c_str());
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    doc.Accept(&printer);
    return printer.Str();
}

std::string PrintedBySaveDocument(const Elements& elements) {
    SaveDocument doc;
    for (const auto& [key, data] : elements) doc.Append(key.c_str(), data.c_str());
    return doc.Print();
}

// Texts the escaping must treat as TinyXML does: markup characters, both
// quotes (a double quote turns the attribute's quotes to single ones),
// control characters, bytes over 127, text that looks like a character
// reference already (escaped like any '&'), and names with markup in them
// (printed as they are).
TEST(SaveDocument, PrintsTheBytesTinyXmlPrintsForTheSameElements) {
    const Elements cases[] = {
        {},
        {{"_currentLevel", "3"}},
        {{"_playerName", "Ann"}, {"_hintsLevel", "2"}, {"FullScreen", "true"}},
        {{"_playerName", "a&b<c>d"}, {"_q", "say \"hi\""}, {"_a", "it's"}, {"_both", "\"'\""}},
        {{"_ctl", "tab\there\nnew\rline\x01\x1f end"}},
        {{"_utf8", "Zo\xc3\xab \xe4\xb8\xad \xff\x80"}},
        {{"_ref", "&#xA9; and &#x41"}, {"_end", "&#x"}, {"_cut", "&#"}, {"_amp", "&"}, {"_tail", "x&#x;"}},
        {{"_ref2", "&#x1;&#x2"}, {"_noSemi", "&#xAB"}, {"_refQuote", "&#x\"q"}},
        {{"", "skipped"}, {"_after", ""}, {"_empty", ""}},
        {{"_name<odd>", "v"}, {"_n&me", "w"}},
    };
    for (const Elements& elements : cases) {
        SCOPED_TRACE(elements.empty() ? std::string("(none)") : elements.front().first);
        EXPECT_EQ(PrintedBySaveDocument(elements), PrintedByTinyXml(elements));
    }
}

// Random texts over the bytes that matter to the escaping, against the
// printer the files were written by.
TEST(SaveDocument, RandomTextsPrintAsTinyXmlPrintsThem) {
    static const char kAlphabet[] = "&#x;<>\"'a1 \t\n\x01\x7f\x80\xff";
    std::mt19937 random(20261225);
    for (int round = 0; round < 2000; ++round) {
        Elements elements;
        const int count = static_cast<int>(random() % 4);
        for (int e = 0; e < count; ++e) {
            std::string data;
            const int length = static_cast<int>(random() % 12);
            for (int c = 0; c < length; ++c) data += kAlphabet[random() % (sizeof kAlphabet - 1)];
            elements.emplace_back("_k" + std::to_string(e), data);
        }
        ASSERT_EQ(PrintedBySaveDocument(elements), PrintedByTinyXml(elements)) << "round " << round;
    }
}

// What is printed reads back as written, through the same readers a save
// is read by.
TEST(SaveDocument, WrittenValuesReadBackThroughTheParser) {
    SaveDocument doc;
    WriteIntData(doc, "_min", INT32_MIN);
    WriteIntData(doc, "_max", INT32_MAX);
    WriteBoolData(doc, "_on", true);
    WriteStringData(doc, "_name", L"Zo\u00eb & \"Bo\" <3");
    const std::string text = doc.Print();
    TiXmlDocument parsed;
    TiXmlNode* root = SaveDocument::Parse(ts::ByteVector(text.begin(), text.end()), parsed);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ReadIntDataOrDefault(root, "_min", 0), INT32_MIN);
    EXPECT_EQ(ReadIntDataOrDefault(root, "_max", 0), INT32_MAX);
    EXPECT_TRUE(ReadBoolData(root, "_on", false));
    EXPECT_EQ(ReadStringData(root, "_name"), L"Zo\u00eb & \"Bo\" <3");
}

}  // namespace
