// XmlData: addresses, typed getters with defaults, "#" references, child
// texts, setters and copy-based iteration.
#include <gtest/gtest.h>

#include <memory>

#include "ResTestSupport.h"
#include "scene/XmlData.h"


namespace {

// The document that most tests below share through Parsed. It has two "a" elements on purpose: "c"
// sits in the second one, so a path such as "a/c" shows whether a search goes past the first
// match. The attributes of "item" feed the typed getters, and the small elements after it feed the
// child text getters. Many expected values below are tied to this text, so a change here can shift
// several tests.
const char* const kDoc =
    "<root>"
    "<a name='first'><b name='b1'/><b name='b2'/></a>"
    "<a name='second'><c name='only-in-second'/></a>"
    "<item s='abc' i='42' neg='-7' lead='12px' commas=',,5' empty='' b='yes' f='0' t='TRUE'"
    " p='3,4' r='1 2 3 4' c='10,20,30' ca='10 20 30 40' d='1.5' dplus='+2.5' dlead=' 2.25e1xyz' dbad='x1'"
    " ref='#greet' refmiss='#nothing' refint='#count'/>"
    "<text>hello world</text><emptytext/><mixed><x/>after</mixed><comment><!-- c -->t</comment>"
    "<num>12,5</num><real>3.5</real><flag>yes</flag><pt>7 8</pt><rc>1,2,3,4</rc><col>1 2 3</col>"
    "</root>";

// Files and "#" references need a data root and a resource manager.
class XmlDataFiles : public restest::ResourceTest {};

// Leaves the object standing on the element that the path names. The result of Parse is dropped,
// and a path that matches nothing leaves the object on the root element, so a mistyped path shows
// up as wrong values and not as a null pointer.
std::unique_ptr<XmlData> Parsed(const wchar_t* path = L"")
{
    auto x = std::make_unique<XmlData>();
    x->Parse(kDoc, path);
    return x;
}

}  // namespace

// Tries each path through CreateFromPath and through GetChildString, which must agree on whether
// the element exists.
TEST(XmlDataPath, ResolvesFromTheRootElementAndNeverNamesIt)
{
    struct Case {
        const wchar_t* path;
        bool found;
        const wchar_t* name;  // the "name" attribute of the element found
    } cases[] = {
        {L"a", true, L"first"},
        {L"a/b", true, L"b1"},
        {L"a/", true, L"first"},         // one final slash adds no step
        {L"a/c", false, L""},            // only the first a is searched
        {L"/a", false, L""},             // a leading slash never matches
        {L"a//b", false, L""},           // nor two slashes in a row
        {L"root", false, L""},           // the root element is not named
        {L"A", false, L""},              // names are case-sensitive
        {L"a/b/zz", false, L""},
    };
    auto x = Parsed();
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.path));
        // The Create functions hand over a raw pointer that the caller owns, and null when nothing
        // matches.
        std::unique_ptr<XmlData> copy(x->CreateFromPath(c.path));
        ASSERT_EQ(copy != nullptr, c.found);
        if (copy) {
            std::wstring name;
            EXPECT_TRUE(copy->GetString(L"name", name, L""));
            EXPECT_EQ(name, c.name);
        }
        std::wstring out;
        // True here means that the element exists, not that it has text: "a" starts with a child
        // element and still counts as found.
        EXPECT_EQ(x->GetChildString(c.path, out, L"dflt"), c.found);
    }
}

