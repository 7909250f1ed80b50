// The engine's small types: name hash, variants, shared pointers, symbol
// table, random numbers and loop positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "audio/Hash.h"
#include "audio/MixTime.h"
#include "audio/PropertySet.h"
#include "audio/Random.h"
#include "audio/Unhasher.h"
#include "audio/Variant.h"

using namespace Whorl;

namespace {

// The published hash written out for a one-byte text (tail case 1, the byte
// read as a signed char, then the final avalanche).
uint32_t OneByteHash(int32_t byteValue) {
    // The seed is the length of the text, here 1. An empty text never gets this far in the table
    // below, which expects 0 for it.
    uint32_t h = 1;
    // The cast wraps modulo 2^32, so a negative byte subtracts: 'A' gives 1 + 65 = 66 and -128
    // gives 0xFFFFFF81. With -1 the sum is 0, which the shifts, adds and xors below leave at 0, so
    // "\xff" is expected to hash to 0.
    h += static_cast<uint32_t>(byteValue);
    h ^= h << 10;
    h += h >> 1;
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h;
}

struct HashCase {
    const char* text;
    uint32_t expected;
};

// A text starting with a lower-case "0x" stands for the number it spells, so a raw hash can be
// written wherever a name is taken; other texts are hashed. A number too large saturates:
// 0x123456789 gives 0xFFFFFFFF, not its low 32 bits 0x23456789.
TEST(SymbolHash, KnownNames) {
    const HashCase cases[] = {
        {"", 0u},
        {"EventClip", 0xBDFB42E6u},
        {"0x10", 16u},
        {"0x", 0u},
        {"0xBDFB42E6", 0xBDFB42E6u},
        {"0xbdfb42e6", 0xBDFB42E6u},
        {"0x  1f", 0x1Fu},           // leading white space skipped
        {"0x1fzz", 0x1Fu},           // stops at the first non-digit
        {"0xzz", 0u},                // nothing to parse
        {"0x123456789", 0xFFFFFFFFu},  // above 32 bits
        {"0x0x10", 16u},             // strtoul accepts its own prefix
        {"A", OneByteHash('A')},
        {"\x80", OneByteHash(-128)},
        {"\xff", OneByteHash(-1)},
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(HashSymbolName(c.text), c.expected) << "text '" << c.text << "'";
        // Both overloads must agree, or a name stored as a cString would miss an entry keyed by
        // the literal.
        EXPECT_EQ(HashSymbolName(cString(c.text)), c.expected) << "cString '" << c.text << "'";
    }
}

TEST(SymbolHash, HighByteIsSignedAndCaseMatters) {
    // Read as unsigned the byte would make the first sum 1 + 128 = 129 instead of 1 - 128, and so
    // another hash.
    EXPECT_NE(HashSymbolName("\x80"), OneByteHash(0x80));
    EXPECT_NE(HashSymbolName("0X10"), 16u);
    // An upper-case prefix is no number: all four characters are hashed as ordinary text.
    EXPECT_EQ(HashSymbolName("0X10"), SuperFastHash("0X10", 4));
    EXPECT_NE(HashSymbolName("Volume"), HashSymbolName("volume"));
    // Every tail length gives a distinct value for texts that share a prefix.
    const char* texts[] = {"Mast", "Maste", "Master", "Master ", "Master B"};
    // The texts are 4 to 8 bytes long; the hash takes four bytes at a time, so they leave tails of
    // 0, 1, 2, 3 and 0 bytes.
    for (size_t i = 0; i < std::size(texts); ++i)
        for (size_t j = i + 1; j < std::size(texts); ++j) EXPECT_NE(HashSymbolName(texts[i]), HashSymbolName(texts[j]));
}

TEST(Variant, EqualityByKind) {
    tVariant boolTrue, boolOne, intOne, intHash, str, strSame, strOther, f, fSame, nan, kind3, kind3b, empty;
    boolTrue = true;
    boolOne = true;
    intOne = 1;
    str = "Master Bus";
    intHash = static_cast<int32_t>(HashSymbolName("Master Bus"));
    strSame = cString("Master Bus");
    strOther = "Master Bux";
    f = 0.5f;
    // 0.5 is exact in both float and double, so narrowing loses nothing and the two can compare
    // equal.
    fSame = 0.5;
    nan = std::numeric_limits<float>::quiet_NaN();
    kind3.SetKind3(1);
    kind3b.SetKind3(1);
    // The cases hold references, so the NaN and empty rows compare a variant with itself; a
    // shortcut returning true for the same object would fail them.
    struct Case {
        const tVariant& a;
        const tVariant& b;
        bool equal;
        const char* what;
    } cases[] = {
        {boolTrue, boolOne, true, "bool == bool"},
        {boolTrue, intOne, false, "bool != int with the same bits"},
        {intOne, boolTrue, false, "int != bool"},
        {intHash, str, true, "int == string whose hash it is"},
        {str, intHash, true, "string == its hash as int"},
        {str, strSame, true, "same text"},
        {str, strOther, false, "other text"},
        {f, fSame, true, "float == double stored as float"},
        {nan, nan, false, "NaN equals nothing"},
        {kind3, kind3b, true, "kind 3 with kind 3"},
        {kind3, intOne, false, "kind 3 only with kind 3"},
        {intOne, kind3, false, "int never equals kind 3"},
        {empty, empty, false, "empty never equal"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST(Variant, StringsWithEqualHashButOtherTextDiffer) {
    // "0x10" and "0x0x10" both hash to 16.
    tVariant a("0x10"), b("0x0x10");
    // Precondition: without equal hashes the next check would pass without the texts ever
    // mattering.
    ASSERT_EQ(a.Value(), b.Value());
    EXPECT_FALSE(a == b);
    tVariant i(16);
    // An int has no text, so the hash alone decides. Equality is therefore not transitive: 16
    // equals both strings, which differ from each other.
    EXPECT_TRUE(i == a);
    EXPECT_TRUE(i == b);
}

TEST(Variant, ConversionsAndText) {
    tVariant v("Volume");
    EXPECT_EQ(v.Kind(), kVariantString);
    EXPECT_EQ(v.Value(), HashSymbolName("Volume"));
    EXPECT_EQ(v.ToString(), "Volume");
    v = 2.5;
    EXPECT_EQ(v.Kind(), kVariantFloat);
    EXPECT_FLOAT_EQ(v.AsFloat(), 2.5f);
    EXPECT_EQ(v.ToString(), "");
    v = -7;
    EXPECT_EQ(v.Kind(), kVariantInt);
    EXPECT_EQ(v.AsInt(), -7);
    v = false;
    EXPECT_EQ(v.Kind(), kVariantBool);
    EXPECT_FALSE(v.AsBool());
    v = v.text;  // self text assignment keeps a valid string
    EXPECT_EQ(v.Kind(), kVariantString);
}

TEST(Variant, OwnsItsObjectAndCopiesShareData) {
    tFloatMapPtr map(new tFloatMap{{1u, 0.25f}});
    ASSERT_EQ(map.UseCount(), 1);
    {
        tVariant v(map);
        // The variant holds a reference of its own beside the local pointer's, hence 2.
        EXPECT_EQ(map.UseCount(), 2);
        tVariant copy(v);
        EXPECT_EQ(map.UseCount(), 3);
        ASSERT_NE(copy.ObjectAs<tFloatMap>(), nullptr);
        EXPECT_EQ(copy.ObjectAs<tFloatMap>(), map.Get());  // same data, not a deep copy
        // Asking for a type other than the stored one yields null, not a miscast pointer.
        EXPECT_EQ(copy.ObjectAs<cStringSet>(), nullptr);
        copy = 1.0f;  // a new value deletes the owned object first
        EXPECT_EQ(map.UseCount(), 2);
        tVariant moved(std::move(v));
        // The move hands over v's reference; a copy would have made this 3.
        EXPECT_EQ(map.UseCount(), 2);
    }
    // The moved-from v and the reassigned copy must release nothing more as they go, or the count
    // would drop below the local pointer's own reference.
    EXPECT_EQ(map.UseCount(), 1);
}

TEST(PropertySetTest, LookupsAndSetKeepsExisting) {
    cPropertySet set;
    set.Set("Volume", tVariant(7));
    set.Set("Volume", tVariant(9));  // an existing entry stays
    EXPECT_EQ(set.GetValue(HashSymbolName("Volume"), 0), 7u);
    // Unlike Set, the index operator gives access to the entry itself, creating it when the name
    // is new.
    set[HashSymbolName("Pan")] = 0.75f;
    EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Pan"), 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(set.GetFloat(HashSymbolName("Pitch"), 3.0f), 3.0f);
    EXPECT_EQ(set.GetValue(HashSymbolName("Pitch"), 42u), 42u);
}

class UnhasherTest : public ::testing::Test {
protected:
    // The table is static, so names left behind would show up as known, or as collisions, in later
    // tests.
    void TearDown() override { cUnhasher::Clear(); }
};

TEST_F(UnhasherTest, FirstNameStaysAndCollisionIsReported) {
    audiotest::MessageCapture capture;
    EXPECT_EQ(cUnhasher::AddName("Master Bus"), HashSymbolName("Master Bus"));
    EXPECT_TRUE(cUnhasher::Contains(HashSymbolName("Master Bus")));
    // Adding the same pair again is no collision and raises no message.
    EXPECT_EQ(cUnhasher::AddSymbol(HashSymbolName("Master Bus"), "Master Bus"), HashSymbolName("Master Bus"));
    EXPECT_TRUE(capture.Messages().empty());
    // The same hash with another text is reported, and the first name is kept.
    cUnhasher::AddSymbol(HashSymbolName("Master Bus"), "Other");
    EXPECT_TRUE(capture.Contains("Multiply-defined symbol"));
    EXPECT_EQ(cUnhasher::Lookup(HashSymbolName("Master Bus")), "Master Bus");
    EXPECT_EQ(cUnhasher::Lookup(12345u), "");
    cUnhasher::Clear();
    EXPECT_FALSE(cUnhasher::Contains(HashSymbolName("Master Bus")));
}

TEST(RandomTest, ClassicSequenceAndRanges) {
    WhorlSRand(1);
    // These are the well-known draws of state * 214013 + 2531011, taking bits 16 to 30: seed 1
    // gives state 2745024, and 2745024 >> 16 = 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(WhorlRand(), e);

    // That call must come before WhorlSRand, or the clock would replace the seed set here.
    Random32();  // the first call seeds once from the clock
    WhorlSRand(1);
    // Three 15-bit draws fill 32 bits, so only the low two bits of the first survive the shift: 41
    // is 101001 in binary and leaves 01 on top.
    EXPECT_EQ(Random32(), (41u << 30) | (18467u << 15) | 6334u);

    WhorlSRand(7);
    for (int i = 0; i < 1000; ++i) {
        double r = RandomRange(-2.0, 3.0);
        ASSERT_GE(r, -2.0);
        ASSERT_LE(r, 3.0);
    }
}

TEST(RandomTest, Random32TopBitsComeFromFirstDraw) {
    // Repeated here because this test may run alone, with the clock seeding still to come.
    Random32();
    for (uint32_t seed = 0; seed < 50; ++seed) {
        WhorlSRand(seed);
        uint32_t r1 = static_cast<uint32_t>(WhorlRand());
        // Seeding again replays the same first draw, now consumed inside Random32.
        WhorlSRand(seed);
        EXPECT_EQ(Random32() >> 30, r1 & 3u) << seed;
    }
}

// The expected values follow from p = start + position: a looping p at or past loopEnd becomes
// loopStart + (p - loopStart) % (loopEnd - loopStart). With position 1050 that is 100 + 950 % 100
// = 150. An empty loop must be left out, as its length would be a zero divisor.
TEST(LoopPositionTest, Table) {
    struct Case {
        uint32_t position, start, loopStart, loopEnd;
        bool looping;
        uint32_t expected;
    } cases[] = {
        {250, 0, 100, 200, true, 150},
        {250, 50, 100, 200, true, 100},
        {150, 0, 100, 200, true, 150},   // before the loop end: unchanged
        {200, 0, 100, 200, true, 100},   // exactly the loop end wraps to the start
        {250, 0, 100, 200, false, 250},  // not looping: start + position
        {250, 0, 100, 100, true, 250},   // empty loop does not wrap
        {1050, 0, 100, 200, true, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoopPosition(c.position, c.start, c.loopStart, c.loopEnd, c.looping), c.expected)
            << c.position << " " << c.start << " " << c.loopStart << " " << c.loopEnd << " " << c.looping;
}

}  // namespace
