// XmlData: the main program's one way of reading XML (resource lists, state
// scripts, item and modifier descriptions, levels).  It wraps one element of
// a parsed TinyXML document and answers typed queries about its attributes,
// the text of elements below it and its child elements, each with a default
// supplied by the caller, so a missing attribute never fails a load.
//
// Attribute texts beginning with "#" are references into the resource
// manager's string table.  Child elements are iterated by deep copies:
//     for (XmlData* c = x.CreateFromFirstChild(L""); c; ) {
//         ...use c...;  delete c;  c = x.CreateFromNextChild();
//     }
// Depends on TinyXML, the shell's text parsers and file system, and the
// resource manager for "#" references.
//
// No lock: one thread at a time uses an object (iteration moves a cursor
// kept in the object, so two threads must not iterate the same one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Base.h"
#include "shell/Color.h"
#include "shell/Point.h"
#include "shell/Rect.h"

class TiXmlComment;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// Parses `text` into `document`.  TinyXML steps over a whole UTF-8
// sequence by its lead byte, also when the text ends inside it: the text is
// parsed with zero bytes after its end, which keep it inside the buffer.
void ParsePaddedXml(TiXmlDocument& document, const std::string& text);

class XmlData : public Base {
public:
    XmlData();
    XmlData(const XmlData&) = delete;
    XmlData& operator=(const XmlData&) = delete;
    ~XmlData() override;

    // Attribute getters.  Each stores the default first; without a current
    // element the result is false.  A missing or empty attribute: String and
    // Int keep the default and answer false, Bool keeps it and answers true,
    // Point, Rect and Color give (0, 0), (0, 0, 0, 0) and (0, 0, 0, 255) and
    // answer true.  Double and Float read the raw text (no "#" references)
    // and answer false unless it begins with a number.
    virtual bool GetString(const std::wstring& name, std::wstring& out, const std::wstring& def) const;
    virtual bool GetRect(const std::wstring& name, ts::Rect& out, const ts::Rect& def) const;
    virtual bool GetPoint(const std::wstring& name, ts::Point& out, const ts::Point& def) const;
    virtual bool GetInt(const std::wstring& name, int& out, int def) const;
    virtual bool GetDouble(const std::wstring& name, double& out, double def) const;
    virtual bool GetFloat(const std::wstring& name, float& out, float def) const;
    virtual bool GetColor(const std::wstring& name, ts::Color& out, const ts::Color& def) const;
    virtual bool GetBool(const std::wstring& name, bool& out, bool def) const;
    // Appends the attribute names in document order.
    virtual bool GetAttributeNames(std::vector<std::wstring>& out) const;
    virtual std::wstring GetElementName() const;

    // Text of the element at `path` below the current one (its first child
    // node when that is a text node, else empty).  No "#" resolution.
    virtual bool GetChildString(const std::wstring& path, std::wstring& out, const std::wstring& def) const;
    virtual bool GetChildRect(const std::wstring& path, ts::Rect& out, const ts::Rect& def) const;
    virtual bool GetChildPoint(const std::wstring& path, ts::Point& out, const ts::Point& def) const;
    virtual bool GetChildInt(const std::wstring& path, int& out, int def) const;
    virtual bool GetChildFloat(const std::wstring& path, float& out, float def) const;
    virtual bool GetChildDouble(const std::wstring& path, double& out, double def) const;
    virtual bool GetChildColor(const std::wstring& path, ts::Color& out, const ts::Color& def) const;
    virtual bool GetChildBool(const std::wstring& path, bool& out, bool def) const;

    // Setters change only this object's document or copy.
    virtual bool SetBool(const std::wstring& name, bool value);
    virtual bool SetInt(const std::wstring& name, int value);
    virtual bool SetString(const std::wstring& name, const std::wstring& value);

    // Reads the file (archive, then loose file, then the user folder with
    // its scrambled copy first) and parses it.  A missing file is not
    // logged (callers decide); a file the XML library finds broken gets a
    // log line with the place of the error, and what parsed before it is
    // kept.
    virtual bool Load(const std::wstring& file, const std::wstring& elementPath);
    // "file" or "file:element/element".
    virtual bool LoadPath(const std::wstring& address);
    virtual bool IsValid() const { return current_ != nullptr; }
    virtual bool ParseText(const std::wstring& text, const std::wstring& elementPath);
    // Parses 8-bit text.  No root element: false, invalid.  A path that is
    // not found: false, but the object stays valid at the root element.
    virtual bool Parse(const std::string& text, const std::wstring& elementPath);

    // New objects over deep copies of elements; they belong to the caller.
    virtual XmlData* CreateFromFirstChild(const std::wstring& path);
    virtual XmlData* CreateFromNextChild();
    virtual XmlData* CreateFromPath(const std::wstring& path);
    // The current element and its subtree, tab-indented, one line each.
    virtual std::wstring ToString() const;

    // The element at `path` (from the current element), or the private
    // not-found node.  Without a current element every path is not found.
    TiXmlNode* ResolvePath(const std::wstring& path) const;
    // The attribute's text ("#id" replaced by the string table's text);
    // empty when the attribute is missing.
    std::wstring GetAttributeText(const std::wstring& name) const;

private:
    // The element at `path`, or null when not found.
    TiXmlElement* FindElement(const std::wstring& path) const;
    // The text of the element at `path`; false when not found.
    bool ChildText(const std::wstring& path, std::wstring& out) const;
    // A new object over a deep copy of `element`, with the given name.
    static XmlData* MakeCopy(const TiXmlElement& element, const wchar_t* name);

    std::unique_ptr<TiXmlDocument> document_;
    std::unique_ptr<TiXmlComment> notFound_;
    TiXmlElement* current_ = nullptr;
    std::unique_ptr<TiXmlElement> copy_;
    TiXmlElement* cursor_ = nullptr;
};