TEST(XmlDataParse, MissingElementPathLeavesTheObjectValidAtTheRoot)
{
    // A false result from Parse has two meanings. With a bad element path the document is kept and
    // the object stands on the root, so a caller that must tell this from unusable text has to ask
    // IsValid as well.
    XmlData x;
    EXPECT_FALSE(x.Parse(kDoc, L"nothere"));
    EXPECT_TRUE(x.IsValid());
    EXPECT_EQ(x.GetElementName(), L"root");

    XmlData y;
    EXPECT_TRUE(y.Parse(kDoc, L"a/b"));
    EXPECT_EQ(y.GetElementName(), L"b");

    // Without a root element the object stays invalid.
    for (const char* text : {"", "   ", "<!-- only a comment -->", "not xml"}) {
        // A new object for each text, so that nothing left from an earlier round can influence the
        // result.
        XmlData z;
        EXPECT_FALSE(z.Parse(text, L"")) << text;
        EXPECT_FALSE(z.IsValid()) << text;
    }
}

// The default is for absent or empty text, not for text without a number: "abc" gives true and 0
// rather than 99, while "12px" is read up to the first letter and gives 12.
TEST(XmlDataGetters, StringAndIntTreatEmptyAsMissing)
{
    struct Case {
        const wchar_t* attribute;
        bool stringResult;
        const wchar_t* stringValue;
        bool intResult;
        int intValue;
    } cases[] = {
        {L"s", true, L"abc", true, 0},          // no leading number
        {L"i", true, L"42", true, 42},
        {L"neg", true, L"-7", true, -7},
        {L"lead", true, L"12px", true, 12},
        {L"commas", true, L",,5", true, 5},     // commas count as blanks
        {L"empty", false, L"dflt", false, 99},  // empty counts as missing
        {L"missing", false, L"dflt", false, 99},
    };
    auto x = Parsed(L"item");
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.attribute));
        std::wstring s;
        EXPECT_EQ(x->GetString(c.attribute, s, L"dflt"), c.stringResult);
        EXPECT_EQ(s, c.stringValue);
        // Starts at a value other than the default, so the 99 expected for "empty" and "missing"
        // proves that a failing getter still writes its output.
        int i = 0;
        EXPECT_EQ(x->GetInt(c.attribute, i, 99), c.intResult);
        EXPECT_EQ(i, c.intValue);
    }
}

// Unlike GetString and GetInt, these getters return true on a valid object even when the attribute
// is absent, so their result can't be used to test for presence.
TEST(XmlDataGetters, BoolPointRectColorSucceedOnMissingAttributes)
{
    auto x = Parsed(L"item");
    struct BoolCase {
        const wchar_t* attribute;
        bool def;
        bool value;
    } bools[] = {
        {L"b", false, true}, {L"f", true, false}, {L"t", false, true},
        {L"missing", true, true}, {L"missing", false, false}, {L"empty", true, true},
    };
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(ts::ToNarrow(c.attribute));
        // Starts as the opposite of the expected value; a getter that wrote nothing would fail.
        bool out = !c.value;
        EXPECT_TRUE(x->GetBool(c.attribute, out, c.def));
        EXPECT_EQ(out, c.value);
    }

    ts::Point p;
    EXPECT_TRUE(x->GetPoint(L"p", p, ts::Point(9, 9)));
    EXPECT_EQ(p, ts::Point(3, 4));
    // The default (9, 9) is not used here. A missing attribute reads as zeros, and the (3, 4) left
    // in p by the call before must be overwritten too.
    EXPECT_TRUE(x->GetPoint(L"missing", p, ts::Point(9, 9)));
    EXPECT_EQ(p, ts::Point(0, 0));

    ts::Rect r;
    EXPECT_TRUE(x->GetRect(L"r", r, ts::Rect(9, 9, 9, 9)));
    EXPECT_EQ(r, ts::Rect(1, 2, 3, 4));
    EXPECT_TRUE(x->GetRect(L"missing", r, ts::Rect(9, 9, 9, 9)));
    EXPECT_EQ(r, ts::Rect(0, 0, 0, 0));

    ts::Color c;
    // Three numbers leave alpha at 255, and a fourth sets it, as "10 20 30 40" does below.
    EXPECT_TRUE(x->GetColor(L"c", c, ts::Color(9, 9, 9, 9)));
    EXPECT_EQ(c, ts::Color(10, 20, 30, 255));
    EXPECT_TRUE(x->GetColor(L"ca", c, ts::Color(9, 9, 9, 9)));
    EXPECT_EQ(c, ts::Color(10, 20, 30, 40));
    // A missing color is opaque black: the three channels become 0, but alpha keeps its 255.
    EXPECT_TRUE(x->GetColor(L"missing", c, ts::Color(9, 9, 9, 9)));
    EXPECT_EQ(c, ts::Color(0, 0, 0, 255));
}

