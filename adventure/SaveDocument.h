// The saved-data document: every value the adventure keeps between runs is
// one child element of the root "KXN2", named by its key, with the value in
// its single attribute "data".  Printed as TinyXML prints it with a tab
// indent; parsed by TinyXML without an encoding, so bytes pass through
// unchanged.
#pragma once

#include <string>

#include <tinyxml.h>

#include "adventure/SaveKeys.h"
#include "shell/FileSystem.h"

class SaveDocument {
public:
    // A new document holding the empty root "KXN2".
    SaveDocument() = default;
    SaveDocument(const SaveDocument&) = delete;
    SaveDocument& operator=(const SaveDocument&) = delete;

    // Appends one element named key, holding data, as the root's last
    // child; nothing for a null or empty key.  The text stops at a zero
    // byte, as an attribute's does.
    void Append(const char* key, const char* data);
    // The document as the file holds it (no terminating zero): the bytes
    // TinyXML's printer gives for the same elements, with a tab indent.
    std::string Print() const;

    // Parses bytes into doc and returns its first node as the root (whatever
    // its name), or null when the text does not parse or is empty.  A root
    // that is not an element (a declaration, a comment) is returned too; the
    // readers then find no key in it.
    static TiXmlNode* Parse(const ts::ByteVector& bytes, TiXmlDocument& doc);

private:
    // The root's children as printed, one line each: a save is written far
    // more often than it is changed, and never read back from here.
    std::string children_;
};

// The value operations.  Writers append one element as the document's last
// child; readers visit the root's child elements named by the key.
void WriteBoolData(SaveDocument& doc, const char* key, bool value);
void WriteIntData(SaveDocument& doc, const char* key, int value);
void WriteStringData(SaveDocument& doc, const char* key, const std::wstring& value);

// True only for the exact data "true"; the default when the key is missing.
bool ReadBoolData(TiXmlNode* root, const char* key, bool defaultValue);
// Empty when the key is missing.
std::wstring ReadStringData(TiXmlNode* root, const char* key);
// The last element of that name decides (0 for one without "data"); the
// value is left alone when the key is missing.
void ReadIntData(TiXmlNode* root, const char* key, int& value);
int ReadIntDataOrDefault(TiXmlNode* root, const char* key, int defaultValue);

// The same reads through a document's index: a reader of many keys makes
// the index once (the reads above make one each).
bool ReadBoolData(const SaveKeys& keys, const char* key, bool defaultValue);
std::wstring ReadStringData(const SaveKeys& keys, const char* key);
void ReadIntData(const SaveKeys& keys, const char* key, int& value);
int ReadIntDataOrDefault(const SaveKeys& keys, const char* key, int defaultValue);
