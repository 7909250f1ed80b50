/*
 * Builds the set of playable sound events from the audio containers in a folder and reports what
 * is broken. For each container it reads the project document, sorts its patches into samples,
 * loop boxes and patches with a child, and then resolves them in three passes. Loop boxes must
 * come first, since the child chains count as events by reaching a name already in the set;
 * parameter arrangements are judged last, from patch types alone. Most faults skip one sound or
 * one container and let the rest go on.
 */
#include "tools/contentcheck/AudioProjectCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Hash.h"
#include "audio/VelFile.h"
#include "audio/VelWriter.h"

namespace tools {

namespace {

// Largest project document we read.
constexpr uint32_t kMaxProjectBytes = 16u << 20;

// A missing element and one without text both give "", so callers can't tell them apart.
std::string ChildText(const TiXmlElement* set, const char* name)
{
    const TiXmlElement* e = set->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
}

// The names of a list property (<Key><StringList><String>...).
std::vector<std::string> ChildList(const TiXmlElement* set, const char* name)
{
    std::vector<std::string> names;
    const TiXmlElement* e = set->FirstChildElement(name);
    const TiXmlElement* list = e ? e->FirstChildElement("StringList") : nullptr;
    for (const TiXmlElement* s = list ? list->FirstChildElement("String") : nullptr; s;
         s = s->NextSiblingElement("String"))
        names.push_back(s->GetText() ? s->GetText() : "");
    return names;
}

}  // namespace

void AudioProjects::Load(const std::string& audioFolder, std::vector<std::string>* errors)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> containers;
    for (const auto& entry : fs::directory_iterator(audioFolder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".vel")
            containers.push_back(entry.path());
    }
    // An unreadable folder sets ec and leaves the loop without entries, so it gets the same
    // message as a folder without containers.
    if (ec || containers.empty()) {
        errors->push_back("no audio container (.VEL) in " + audioFolder);
        return;
    }
    // Directory order is unspecified; sorting keeps the order of the errors the same between runs.
    std::sort(containers.begin(), containers.end());
    for (const fs::path& path : containers) {
        std::unique_ptr<Whorl::cVelFile> vel;
        try {
            vel = std::make_unique<Whorl::cVelFile>(Whorl::cString(path.string()));
        } catch (const std::exception& e) {
            errors->push_back(path.string() + ": " + e.what());
            continue;
        }
        // Counts containers that opened, even if their project turns out missing or malformed.
        ++containers_;
        const std::string projectName = Whorl::ProjectEntryName(Whorl::cString(path.filename().string()));
        Whorl::cVelReader* raw = nullptr;
        if (vel->OpenEntryReader(Whorl::HashSymbolName(projectName.c_str()), &raw) != 0 || !raw) {
            errors->push_back(path.string() + " holds no project entry " + projectName);
            continue;
        }
        // Takes ownership here, so the reader is released on every way out below.
        std::unique_ptr<Whorl::cVelReader> reader(raw);
        std::string xml;
        char chunk[65536];
        for (;;) {
            uint32_t got = 0;
            reader->Read(chunk, sizeof chunk, &got);
            // The end of the entry is recognised by a read of zero bytes; the result of Read
            // itself isn't looked at.
            if (got == 0)
                break;
            xml.append(chunk, got);
            // Tested after each chunk, so the text passes the limit by at most 64 KiB. Unlike the
            // other faults this ends the whole load, and later containers are not read.
            if (xml.size() > kMaxProjectBytes) {
                errors->push_back(path.string() + ": the project is larger than the limit");
                return;
            }
        }
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        if (doc.Error() || !doc.RootElement()) {
            errors->push_back(path.string() + ": the project " + projectName + " does not parse: " + doc.ErrorDesc());
            continue;
        }
        // Samples by name, then each sound that plays one.
        std::map<std::string, std::string> samples;  // name -> url
        std::vector<std::pair<std::string, std::string>> players;  // name -> resource name
        std::map<std::string, std::string> children;  // name -> the sound it plays (ChildName)
        // These point into doc, so they hold only while this container is being handled.
        std::map<std::string, const TiXmlElement*> sets;  // every patch by name
        for (const TiXmlElement* patch = doc.RootElement()->FirstChildElement("Patch"); patch;
             patch = patch->NextSiblingElement("Patch"))
            for (const TiXmlElement* set = patch->FirstChildElement("PropertySet"); set;
                 set = set->NextSiblingElement("PropertySet")) {
                const std::string name = ChildText(set, "Name");
                const std::string type = ChildText(set, "PlayerType");
                // If two patches share a name, the later one wins here.
                sets[name] = set;
                // The order of the tests matters: a sample or a loop box is never entered as a
                // child link, even if it has a ChildName.
                if (type == "SampleResource")
                    samples[name] = ChildText(set, "Url");
                else if (type == "LoopBox")
                    players.emplace_back(name, ChildText(set, "ResourceName"));
                else if (!ChildText(set, "ChildName").empty())
                    children[name] = ChildText(set, "ChildName");
            }
        for (const auto& [name, resource] : players) {
            auto sample = samples.find(resource);
            if (sample == samples.end()) {
                errors->push_back("sound " + name + " plays \"" + resource + "\", which the project does not define");
                continue;
            }
            const std::string& url = sample->second;
            const bool packed = vel->HasEntry(Whorl::HashSymbolName(url.c_str()));
            // The overload with ec keeps a file system error from throwing; such a sample counts
            // as not loose. An empty url is ruled out first, since the path would then be the
            // folder itself, which exists.
            const bool loose = !url.empty() && fs::exists(fs::path(audioFolder) / url, ec);
            if (!packed && !loose) {
                errors->push_back("sound " + name + " plays " + url + ", which is neither in " +
                                  path.filename().string() + " nor loose in the audio folder");
                continue;
            }
            events_.insert(name);
        }
        // A channel or an envelope is an event when the chain of sounds it
        // plays ends at a loop box with a sample (a cycle or a dead end is not).
        for (const auto& [name, first] : children) {
            std::string at = first;
            // A chain without a repeat has at most children.size() links, so the bound cuts off
            // cycles and nothing else. With a -> b and b -> loop, a starts at b, moves to loop in
            // step 0 and stops there as an event. With a -> b and b -> a it runs out of steps and
            // neither is added.
            for (size_t step = 0; step <= children.size() && !events_.count(at); ++step) {
                auto next = children.find(at);
                if (next == children.end())
                    break;
                at = next->second;
            }
            // Adding a name early can't change the outcome for others; it just lets chains through
            // it stop sooner.
            if (events_.count(at))
                events_.insert(name);
        }
        // A parameter event plays no sample: an arrangement whose tracks'
        // automation clips drive patches of the project with its value.
        auto typeOf = [&sets](const std::string& name) {
            auto it = sets.find(name);
            return it == sets.end() ? std::string() : ChildText(it->second, "PlayerType");
        };
        for (const auto& [name, set] : sets) {
            if (ChildText(set, "PlayerType") != "Arrangement" || ChildList(set, "ParameterList").empty())
                continue;
            const std::vector<std::string> tracks = ChildList(set, "SoundList");
            // An arrangement without tracks must start as false, or the loop below would accept it
            // with nothing checked.
            bool drives = !tracks.empty();
            for (const std::string& track : tracks) {
                // sets[track] is reached only once typeOf has found the track, so it adds nothing
                // to the map being walked. The same holds for sets[clip] below, behind its type
                // test.
                const std::vector<std::string> clips =
                    typeOf(track) == "TrackPlayer" ? ChildList(sets[track], "Automation") : std::vector<std::string>();
                // One track without clips, or of another type, rules out the whole arrangement.
                // Each clip must also target a patch of this project that has a PlayerType.
                drives = drives && !clips.empty();
                for (const std::string& clip : clips)
                    drives = drives && typeOf(clip) == "AutomationClip" &&
                             !typeOf(ChildText(sets[clip], "AutomationTarget")).empty();
            }
            if (drives)
                events_.insert(name);
        }
    }
}

}  // namespace tools
