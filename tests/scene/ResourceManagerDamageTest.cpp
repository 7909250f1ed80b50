// The game's own data files through the resource manager: a file that is
// missing, empty, not well-formed or damaged into bytes that are no UTF-8
// is noted once, with the trouble in plain words, and waits for the game;
// a sound file is read as before and noted nowhere.
#include <gtest/gtest.h>

#include <optional>

#include "ResTestSupport.h"
#include "scene/XmlData.h"

namespace {

class ResourceManagerDamageTest : public restest::ResourceTest {};

struct DataCase {
    const char* what;
    std::optional<std::string> bytes;  // none: the file is not there
    const char* address;
    const wchar_t* trouble;  // in the noted trouble; null: nothing noted
};

const DataCase kDataCases[] = {
    {"missing", std::nullopt, "xml/s.xml:list", L"it is missing or cannot be read"},
    {"empty", std::string(), "xml/s.xml:list", L"it is empty"},
    {"cut short", std::string("<r><list><image id='a'/>"), "xml/s.xml:list",
     L"it is not well-formed XML: Error reading Element value. (at the end of the file, row 1: it is cut short"},
    {"a broken attribute", std::string("<r>\n<list a='1' b></list></r>"), "xml/s.xml:list",
     L"it is not well-formed XML: Error reading Attributes. (row 2, column"},
    {"bytes damaged into no UTF-8", std::string("<r><list a='x'/>\n<b \xdf\xdf='1'/></r>"), "xml/s.xml:list",
     L"it is not well-formed XML: bytes that are no UTF-8 text (row 2, column 4)"},
    {"UTF-8 cut inside a character", std::string("<r><list a='caf\xc3'/></r>"), "xml/s.xml",
     L"bytes that are no UTF-8 text (row 1, column 16)"},
    {"UTF-8 cut by the end of the file", std::string("<r><list/></r>\n\xe2\x82"), "xml/s.xml",
     L"bytes that are no UTF-8 text (row 2, column 1)"},
    {"no element, only a comment", std::string("<!-- nothing here -->"), "xml/s.xml", L"it holds no XML element"},
    {"sound", std::string("<r><list a='1'/></r>"), "xml/s.xml:list", nullptr},
    {"sound, with UTF-8 text", std::string("<r><list t='caf\xc3\xa9'/></r>"), "xml/s.xml:list", nullptr},
    {"sound, declared Latin-1", std::string("<?xml version='1.0' encoding='ISO-8859-1'?><r><list t='caf\xe9'/></r>"),
     "xml/s.xml:list", nullptr},
    // A well-formed file without the element: the caller decides.
    {"sound, without the element", std::string("<r><other/></r>"), "xml/s.xml:list", nullptr},
};

TEST_F(ResourceManagerDamageTest, EachDamagedDataFileIsNotedWithItsTroubleAndReadAsBefore)
{
    for (const DataCase& c : kDataCases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        restest::fs::remove(root / "xml/s.xml", ignored);
        if (c.bytes)
            Write("xml/s.xml", *c.bytes);
        auto fresh = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        restest::LogWatch log;
        XmlData checked;
        XmlData plain;
        const std::wstring address = ts::ToWide(c.address);
        // The same document as the plain read gives.
        EXPECT_EQ(fresh->LoadDataXml(checked, address), plain.LoadPath(address));
        EXPECT_EQ(checked.IsValid(), plain.IsValid());
        EXPECT_EQ(checked.ToString(), plain.ToString());

        ResourceManager::DataDamage damage;
        const bool noted = fresh->TakeDamagedData(damage);
        EXPECT_EQ(noted, c.trouble != nullptr);
        EXPECT_EQ(log.Count(L"The game's data file 'xml/s.xml' cannot be used: "), c.trouble ? 1 : 0);
        if (c.trouble && noted) {
            EXPECT_EQ(damage.file, L"xml/s.xml");
            EXPECT_NE(damage.trouble.find(c.trouble), std::wstring::npos) << ts::ToNarrow(damage.trouble);
        }
    }
}

TEST_F(ResourceManagerDamageTest, ScriptsAndResourceListsOfADamagedFileAreToldOncePerFile)
{
    Write("xml/a.xml", "<r><list><image id='a' file='a.png'/></list><more>");
    Write("xml/b.xml", "<r><list>");
    restest::LogWatch log;
    // One file by several addresses and spellings, as scripts and lists
    // name it.
    EXPECT_TRUE(manager->LoadDefinitionsFile(L"xml/a.xml:list"));
    EXPECT_TRUE(manager->HasDefinition(L"a"));  // what parsed is still used
    manager->GetXml(L"xml/a.xml:more");
    manager->GetXml(L"XML\\A.xml");
    manager->GetXml(L"xml/b.xml:list");
    EXPECT_EQ(log.Count(L"The game's data file 'xml/a.xml' cannot be used: "), 1);
    EXPECT_EQ(log.Count(L"cannot be used: "), 2);

    // The first file waits for the game, once; the next one noted after it
    // waits in its turn.
    ResourceManager::DataDamage damage;
    ASSERT_TRUE(manager->TakeDamagedData(damage));
    EXPECT_EQ(damage.file, L"xml/a.xml");
    EXPECT_FALSE(manager->TakeDamagedData(damage));
    manager->GetXml(L"xml/c.xml");
    ASSERT_TRUE(manager->TakeDamagedData(damage));
    EXPECT_EQ(damage.file, L"xml/c.xml");

    // Kept out of the game's end (a small data set in a test): a damaged
    // file is still told, but nothing waits, and a note already waiting goes.
    manager->GetXml(L"xml/d.xml");
    manager->SetEndsOnDamagedData(false);
    EXPECT_FALSE(manager->TakeDamagedData(damage));
    manager->GetXml(L"xml/e.xml");
    EXPECT_EQ(log.Count(L"The game's data file 'xml/e.xml' cannot be used: "), 1);
    EXPECT_FALSE(manager->TakeDamagedData(damage));
    manager->SetEndsOnDamagedData(true);
    manager->GetXml(L"xml/f.xml");
    ASSERT_TRUE(manager->TakeDamagedData(damage));
    EXPECT_EQ(damage.file, L"xml/f.xml");
}

}  // namespace
