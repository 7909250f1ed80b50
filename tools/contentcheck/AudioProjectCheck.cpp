#include "tools/contentcheck/AudioProjectCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "audio/Hash.h"
#include "audio/VelFile.h"
#include "audio/VelWriter.h"

namespace tools {

namespace {

// Largest project document we read.
constexpr uint32_t kMaxProjectBytes = 16u << 20;

std::string ChildText(const TiXmlElement* set, const char* name)
{
    const TiXmlElement* e = set->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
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
    if (ec || containers.empty()) {
        errors->push_back("no audio container (.VEL) in " + audioFolder);
        return;
    }
    std::sort(containers.begin(), containers.end());
    for (const fs::path& path : containers) {
        std::unique_ptr<Whorl::cVelFile> vel;
        try {
            vel = std::make_unique<Whorl::cVelFile>(Whorl::cString(path.string()));
        } catch (const std::exception& e) {
            errors->push_back(path.string() + ": " + e.what());
            continue;
        }
        ++containers_;
        const std::string projectName = Whorl::ProjectEntryName(Whorl::cString(path.filename().string()));
        Whorl::cVelReader* raw = nullptr;
        if (vel->OpenEntryReader(Whorl::HashSymbolName(projectName.c_str()), &raw) != 0 || !raw) {
            errors->push_back(path.string() + " holds no project entry " + projectName);
            continue;
        }
        std::unique_ptr<Whorl::cVelReader> reader(raw);
        std::string xml;
        char chunk[65536];
        for (;;) {
            uint32_t got = 0;
            reader->Read(chunk, sizeof chunk, &got);
            if (got == 0)
                break;
            xml.append(chunk, got);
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
        for (const TiXmlElement* patch = doc.RootElement()->FirstChildElement("Patch"); patch;
             patch = patch->NextSiblingElement("Patch"))
            for (const TiXmlElement* set = patch->FirstChildElement("PropertySet"); set;
                 set = set->NextSiblingElement("PropertySet")) {
                const std::string name = ChildText(set, "Name");
                const std::string type = ChildText(set, "PlayerType");
                if (type == "SampleResource")
                    samples[name] = ChildText(set, "Url");
                else if (type == "LoopBox")
                    players.emplace_back(name, ChildText(set, "ResourceName"));
            }
        for (const auto& [name, resource] : players) {
            auto sample = samples.find(resource);
            if (sample == samples.end()) {
                errors->push_back("sound " + name + " plays \"" + resource + "\", which the project does not define");
                continue;
            }
            const std::string& url = sample->second;
            const bool packed = vel->HasEntry(Whorl::HashSymbolName(url.c_str()));
            const bool loose = !url.empty() && fs::exists(fs::path(audioFolder) / url, ec);
            if (!packed && !loose) {
                errors->push_back("sound " + name + " plays " + url + ", which is neither in " +
                                  path.filename().string() + " nor loose in the audio folder");
                continue;
            }
            events_.insert(name);
        }
    }
}

}  // namespace tools
