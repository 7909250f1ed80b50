// The content check on small game folders of its own: a sound folder that
// passes, then one fault at a time, each reported in words that name it.
#include "tools/contentcheck/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "audio/VelWriter.h"
#include "shell/Font.h"
#include "shell/ShellSettings.h"
#include "tests/support/TempDir.h"
#include "tools/artgen/ArtRender.h"
#include "tools/common/ToolFiles.h"
#include "tools/zippack/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

// A 64 x 16 picture, as artgen makes it.
std::string Png64x16()
{
    // The lambda runs on the first call alone and every later call returns a copy of the same
    // bytes, so the many fixtures of these tests share one rendering. Four cels of 16 x 16 side by
    // side give the 64 x 16 pixels that the grid and atlas cases count on.
    static const std::string bytes = [] {
        tools::Recipe r;
        r.Parse("painter = coin\nwidth = 16\nheight = 16\ncels = 4\n", nullptr);
        std::string error;
        cairo_surface_t* image = tools::RenderRecipe(r, &error);
        kxtest::TempDir dir;
        tools::WriteImage(image, dir / "a.png", &error);
        // The surface belongs to this function once rendered. It can go here because the picture
        // is on disk by now and is read back from there as bytes.
        cairo_surface_destroy(image);
        std::string png;
        tools::ReadWholeFile(dir / "a.png", &png);
        return png;
    }();
    return bytes;
}

// The resource is the Name of another patch of the project, not a file. With the fixture's values,
// Click_1 names "Click Sample", and that patch in turn holds the path of the sound.
std::string LoopBox(const std::string& name, const std::string& resource)
{
    return "<Patch><PropertySet><Name>" + name + "</Name><PlayerType>LoopBox</PlayerType><ResourceName>" + resource +
           "</ResourceName></PropertySet></Patch>";
}

// A sound that plays another by ChildName (a channel, an envelope).
std::string Chained(const std::string& name, const std::string& type, const std::string& child)
{
    return "<Patch><PropertySet><Name>" + name + "</Name><PlayerType>" + type + "</PlayerType><ChildName>" + child +
           "</ChildName></PropertySet></Patch>";
}

// The last link of a sound's chain. The url has to equal the name of an entry in the container, or
// of a loose file, for the sound to be found.
std::string Sample(const std::string& name, const std::string& url)
{
    return "<Patch><PropertySet><Name>" + name + "</Name><PlayerType>SampleResource</PlayerType><Url>" + url +
           "</Url></PropertySet></Patch>";
}

