// File helpers of the content tools.
#pragma once

#include <string>
#include <vector>

namespace tools {

bool ReadWholeFile(const std::string& path, std::string* out);

// Writes beside the target and renames over it, making missing folders;
// the old file stays when anything fails.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error);

// One input of a packer: the name it is stored under and the file it is read from.
struct NamedInput {
    std::string name;
    std::string file;
};

// Reads packer arguments: "NAME=FILE", a plain "FILE" (stored under its own
// path), or "@LIST", a file of such lines (blank lines and "#" comments
// skipped; a list may name further lists, a few deep).  False (with a reason) for an unreadable list or an empty name.
bool ParseNamedInputs(const std::vector<std::string>& args, std::vector<NamedInput>* out, std::string* error);

}  // namespace tools
