// Building, printing and reading saved-data documents.
#include "adventure/SaveDocument.h"

#include "shell/TextUtils.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Zero bytes after a parsed text: the longest UTF-8 sequence is 4 bytes.
constexpr size_t kUtf8Padding = 4;

// An attribute's text as TinyXML's printer escapes it: the five markup
// characters as entities, control characters as hexadecimal references,
// every other byte as it is.
void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (c < 32) {
                out += "&#x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
                out += ';';
            } else {
                out += byte;
            }
        }
    }
}

constexpr std::string_view kRootName = "KXN2";

} // namespace

void SaveDocument::Append(const char* key, const char* data)
{
    if (!key || !*key)
        return;
    const std::string_view value = data ? std::string_view(data) : std::string_view();
    // An attribute holding a double quote is printed in single quotes.
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    // The printer writes a name as it is.
    children_.append("\t<").append(key).append(" data=");
    children_ += quote;
    AppendEscaped(children_, value);
    children_ += quote;
    children_ += " />\n";
}

std::string SaveDocument::Print() const
{
    std::string text;
    if (children_.empty()) {
        text.append("<").append(kRootName).append(" />\n");
        return text;
    }
    text.reserve(children_.size() + 2 * kRootName.size() + 8);
    text.append("<").append(kRootName).append(">\n");
    text += children_;
    text.append("</").append(kRootName).append(">\n");
    return text;
}

TiXmlNode* SaveDocument::Parse(const ts::ByteVector& bytes, TiXmlDocument& doc)
{
    if (bytes.empty())
        return nullptr;
    // TinyXML steps over a whole UTF-8 sequence by its lead byte, also when
    // the text ends inside it: zero bytes after the end keep it inside the
    // buffer, where it stops at the first of them.
    std::string text;
    text.reserve(bytes.size() + kUtf8Padding);
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size()).append(kUtf8Padding, '\0');
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (doc.Error())
        return nullptr;
    return doc.FirstChild();
}

namespace {

// Like atoi, without its undefined behaviour on overflow.
int ToInt(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(v);
}

// The first element named key that holds data: the value of a flag or a text.
const char* FirstData(const SaveKeys& keys, const char* key)
{
    if (!key)
        return nullptr;
    for (const SaveKeys::Entry& entry : keys.Named(key)) {
        if (const char* data = entry.element->Attribute("data"))
            return data;
    }
    return nullptr;
}

} // namespace

void WriteBoolData(SaveDocument& doc, const char* key, bool value)
{
    doc.Append(key, value ? "true" : "false");
}

void WriteIntData(SaveDocument& doc, const char* key, int value)
{
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, value);
    *end.ptr = '\0';
    doc.Append(key, text);
}

void WriteStringData(SaveDocument& doc, const char* key, const std::wstring& value)
{
    doc.Append(key, ts::ToNarrow(value).c_str());
}

bool ReadBoolData(TiXmlNode* root, const char* key, bool defaultValue)
{
    return ReadBoolData(SaveKeys(root), key, defaultValue);
}

std::wstring ReadStringData(TiXmlNode* root, const char* key)
{
    return ReadStringData(SaveKeys(root), key);
}

void ReadIntData(TiXmlNode* root, const char* key, int& value)
{
    ReadIntData(SaveKeys(root), key, value);
}

int ReadIntDataOrDefault(TiXmlNode* root, const char* key, int defaultValue)
{
    return ReadIntDataOrDefault(SaveKeys(root), key, defaultValue);
}

bool ReadBoolData(const SaveKeys& keys, const char* key, bool defaultValue)
{
    const char* data = FirstData(keys, key);
    return data ? std::strcmp(data, "true") == 0 : defaultValue;
}

std::wstring ReadStringData(const SaveKeys& keys, const char* key)
{
    const char* data = FirstData(keys, key);
    return data ? ts::ToWide(data) : std::wstring();
}

void ReadIntData(const SaveKeys& keys, const char* key, int& value)
{
    if (!key)
        return;
    const std::span<const SaveKeys::Entry> named = keys.Named(key);
    if (named.empty())
        return;
    const char* data = named.back().element->Attribute("data");
    value = data ? ToInt(data) : 0;
}

int ReadIntDataOrDefault(const SaveKeys& keys, const char* key, int defaultValue)
{
    int value = defaultValue;
    ReadIntData(keys, key, value);
    return value;
}