// A whole game folder in memory, sound as it stands. A test takes a new one, changes its members
// and only then writes it, so each fault stands alone. The members refer to each other: a name
// changed in one usually has to change in the others too.
struct Fixture {
    // Files of data.zip by their path. Some entries carry numbers that the fault cases repeat. In
    // garden.xml the nameless coin is the second item, so Cup is reported as hidden object 3. In
    // sky.xml two objects have the type item, ss_cup and ss_clock, which just meets numToFind 2;
    // ss_hill is scenery and does not count.
    std::map<std::string, std::string> archive = {
        {"xml/Resources.xml",
         "<resources><appResources>"
         "<image id=\"a\" file=\"images/a.png\" cels=\"4\"/>"
         "<image id=\"a2\" clone=\"a\"/>"
         "<string id=\"s\" value=\"text\"/>"
         "<sound id=\"Click_1\"/>"
         "</appResources></resources>"},
        {"images/a.png", Png64x16()},
        {"CFG/vendor.cfg", "[vendor]\nname=Tovo\n"},
        {"xml/doc.xml", "<doc><a/></doc>"},
        {"xml/texts.xml", "<t><miscText><cost textBeforeNumber=\"Cost: \" textAfterNumber=\" jewels\"/></miscText></t>"},
        {"xml/scripts/HOG_Screens/garden.xml",
         "<hogScreen><hogitems>"
         "<hogitem name=\"Key\" image=\"item_key\" type=\"object\"/>"
         "<hogitem image=\"coin_garden\" type=\"coin\"/>"
         "<hogitem name=\"Cup\" image=\"item_cup\" type=\"object\"/>"
         "</hogitems></hogScreen>"},
        {"xml/scripts/SS_Screens/sky.xml",
         "<ssScreen><set_1 find=\"Clocks\" numToFind=\"2\" image=\"ss_clock\">"
         "<layer_data_1><i image=\"ss_hill\" type=\"scenery\"/><i image=\"ss_cup\" type=\"item\"/></layer_data_1>"
         "<layer_data_2><i image=\"ss_clock\" type=\"item\"/></layer_data_2>"
         "</set_1></ssScreen>"},
    };
    // The text has to end in the closing Project tag with nothing behind it, since tests add
    // patches by inserting 10 characters before the end, the length of that tag.
    std::string project = "<Project>" + Sample("Click Sample", "sfx/click.ogg") + LoopBox("Click_1", "Click Sample") +
                          "</Project>";
    // The samples that go into Game.VEL beside the project. The key matches the Url of "Click
    // Sample" above.
    std::map<std::string, std::string> container = {{"sfx/click.ogg", "OggS..."}};
    // The list handed to the check as text: a kind, then one name, on each line, with # starting a
    // comment. It ends in a newline so that a test can append a line of its own without running
    // into the last one.
    std::string required =
        "# what the code names\n"
        "list xml/Resources.xml:appResources\n"
        "image a\nimage a2\nsound Click_1\nfile CFG/vendor.cfg\nxml xml/doc.xml\n"
        "loose cfg/splash.cfg\nloose snd/AU_TYPECLICK.ogg\nloosesound AU_TYPECLICK\n"
        "text xml/texts.xml:miscText/cost@textAfterNumber\n";
    // Files beside data.zip.
    std::map<std::string, std::string> loose = {
        {"cfg/splash.cfg", "[background]\ncursorshadow=4,4\n\n[Sounds]\n# typing\nau_typeclick=snd/AU_TYPECLICK.ogg # inline\n"},
        {"snd/AU_TYPECLICK.ogg", "OggS..."},
    };
    // When false, the folder is written without data.zip, while the loose files and the sound
    // container are still there.
    bool writeZip = true;

    // Returns nothing because the ASSERT macros need a void function. A failed ASSERT leaves only
    // this function; the caller goes on and then checks a half-written folder.
    void Write(const std::string& game) const
    {
        // Creates the game folder itself on the way, which data.zip needs even when there are no
        // loose files.
        fs::create_directories(game + "/audio");
        for (const auto& [name, bytes] : loose) {
            // Loose names hold folders of their own, such as cfg/splash.cfg, and these have to
            // exist before the file is written.
            fs::create_directories(fs::path(game + "/" + name).parent_path());
            ASSERT_TRUE(tools::WriteFileReplacing(game + "/" + name, bytes, nullptr));
        }
        if (writeZip) {
            // The password is taken from the shell's settings rather than spelled out here, so the
            // test archive follows it when it changes.
            tools::ZipWriter zip(ts::ShellSettings().ArchivePassword());
            for (const auto& [name, bytes] : archive)
                zip.Add(name, bytes, nullptr);
            ASSERT_TRUE(tools::WriteFileReplacing(game + "/data.zip", zip.Build(), nullptr));
        }
        // The project goes in as an entry named Game.xml, with the samples after it in the same
        // container.
        std::vector<Whorl::tVelSource> entries = {{"Game.xml", project}};
        for (const auto& [name, bytes] : container)
            entries.push_back({name, bytes});
        ASSERT_TRUE(Whorl::WriteVelContainer(game + "/audio/Game.VEL", entries, false, nullptr));
    }
};

// Writes the fixture to a new temporary folder, checks it and returns the report by value, so
// nothing in the result depends on the folder, which is local to the call.
tools::ContentReport Check(const Fixture& f)
{
    kxtest::TempDir dir;
    const std::string game = dir / "game";
    f.Write(game);
    tools::ContentReport report;
    // True is expected for faulty folders too, since the fault cases run through here: faults in
    // the content go into the report, and false is left for a list that cannot be read, as the
    // last test shows.
    EXPECT_TRUE(tools::CheckContent(game, f.required, &report));
    return report;
}

