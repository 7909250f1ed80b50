// A recipe: "key = value" lines; a line starting with "#" is a comment
// (values may hold "#", as in "F#5" or "#c8553d").  Shared by the art
// and sound generators; the keys are the generator's.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

class Recipe {
public:
    // False (with the line number in the reason) for a line without "=".
    bool Parse(const std::string& text, std::string* error);
    bool Load(const std::string& path, std::string* error);

    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    std::string Text(const std::string& key, const std::string& def = "") const;
    // Numbers; a missing or malformed value gives def (a malformed one is
    // also recorded in Problems()).
    double Number(const std::string& key, double def) const;
    int Int(const std::string& key, int def) const;
    // Blank- or comma-separated words.
    std::vector<std::string> Words(const std::string& key) const;
    std::vector<double> Numbers(const std::string& key) const;

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::map<std::string, std::string> values_;
    mutable std::vector<std::string> problems_;
};

}  // namespace tools
