// ResourceManager: resource lists, clones, the XML cache, strings, loading
// and unloading groups, and the string table used from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ResTestSupport.h"
#include "scene/ResAnim.h"
#include "scene/ResFont.h"
#include "scene/XmlData.h"

namespace {

// Feeds small XML lists and data files to a resource manager on a private data root, then checks
// the definitions, loaded objects and strings that come out. A list entry becomes a descriptor,
// and objects are made from it later by the Load calls, while preloaded images and xmldata entries
// load as the list is read. Files such entries need must therefore be written before LoadList.
// Each test has a manager of its own, but the log and the fallback text lookup outlive it, so log
// checks count from a LogWatch and the base TearDown clears the lookup.
class ResourceManagerTest : public restest::ResourceTest {
protected:
    // Parses the entries inside two elements and picks the inner one by the path "list", so the
    // manager gets the element whose children are the entries. When added is given, it receives
    // the new descriptors in list order.
    void LoadList(const std::string& body, std::vector<ResourceDescriptor*>* added = nullptr)
    {
        XmlData list;
        ASSERT_TRUE(list.Parse("<resources><list>" + body + "</list></resources>", L"list"));
        EXPECT_TRUE(manager->LoadDefinitions(list, added));
    }
    std::wstring Text(const std::wstring& id, const std::wstring& def = L"<none>")
    {
        std::wstring out;
        manager->GetString(out, id, def);
        return out;
    }
};

}  // namespace

