/*
 * Reads and changes XML elements through TinyXML, with wide strings and typed values on the
 * outside. Loading reads a file into bytes and passes them to Parse, which builds a new document
 * and points current_ at the root or the element asked for. Getters and setters then work from
 * current_, either on its attributes or on the text of an element below it. Copies own a cloned
 * element instead of a document, and cursor_ remembers the child that the iteration has reached in
 * this object's tree.
 */
#include "scene/XmlData.h"

#include <algorithm>

#include <tinyxml.h>

#include <charconv>
#include <cstring>
#include <new>

#include "scene/ResourceManager.h"
#include "scene/XmlAddress.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"
#include "shell/TextUtils.h"

namespace {

// Zero bytes after a parsed text: the longest UTF-8 sequence is 4 bytes.
constexpr size_t kUtf8Padding = 4;

// The leading decimal floating-point number of the text ("C" locale, blanks
// before it skipped, an optional sign); false when the text does not begin
// with one.
bool LeadingDouble(const char* text, double& out)
{
    // TinyXML returns null for a missing attribute, and GetDouble passes that straight in.
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    // std::from_chars takes a minus sign but no plus sign, so the plus is skipped by hand.
    if (*text == '+')
        ++text;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "1.5px" gives 1.5. On failure
    // `out` is left alone, which lets the caller's default stand.
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    out = value;
    return true;
}

}  // namespace

void ParsePaddedXml(TiXmlDocument& document, const std::string& text)
{
    std::string padded;
    padded.reserve(text.size() + kUtf8Padding);
    // The padding keeps a parser that steps by the length of a UTF-8 sequence inside the buffer
    // when the text ends in the middle of one.
    padded.append(text).append(kUtf8Padding, '\0');
    document.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
}

// The comment node stands for "nothing found": it is a valid node, but its ToElement gives null.
XmlData::XmlData() : Base(L"XmlData"), notFound_(std::make_unique<TiXmlComment>()) {}

XmlData::~XmlData() = default;

// Walks down from current_ one name at a time and takes the first child element that matches, so
// later siblings of the same name cannot be reached by a path. The result is never null: a failed
// search gives the notFound_ node. For "a/b" the first round reads "a" and moves start to 2; the
// second finds no slash, reads "b" and sets start to 4, past the end.
TiXmlNode* XmlData::ResolvePath(const std::wstring& path) const
{
    if (!current_)
        return notFound_.get();
    if (path.empty())
        return current_;
    try {
        TiXmlElement* node = current_;
        size_t start = 0;
        while (start < path.size()) {
            size_t slash = path.find(L'/', start);
            if (slash == std::wstring::npos)
                slash = path.size();
            const std::string name = ts::ToNarrow(path.substr(start, slash - start));
            // An empty step, as in "/a" or "a//b", fails the whole path.
            if (name.empty())
                return notFound_.get();
            TiXmlElement* next = node->FirstChildElement();
            while (next && name != next->Value())
                next = next->NextSiblingElement();
            if (!next)
                return notFound_.get();
            node = next;
            start = slash + 1;  // a single final "/" adds no step
        }
        return node;
    } catch (const std::bad_alloc&) {
        ts::WriteLog(L"Could not find element %s. %s\n");
        return notFound_.get();
    }
}

TiXmlElement* XmlData::FindElement(const std::wstring& path) const
{
    // A failed search arrives as the comment node and becomes null here, so callers need only one
    // test.
    TiXmlNode* node = ResolvePath(path);
    return node ? node->ToElement() : nullptr;
}

// A missing attribute and an empty one both come back as empty text, and callers cannot tell them
// apart. A value that starts with "#" is a reference looked up by the resource manager; without a
// manager it is empty too.
std::wstring XmlData::GetAttributeText(const std::wstring& name) const
{
    if (!current_)
        return std::wstring();
    const char* value = current_->Attribute(ts::ToNarrow(name).c_str());
    if (!value)
        return std::wstring();
    std::wstring text = ts::ToWide(value);
    if (!text.empty() && text[0] == L'#') {
        std::wstring resolved;
        if (gResourceManager)
            gResourceManager->ResolveText(resolved, text);
        return resolved;
    }
    return text;
}

// --- attribute getters ------------------------------------------------------

bool XmlData::GetString(const std::wstring& name, std::wstring& out, const std::wstring& def) const
{
    // The default is stored first, so every early return leaves it in place.
    out = def;
    // An empty path resolves to current_ itself, so this only asks whether an element is loaded.
    if (!FindElement(L""))
        return false;
    std::wstring text = GetAttributeText(name);
    if (text.empty())
        return false;
    out = std::move(text);
    return true;
}

bool XmlData::GetInt(const std::wstring& name, int& out, int def) const
{
    out = def;
    if (!FindElement(L""))
        return false;
    const std::wstring text = GetAttributeText(name);
    if (text.empty())
        return false;
    out = ts::ParseInt(text);
    return true;
}

