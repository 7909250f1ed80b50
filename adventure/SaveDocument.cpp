// Building, printing and reading saved-data documents.
#include "adventure/SaveDocument.h"

#include "shell/TextUtils.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Zero bytes after a parsed text: the longest UTF-8 sequence is 4 bytes.
constexpr size_t kUtf8Padding = 4;

} // namespace

SaveDocument::SaveDocument() : root_(new TiXmlElement("KXN2"))
{
    doc_.LinkEndChild(root_);
}

std::string SaveDocument::Print() const
{
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    doc_.Accept(&printer);
    return printer.Str();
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
    text.assign(bytes.begin(), bytes.end()).append(kUtf8Padding, '\0');
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (doc.Error())
        return nullptr;
    return doc.FirstChild();
}

namespace {

void Append(TiXmlElement* parent, const char* key, const char* data)
{
    if (!parent || !key || !*key)
        return;
    TiXmlElement* e = new TiXmlElement(key);
    e->SetAttribute("data", data);
    parent->LinkEndChild(e);
}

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

void WriteBoolData(TiXmlElement* parent, const char* key, bool value)
{
    Append(parent, key, value ? "true" : "false");
}

void WriteIntData(TiXmlElement* parent, const char* key, int value)
{
    Append(parent, key, std::to_string(value).c_str());
}

void WriteStringData(TiXmlElement* parent, const char* key, std::wstring value)
{
    Append(parent, key, ts::ToNarrow(value).c_str());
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