// These two are stricter than GetInt: "abc" fails and gives the default, where GetInt succeeds
// with 0. In " 2.25e1xyz" the leading blank is skipped, the exponent is read and the rest ignored,
// which makes 22.5.
TEST(XmlDataGetters, DoubleAndFloatNeedALeadingNumber)
{
    struct Case {
        const wchar_t* attribute;
        bool result;
        double value;
    } cases[] = {
        {L"d", true, 1.5}, {L"dplus", true, 2.5}, {L"dlead", true, 22.5}, {L"i", true, 42.0},
        {L"dbad", false, -1.0}, {L"s", false, -1.0}, {L"missing", false, -1.0}, {L"empty", false, -1.0},
        {L"ref", false, -1.0},  // no "#" resolution for these two
    };
    auto x = Parsed(L"item");
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.attribute));
        double d = 0;
        EXPECT_EQ(x->GetDouble(c.attribute, d, -1.0), c.result);
        EXPECT_DOUBLE_EQ(d, c.value);
        float f = 0;
        EXPECT_EQ(x->GetFloat(c.attribute, f, -1.0f), c.result);
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
    }
}

// An object that was never parsed differs from one that lacks the attribute: GetPoint now returns
// false and gives the caller's (5, 6), not true and (0, 0).
TEST(XmlDataGetters, InvalidObjectKeepsEveryDefault)
{
    XmlData x;
    std::wstring s;
    bool b = false;
    ts::Point p;
    int i = 0;
    double d = 0;
    EXPECT_FALSE(x.GetString(L"s", s, L"dflt"));
    EXPECT_EQ(s, L"dflt");
    EXPECT_FALSE(x.GetBool(L"b", b, true));
    EXPECT_TRUE(b);
    EXPECT_FALSE(x.GetPoint(L"p", p, ts::Point(5, 6)));
    EXPECT_EQ(p, ts::Point(5, 6));
    EXPECT_FALSE(x.GetInt(L"i", i, 3));
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(x.GetDouble(L"d", d, 2.5));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(x.GetChildString(L"", s, L"c"));
    EXPECT_EQ(s, L"c");
    std::vector<std::wstring> names;
    EXPECT_FALSE(x.GetAttributeNames(names));
    EXPECT_FALSE(x.SetInt(L"i", 1));
    EXPECT_EQ(x.CreateFromPath(L""), nullptr);
    EXPECT_EQ(x.CreateFromFirstChild(L""), nullptr);
    EXPECT_EQ(x.GetElementName(), L"");
    EXPECT_EQ(x.ToString(), L"");
}

