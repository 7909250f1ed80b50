/*
 * Turns the required list into typed lines, then runs them as checks against a mounted game
 * folder, collecting problems as text in the caller's report instead of stopping at the first.
 * CheckContent parses the list, makes a throwaway user root and drives one Checker: Mount first,
 * then Run, which needs the archive mounted. Run loads the audio projects, handles the listed
 * lines in order, then walks the XML documents of the archive and finally compares the search
 * scenes as pictures. The lines share one resource manager, so definitions loaded by one resource
 * list are visible to the lines and lists after it. Most checks record their own errors and return
 * nothing, so one failure leaves the others running.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <minizip/unzip.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "scene/ResAnim.h"
#include "scene/ResFont.h"
#include "scene/ResourceManager.h"
#include "shell/FileSystemWin32.h"
#include "shell/Font.h"
#include "shell/ImageLoaderDX.h"
#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"
#include "tools/contentcheck/AudioProjectCheck.h"
#include "tools/contentcheck/PlaceArtCheck.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// One accepted line of the required list: a kind from the table in ParseRequired and a single word
// as its value.
struct Line {
    std::string kind, value;
    int number = 0;
};

// Stops at the first malformed line and returns false; lines accepted before it stay in *lines, so
// the caller must not use them after a failure.
bool ParseRequired(const std::string& text, std::vector<Line>* lines, std::string* error)
{
    // Must agree with the branches in Checker::Run. A kind added here alone would be accepted and
    // then silently not checked.
    static const char* kKinds[] = {"list", "xml", "image", "font", "sound", "file", "loose", "loosesound", "text"};
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::istringstream words(raw);
        Line line;
        line.number = number;
        // A blank line yields no word and is skipped. "#" counts only at the start of the first
        // word, so "image IMG_A # note" is not a commented line but one with too many words, and
        // fails below.
        if (!(words >> line.kind) || line.kind[0] == '#')
            continue;
        std::string extra;
        bool known = false;
        for (const char* k : kKinds)
            known = known || line.kind == k;
        // Exactly two words are allowed, so a value cannot contain spaces. The stream splits on
        // white space, which also drops the carriage return of a Windows line end.
        if (!known || !(words >> line.value) || (words >> extra)) {
            *error = "line " + std::to_string(number) + " is not \"KIND VALUE\" with a known kind: " + raw;
            return false;
        }
        lines->push_back(line);
    }
    return true;
}

// The entry names of a zip file, in directory order (at most kMaxEntries).
std::vector<std::string> ArchiveNames(const std::string& path)
{
    // Bounds the walk over the directory, whatever number of entries the archive claims.
    constexpr size_t kMaxEntries = 100000;
    std::vector<std::string> names;
    // Only the directory is read here, not the entries' contents, so no password is needed. An
    // archive that does not open gives an empty list.
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return names;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && names.size() < kMaxEntries; rc = unzGoToNextFile(zip)) {
        // The buffer starts zeroed and minizip is told it is one byte shorter, so a name that
        // fills it still ends in a zero. Such a name is cut at 255 characters.
        char name[256] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

// Switches the process-wide file system and resource manager to ours for the
// check and back afterwards.
class Globals {
public:
    // The old pointers are saved by the initialisers before the body replaces them. Neither object
    // is owned, so both must outlive this one.
    Globals(ts::FileSystem* files, ResourceManager* manager)
        : oldFiles_(ts::ActiveFileSystem()), oldManager_(gResourceManager)
    {
        ts::SetActiveFileSystem(files);
        gResourceManager = manager;
    }
    ~Globals()
    {
        ts::SetActiveFileSystem(oldFiles_);
        gResourceManager = oldManager_;
    }

private:
    ts::FileSystem* oldFiles_;
    ResourceManager* oldManager_;
};

// Holds the state of one check of one game folder: the mounted files, the resource manager fed
// from them, and what has been seen so far. Meant for a single Mount and Run, since the seen ids
// and checked lists are not reset.
class Checker {
public:
    Checker(const std::string& game, ContentReport* report)
        : game_(game), report_(report), manager_(&loader_, nullptr, &files_)
    {
    }

    // Returns false, with the reason in the report, when there is no archive to check; Run must
    // not follow then. The existence test comes first so that a missing archive and one that does
    // not open get different messages.
    bool Mount(const std::string& userRoot)
    {
        files_.SetDataRoot(ts::ToWide(game_));
        files_.SetUserRoot(ts::ToWide(userRoot).c_str());
        if (!fs::exists(fs::path(game_) / "data.zip")) {
            Error("data.zip is missing from " + game_);
            return false;
        }
        if (!files_.MountArchive(ts::ShellSettings().ArchivePassword().c_str(), L"data.zip")) {
            Error("data.zip does not open");
            return false;
        }
        return true;
    }

    void Run(const std::vector<Line>& lines)
    {
        // Lives to the end of Run, so the audio, list and picture checks below all work with the
        // swapped globals, and the old ones return on every way out.
        Globals globals(&files_, &manager_);
        // Has to come before the lines: both "sound" lines and the sound entries of resource lists
        // are looked up in the events collected here.
        audio_.Load((fs::path(game_) / "audio").string(), &report_->errors);
        // List order matters. "image" and "font" lines look up definitions that CheckList has
        // loaded, so a "list" line must stand above the lines that name its ids.
        for (const Line& l : lines) {
            if (l.kind == "list")
                CheckList(l.value);
            else if (l.kind == "xml")
                CheckXml(l.value);
            else if (l.kind == "image")
                CheckDefined(l.value, L"IMAGE", "image");
            else if (l.kind == "font")
                CheckDefined(l.value, L"FONT", "font");
            else if (l.kind == "sound")
                CheckSound(l.value, "the code");
            else if (l.kind == "file")
                CheckFile(l.value, "the code");
            else if (l.kind == "loose")
                CheckLoose(l.value);
            else if (l.kind == "text")
                CheckText(l.value);
        }
        // Passes the whole list along, because the settings files to search are its own "loose"
        // lines. A "loosesound" line may therefore stand above or below them.
        for (const Line& l : lines) {
            if (l.kind == "loosesound")
                CheckLooseSound(l.value, lines);
        }
        // Comes last so that checkedLists_ already holds the named lists and only the remaining
        // ones are checked here, and so that the pictures are loaded when all lists are known.
        CheckEveryDocument();
    }

private:
    void Error(const std::string& text) { report_->errors.push_back(text); }

    // Goes through the game's file system, so it sees what is mounted. It records no error; the
    // caller words the message.
    bool Read(const std::string& path, std::string* out)
    {
        ts::ByteVector bytes;
        if (!files_.ReadAll(bytes, ts::ToWide(path)))
            return false;
        out->assign(bytes.begin(), bytes.end());
        return true;
    }

    // Reads the whole file rather than asking for its size, so an entry that is listed but cannot
    // be read counts as missing, as does an empty one.
    bool Exists(const std::string& path)
    {
        ts::ByteVector bytes;
        return files_.ReadAll(bytes, ts::ToWide(path)) && !bytes.empty();
    }

    // Reports its own failures, so callers just return. After true the document has a root
    // element, which callers use without testing for null.
    bool Parse(const std::string& path, TiXmlDocument* doc)
    {
        std::string text;
        if (!Read(path, &text)) {
            Error("XML document " + path + " is missing");
            return false;
        }
        doc->Parse(text.c_str());
        // A text holding only comments or a declaration can parse without error and still have no
        // root, hence the second test.
        if (doc->Error() || !doc->RootElement()) {
            Error("XML document " + path + " does not parse: " + doc->ErrorDesc() + " (row " +
                  std::to_string(doc->ErrorRow()) + ")");
            return false;
        }
        return true;
    }

    // "FILE:PATH@ATTRIBUTE": the attribute is there and not empty.
    void CheckText(const std::string& address)
    {
        // Splits at the first ":" and the last "@": "a.xml:page/title@text" gives the file
        // "a.xml", the path "page/title" and the attribute "text". An address ending in "@" is
        // refused because it names no attribute.
        const size_t colon = address.find(':');
        const size_t at = address.rfind('@');
        if (colon == std::string::npos || at == std::string::npos || at < colon || at + 1 == address.size()) {
            Error("text " + address + " is not FILE:PATH@ATTRIBUTE");
            return;
        }
        const std::string file = address.substr(0, colon);
        const std::string path = address.substr(colon + 1, at - colon - 1);
        const std::string attribute = address.substr(at + 1);
        TiXmlDocument doc;
        if (!Parse(file, &doc))
            return;
        const TiXmlElement* e = doc.RootElement();
        // Goes down one element per step. For "page/title" (10 characters) the first slash is at
        // 4, so the next step starts at 5; no further slash is found, the end is taken as 10, and
        // 11 ends the loop. A missing element makes e null and ends it too. The path starts below
        // the root, whose own name is not part of it.
        for (size_t from = 0; e && from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            e = e->FirstChildElement(path.substr(from, slash - from).c_str());
            from = slash + 1;
        }
        if (!e) {
            Error("text " + address + ": the element " + path + " is missing from " + file);
            return;
        }
        const char* value = e->Attribute(attribute.c_str());
        if (!value)
            Error("text " + address + ": the attribute " + attribute + " is missing, and the code needs its text");
        else if (!*value)
            Error("text " + address + ": the attribute " + attribute +
                  " is empty, which the game reads as missing (it shows its error text instead)");
    }

    // The kinds of hidden object that never stand on a search list.
    static bool Unlisted(const std::string& type)
    {
        for (const char* kind : {"coin", "jewel", "logo", "anim", "adv_item", "adv_target", "djb"})
            if (type == kind)
                return true;
        return false;
    }

    // Every ordinary object of a search scene's file has its list name.
    void CheckHiddenObjects(const std::string& file, const TiXmlDocument& doc)
    {
        for (const TiXmlElement* list = doc.RootElement()->FirstChildElement("hogitems"); list;
             list = list->NextSiblingElement("hogitems")) {
            // Restarts for each "hogitems" element and counts the skipped objects too, so the
            // number in the message is the position among that element's "hogitem" children.
            int row = 0;
            for (const TiXmlElement* e = list->FirstChildElement("hogitem"); e; e = e->NextSiblingElement("hogitem")) {
                ++row;
                if (Unlisted(Attr(e, "type")) || !Attr(e, "name").empty())
                    continue;
                Error("hidden object " + std::to_string(row) + " of " + file + " (image " + Attr(e, "image") +
                      ") has no name for its search-list line");
            }
        }
    }

    // Every set of a ride can be passed by what passes by: the picture it
    // shows is one of its objects of the search or a picture of its own (one
    // that no layer draws, such as a picture of every kind that counts),
    // never scenery, and it asks for no more than its layers hold.
    void CheckRideSets(const std::string& file, const TiXmlDocument& doc)
    {
        for (const TiXmlElement* set = doc.RootElement()->FirstChildElement(); set; set = set->NextSiblingElement()) {
            // Only children whose name begins with "set_" are sets; other settings of the ride are
            // passed over.
            if (set->ValueStr().rfind("set_", 0) != 0)
                continue;
            const std::string picture = Attr(set, "image");
            // A set that names no picture has nothing to compare and passes this half of the
            // check.
            bool shown = picture.empty();
            bool drawnByALayer = false;
            int objects = 0;
            for (const TiXmlElement* layer = set->FirstChildElement(); layer; layer = layer->NextSiblingElement())
                for (const TiXmlElement* e = layer->FirstChildElement(); e; e = e->NextSiblingElement()) {
                    // Looks at every element of every layer, whatever its type, while the lines
                    // below count only those of type "item".
                    drawnByALayer = drawnByALayer || Attr(e, "image") == picture;
                    if (Attr(e, "type") != "item")
                        continue;
                    ++objects;
                    shown = shown || Attr(e, "image") == picture;
                }
            // Example: a set shows A. If a layer holds an "item" with A, it passes. If A appears
            // only as scenery, it is drawn but is no object, and an error follows. If no layer has
            // A, it is a picture of the set's own and passes.
            shown = shown || !drawnByALayer;
            const std::string where = "ride set " + set->ValueStr() + " of " + file;
            if (!shown)
                Error(where + " shows " + picture + ", which none of its objects of the search is");
            int toFind = 0;
            // An absent or non-numeric "numToFind" is not compared. Asking for 4 of 4 objects
            // passes, 5 of 4 is an error.
            if (set->QueryIntAttribute("numToFind", &toFind) == TIXML_SUCCESS && toFind > objects)
                Error(where + " asks for " + std::to_string(toFind) + " but only " + std::to_string(objects) +
                      " of its objects can pass by");
        }
    }

    // The result of Parse is ignored because it has already reported; the file is counted either
    // way.
    void CheckXml(const std::string& path)
    {
        TiXmlDocument doc;
        Parse(path, &doc);
        ++report_->files;
    }

    // The `by` text says who named the file and goes into the message as it stands.
    void CheckFile(const std::string& path, const std::string& by)
    {
        ++report_->files;
        if (!Exists(path))
            Error("file " + path + " (named by " + by + ") is missing or empty");
    }

    // Asks the disk directly instead of the mounted file system, so a copy inside the archive does
    // not count. The error_code form does not throw; a folder or an unreadable path simply gives
    // false.
    void CheckLoose(const std::string& path)
    {
        ++report_->files;
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(game_) / path, ec))
            Error("loose file " + path + " is missing from the game folder");
    }

    // A sound the plug-in plays by name: one of the loose settings files the
    // list names registers it in its "sounds" section, and the file it
    // names lies loose.
    void CheckLooseSound(const std::string& name, const std::vector<Line>& lines)
    {
        ++report_->sounds;
        for (const Line& l : lines) {
            const std::string& path = l.value;
            // The length test guards the subtraction: for a shorter path, size() - 4 would wrap
            // round and compare would throw. The ending is matched with regard to case.
            if (l.kind != "loose" || path.size() < 4 || path.compare(path.size() - 4, 4, ".cfg") != 0)
                continue;
            std::string file;
            // The first settings file, in list order, that registers the name decides. Its file is
            // tested, and the search ends there even when that file is missing.
            if (!LooseSoundIn(path, name, &file))
                continue;
            std::error_code ec;
            if (file.empty() || !fs::is_regular_file(fs::path(game_) / file, ec))
                Error("loose sound " + name + " (registered by " + path + ") names " +
                      (file.empty() ? std::string("no file") : file) + ", which is missing from the game folder");
            return;
        }
        Error("loose sound " + name + " is registered in the \"sounds\" section of no loose settings file");
    }

    // Whether the loose settings file registers the sound; its file in *file.
    // Sections and keys are matched without regard to case, as the plug-in's
    // settings reader does; "#" and ";" begin comments.
    bool LooseSoundIn(const std::string& path, const std::string& name, std::string* file)
    {
        // A settings file that does not open yields no lines and so registers nothing; its own
        // "loose" line reports its absence.
        std::ifstream in(fs::path(game_) / path);
        std::string raw;
        bool inSounds = false;
        while (std::getline(in, raw)) {
            // "#" cuts a comment anywhere in the line, so a file name cannot contain it, while ";"
            // begins a comment only at the start of the trimmed line.
            const size_t hash = raw.find('#');
            if (hash != std::string::npos)
                raw.erase(hash);
            const std::string line = Trim(raw);
            if (line.empty() || line[0] == ';')
                continue;
            if (line.front() == '[') {
                const size_t close = line.find(']');
                // Every header sets this anew, so any other section, or a header without "]", ends
                // the "sounds" section.
                inSounds = close != std::string::npos && Lower(Trim(line.substr(1, close - 1))) == "sounds";
                continue;
            }
            const size_t eq = line.find('=');
            // For the name "bell", the line " Bell = snd/bell.ogg # ring" under "[Sounds]" matches
            // and gives "snd/bell.ogg". Nothing after "=" also matches, with an empty file, which
            // the caller reports as "no file".
            if (!inSounds || eq == std::string::npos || Lower(Trim(line.substr(0, eq))) != Lower(name))
                continue;
            *file = Trim(line.substr(eq + 1));
            return true;
        }
        return false;
    }

    // Includes the carriage return, which getline leaves on lines with Windows line ends. Text
    // made only of these characters gives an empty string.
    static std::string Trim(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t\r");
        if (a == std::string::npos)
            return "";
        const size_t b = s.find_last_not_of(" \t\r");
        return s.substr(a, b - a + 1);
    }

    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    static std::string Lower(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // Tells two faults apart: an id that no list loaded so far defines, and one defined with
    // another kind, such as a font id on an "image" line. It does not load the resource.
    void CheckDefined(const std::string& id, const wchar_t* kind, const std::string& what)
    {
        const ResourceDescriptor* d = manager_.FindDefinition(ts::ToWide(id));
        if (!d)
            Error(what + " " + id + " is named by the code but no loaded resource list defines it");
        else if (d->kind != kind)
            Error(what + " " + id + " is defined with the kind " + ts::ToNarrow(d->kind) + ", not as a " + what);
    }

    // Serves both the required list and the sound entries of resource lists, so an event named in
    // both is counted twice in the report.
    void CheckSound(const std::string& name, const std::string& by)
    {
        ++report_->sounds;
        if (!audio_.HasEvent(name))
            Error("sound event " + name + " (named by " + by + ") has no sound in the audio projects");
    }

    // Every XML document of the archive parses, and every list in one (a
    // top-level element named "...Resources") that the code does not name
    // yet is checked too, after the named ones.
    void CheckEveryDocument()
    {
        // The names come from the archive's own directory, but each document is then read through
        // the mounted file system, like any other.
        for (const std::string& name : ArchiveNames((fs::path(game_) / "data.zip").string())) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
                continue;
            TiXmlDocument doc;
            if (!Parse(name, &doc))
                continue;
            if (name.rfind("xml/scripts/HOG_Screens/", 0) == 0) {
                CheckHiddenObjects(name, doc);
                // Remembered only after it has parsed, for the picture check at the end.
                hogScreens_.push_back(name);
            }
            if (name.rfind("xml/scripts/SS_Screens/", 0) == 0)
                CheckRideSets(name, doc);
            for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
                const std::string& element = e->ValueStr();
                const std::string suffix = "Resources";
                // The element must be longer than the suffix, so one named just "Resources" is no
                // list. "MenuResources" in "xml/a.xml" becomes the address
                // "xml/a.xml:MenuResources", the same form the required list uses, which is what
                // makes the comparison with checkedLists_ work.
                if (element.size() > suffix.size() &&
                    element.compare(element.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                    !checkedLists_.count(name + ":" + element))
                    CheckList(name + ":" + element);
            }
        }
        // Waits until the loop has loaded the remaining lists, since the scenes refer to their
        // images by id.
        CheckPlaceArt();
    }

    // The first cel of an image as the game loads it; false when it does not
    // load (reported by the list's own check).
    bool ReadCel(const std::string& id, ArtPicture* out)
    {
        // Needs the id's definition to be loaded already.
        ResAnim* anim = manager_.LoadAnim(ts::ToWide(id));
        RefPtr<ts::Surface> cel = anim ? anim->GetCel(0, 0) : RefPtr<ts::Surface>();
        if (!cel)
            return false;
        ImageData pixels;
        if (!ts::LockImageData(pixels, cel.Get(), nullptr, true, false))
            return false;
        out->width = pixels.width;
        out->height = pixels.height;
        // Four bytes a pixel in the order red, green, blue, alpha, rows packed without padding.
        // The factors are widened before multiplying so that the product is not computed in int.
        out->rgba.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                // Source rows are a pitch apart, which may be more than the width in bytes, while
                // the target is packed: at width 10, pixel (3, 2) goes to byte (2 * 10 + 3) * 4 =
                // 92.
                const ts::Color c = ts::ReadPixel(pixels.data + y * pixels.pitch + x * pixels.bytesPerPixel, pixels.format);
                uint8_t* to = &out->rgba[(size_t(y) * size_t(pixels.width) + size_t(x)) * 4];
                to[0] = c.r;
                to[1] = c.g;
                to[2] = c.b;
                to[3] = c.a;
            }
        // Pairs with the successful lock above; the earlier returns leave before there is a lock
        // to release.
        cel->Unlock();
        return true;
    }

    // The places' search scenes as drawn: their backdrops laid out each its
    // own way, and their objects half-hidden among the props.
    void CheckPlaceArt()
    {
        std::vector<SceneArt> scenes;
        for (const std::string& file : hogScreens_) {
            TiXmlDocument doc;
            if (!Parse(file, &doc))
                continue;
            SceneArt scene;
            scene.file = file;
            for (const TiXmlElement* list = doc.RootElement()->FirstChildElement("hogitems"); list;
                 list = list->NextSiblingElement("hogitems"))
                for (const TiXmlElement* e = list->FirstChildElement("hogitem"); e;
                     e = e->NextSiblingElement("hogitem")) {
                    const std::string type = Attr(e, "type");
                    const bool blocks = Attr(e, "blocks") == "yes";
                    ScenePiece piece;
                    piece.name = Attr(e, "name");
                    // The "blocks" attribute turns an ordinary object into a prop: it can cover
                    // others and is not itself judged as hidden. An "adv_item" is an object
                    // whatever that attribute says.
                    if ((type == "object" && !blocks) || type == "adv_item")
                        piece.kind = PieceKind::kObject;
                    else if (type == "scenery" || (type == "object" && blocks))
                        piece.kind = PieceKind::kProp;
                    // The kind is tested first, so pieces of no interest cost no image load.
                    if (piece.kind == PieceKind::kOther || !ReadCel(Attr(e, "image"), &piece.picture))
                        continue;
                    const std::string at = Attr(e, "position", "0,0");
                    // Both numbers must be read: "12,40" gives 2 and is accepted, "12 40" gives 1
                    // and is reported. An absent position was replaced by "0,0" above and so
                    // passes as the corner.
                    if (std::sscanf(at.c_str(), "%d,%d", &piece.x, &piece.y) != 2) {
                        Error("hogitem " + piece.name + " of " + file + " has no position \"x,y\": " + at);
                        continue;
                    }
                    // Pieces keep the order of the document. The move hands over the pixel buffer
                    // instead of copying it.
                    scene.pieces.push_back(std::move(piece));
                }
            if (scene.pieces.empty())
                continue;
            // Must run before the scene is moved into the vector below, which empties it.
            CheckObjectsHalfHidden(scene, &report_->errors);
            scenes.push_back(std::move(scene));
        }
        // Runs once after the loop because it weighs the scenes against each other and needs them
        // all, which is why their pixels are kept until here.
        CheckOwnLayouts(scenes, &report_->errors);
    }

    void CheckList(const std::string& address)
    {
        ++report_->lists;
        // Recorded before anything can fail, so a named list with a missing element or a broken
        // document is not taken up a second time as an unnamed one.
        checkedLists_.insert(address);
        const size_t colon = address.find(':');
        const std::string file = address.substr(0, colon);
        TiXmlDocument doc;
        if (!Parse(file, &doc))
            return;
        const TiXmlElement* list = doc.RootElement();
        // Without a colon the root element itself is the list. Otherwise each name between slashes
        // leads one level down from the root, and the first missing one ends the walk with null.
        if (colon != std::string::npos) {
            std::istringstream path(address.substr(colon + 1));
            std::string name;
            while (list && std::getline(path, name, '/'))
                list = list->FirstChildElement(name.c_str());
        }
        if (!list) {
            Error("resource list " + address + ": the element is missing");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // Comes before the entries because CheckEntry asks the manager for definitions and loads
        // images and fonts by id.
        manager_.LoadDefinitionsFile(ts::ToWide(address));
        for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
            CheckEntry(address, e);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Only the first list that gets this far sets the time; the negative start value marks it
        // as unset. Lists that failed above have returned already. The checker's own parse of the
        // document is not included.
        if (report_->firstListMs < 0)
            report_->firstListMs = ms;
    }

    // The default stands in only for an absent attribute; one that is present but empty comes back
    // as an empty string.
    static std::string Attr(const TiXmlElement* e, const char* name, const char* def = "")
    {
        const char* v = e->Attribute(name);
        return v ? v : def;
    }

    void CheckEntry(const std::string& list, const TiXmlElement* e)
    {
        const std::string kind = e->ValueStr();
        if (kind == "string")
            return;
        const std::string id = Attr(e, "id");
        const std::string where = list + " row " + std::to_string(e->Row());
        if (kind == "xmldata") {
            // The id may be "FILE:PATH"; only the document is checked, not the element behind the
            // colon. Without a colon the whole id is the file.
            const std::string file = id.substr(0, id.find(':'));
            TiXmlDocument doc;
            Parse(file, &doc);
            return;
        }
        if (kind != "image" && kind != "font" && kind != "sound")
            return;
        if (id.empty()) {
            Error(kind + " without an id at " + where);
            return;
        }
        // Ids share one space across all lists and across images, fonts and sounds, so an image
        // and a sound of the same id clash. The first place stays recorded, and the later entry is
        // not checked further.
        auto [it, fresh] = seen_.emplace(id, where);
        if (!fresh) {
            Error("id " + id + " is defined twice: at " + it->second + " and at " + where);
            return;
        }
        if (kind == "image")
            CheckImage(id, e, where);
        else if (kind == "font")
            CheckFont(id, e, where);
        else
            CheckSound(id, where);
    }

    void CheckImage(const std::string& id, const TiXmlElement* e, const std::string& where)
    {
        ++report_->images;
        const std::string clone = Attr(e, "clone");
        // A clone has no file or grid of its own to look at, so only its source is looked up.
        if (!clone.empty()) {
            if (!manager_.FindDefinition(ts::ToWide(clone)))
                Error("image " + id + " at " + where + " clones " + clone + ", which is not defined before it");
            return;
        }
        const std::string file = Attr(e, "file");
        // Files are tested before loading so that a missing file and one that does not load get
        // different messages. A missing alpha source is reported without stopping the check.
        if (!Exists(file)) {
            Error("image " + id + " at " + where + ": file " + (file.empty() ? "(none)" : file) + " is missing");
            return;
        }
        const std::string alpha = Attr(e, "alphaSrc");
        if (!alpha.empty() && !Exists(alpha))
            Error("image " + id + " at " + where + ": alpha source " + alpha + " is missing");
        const int cels = ts::ParseInt(ts::ToWide(Attr(e, "cels", "1")));
        const int loops = ts::ParseInt(ts::ToWide(Attr(e, "loops", "1")));
        ResAnim* anim = manager_.LoadAnim(ts::ToWide(id));
        RefPtr<ts::Surface> surface = anim ? anim->GetSurface() : RefPtr<ts::Surface>();
        if (!surface) {
            Error("image " + id + " at " + where + ": " + file + " does not load");
            return;
        }
        const int w = surface->GetWidth(), h = surface->GetHeight();
        // A 256 x 64 image with 4 cels and 2 loops splits into cels of 64 x 32. The tests for less
        // than 1 stand first so that the remainders never divide by zero; the last two catch a
        // size of 0, whose remainder is 0 as well.
        if (cels < 1 || loops < 1 || w % cels != 0 || h % loops != 0 || w < cels || h < loops)
            Error("image " + id + " at " + where + ": " + std::to_string(cels) + " cels by " + std::to_string(loops) +
                  " loops do not divide its " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    }

    void CheckFont(const std::string& id, const TiXmlElement* e, const std::string& where)
    {
        ++report_->fonts;
        const std::string file = Attr(e, "file");
        std::error_code ec;
        // A missing TrueType file does not end the check, because the bitmap font below is a
        // separate set of files and can still be examined.
        if (file.empty() || !fs::is_regular_file(fs::path(game_) / file, ec))
            Error("font " + id + " at " + where + ": its TrueType file " + (file.empty() ? "(none)" : file) +
                  " is not in the game folder");
        // A font whose cache is not shipped would be rendered now: that is a
        // missing file of the sample set, not something the player should do.
        uint32_t size = 0;
        // The atlas only has to be non-empty, but the map must have exactly the size of a full
        // glyph table. `size` is reused, so each comparison must directly follow its own query.
        if (!files_.QuerySize(ts::FontAtlasPath(ts::ToWide(id)), size) || size == 0 ||
            !files_.QuerySize(ts::FontMapPath(ts::ToWide(id)), size) || size != ts::kGlyphMapBytes) {
            Error("font " + id + " at " + where + ": its bitmap font (fonts/" + id + ".png and .map) is not shipped");
            return;
        }
        // Reached only when both cache files are there, so that a missing cache is reported and
        // not made up for by rendering.
        ResFont* font = manager_.LoadFont(ts::ToWide(id));
        if (!font || !font->GetFont() || !font->GetFont()->IsLoaded()) {
            Error("font " + id + " at " + where + " does not load");
            return;
        }
        // Every glyph of the map lies inside the atlas: one outside draws
        // nothing (a font too large for the atlas loses its last glyphs).
        ts::ByteVector map;
        ts::Rect glyphs[ts::kGlyphCount];
        RefPtr<ts::Surface> atlas = font->GetFont()->GetSurface();
        if (atlas && files_.ReadAll(map, ts::FontMapPath(ts::ToWide(id))) && ts::DecodeGlyphMap(map, glyphs)) {
            // Works on the array decoded here from the map file, and the returned count goes into
            // the message.
            const int outside = ts::DropGlyphsOutsideAtlas(glyphs, atlas->GetWidth(), atlas->GetHeight());
            if (outside > 0)
                Error("font " + id + " at " + where + ": " + std::to_string(outside) + " of its " +
                      std::to_string(ts::kGlyphCount) + " glyphs lie outside its " + std::to_string(atlas->GetWidth()) +
                      " x " + std::to_string(atlas->GetHeight()) + " atlas and draw nothing (a smaller size fits)");
        } else {
            Error("font " + id + " at " + where + ": its glyph map does not read");
        }
        // Only fonts with an outline of at least 1 are expected to have an outline atlas, stored
        // under the font's id and outline width.
        if (font->GetFont()->GetOutline() >= 1.0f) {
            ts::ByteVector bytes;
            if (!files_.ReadAll(bytes, ts::FontOutlinePath(font->GetFont()->GetId(), font->GetFont()->GetOutline())))
                Error("font " + id + " at " + where + ": its outline atlas is not shipped");
        }
    }

    std::string game_;
    // Belongs to the caller and must outlive the checker; all checks append to it.
    ContentReport* report_;
    // The order of these three members matters: the manager is given pointers to the file system
    // and the loader, so they are declared first, built before it and destroyed after it.
    ts::FileSystemWin32 files_;
    ts::ImageLoaderDX loader_;
    ResourceManager manager_;
    AudioProjects audio_;
    std::map<std::string, std::string> seen_;  // id -> where first defined
    // Addresses exactly as passed to CheckList, such as "xml/a.xml:MenuResources".
    std::set<std::string> checkedLists_;
    // Filled by CheckEveryDocument in archive order and read by CheckPlaceArt.
    std::vector<std::string> hogScreens_;
};

}  // namespace

// The return value speaks only of the list's form: a missing archive or temporary folder also
// gives true, so callers must look at the errors as well. The report is added to, not cleared.
bool CheckContent(const std::string& gameFolder, const std::string& requiredText, ContentReport* report)
{
    std::vector<Line> lines;
    std::string error;
    if (!ParseRequired(requiredText, &lines, &error)) {
        report->errors.push_back(error);
        return false;
    }
    // Loading a font may write a cache into the user root: give it a
    // folder of its own, never the game folder.
    std::string pattern = (fs::temp_directory_path() / "contentcheck-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, zero-ended copy. The
    // pointer it returns points into this buffer, which must stay alive as long as userRoot is
    // used.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* userRoot = ::mkdtemp(buffer.data());
    if (!userRoot) {
        report->errors.push_back("cannot make a temporary folder");
        return true;
    }
    {
        // The inner block destroys the checker, and with it the file system using the temporary
        // folder, before that folder is removed.
        Checker checker(gameFolder, report);
        if (checker.Mount(userRoot))
            checker.Run(lines);
    }
    // A folder that cannot be removed is left behind without an error, since it says nothing about
    // the game's content.
    std::error_code ec;
    fs::remove_all(userRoot, ec);
    return true;
}

}  // namespace tools
