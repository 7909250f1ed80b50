/*
 * Files are read whole into a string and written through a temporary neighbour that is then
 * renamed over the target. Packer arguments are expanded recursively: a plain argument becomes one
 * input, while a list file feeds its lines back through the same function one level deeper. Inputs
 * keep the order in which they are met, and the first failure stops the expansion with the earlier
 * ones still in the output.
 */
#include "tools/common/ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools {

bool ReadWholeFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    // An empty file succeeds with an empty string: copying nothing marks s as failed, not in.
    return !in.bad();
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error)
{
    std::error_code ec;
    const std::filesystem::path target(path);
    // A failure here isn't tested, because opening the temporary file in the missing folder then
    // fails and is reported below.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so the test after it also catches an error in the last
        // bytes, such as a full disk. It also has to come before the rename.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            if (error)
                *error = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        if (error)
            *error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}

namespace {

bool AddInput(const std::string& arg, std::vector<NamedInput>* out, std::string* error)
{
    NamedInput in;
    // The first "=" splits, so "a=b=c" is the file "b=c" under the name "a".
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) {
        in.name = in.file = arg;
    } else {
        in.name = arg.substr(0, eq);
        in.file = arg.substr(eq + 1);
    }
    if (in.name.empty() || in.file.empty()) {
        if (error)
            *error = "input \"" + arg + "\" has no name or no file";
        return false;
    }
    out->push_back(std::move(in));
    return true;
}

// Lists may name further lists, this many deep.
constexpr int kMaxListDepth = 4;

bool ParseInputs(const std::vector<std::string>& args, std::vector<NamedInput>* out, std::string* error, int depth)
{
    for (const std::string& arg : args) {
        if (arg.empty() || arg[0] != '@') {
            if (!AddInput(arg, out, error))
                return false;
            continue;
        }
        // The arguments are depth 0, so four nested lists open and a fifth is refused. This also
        // ends a list that names itself.
        if (depth >= kMaxListDepth) {
            if (error)
                *error = "input lists nest deeper than " + std::to_string(kMaxListDepth) + " at " + arg.substr(1);
            return false;
        }
        // The path is used as written, relative to the working directory and not to the list that
        // names it.
        std::ifstream list(arg.substr(1));
        if (!list) {
            if (error)
                *error = "cannot read the input list " + arg.substr(1);
            return false;
        }
        std::string line;
        while (std::getline(list, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            if (!ParseInputs({line}, out, error, depth + 1))
                return false;
        }
    }
    return true;
}

}  // namespace

bool ParseNamedInputs(const std::vector<std::string>& args, std::vector<NamedInput>* out, std::string* error)
{
    return ParseInputs(args, out, error, 0);
}

}  // namespace tools