// The result says whether the element exists; the text may still be empty. In "mixed" the first
// node is an element, so the "after" behind it is not picked up.
TEST(XmlDataChildText, FirstTextNodeOnly)
{
    auto x = Parsed();
    struct Case {
        const wchar_t* path;
        bool result;
        const wchar_t* text;
    } cases[] = {
        {L"text", true, L"hello world"},
        {L"emptytext", true, L""},   // an empty element: empty text, true
        {L"mixed", true, L""},       // content starting with an element
        {L"comment", true, L""},     // or with a comment
        {L"nothere", false, L"dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.path));
        std::wstring out;
        EXPECT_EQ(x->GetChildString(c.path, out, L"dflt"), c.result);
        EXPECT_EQ(out, c.text);
    }
    int i = 0;
    // Reading stops at the comma, so "12,5" gives 12.
    EXPECT_TRUE(x->GetChildInt(L"num", i, -1));
    EXPECT_EQ(i, 12);
    // "hello world" has no leading number, yet the element exists: the result is true with 0, and
    // the default -1 is not used.
    EXPECT_TRUE(x->GetChildInt(L"text", i, -1));
    EXPECT_EQ(i, 0);
    float f = 0;
    EXPECT_TRUE(x->GetChildFloat(L"real", f, -1));
    EXPECT_FLOAT_EQ(f, 3.5f);
    double d = 0;
    // An empty element gives true and 0 here, while GetDouble on an empty attribute fails and
    // gives its default.
    EXPECT_TRUE(x->GetChildDouble(L"emptytext", d, -1));
    EXPECT_EQ(d, 0.0);
    bool b = false;
    EXPECT_TRUE(x->GetChildBool(L"flag", b, false));
    EXPECT_TRUE(b);
    ts::Point p;
    EXPECT_TRUE(x->GetChildPoint(L"pt", p, {}));
    EXPECT_EQ(p, ts::Point(7, 8));
    ts::Rect r;
    EXPECT_TRUE(x->GetChildRect(L"rc", r, {}));
    EXPECT_EQ(r, ts::Rect(1, 2, 3, 4));
    ts::Color c;
    EXPECT_TRUE(x->GetChildColor(L"col", c, {}));
    EXPECT_EQ(c, ts::Color(1, 2, 3, 255));
}

// The "#" is a marker and not part of the key: "#greet" is looked up as "greet", and the game's
// lookup receives "nothing" for "#nothing".
TEST_F(XmlDataFiles, HashReferencesReadTheStringTableThenTheGame)
{
    manager->SetString(L"greet", L"Hello");
    manager->SetString(L"count", L"17");
    auto x = Parsed(L"item");
    std::wstring s;
    EXPECT_TRUE(x->GetString(L"ref", s, L"dflt"));
    EXPECT_EQ(s, L"Hello");
    int i = 0;
    // The reference is resolved before the number is read: "#count" becomes "17" and then 17.
    EXPECT_TRUE(x->GetInt(L"refint", i, -1));
    EXPECT_EQ(i, 17);
    // Neither the table nor the game has it: empty, so the default stands.
    EXPECT_FALSE(x->GetString(L"refmiss", s, L"dflt"));
    EXPECT_EQ(s, L"dflt");

    ResourceManager::SetInfoTextLookup([](const std::wstring& id) {
        return id == L"nothing" ? std::wstring(L"from game") : std::wstring();
    });
    EXPECT_TRUE(x->GetString(L"refmiss", s, L"dflt"));
    EXPECT_EQ(s, L"from game");

    // Child texts are never resolved.
    XmlData y;
    ASSERT_TRUE(y.Parse("<r><t>#greet</t></r>", L""));
    EXPECT_TRUE(y.GetChildString(L"t", s, L""));
    EXPECT_EQ(s, L"#greet");
}

TEST(XmlDataSetters, OverwriteInPlaceAppendNewAndStayInTheCopy)
{
    auto x = Parsed(L"a");
    // An empty path copies the element that the object itself stands on, here the first "a".
    std::unique_ptr<XmlData> copy(x->CreateFromPath(L""));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->SetString(L"name", L"renamed"));
    EXPECT_TRUE(copy->SetInt(L"n", -3));
    EXPECT_TRUE(copy->SetBool(L"on", true));
    EXPECT_TRUE(copy->SetBool(L"off", false));
    std::vector<std::wstring> names;
    EXPECT_TRUE(copy->GetAttributeNames(names));
    // "name" keeps its place because it was overwritten; the new attributes follow in the order in
    // which they were set.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"name", L"n", L"on", L"off"}));
    std::wstring s;
    copy->GetString(L"n", s, L"");
    EXPECT_EQ(s, L"-3");
    copy->GetString(L"on", s, L"");
    EXPECT_EQ(s, L"true");
    copy->GetString(L"off", s, L"");
    EXPECT_EQ(s, L"false");
    // The source document is untouched.
    x->GetString(L"name", s, L"");
    EXPECT_EQ(s, L"first");
}

