// The audio side of the content check: the projects of the containers in a
// game's "audio/" folder, their events and the samples the events play.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

class AudioProjects {
public:
    // Opens every ".VEL" container of the folder and reads its project.
    // Problems (a damaged container, a project that does not parse, a
    // sound whose sample is missing) are appended to `errors`.
    void Load(const std::string& audioFolder, std::vector<std::string>* errors);

    // True when a project defines a sound of that name that plays a sample.
    bool HasEvent(const std::string& name) const { return events_.count(name) != 0; }
    size_t EventCount() const { return events_.size(); }
    size_t ContainerCount() const { return containers_; }

private:
    std::set<std::string> events_;
    size_t containers_ = 0;
};

}  // namespace tools