TEST(ContentCheck, ASoundFolderPasses)
{
    // The untouched fixture also covers spelling and comments in settings files: the section is
    // written [Sounds], the key au_typeclick stands for AU_TYPECLICK, and both the # line and the
    // # after the value have to be skipped for the loose sound to be found.
    const tools::ContentReport report = Check(Fixture());
    // Each error becomes a failure with its own text, which tells more than a comparison of the
    // count with zero.
    for (const std::string& e : report.errors)
        ADD_FAILURE() << e;
    EXPECT_EQ(report.lists, 1u);
    // The clone a2 counts as an image beside a, although both share one file.
    EXPECT_EQ(report.images, 2u);
    EXPECT_EQ(report.sounds, 3u);  // the list's sound, the named one and the loose one
    // A time differs from run to run, so only its sign can be checked.
    EXPECT_GE(report.firstListMs, 0.0);
}

TEST(ContentCheck, AChannelOverAnEnvelopeOverALoopBoxIsAnEvent)
{
    Fixture f;
    // Inserts before the closing Project tag, which is 10 characters long. The chain to follow is
    // then Music, Music Fade, Click_1, Click Sample and at last sfx/click.ogg.
    f.project.insert(f.project.size() - 10, Chained("Music", "MixerChannel", "Music Fade") +
                                                Chained("Music Fade", "Envelope", "Click_1"));
    // Without this line the check would not be asked about Music, and the test would pass without
    // following the chain.
    f.required += "sound Music\n";
    const tools::ContentReport report = Check(f);
    for (const std::string& e : report.errors)
        ADD_FAILURE() << e;
}

// A volume event plays no sample: its arrangement's track drives a patch of
// the project with the event's value.
std::string VolumeEvent(const std::string& target)
{
    // Wraps one name as a list property: for the key SoundList and the name Volume Track it gives
    // a SoundList element around a StringList with a single String.
    auto list = [](const char* key, const std::string& name) {
        return std::string("<") + key + "><StringList><String>" + name + "</String></StringList></" + key + ">";
    };
    auto patch = [](const std::string& name, const std::string& type, const std::string& rest) {
        return "<Patch><PropertySet><Name>" + name + "</Name><PlayerType>" + type + "</PlayerType>" + rest +
               "</PropertySet></Patch>";
    };
    // The links run by name: Volume lists Volume Track, the track's Automation lists Volume Clip,
    // and the clip's AutomationTarget is the argument. Volume Value is listed by both the
    // arrangement and the clip. Level is always among the patches, so the target "Level" resolves
    // while a name such as "Nobody" leads nowhere.
    return patch("Level", "MixerChannel", "") + patch("Volume Value", "Parameter", "<Index>0</Index>") +
           patch("Volume", "Arrangement", list("ParameterList", "Volume Value") + list("SoundList", "Volume Track")) +
           patch("Volume Track", "TrackPlayer", list("Automation", "Volume Clip")) +
           patch("Volume Clip", "AutomationClip",
                 list("ParameterList", "Volume Value") + "<AutomationTarget>" + target +
                     "</AutomationTarget><AutomationController>Volume</AutomationController>");
}

TEST(ContentCheck, AVolumeEventDrivesAPatchOfTheProject)
{
    Fixture f;
    f.project.insert(f.project.size() - 10, VolumeEvent("Level"));
    f.required += "sound Volume\n";
    const tools::ContentReport report = Check(f);
    for (const std::string& e : report.errors)
        ADD_FAILURE() << e;
}

