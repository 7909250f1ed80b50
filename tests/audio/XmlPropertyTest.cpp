// Reading property sets from XML: the registry kinds, the written forms of
// keys, list values, byte-order marks and damaged input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AudioTestSupport.h"
#include "audio/Hash.h"
#include "audio/PropertyKeys.h"
#include "audio/PropertySet.h"
#include "audio/Unhasher.h"
#include "audio/XmlPropertyHandler.h"
#include "audio/XmlReader.h"

using namespace Whorl;

namespace {

class XmlPropertyTest : public ::testing::Test {
protected:
    void SetUp() override { cUnhasher::RegisterPropertyNames(); }
    void TearDown() override {
        cUnhasher::Clear();
        ClearPropertyKeys();
    }

    // Parses bytes with a property handler pushed directly on the reader.
    static cPropertySet Parse(const std::string& bytes) {
        cPropertySet set;
        audiotest::MemoryReader source(bytes);
        cXmlReader reader;
        cXmlPropertyHandler handler(&reader, &set);
        reader.PushHandler(&handler);
        EXPECT_EQ(reader.Parse(&source), 0);
        return set;
    }
    static std::string Wrap(const std::string& inner) { return "<PropertySet>" + inner + "</PropertySet>"; }
    static std::string HexName(const char* key) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%X", HashSymbolName(key));
        return buf;
    }
};

TEST_F(XmlPropertyTest, RegistryKinds) {
    struct Case {
        const char* key;
        int32_t kind;
    } cases[] = {{"Mute", kVariantFloat},      {"FloatTransformMaximum", kVariantFloat},
                 {"LoadPriority", kVariantInt}, {"Color", kVariantInt},
                 {"Live", kVariantBool},        {"DontKillChildren", kVariantBool},
                 {"Master", kVariantString},    {"SessionPlayer", kVariantString},
                 {"PlayerType", kVariantString}, {"AutomationPoints", kVariantEmpty},
                 {"Submix Bus", kVariantEmpty},  {"NoSuchKey", kVariantEmpty}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetPropertyKind(HashSymbolName(c.key)), c.kind) << c.key;
        EXPECT_EQ(IsPropertyKey(HashSymbolName(c.key)), c.kind != kVariantEmpty) << c.key;
    }
    // Names-only entries are in the symbol table without a kind.
    EXPECT_EQ(cUnhasher::Lookup(HashSymbolName("Submix Bus")), "Submix Bus");
}

TEST_F(XmlPropertyTest, ScalarFragments) {
    struct Case {
        std::string xml;
        const char* key;
        int32_t kind;
        uint32_t bits;  // expected value bits (float bits for floats)
        const char* what;
    };
    auto fbits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    const Case cases[] = {
        {"<Volume> 0.5</Volume>", "Volume", kVariantFloat, fbits(0.5f), "leading blank skipped"},
        {"<Volume>\n\t0.25  </Volume>", "Volume", kVariantFloat, fbits(0.25f), "trailing blank ignored by atof"},
        {"<Mute>false</Mute>", "Mute", kVariantFloat, fbits(0.0f), "Mute is a float key"},
        {"<Solo>false</Solo>", "Solo", kVariantBool, 0u, "exactly false"},
        {"<Solo>false </Solo>", "Solo", kVariantBool, 1u, "false with a trailing blank is true"},
        {"<Solo>False</Solo>", "Solo", kVariantBool, 1u, "capitalised False is true"},
        {"<Solo>0</Solo>", "Solo", kVariantBool, 1u, "digit 0 is true"},
        {"<Solo> false</Solo>", "Solo", kVariantBool, 0u, "leading blank before false skipped"},
        {"<Index>0x10</Index>", "Index", kVariantInt, 0u, "atol stops at the x"},
        {"<Index>-12</Index>", "Index", kVariantInt, static_cast<uint32_t>(-12), "negative integer"},
        {"<Index>99999999999</Index>", "Index", kVariantInt, 0x7FFFFFFFu, "out of range clamps"},
        {"<Index>abc</Index>", "Index", kVariantInt, 0u, "not a number gives 0"},
        {"<Name>Master Bus</Name>", "Name", kVariantString, HashSymbolName("Master Bus"), "string with its hash"},
        {"<Property><Key>My Key</Key><Value> 12</Value></Property>", "My Key", kVariantString,
         HashSymbolName("12"), "unregistered key through Property"},
    };
    for (const Case& c : cases) {
        cPropertySet set = Parse(Wrap(c.xml));
        const tVariant* v = set.Find(HashSymbolName(c.key));
        ASSERT_NE(v, nullptr) << c.what;
        EXPECT_EQ(v->Kind(), c.kind) << c.what;
        EXPECT_EQ(v->Value(), c.bits) << c.what;
    }
}

