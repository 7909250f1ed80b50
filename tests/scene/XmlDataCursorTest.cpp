// XmlData's child cursor belongs to the document it was taken from: a new
// parse leaves nothing to step on from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/XmlData.h"

namespace {

TEST(XmlDataCursor, ANewParseEndsTheIterationOfTheOldDocument)
{
    struct Case {
        const char* second;
        const wchar_t* firstChild;  // of the second document; empty: none
    } cases[] = {{"<other/>", L""}, {"<other><x/><y/></other>", L"x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        XmlData x;
        ASSERT_TRUE(x.Parse("<r><one/><two/><three/></r>", L""));
        std::unique_ptr<XmlData> first(x.CreateFromFirstChild(L""));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetElementName(), L"one");

        ASSERT_TRUE(x.Parse(c.second, L""));
        EXPECT_EQ(std::unique_ptr<XmlData>(x.CreateFromNextChild()), nullptr);

        // A fresh loop walks the new document.
        std::unique_ptr<XmlData> fresh(x.CreateFromFirstChild(L""));
        EXPECT_EQ(fresh ? fresh->GetElementName() : std::wstring(), c.firstChild);
    }
}

}  // namespace