// Runs a table of single faults against fresh fixtures and looks for the wording of each in the
// report. A new fault needs only a new row.
TEST(ContentCheck, ReportsEachFault)
{
    struct Case {
        const char* fault;
        std::function<void(Fixture&)> mutate;
        // Part of the expected error, found by substring. Rows that give only a piece of the
        // message leave the rest of its wording free.
        const char* message;
    };
    // Changes the first match only. The ASSERT guards the table: if the fixture's text is
    // reworded, a row fails with the text it looked for instead of checking an unchanged folder.
    // It leaves just this lambda, so the row still runs on to its own check.
    auto replace = [](std::string& s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
    };
    // The grid rows follow from the 64 x 16 picture: 64 does not divide by 5 cels, and with 4 cels
    // the width is fine but 16 does not divide by 3 loops.
    const Case cases[] = {
        {"image file missing", [](Fixture& f) { f.archive.erase("images/a.png"); },
         "image a at xml/Resources.xml:appResources row 1: file images/a.png is missing"},
        {"id named but not defined", [](Fixture& f) { f.required += "image b\n"; },
         "image b is named by the code but no loaded resource list defines it"},
        {"id of another kind", [](Fixture& f) { f.required += "font a\n"; }, "font a is defined with the kind IMAGE"},
        {"duplicate id",
         [&](Fixture& f) {
             // The second image uses a file that exists, so the repeated id is what is wrong with
             // it.
             replace(f.archive["xml/Resources.xml"], "<string", "<image id=\"a\" file=\"images/a.png\"/><string");
         },
         "id a is defined twice"},
        {"cel grid does not divide",
         [&](Fixture& f) { replace(f.archive["xml/Resources.xml"], "cels=\"4\"", "cels=\"5\" loops=\"1\""); },
         "5 cels by 1 loops do not divide its 64 x 16 pixels"},
        {"loops do not divide",
         [&](Fixture& f) { replace(f.archive["xml/Resources.xml"], "cels=\"4\"", "cels=\"4\" loops=\"3\""); },
         "4 cels by 3 loops do not divide"},
        {"clone of nothing", [&](Fixture& f) { replace(f.archive["xml/Resources.xml"], "clone=\"a\"", "clone=\"z\""); },
         "clones z, which is not defined"},
        {"event plays an undefined sample",
         [&](Fixture& f) { replace(f.project, "<ResourceName>Click Sample", "<ResourceName>Nope"); },
         "sound Click_1 plays \"Nope\", which the project does not define"},
        {"named event without a sound", [](Fixture& f) { f.required += "sound Jewel_Earned\n"; },
         "sound event Jewel_Earned (named by the code) has no sound"},
        {"channel whose chain ends at nothing",
         [](Fixture& f) {
             // Music and Music Fade are both defined, and the gap comes only at the envelope's
             // child. Looking up the named event alone would miss it.
             f.project.insert(f.project.size() - 10, Chained("Music", "MixerChannel", "Music Fade") +
                                                         Chained("Music Fade", "Envelope", "Nothing"));
             f.required += "sound Music\n";
         },
         "sound event Music (named by the code) has no sound"},
        {"volume event that drives nothing",
         [](Fixture& f) {
             // The same patches as in the passing volume test, except that no patch is called
             // Nobody.
             f.project.insert(f.project.size() - 10, VolumeEvent("Nobody"));
             f.required += "sound Volume\n";
         },
         "sound event Volume (named by the code) has no sound"},
        {"channels that play each other",
         [](Fixture& f) {
             // Music plays Loop and Loop plays Music, so the chain never reaches a sample. The
             // check has to notice the circle and end, or this row would not return.
             f.project.insert(f.project.size() - 10,
                              Chained("Music", "MixerChannel", "Loop") + Chained("Loop", "MixerChannel", "Music"));
             f.required += "sound Music\n";
         },
         "sound event Music (named by the code) has no sound"},
        {"sample missing from the container", [](Fixture& f) { f.container.clear(); },
         "sound Click_1 plays sfx/click.ogg, which is neither in Game.VEL nor loose"},
        {"named file missing", [](Fixture& f) { f.archive.erase("CFG/vendor.cfg"); },
         "file CFG/vendor.cfg (named by the code) is missing"},
        {"document does not parse", [](Fixture& f) { f.archive["xml/doc.xml"] = "<doc><a></doc>"; },
         "XML document xml/doc.xml does not parse"},
        {"list element missing",
         [](Fixture& f) { f.required += "list xml/Resources.xml:otherResources\n"; },
         "resource list xml/Resources.xml:otherResources: the element is missing"},
        {"font not shipped",
         [&](Fixture& f) {
             // The font is the third element of the list, after two images, yet the message says
             // row 1: rows are counted among elements of the same kind.
             replace(f.archive["xml/Resources.xml"], "<string", "<font id=\"F\" file=\"fonts/F.ttf\" size=\"12\"/><string");
         },
         "font F at xml/Resources.xml:appResources row 1: its bitmap font (fonts/F.png and .map) is not shipped"},
        {"font whose glyphs do not fit its atlas",
         [&](Fixture& f) {
             // A 64 x 16 atlas: "A" lies inside it, "B" below it.
             replace(f.archive["xml/Resources.xml"], "<string", "<font id=\"F\" file=\"fonts/F.ttf\" size=\"12\"/><string");
             f.loose["fonts/F.ttf"] = "a TrueType file";
             f.archive["fonts/F.png"] = Png64x16();
             // All glyphs start as empty rectangles, and the expected count of 1 in 224 shows that
             // the empty ones are not taken as lying outside.
             ts::Rect glyphs[ts::kGlyphCount] = {};
             // Rectangles are x, y, width and height. "A" ends at y = 12, within the 16 rows of
             // the atlas.
             glyphs['A' - ts::kFirstGlyph] = ts::Rect(0, 0, 10, 12);
             // "B" starts at y = 10 and is 12 high, so it ends at 22, past the 16 rows; its right
             // edge, also 22, is well within the 64 columns.
             glyphs['B' - ts::kFirstGlyph] = ts::Rect(12, 10, 10, 12);
             const std::vector<uint8_t> map = ts::EncodeGlyphMap(glyphs);
             f.archive["fonts/F.map"] = std::string(map.begin(), map.end());
         },
         "font F at xml/Resources.xml:appResources row 1: 1 of its 224 glyphs lie outside its 64 x 16 atlas"},
        {"no archive", [](Fixture& f) { f.writeZip = false; }, "data.zip is missing"},
        {"a list the code does not name yet",
         [](Fixture& f) {
             // The required list does not mention otherResources, so the check has to come upon
             // this list by itself in the archive and then miss images/q.png.
             f.archive["xml/scripts/other.xml"] =
                 "<s><otherResources><image id=\"q\" file=\"images/q.png\"/></otherResources></s>";
         },
         "image q at xml/scripts/other.xml:otherResources row 1: file images/q.png is missing"},
        {"a document the code does not name yet", [](Fixture& f) { f.archive["xml/broken.xml"] = "<a>"; },
         "XML document xml/broken.xml does not parse"},
        {"loose file missing", [](Fixture& f) { f.loose.erase("cfg/splash.cfg"); },
         "loose file cfg/splash.cfg is missing"},
        {"loose sound no settings file registers", [](Fixture& f) { f.required += "loosesound AU_BEEP\n"; },
         "loose sound AU_BEEP is registered in the \"sounds\" section of no loose settings file"},
        {"loose sound outside the sounds section",
         [&](Fixture& f) { replace(f.loose["cfg/splash.cfg"], "[Sounds]", "[Other]"); },
         "loose sound AU_TYPECLICK is registered in the \"sounds\" section of no loose settings file"},
        {"loose sound's file missing", [](Fixture& f) { f.loose.erase("snd/AU_TYPECLICK.ogg"); },
         "loose sound AU_TYPECLICK (registered by cfg/splash.cfg) names snd/AU_TYPECLICK.ogg, which is missing"},
        {"text empty where the code needs one",
         [&](Fixture& f) { replace(f.archive["xml/texts.xml"], "textAfterNumber=\" jewels\"", "textAfterNumber=\"\""); },
         "text xml/texts.xml:miscText/cost@textAfterNumber: the attribute textAfterNumber is empty"},
        {"text missing", [&](Fixture& f) { replace(f.archive["xml/texts.xml"], "textAfterNumber", "textAfter"); },
         "the attribute textAfterNumber is missing"},
        {"text's element missing", [](Fixture& f) { f.required += "text xml/texts.xml:miscText/hints@text\n"; },
         "text xml/texts.xml:miscText/hints@text: the element miscText/hints is missing"},
        {"text not an address", [](Fixture& f) { f.required += "text xml/texts.xml\n"; },
         "text xml/texts.xml is not FILE:PATH@ATTRIBUTE"},
        {"hidden object without its list name",
         [&](Fixture& f) { replace(f.archive["xml/scripts/HOG_Screens/garden.xml"], "name=\"Cup\" ", ""); },
         "hidden object 3 of xml/scripts/HOG_Screens/garden.xml (image item_cup) has no name for its search-list line"},
        {"hidden object with an empty list name",
         [&](Fixture& f) { replace(f.archive["xml/scripts/HOG_Screens/garden.xml"], "name=\"Key\"", "name=\"\""); },
         "hidden object 1 of xml/scripts/HOG_Screens/garden.xml (image item_key) has no name"},
        {"ride set whose picture passes by only as scenery",
         [&](Fixture& f) { replace(f.archive["xml/scripts/SS_Screens/sky.xml"], "image=\"ss_clock\" type=\"item\"", "image=\"ss_clock\" type=\"scenery\""); },
         "ride set set_1 of xml/scripts/SS_Screens/sky.xml shows ss_clock, which none of its objects of the search is"},
        {"ride set whose picture is only scenery",
         [&](Fixture& f) { replace(f.archive["xml/scripts/SS_Screens/sky.xml"], "ss_hill", "ss_clock"); replace(f.archive["xml/scripts/SS_Screens/sky.xml"], "image=\"ss_clock\" type=\"item\"", "image=\"ss_bell\" type=\"item\""); },
         "ride set set_1 of xml/scripts/SS_Screens/sky.xml shows ss_clock"},
        {"ride set asking for more than it holds",
         [&](Fixture& f) { replace(f.archive["xml/scripts/SS_Screens/sky.xml"], "numToFind=\"2\"", "numToFind=\"3\""); },
         "ride set set_1 of xml/scripts/SS_Screens/sky.xml asks for 3 but only 2 of its objects can pass by"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so that changes do not add up from one row to the next.
        Fixture f;
        c.mutate(f);
        const tools::ContentReport report = Check(f);
        bool found = false;
        // Any error may match, because one change can cause several reports and their order is not
        // part of the test.
        for (const std::string& e : report.errors)
            found = found || e.find(c.message) != std::string::npos;
        // The first error is shown only when there is one, as front() must not be called on an
        // empty vector.
        EXPECT_TRUE(found) << c.fault << ": wanted \"" << c.message << "\", got " << report.errors.size()
                           << " errors" << (report.errors.empty() ? "" : ", first: " + report.errors.front());
    }
}

// A set's start picture may be one of its own that no layer draws, such as a
// picture of every kind that counts.
TEST(ContentCheck, ARideSetMayShowAPictureOfItsOwn)
{
    Fixture f;
    std::string& sky = f.archive["xml/scripts/SS_Screens/sky.xml"];
    // The closing bracket is part of the search text so that it fits the set's own tag and not the
    // layer object with the same picture, where a type follows.
    const std::string from = "image=\"ss_clock\">";
    ASSERT_NE(sky.find(from), std::string::npos);
    sky.replace(sky.find(from), from.size(), "image=\"ss_finds\">");
    const tools::ContentReport report = Check(f);
    // Only reports about ride sets count here. The rule has two sides: a picture that no layer
    // draws is accepted, while one that layers draw only as scenery is a fault in the table above.
    for (const std::string& e : report.errors)
        EXPECT_EQ(e.find("ride set"), std::string::npos) << e;
}

// A place's scene is read as the game draws it: its items' first cels where
// their positions put them, in the file's order, the scenery and decoys
// listed after an object drawn over it.
TEST(ContentCheck, ASearchSceneIsCheckedAsItIsDrawn)
{
    struct Case {
        const char* what;
        const char* key;   // the object's line
        const char* bush;  // a 16 x 16 coin's cel as a prop, 8 px below the key
        const char* fault;  // null when none
    };
    // Both items use the same 16 x 16 cel. With the key at y = 100 to 116 and the bush at 108 to
    // 124, the bush's box lies over the lower 8 rows of the key's, half its height.
    const char* key = "<hogitem name=\"Key\" image=\"grove_coin\" position=\"100,100\" type=\"object\"/>";
    const char* bush = "<hogitem name=\"bush\" image=\"grove_coin\" position=\"100,108\" type=\"scenery\"/>";
    // What covers an object depends on its type as well as its place: scenery does, and so does an
    // object marked blocks="yes", but a coin in the very same spot does not. A prop at x = 130
    // starts beyond the key's right edge at 116 and covers nothing.
    const Case cases[] = {
        {"a prop over its lower part", key, bush, nullptr},
        {"no prop", key, "", "hidden object Key of xml/scripts/HOG_Screens/grove.xml is 0 % under"},
        {"a coin in its place", key,
         "<hogitem name=\"bush\" image=\"grove_coin\" position=\"100,108\" type=\"coin\"/>", "is 0 % under"},
        {"a decoy over it", key,
         "<hogitem name=\"cloth\" image=\"grove_coin\" position=\"100,108\" type=\"object\" blocks=\"yes\"/>",
         nullptr},
        {"the prop moved off it", key,
         "<hogitem name=\"bush\" image=\"grove_coin\" position=\"130,108\" type=\"scenery\"/>", "is 0 % under"},
        {"a position that is no point",
         "<hogitem name=\"Key\" image=\"grove_coin\" position=\"100;100\" type=\"object\"/>", bush,
         "hogitem Key of xml/scripts/HOG_Screens/grove.xml has no position"},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The scene brings its own resource list, so grove_coin is defined without a change to
        // Resources.xml or to the required list.
        f.archive["xml/scripts/HOG_Screens/grove.xml"] =
            std::string("<hogScreen><hogResources><image id=\"grove_coin\" file=\"images/a.png\" cels=\"4\"/>"
                        "</hogResources><hogitems>") +
            c.key + c.bush + "</hogitems></hogScreen>";
        const tools::ContentReport report = Check(f);
        std::vector<std::string> scene;
        for (const std::string& e : report.errors)
            if (e.find("grove.xml") != std::string::npos && e.find("backdrop") == std::string::npos)
                scene.push_back(e);  // (a scene with no backdrop is reported too)
        // A row with no fault expects no report on the scene at all. The continue also keeps the
        // null pointer away from the string search below.
        if (!c.fault) {
            EXPECT_TRUE(scene.empty()) << c.what << ": " << ::testing::PrintToString(scene);
            continue;
        }
        bool found = false;
        for (const std::string& e : scene)
            found = found || e.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": wanted \"" << c.fault << "\", got " << ::testing::PrintToString(scene);
    }
    // Listed before the object, the prop lies behind it.
    Fixture f;
    // The same two items as in the first row, in the other order. The key is now drawn last and
    // lies on top, so it has to be reported as 0 % covered although the positions overlap as
    // before.
    f.archive["xml/scripts/HOG_Screens/grove.xml"] =
        std::string("<hogScreen><hogResources><image id=\"grove_coin\" file=\"images/a.png\" cels=\"4\"/>"
                    "</hogResources><hogitems>") +
        bush + key + "</hogitems></hogScreen>";
    const tools::ContentReport report = Check(f);
    bool behind = false;
    for (const std::string& e : report.errors)
        behind = behind || e.find("hidden object Key of xml/scripts/HOG_Screens/grove.xml is 0 % under") != std::string::npos;
    EXPECT_TRUE(behind) << ::testing::PrintToString(report.errors);
}

// A list that cannot be read is refused outright: the call returns false and gives one error with
// the number of the bad line. The three lists have an unknown kind, a missing name and a word too
// many.
TEST(ContentCheck, RefusesAMalformedList)
{
    kxtest::TempDir dir;
    Fixture f;
    // The folder is sound and is written once for all three lists, which leaves the list as the
    // only cause of a refusal.
    f.Write(dir / "game");
    for (const char* bad : {"imgae a\n", "image\n", "image a b\n"}) {
        tools::ContentReport report;
        EXPECT_FALSE(tools::CheckContent(dir / "game", bad, &report)) << bad;
        // An ASSERT and not an EXPECT, because the next line reads the first error and must not do
        // so when there is none.
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_NE(report.errors[0].find("line 1"), std::string::npos);
    }
}

}  // namespace