// An element name that starts with a digit is not well-formed XML, so the
// hashed form of a key reaches the handler only from a tolerant producer;
// the handler itself takes "0x" names as the hash they spell.
TEST_F(XmlPropertyTest, HashedElementNames) {
    struct Case {
        std::string name;
        const char* text;
        const char* key;
        int32_t kind;
        uint32_t bits;
    } cases[] = {
        {HexName("Volume"), "0.75", "Volume", kVariantFloat, 0x3F400000u},
        {HexName("Index"), " 0x10", "Index", kVariantInt, 16u},
        {HexName("Index"), "0x", "Index", kVariantInt, 0u},
        {HexName("Index"), "1", "Index", kVariantInt, 0u},  // shorter than the two skipped characters
        {HexName("Solo"), "false", "Solo", kVariantBool, 0u},
    };
    for (const Case& c : cases) {
        cPropertySet set;
        cXmlReader reader;
        cXmlPropertyHandler handler(&reader, &set);
        handler.StartElement("PropertySet", nullptr);
        handler.StartElement(c.name.c_str(), nullptr);
        handler.CharacterData(c.text, static_cast<int>(std::strlen(c.text)));
        handler.EndElement(c.name.c_str());
        handler.EndElement("PropertySet");
        const tVariant* v = set.Find(HashSymbolName(c.key));
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->Kind(), c.kind) << c.name;
        EXPECT_EQ(v->Value(), c.bits) << c.name << " " << c.text;
    }
    // Through Expat such an element ends the parse; what came before stays.
    cPropertySet set = Parse(Wrap("<Pan>0.5</Pan><" + HexName("Volume") + ">0.75</" + HexName("Volume") + ">"));
    EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Pan"), 0.0f), 0.5f);
    EXPECT_FALSE(set.Contains(HashSymbolName("Volume")));
}

TEST_F(XmlPropertyTest, UnknownElementsAreIgnored) {
    cPropertySet set = Parse(Wrap("<Whatever>1</Whatever><Volume>0.5</Volume><Key>k</Key>"));
    EXPECT_FALSE(set.Contains(HashSymbolName("Whatever")));
    EXPECT_FALSE(set.Contains(HashSymbolName("k")));
    EXPECT_EQ(set.Size(), 1u);
}

TEST_F(XmlPropertyTest, FloatMapReusesKeyBetweenEntries) {
    cPropertySet set = Parse(Wrap(
        "<AutomationPoints><FloatMap>"
        "<FloatMapEntry><FloatMapKey>10</FloatMapKey><FloatMapValue>0.5</FloatMapValue></FloatMapEntry>"
        "<FloatMapEntry><FloatMapKey> 20</FloatMapKey><FloatMapValue>1.5</FloatMapValue></FloatMapEntry>"
        "<FloatMapEntry><FloatMapValue>2.5</FloatMapValue></FloatMapEntry>"
        "</FloatMap></AutomationPoints><Volume>0.25</Volume>"));
    const tVariant* v = set.Find(HashSymbolName("AutomationPoints"));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Kind(), kVariantObject);
    tFloatMap* map = v->ObjectAs<tFloatMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(*map, (tFloatMap{{10u, 0.5f}, {20u, 2.5f}}));
    // The element after the list goes back to the property handler.
    EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Volume"), 0.0f), 0.25f);
}