bool XmlData::GetBool(const std::wstring& name, bool& out, bool def) const
{
    out = def;
    if (!FindElement(L""))
        return false;
    const std::wstring text = GetAttributeText(name);
    if (!text.empty())
        out = ts::ParseBool(text);
    return true;  // a missing flag is not a failure: the default stands
}

bool XmlData::GetPoint(const std::wstring& name, ts::Point& out, const ts::Point& def) const
{
    out = def;
    if (!FindElement(L""))
        return false;
    // The default survives only when there is no element; a missing attribute goes to the parser
    // as empty text. GetRect and GetColor work the same way.
    out = ts::ParsePoint(GetAttributeText(name));
    return true;
}

bool XmlData::GetRect(const std::wstring& name, ts::Rect& out, const ts::Rect& def) const
{
    out = def;
    if (!FindElement(L""))
        return false;
    out = ts::ParseRect(GetAttributeText(name));
    return true;
}

bool XmlData::GetColor(const std::wstring& name, ts::Color& out, const ts::Color& def) const
{
    out = def;
    if (!FindElement(L""))
        return false;
    out = ts::ParseColor(GetAttributeText(name));
    return true;
}

bool XmlData::GetDouble(const std::wstring& name, double& out, double def) const
{
    out = def;
    TiXmlElement* element = FindElement(L"");
    if (!element)
        return false;
    // This reads the raw attribute, not GetAttributeText, so a "#" reference is not looked up: it
    // does not begin with a number and gives false with the default.
    return LeadingDouble(element->Attribute(ts::ToNarrow(name).c_str()), out);
}

bool XmlData::GetFloat(const std::wstring& name, float& out, float def) const
{
    out = def;
    double value = 0.0;
    // A separate double takes the result, so a failure leaves the float default untouched.
    if (!GetDouble(name, value, 0.0))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool XmlData::GetAttributeNames(std::vector<std::wstring>& out) const
{
    TiXmlElement* element = FindElement(L"");
    if (!element)
        return false;
    // Names are appended in document order; what the vector already holds stays.
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        out.push_back(ts::ToWide(a->Name()));
    return true;
}

std::wstring XmlData::GetElementName() const
{
    return current_ ? ts::ToWide(current_->Value()) : std::wstring();
}

// --- child-text getters -----------------------------------------------------

bool XmlData::ChildText(const std::wstring& path, std::wstring& out) const
{
    // Only the first child node counts: "<a>5<b/></a>" gives "5", while "<a><b/>5</a>" gives empty
    // text. Either way the result is true, because false means that the element was not found.
    TiXmlElement* element = FindElement(path);
    if (!element)
        return false;
    const TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first ? first->ToText() : nullptr;
    out = text ? ts::ToWide(text->Value()) : std::wstring();
    return true;
}

bool XmlData::GetChildString(const std::wstring& path, std::wstring& out, const std::wstring& def) const
{
    out = def;
    std::wstring text;
    // The default therefore stands only for an element that is not found. One that exists but has
    // no text replaces it with an empty string, and the typed getters below parse that empty text.
    if (!ChildText(path, text))
        return false;
    out = std::move(text);
    return true;
}

bool XmlData::GetChildRect(const std::wstring& path, ts::Rect& out, const ts::Rect& def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParseRect(text);
    return true;
}

bool XmlData::GetChildPoint(const std::wstring& path, ts::Point& out, const ts::Point& def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParsePoint(text);
    return true;
}

bool XmlData::GetChildInt(const std::wstring& path, int& out, int def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParseInt(text);
    return true;
}

bool XmlData::GetChildFloat(const std::wstring& path, float& out, float def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = static_cast<float>(ts::ParseFloat(text));
    return true;
}

bool XmlData::GetChildDouble(const std::wstring& path, double& out, double def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParseFloat(text);
    return true;
}

bool XmlData::GetChildColor(const std::wstring& path, ts::Color& out, const ts::Color& def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParseColor(text);
    return true;
}

bool XmlData::GetChildBool(const std::wstring& path, bool& out, bool def) const
{
    out = def;
    std::wstring text;
    if (!ChildText(path, text))
        return false;
    out = ts::ParseBool(text);
    return true;
}

// --- setters ----------------------------------------------------------------

bool XmlData::SetString(const std::wstring& name, const std::wstring& value)
{
    // The change is made in the tree that current_ points into and lasts until the next parse. On
    // a copy it does not reach the source.
    TiXmlElement* element = FindElement(L"");
    if (!element)
        return false;
    // TinyXML overwrites an existing attribute in place and appends a new one.
    element->SetAttribute(ts::ToNarrow(name), ts::ToNarrow(value));
    return true;
}

bool XmlData::SetBool(const std::wstring& name, bool value)
{
    // Stored as the words "true" and "false", so the attribute remains plain text like the others.
    return SetString(name, value ? L"true" : L"false");
}

bool XmlData::SetInt(const std::wstring& name, int value)
{
    return SetString(name, std::to_wstring(value));
}

// --- loading ----------------------------------------------------------------

bool XmlData::Load(const std::wstring& file, const std::wstring& elementPath)
{
    ts::FileSystem* fileSystem = ts::ActiveFileSystem();
    if (!fileSystem)
        return false;
    ts::ByteVector bytes;
    if (!fileSystem->ReadAll(bytes, file)) {
        // The second read starts from an empty buffer, whatever the failed first one left in it.
        bytes.clear();
        if (!fileSystem->ReadUserFile(bytes, file, true))
            return false;
    }
    if (bytes.empty())
        return false;
    // The buffer holds exactly the file's bytes: the text ends at the first
    // zero byte or at the end of the buffer.
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    const void* zero = std::memchr(begin, 0, bytes.size());
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - begin) : bytes.size();
    const bool result = Parse(std::string(begin, length), elementPath);
    // The log entry does not depend on the result: a damaged file can still give a root element
    // and return true, and an element path that is not found returns false without an entry.
    if (document_ && document_->Error()) {
        // What parsed before the error is kept; the line tells where the
        // file went wrong.
        // The parser gives no place for an error it meets at the end of the
        // text (a file cut short, an element left open): that is said.
        std::wstring where;
        // TinyXML counts rows from 1, so 0 means that it recorded no place.
        if (document_->ErrorRow() > 0) {
            where = L"row " + std::to_wstring(document_->ErrorRow()) + L", column " +
                    std::to_wstring(document_->ErrorCol());
        } else {
            // Lines are one more than line breaks: two breaks make row 3.
            const auto lines = std::count(begin, begin + length, '\n') + 1;
            where = L"at the end of the file, row " + std::to_wstring(lines) +
                    L": it is cut short or an element is left open";
        }
        ts::WriteLog(L"XML error in '" + file + L"': " + ts::ToWide(document_->ErrorDesc()) + L" (" + where +
                     L").\n");
    }
    return result;
}

