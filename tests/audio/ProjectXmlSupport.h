// Builders of project XML for the audio engine tests: a tagged value, a
// string list and a patch of a given player type.
#pragma once

#include <string>
#include <vector>

namespace audiotest {

inline std::string Tag(const std::string& key, const std::string& value) {
    return "<" + key + ">" + value + "</" + key + ">";
}

inline std::string List(const std::string& key, const std::vector<std::string>& names) {
    std::string s = "<" + key + "><StringList>";
    for (const auto& n : names) s += "<String>" + n + "</String>";
    return s + "</StringList></" + key + ">";
}

inline std::string Patch(const std::string& name, const std::string& type, const std::string& extra = "") {
    return "<Patch><PropertySet>" + Tag("Name", name) + Tag("PlayerType", type) + extra + "</PropertySet></Patch>";
}

}  // namespace audiotest