TEST_F(XmlPropertyTest, StringListDropsDuplicates) {
    cPropertySet set = Parse(Wrap(
        "<TagList><StringList><String>b</String><String> a</String><String>b</String><Other>x</Other>"
        "</StringList></TagList>"));
    cStringSet* list = set.Find(HashSymbolName("TagList"))->ObjectAs<cStringSet>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<std::string>(list->begin(), list->end()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(XmlPropertyTest, ByteOrderMarkAndStreamEnds) {
    const std::string body = Wrap("<Volume>0.5</Volume>");
    struct Case {
        std::string bytes;
        bool hasVolume;
        const char* what;
    } cases[] = {
        {body, true, "plain"},
        {"\xEF\xBB\xBF" + body, true, "UTF-8 byte-order mark"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, true, "mark and declaration"},
        {"\xEF\xAA" + body, false, "damaged mark drops the first chunk"},
        {Wrap("<Pan>0.5</Pan>") .substr(0, 20) + std::string(1, '\0') + "<Volume>0.5</Volume>", false,
         "zero byte ends the stream"},
        {Wrap("<Volume>0.5</Volume><Pan>0.1</Pa"), true, "truncated document keeps what came before"},
        {"", false, "empty stream"},
    };
    for (const Case& c : cases) {
        cPropertySet set = Parse(c.bytes);
        EXPECT_EQ(set.Contains(HashSymbolName("Volume")), c.hasVolume) << c.what;
        if (c.hasVolume) {
            EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Volume"), 0.0f), 0.5f) << c.what;
        }
    }
}

TEST_F(XmlPropertyTest, LongDocumentAcrossManyChunks) {
    // Values split over chunk borders still arrive whole.
    std::string inner;
    for (int i = 0; i < 400; ++i) inner += "<Whatever>padding padding</Whatever>";
    cPropertySet set = Parse(Wrap(inner + "<Name>Tail Patch</Name>"));
    EXPECT_EQ(set.Find(HashSymbolName("Name"))->ToString(), "Tail Patch");
}

TEST_F(XmlPropertyTest, OverlongTextIsCut) {
    std::string longName(5000, 'n');
    cPropertySet set = Parse(Wrap("<Name>" + longName + "</Name>"));
    EXPECT_EQ(set.Find(HashSymbolName("Name"))->ToString(), std::string(1999, 'n'));
}

TEST_F(XmlPropertyTest, DeepNestingStopsTheParse) {
    audiotest::MessageCapture capture;
    std::string open, close;
    for (int i = 0; i < 200; ++i) {
        open += "<Deep>";
        close += "</Deep>";
    }
    cPropertySet set = Parse(Wrap("<Volume>0.5</Volume>" + open + "<Pan>0.1</Pan>" + close + "<Pitch>2</Pitch>"));
    EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Volume"), 0.0f), 0.5f);
    EXPECT_FALSE(set.Contains(HashSymbolName("Pan")));
    EXPECT_FALSE(set.Contains(HashSymbolName("Pitch")));
    EXPECT_TRUE(capture.Contains("nest deeper"));
}

TEST_F(XmlPropertyTest, HandlerStackDeliversClosingElementToPusher) {
    // A recording handler that pushes a second handler on <Inner>.
    struct Recorder : cIXmlHandler {
        cXmlReader* reader = nullptr;
        Recorder* child = nullptr;
        std::string log;
        void StartElement(const char* name, const char**) override {
            log += std::string("+") + name;
            if (child && std::string(name) == "Inner") reader->PushHandler(child);
        }
        void EndElement(const char* name) override { log += std::string("-") + name; }
        void CharacterData(const char*, int) override {}
    };
    cXmlReader reader;
    Recorder outer, inner;
    outer.reader = &reader;
    outer.child = &inner;
    reader.PushHandler(&outer);
    audiotest::MemoryReader source("<Root><Inner><A/><B/></Inner><C/></Root>");
    reader.Parse(&source);
    EXPECT_EQ(outer.log, "+Root+Inner-Inner+C-C");
    EXPECT_EQ(inner.log, "+A-A+B-B");
    EXPECT_EQ(reader.CurrentHandler(), nullptr);  // the outer handler left with <Root>
}

}  // namespace
