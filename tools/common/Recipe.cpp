/*
 * Parsing turns text into a map of trimmed keys and values, all kept as strings. Conversion waits
 * until a getter asks for a number, so a malformed number doesn't fail the parse but is noted in
 * the problem list. That list is therefore complete once the caller has made its reads, and a
 * value read twice is noted twice.
 */
#include "tools/common/Recipe.h"

#include <clocale>
#include <cstdlib>
#include <sstream>

#include "tools/common/ToolFiles.h"

namespace tools {

namespace {

std::string Trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

}  // namespace

bool Recipe::Parse(const std::string& text, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The first "=" splits the line, so "a = b=c" stores "b=c" under "a".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)).empty()) {
            if (error)
                *error = "line " + std::to_string(number) + " is not \"key = value\"";
            return false;
        }
        // A repeated key takes the later value. Pairs stored before a bad line stay in the map.
        values_[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return true;
}

bool Recipe::Load(const std::string& path, std::string* error)
{
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    if (!Parse(text, error)) {
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

std::string Recipe::Text(const std::string& key, const std::string& def) const
{
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

double Recipe::Number(const std::string& key, double def) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    // The whole value must be a number: "12px" and an empty value both give def and a problem.
    if (end == it->second.c_str() || *end != '\0') {
        problems_.push_back(key + " = " + it->second + " is not a number");
        return def;
    }
    return v;
}

int Recipe::Int(const std::string& key, int def) const
{
    // The fraction is cut off, not rounded: 2.9 gives 2.
    return int(Number(key, def));
}

std::vector<std::string> Recipe::Words(const std::string& key) const
{
    std::string text = Text(key);
    for (char& c : text)
        if (c == ',')
            c = ' ';
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

std::vector<double> Recipe::Numbers(const std::string& key) const
{
    std::vector<double> out;
    for (const std::string& w : Words(key)) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // A bad word is dropped, which moves later ones up: "1, x, 3" gives two numbers, 1 and 3.
        if (end == w.c_str() || *end != '\0')
            problems_.push_back(key + ": " + w + " is not a number");
        else
            out.push_back(v);
    }
    return out;
}

}  // namespace tools
