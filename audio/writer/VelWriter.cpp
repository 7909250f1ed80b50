/*
 * Builds a container in memory, a header and a directory followed by the data of the entries, and
 * writes it to disk. Entries are identified by the hash of their name, and the names are not
 * stored, so an optional XML file beside the container lists them with their hashes.
 * WriteVelContainer checks for hash clashes and size before it creates a file; the functions that
 * build the bytes do not repeat those checks.
 */
#include "audio/VelWriter.h"

#include <cstdio>
#include <map>

#include "audio/Hash.h"
#include "audio/VelFile.h"

namespace Whorl {

namespace {

// Overwrites four bytes that must already exist in the string, lowest byte first: 0x12345678
// becomes 78 56 34 12.
void PutLE32(std::string& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    out[at + 2] = static_cast<char>((v >> 16) & 0xFF);
    out[at + 3] = static_cast<char>((v >> 24) & 0xFF);
}

// Works in one pass over the input, so the ampersands it adds are not escaped again: "a<b&c" gives
// "a&lt;b&amp;c".
std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its result matters because buffered bytes may fail to reach the disk until then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}

}  // namespace

std::string BuildVelContainer(const std::vector<tVelSource>& entries) {
    size_t directoryEnd = kVelHeaderSize + entries.size() * kVelEntrySize;
    std::string out(directoryEnd, '\0');
    PutLE32(out, kVelCountOffset, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = kVelHeaderSize + i * kVelEntrySize;
        PutLE32(out, at, HashSymbolName(entries[i].name));
        PutLE32(out, at + 8, static_cast<uint32_t>(entries[i].data.size()));
        // The current size is the offset at which the data is about to be appended. If the
        // directory ends at D, entries of 10 and 5 bytes get offsets D and D + 10.
        PutLE32(out, at + 12, static_cast<uint32_t>(out.size()));
        out += entries[i].data;
    }
    return out;
}

std::string BuildSymbolTableXml(const std::vector<tVelSource>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SymbolTable>\n";
    for (const tVelSource& e : entries) {
        char hash[16];
        std::snprintf(hash, sizeof hash, "0x%08X", HashSymbolName(e.name));
        xml += "  <Property><Key>" + XmlEscape(e.name) + "</Key><Value>" + hash + "</Value></Property>\n";
    }
    xml += "</SymbolTable>\n";
    return xml;
}

bool WriteVelContainer(const std::string& path, const std::vector<tVelSource>& entries, bool withSymbolTable,
                       std::string* error) {
    std::map<uint32_t, const cString*> seen;
    uint64_t total = kVelHeaderSize + static_cast<uint64_t>(entries.size()) * kVelEntrySize;
    for (const tVelSource& e : entries) {
        // Two entries with the same name fail here too, as their hashes are equal.
        auto [it, inserted] = seen.emplace(HashSymbolName(e.name), &e.name);
        if (!inserted) {
            if (error) *error = "entries '" + *it->second + "' and '" + e.name + "' have the same name hash";
            return false;
        }
        total += e.data.size();
    }
    // Sizes and offsets are stored in 32 bits; the sum is kept in 64 so that it cannot wrap before
    // this test.
    if (total > 0xFFFFFFFFull) {
        if (error) *error = "the container would exceed 4 GB";
        return false;
    }
    if (!WriteFile(path, BuildVelContainer(entries), error)) return false;
    // If this second file fails, the result is false although the container is already written.
    if (withSymbolTable && !WriteFile(path + ".symboltable.xml", BuildSymbolTableXml(entries), error)) return false;
    return true;
}

}  // namespace Whorl