bool XmlData::LoadPath(const std::wstring& address)
{
    const XmlAddress parts = XmlAddress::Split(address);
    return Load(parts.file, parts.elementPath);
}

bool XmlData::ParseText(const std::wstring& text, const std::wstring& elementPath)
{
    return Parse(ts::ToNarrow(text), elementPath);
}

bool XmlData::Parse(const std::string& text, const std::wstring& elementPath)
{
    // A fresh document each time, so nothing of an earlier parse remains.
    current_ = nullptr;
    cursor_ = nullptr;
    copy_.reset();
    document_ = std::make_unique<TiXmlDocument>();
    // Parse errors are not reported: what counts is whether a root element
    // came out of the text.
    ParsePaddedXml(*document_, text);
    // This skips a declaration or comments ahead of the root element.
    current_ = document_->FirstChildElement();
    if (!current_)
        return false;
    if (elementPath.empty())
        return true;
    // The search starts at current_, so the root must already be set here.
    TiXmlElement* found = FindElement(elementPath);
    if (!found)
        return false;  // stays valid at the root element
    current_ = found;
    return true;
}

// --- copies and iteration ---------------------------------------------------

XmlData* XmlData::MakeCopy(const TiXmlElement& element, const wchar_t* name)
{
    auto result = std::make_unique<XmlData>();
    result->SetName(name);
    TiXmlNode* clone = element.Clone();
    TiXmlElement* asElement = clone ? clone->ToElement() : nullptr;
    if (!asElement) {
        delete clone;
        return nullptr;
    }
    // copy_ owns the clone and current_ only points to it; the document of a copy stays unset
    // until it parses something itself.
    result->copy_.reset(asElement);
    result->current_ = asElement;
    return result.release();
}

XmlData* XmlData::CreateFromPath(const std::wstring& path)
{
    TiXmlElement* element = FindElement(path);
    return element ? MakeCopy(*element, L"XmlData - clone") : nullptr;
}

XmlData* XmlData::CreateFromFirstChild(const std::wstring& path)
{
    TiXmlElement* element = FindElement(path);
    if (!element)
        return nullptr;
    // The cursor stays in this object's tree, not in the copy, so the caller may change or delete
    // each copy during the iteration. An element without children clears it, and the next
    // CreateFromNextChild returns null.
    cursor_ = element->FirstChildElement();
    return cursor_ ? MakeCopy(*cursor_, L"XmlData - clone") : nullptr;
}

XmlData* XmlData::CreateFromNextChild()
{
    if (!cursor_)
        return nullptr;
    // After the last sibling the cursor is null, and further calls return null until
    // CreateFromFirstChild starts again.
    cursor_ = cursor_->NextSiblingElement();
    return cursor_ ? MakeCopy(*cursor_, L"XmlData-CreateFromNextChild") : nullptr;
}

std::wstring XmlData::ToString() const
{
    if (!current_)
        return std::wstring();
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    // Prints the current element and its contents only, without the document's declaration or the
    // elements around it.
    current_->Accept(&printer);
    return ts::ToWide(printer.Str());
}