TEST_F(ResourceManagerTest, ImageDefinitionsKeepTheirTextsAsWritten)
{
    std::vector<ResourceDescriptor*> added;
    LoadList("<image id='bg' file='img/bg.png' cels='4' loops='2' alphaSrc='img/a.png' format='565'"
             " crop='1,2,3,4' perm='yes' colorKey='yes'/>"
             "<image id='plain' file='img/p.png'/>",
             &added);
    ASSERT_EQ(added.size(), 2u);
    const ResourceDescriptor* bg = manager->FindDefinition(L"bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(added[0], bg);
    EXPECT_EQ(bg->kind, L"IMAGE");
    EXPECT_EQ(bg->file, L"img/bg.png");
    EXPECT_EQ(bg->perm, L"yes");
    EXPECT_EQ(bg->Option(imageopt::kLoops), L"2");
    EXPECT_EQ(bg->Option(imageopt::kCels), L"4");
    EXPECT_EQ(bg->Option(imageopt::kAlphaSrc), L"img/a.png");
    EXPECT_EQ(bg->Option(imageopt::kPreload), L"no");
    EXPECT_EQ(bg->Option(imageopt::kFormat), L"565");
    EXPECT_EQ(bg->Option(imageopt::kCrop), L"1,2,3,4");
    // Attributes left out still read as text: one loop, one cel, not permanent.
    const ResourceDescriptor* plain = manager->FindDefinition(L"plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Option(imageopt::kLoops), L"1");
    EXPECT_EQ(plain->Option(imageopt::kCels), L"1");
    EXPECT_EQ(plain->perm, L"no");
    EXPECT_FALSE(manager->IsLoaded(L"bg"));  // defined, not loaded
}

TEST_F(ResourceManagerTest, FontSoundXmlAndUnknownEntries)
{
    // Written before the list, because the xmldata entry reads this file while the list is being
    // loaded.
    Write("xml/menu.xml", "<doc><menu title='m'/></doc>");
    LoadList("<font id='f' file='fonts/a.ttf' bold='yes'/>"
             "<font id='g' file='fonts/b.ttf' size='24' outline='1.5'/>"
             "<sound id='click' file='snd/click.ogg' preload='yes'/>"
             "<xmldata id='xml/menu.xml:menu'/>"
             "<mystery id='m'/>");
    const ResourceDescriptor* f = manager->FindDefinition(L"f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, L"FONT");
    EXPECT_EQ(f->Option(fontopt::kFile), L"fonts/a.ttf");
    EXPECT_EQ(f->Option(fontopt::kSize), L"no");  // reads as size 0
    EXPECT_EQ(ts::ParseInt(f->Option(fontopt::kSize)), 0);
    EXPECT_EQ(f->Option(fontopt::kBold), L"yes");
    EXPECT_EQ(f->Option(fontopt::kItalic), L"no");
    EXPECT_EQ(f->Option(fontopt::kOutline), L"0");
    EXPECT_EQ(manager->FindDefinition(L"g")->Option(fontopt::kOutline), L"1.5");

    const ResourceDescriptor* click = manager->FindDefinition(L"click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->kind, L"SOUND");
    EXPECT_EQ(click->Option(soundopt::kGroup), L"1");
    EXPECT_EQ(click->Option(soundopt::kMemory), L"no");
    EXPECT_FALSE(manager->IsLoaded(L"click"));  // sounds are never loaded here
    {
        // Each message is a line of its own.
        restest::LogWatch log;
        // A factory that gives null lets click pass the id lookup and fail at creation, while
        // no-such-sound fails at the lookup, so the two messages can be told apart.
        manager->SetSoundFactory([]() -> Res* { return nullptr; });
        EXPECT_EQ(manager->LoadSound(L"click", 1, false), nullptr);
        EXPECT_EQ(manager->LoadSound(L"no-such-sound", 1, false), nullptr);
        EXPECT_EQ(log.Count(L"ResourceManager::LoadSound(no-such-sound) did not find id.\n"), 1);
        EXPECT_EQ(log.Count(L"ResourceManager::LoadSound(click) could not create resource.\n"), 1);
        manager->SetSoundFactory(nullptr);
    }

    // The xmldata entry cached its document at once.
    EXPECT_TRUE(manager->IsLoaded(L"xml/menu.xml:menu"));
    EXPECT_EQ(manager->GetXml(L"xml/menu.xml:menu")->GetElementName(), L"menu");
    // An element of unknown kind is passed over without failing the list; LoadList has already
    // checked that the load returned true.
    EXPECT_FALSE(manager->HasDefinition(L"m"));
}

TEST_F(ResourceManagerTest, StringsReplaceAndCopyEarlierEntries)
{
    // Entries take effect in order: b copies "one" from a, and the later entry then turns a into
    // "two" without touching b.
    LoadList("<string id='a' value='one'/>"
             "<string id='b' value='#a'/>"
             "<string id='a' value='two'/>"
             "<string id='blank' value=''/>");
    EXPECT_EQ(Text(L"a"), L"two");
    EXPECT_EQ(Text(L"b"), L"one");  // copied when read, not linked
    EXPECT_EQ(Text(L"blank"), L"");  // present with an empty value
    EXPECT_EQ(Text(L"absent"), L"<none>");

    // The lookup is asked after the table misses, and an empty answer from it counts as no answer:
    // "other" gets an empty text here and so falls back to the caller's default.
    ResourceManager::SetInfoTextLookup([](const std::wstring& id) {
        return id == L"absent" ? std::wstring(L"game text") : std::wstring();
    });
    EXPECT_EQ(Text(L"absent"), L"game text");
    EXPECT_EQ(Text(L"blank"), L"");  // the table wins, even when empty
    EXPECT_EQ(Text(L"other"), L"<none>");

    std::wstring out;
    // A leading # makes the rest an id to look up; a # further on is plain text, and a lone #
    // gives an empty result.
    manager->ResolveText(out, L"#a");
    EXPECT_EQ(out, L"two");
    manager->ResolveText(out, L"plain #a");
    EXPECT_EQ(out, L"plain #a");
    manager->ResolveText(out, L"#");
    EXPECT_EQ(out, L"");
}

TEST_F(ResourceManagerTest, ScriptVariablesFromAttributes)
{
    Write("xml/vars.xml", "<s><vars _TOTAL_SCORE_='100' _NAME_='#who' _EMPTY_='' _MISS_='#nobody'/></s>");
    // Set before the load so that '#who' has a value to give, and so that a skipped empty
    // attribute can be seen to leave the old value in place.
    manager->SetString(L"who", L"Ann");
    manager->SetString(L"_EMPTY_", L"kept");
    manager->LoadStringsFromPath(L"xml/vars.xml:vars");
    EXPECT_EQ(Text(L"_TOTAL_SCORE_"), L"100");
    EXPECT_EQ(Text(L"_NAME_"), L"Ann");
    EXPECT_EQ(Text(L"_EMPTY_"), L"kept");  // empty values are skipped
    // A reference to an unknown id leaves the variable undefined, so the default comes back.
    EXPECT_EQ(Text(L"_MISS_"), L"<none>");
}

TEST_F(ResourceManagerTest, ClonesAreNamedAfterTheirSource)
{
    // Entries without an id are named after the source with a counter, src-1 and src-2. The fifth
    // entry brings its own id and uses up no number, and a clone of an unknown source defines
    // nothing.
    LoadList("<image id='src' file='img/s.png' cels='3' perm='yes' format='4444'/>"
             "<image clone='src'/>"
             "<image clone='src' file='ignored.png' perm='no'/>"
             "<image id='named' clone='src'/>"
             "<image id='src' clone='src'/>"  // an explicit id is used even when taken
             "<image id='orphan' clone='undefined'/>");
    const ResourceDescriptor* first = manager->FindDefinition(L"src-1");
    const ResourceDescriptor* second = manager->FindDefinition(L"src-2");
    const ResourceDescriptor* named = manager->FindDefinition(L"named");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(named, nullptr);
    // The second clone's own file and perm attributes count for nothing: what it holds comes from
    // the source.
    for (const ResourceDescriptor* clone : {first, second, named}) {
        EXPECT_EQ(clone->file, L"img/s.png");
        EXPECT_EQ(clone->perm, L"yes");
        EXPECT_EQ(clone->Option(imageopt::kCels), L"3");
        EXPECT_EQ(clone->Option(imageopt::kFormat), L"4444");
    }
    EXPECT_FALSE(manager->HasDefinition(L"src-3"));
    EXPECT_FALSE(manager->HasDefinition(L"orphan"));

    // Starts non-empty so that the failed clone can be seen to clear it.
    std::wstring out = L"x";
    manager->CloneDefinition(out, L"undefined", L"");
    EXPECT_EQ(out, L"");
    // The generated name skips ids in use.
    LoadList("<image id='src-3' file='img/other.png'/>");
    // src-1 and src-2 are clones and src-3 was just defined by hand, so the next free name is
    // src-4.
    manager->CloneDefinition(out, L"src", L"");
    EXPECT_EQ(out, L"src-4");
}

TEST_F(ResourceManagerTest, FirstDefinitionWinsUntilItIsRemoved)
{
    LoadList("<image id='dup' file='img/first.png'/><image id='dup' file='img/second.png'/>");
    ResourceDescriptor* found = manager->FindDefinition(L"dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->file, L"img/first.png");
    // Duplicates are both kept, and removal takes this one descriptor, which uncovers the second.
    // The pointer is fetched anew afterwards because the old one no longer stands for a
    // definition.
    manager->RemoveDefinition(found);
    found = manager->FindDefinition(L"dup");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->file, L"img/second.png");
    manager->RemoveDefinition(found);
    EXPECT_FALSE(manager->HasDefinition(L"dup"));
}

TEST_F(ResourceManagerTest, XmlCacheOneObjectPerAddress)
{
    Write("xml/s.xml", "<r><a v='1'/><b v='2'/></r>");
    // The cache key is the whole address, file and element path together, so two elements of one
    // file give two objects.
    XmlData* a = manager->GetXml(L"xml/s.xml:a");
    EXPECT_EQ(manager->GetXml(L"xml/s.xml:a"), a);
    XmlData* b = manager->GetXml(L"xml/s.xml:b");
    EXPECT_NE(b, a);
    int v = 0;
    EXPECT_TRUE(b->GetInt(L"v", v, 0));
    EXPECT_EQ(v, 2);
    // GetXml also defines what it loads, with the full address as both id and file.
    const ResourceDescriptor* d = manager->FindDefinition(L"xml/s.xml:a");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, L"XML");
    EXPECT_EQ(d->file, L"xml/s.xml:a");

    // A missing or broken file gives a cached empty document and a log line.
    for (const char* address : {"xml/none.xml", "xml/broken.xml"}) {
        SCOPED_TRACE(address);
        Write("xml/broken.xml", "<<<not xml");
        // A new watch for each address. The document is asked for twice but noted once, as the
        // second call is answered from the cache.
        restest::LogWatch log;
        const std::wstring wide = ts::ToWide(address);
        XmlData* missing = manager->GetXml(wide);
        ASSERT_NE(missing, nullptr);
        EXPECT_FALSE(missing->IsValid());
        EXPECT_EQ(manager->GetXml(wide), missing);
        EXPECT_EQ(log.Count(L"Could not read XML '" + wide + L"'"), 1);
    }
}

TEST_F(ResourceManagerTest, MissingResourceListDefinesNothingAndSaysSo)
{
    restest::LogWatch log;
    // The call returns true even with no file there, so the log line is the sign that nothing was
    // defined.
    EXPECT_TRUE(manager->LoadDefinitionsFile(L"xml/Resources.xml:appResources"));
    EXPECT_EQ(log.Count(L"xml/Resources.xml:appResources"), 1);

    Write("xml/Resources.xml", "<res><appResources><image id='ok' file='x.png'/></appResources>"
                               "<broken><image id='never' file='y.png'/><oops></res>");
    // The earlier empty read of this address is not kept: the same call now finds ok. The file
    // breaks off in a later element, and what was parsed before that is still used.
    EXPECT_TRUE(manager->LoadDefinitionsFile(L"xml/Resources.xml:appResources"));
    EXPECT_TRUE(manager->HasDefinition(L"ok"));
    EXPECT_TRUE(manager->LoadDefinitionsFile(L"xml/Resources.xml:nothere"));
    EXPECT_EQ(log.Count(L"xml/Resources.xml:nothere"), 1);
}

TEST_F(ResourceManagerTest, UnloadingAGroupKeepsPermanentResources)
{
    Write("img/a.png", restest::MakePng(8, 8));
    Write("img/b.png", restest::MakePng(8, 8));
    // Both images are on disk by now, since drop is preloaded while the list is read.
    LoadList("<image id='keep' file='img/a.png' perm='yes'/>"
             "<image id='drop' file='img/b.png' preload='yes'/>"
             "<image id='drop2' file='img/a.png'/>");
    EXPECT_TRUE(manager->IsLoaded(L"drop"));  // preloaded
    ResAnim* keep = manager->LoadAnim(L"keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->IsPerm());
    EXPECT_EQ(manager->LoadAnim(L"keep"), keep);  // loaded once
    ASSERT_NE(manager->LoadAnim(L"drop2"), nullptr);

    manager->UnloadAll(false);
    EXPECT_EQ(manager->FindLoaded(L"keep"), keep);
    EXPECT_FALSE(manager->IsLoaded(L"drop"));
    EXPECT_FALSE(manager->IsLoaded(L"drop2"));
    EXPECT_TRUE(manager->HasDefinition(L"drop"));  // the definition stays: it loads again
    EXPECT_NE(manager->LoadAnim(L"drop"), nullptr);

    // Neither call touches a permanent resource: it stays loaded, and UnloadAndForget leaves its
    // definition too.
    manager->UnloadIfNotPerm(keep);
    manager->UnloadAndForget(keep);
    EXPECT_EQ(manager->FindLoaded(L"keep"), keep);
    EXPECT_TRUE(manager->HasDefinition(L"keep"));

    // For a resource that is not permanent the definition goes as well, so the LoadAnim below has
    // nothing to load from.
    manager->UnloadAndForget(manager->FindLoaded(L"drop"));
    EXPECT_FALSE(manager->IsLoaded(L"drop"));
    EXPECT_FALSE(manager->HasDefinition(L"drop"));
    EXPECT_EQ(manager->LoadAnim(L"drop"), nullptr);

    // With true the permanent ones go too, so keep must not be used after this; the check goes by
    // id.
    manager->UnloadAll(true);
    EXPECT_FALSE(manager->IsLoaded(L"keep"));
}

TEST_F(ResourceManagerTest, LoadImageDefinesWhatItLoads)
{
    Write("img/a.png", restest::MakePng(16, 8));
    ResAnim* anim = manager->LoadImage(L"img/a.png", L"", 4, 2, L"grid", L"8888", L"ram");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetCels(), 4);
    EXPECT_EQ(anim->GetLoops(), 2);
    const ResourceDescriptor* d = manager->FindDefinition(L"grid");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Option(imageopt::kSingleTexture), L"0");
    EXPECT_EQ(d->Option(imageopt::kMemoryMode), L"ram");
    // The id is already loaded, so the first animation comes back and the other file name, which
    // was never written, does not matter.
    EXPECT_EQ(manager->LoadImage(L"other.png", L"", 1, 1, L"grid", L"", L""), anim);

    ResAnim* single = manager->LoadImageFile(L"img/a.png", L"whole");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetCels(), 1);
    EXPECT_EQ(manager->FindDefinition(L"whole")->Option(imageopt::kSingleTexture), L"1");

    EXPECT_EQ(manager->LoadAnim(L"undefined"), nullptr);
    EXPECT_EQ(manager->LoadFont(L"undefined"), nullptr);
    // An id of another kind is not an animation.
    Write("xml/x.xml", "<r/>");
    // This puts a loaded resource under the id, so LoadAnim has to turn it down by its kind and
    // not for want of an entry.
    manager->GetXml(L"xml/x.xml");
    EXPECT_EQ(manager->LoadAnim(L"xml/x.xml"), nullptr);
}

TEST_F(ResourceManagerTest, StringTableFromTwoThreads)
{
    // A loading thread reads string entries from lists while the main
    // thread sets and reads script variables.
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<string id='s" + std::to_string(i) + "' value='v" + std::to_string(i) + "'/>";
    XmlData list;
    ASSERT_TRUE(list.Parse("<r>" + body + "</r>", L""));
    std::atomic<bool> done{false};
    // Rereads the same 200 strings five times, so each write replaces a value with an equal one.
    // The local name hides the fixture's image loader.
    std::thread loader([&] {
        for (int round = 0; round < 5; ++round)
            manager->LoadDefinitions(list, nullptr);
        done.store(true);
    });
    int reads = 0;
    // Runs until the loader is done and at least 1000 reads were made, which asks for each of the
    // 200 ids five times or more. The check inside is an EXPECT because a fatal one would return
    // with the thread still joinable, which ends the process.
    while (!done.load() || reads < 1000) {
        manager->SetString(L"_SCORE_", std::to_wstring(reads));
        std::wstring out;
        manager->GetString(out, L"s" + std::to_wstring(reads % 200), L"");
        // Empty means the loader has not reached this id yet; once there, the value must be whole.
        if (!out.empty()) {
            EXPECT_EQ(out, L"v" + std::to_wstring(reads % 200));
        }
        ++reads;
    }
    loader.join();
    EXPECT_EQ(Text(L"s199"), L"v199");
    // The counter goes up after each write, so the last score written is one less: 999 after
    // exactly 1000 passes.
    EXPECT_EQ(Text(L"_SCORE_"), std::to_wstring(reads - 1));
}