TEST(XmlDataIteration, CopiesVisitEveryChildAndOutliveTheSource)
{
    auto x = std::make_unique<XmlData>();
    ASSERT_TRUE(x->Parse("<r><one/><!-- skip --><two k='2'/>text<three/></r>", L""));
    EXPECT_EQ(x->CreateFromNextChild(), nullptr);  // before any first child

    std::vector<std::unique_ptr<XmlData>> kept;
    // The position between calls is kept inside x, so the loop must keep asking x and not the copy
    // it just received. The comment and the bare text between the elements are passed over.
    for (XmlData* c = x->CreateFromFirstChild(L""); c; c = x->CreateFromNextChild())
        kept.emplace_back(c);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0]->GetElementName(), L"one");
    // The object's own name tells which call made it: the first child comes from one function, the
    // later ones from the other.
    EXPECT_EQ(kept[0]->GetName(), L"XmlData - clone");
    EXPECT_EQ(kept[1]->GetElementName(), L"two");
    EXPECT_EQ(kept[1]->GetName(), L"XmlData-CreateFromNextChild");
    EXPECT_EQ(kept[2]->GetElementName(), L"three");
    // The loop has already received its null; asking once more must not start over.
    EXPECT_EQ(x->CreateFromNextChild(), nullptr);

    x.reset();  // the copies are independent of the source document
    int k = 0;
    EXPECT_TRUE(kept[1]->GetInt(L"k", k, 0));
    EXPECT_EQ(k, 2);

    XmlData empty;
    ASSERT_TRUE(empty.Parse("<r><leaf/></r>", L""));
    // The path names the parent whose children are wanted, not the child. "leaf" exists but has no
    // children, so the result is null, just as for a path that matches nothing.
    EXPECT_EQ(empty.CreateFromFirstChild(L"leaf"), nullptr);
    EXPECT_EQ(empty.CreateFromNextChild(), nullptr);
    EXPECT_EQ(empty.CreateFromFirstChild(L"missing"), nullptr);
}

// Starting a second loop on the same object moves the one cursor back to b1. The next step gives
// b2 and the one after it null, so nested loops over one object would disturb each other; an inner
// loop needs a copy of its own.
TEST(XmlDataIteration, InterleavedLoopsShareOneCursor)
{
    auto x = Parsed(L"a");  // children b1, b2
    std::unique_ptr<XmlData> first(x->CreateFromFirstChild(L""));
    std::unique_ptr<XmlData> again(x->CreateFromFirstChild(L""));
    std::unique_ptr<XmlData> next(x->CreateFromNextChild());
    ASSERT_NE(next, nullptr);
    std::wstring name;
    next->GetString(L"name", name, L"");
    EXPECT_EQ(name, L"b2");
    EXPECT_EQ(x->CreateFromNextChild(), nullptr);
}

// Only the element that the object stands on is printed, without the enclosing "r", and its
// indentation starts at zero although it is nested in the document.
TEST(XmlDataToString, PrintsTheSubtreeWithTabs)
{
    XmlData x;
    ASSERT_TRUE(x.Parse("<r><a k=\"1\"><b /></a></r>", L"a"));
    EXPECT_EQ(x.ToString(), L"<a k=\"1\">\n\t<b />\n</a>\n");
}

TEST_F(XmlDataFiles, LoadReadsFilesWithoutATerminatingZero)
{
    // Loose file in the data root; the text ends at the first zero byte.
    Write("xml/doc.xml", std::string("<r><a v='1'/></r>\0<junk", 23));
    // The length 23 given above covers 17 characters of XML, the zero byte and five of junk.
    // Without it std::string would stop at the zero and the junk would never reach the file.
    XmlData x;
    // In an address the part after the colon is the element path inside the file.
    EXPECT_TRUE(x.LoadPath(L"xml/doc.xml:a"));
    int v = 0;
    EXPECT_TRUE(x.GetInt(L"v", v, 0));
    EXPECT_EQ(v, 1);

    // A file that ends exactly at its last byte.
    Write("xml/exact.xml", "<r k='9'/>");
    XmlData e;
    EXPECT_TRUE(e.LoadPath(L"xml/exact.xml"));
    EXPECT_EQ(e.GetElementName(), L"r");

    // Found only in the user folder.
    restest::WriteFile(root / "user/saved.xml", "<save><p n='x'/></save>");
    XmlData u;
    // Load takes the file and the element path as two arguments, where LoadPath splits one
    // address.
    EXPECT_TRUE(u.Load(L"saved.xml", L"p"));

    for (const wchar_t* address : {L"xml/none.xml", L"xml/none.xml:a"}) {
        XmlData missing;
        EXPECT_FALSE(missing.LoadPath(address));
        // A file that can't be read leaves the object invalid, unlike a readable document in which
        // just the element path is missing.
        EXPECT_FALSE(missing.IsValid());
    }
    Write("xml/empty.xml", "");
    XmlData empty;
    EXPECT_FALSE(empty.LoadPath(L"xml/empty.xml"));
}

TEST_F(XmlDataFiles, BrokenFilesKeepWhatParsedAndSaySo)
{
    Write("xml/broken.xml", "<r><a v='1'/><b v='2'><c></r>");
    restest::LogWatch log;
    XmlData x;
    // The fault comes at the closing tag that doesn't match "c", after "a" was read, so the object
    // stays usable. The return value is left unchecked on purpose of this test: what it pins down
    // is the log line and the validity.
    x.LoadPath(L"xml/broken.xml:a");
    EXPECT_EQ(log.Count(L"XML error in 'xml/broken.xml'"), 1);
    EXPECT_TRUE(x.IsValid());

    Write("xml/good.xml", "<r/>");
    XmlData good;
    EXPECT_TRUE(good.LoadPath(L"xml/good.xml"));
    EXPECT_EQ(log.Count(L"XML error"), 1);  // nothing new for a sound file
}

// Rows count from 1: the first text has two line breaks before its cut, hence row 3. In the last
// one the place is the start of the attribute, since "v" is the fourth character of row 2.
TEST_F(XmlDataFiles, TheErrorLineSaysWhereTheFileWentWrong)
{
    struct Case {
        const char* text;
        const wchar_t* where;
    } cases[] = {
        // Cut short inside a comment or a text, or before a tag: the parser
        // gives no place of its own.
        {"<r>\n<a v='1'/>\n<!-- x", L"(at the end of the file, row 3: it is cut short or an element is left open)"},
        {"<r>\n<a>text", L"(at the end of the file, row 2: it is cut short or an element is left open)"},
        {"<?xml version='1.0'?>\n<r>\n<a v='1'/>\n<",
         L"(at the end of the file, row 4: it is cut short or an element is left open)"},
        // A fault it can place keeps the parser's own row and column.
        {"<r>\n<a v='1", L"(row 2, column 4)"},
    };
    for (const Case& c : cases) {
        // The same file name is written anew for each case, so every load has to read the current
        // content for its own place to appear in the log.
        Write("xml/cut.xml", c.text);
        restest::LogWatch log;
        XmlData x;
        x.LoadPath(L"xml/cut.xml");
        EXPECT_EQ(log.Count(c.where), 1) << c.text;
        // Zeros would mean that the parser's missing position was printed as if it were a real
        // one.
        EXPECT_EQ(log.Count(L"(row 0, column 0)"), 0) << c.text;
    }
}
