// The game's own data files: a screen's script, a resource list or the
// level list that cannot be used is noted here once per file, and the
// first one waits for the game object, which ends the game on it in place
// of running on a broken screen.  Also the pictures that show the
// placeholder of an image that could not be loaded.
#include "scene/ResourceManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "scene/ResAnim.h"
#include "scene/XmlAddress.h"
#include "scene/XmlData.h"
#include "shell/FileSystem.h"
#include "shell/Log.h"
#include "shell/TextUtils.h"

namespace {

// One name per file however the game spells it: the file system matches
// names without case and takes "\" for "/".
std::wstring FileKey(const std::wstring& file)
{
    std::wstring key = file;
    for (wchar_t& c : key) {
        if (c == L'\\')
            c = L'/';
        else if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    }
    return key;
}

// The offset of the first byte that is not part of UTF-8 text, or npos.
size_t FirstNonUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t follow = 0;
        if (lead < 0x80)
            follow = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            follow = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            follow = 3;
        else
            return i;
        // A sequence cut by the end of the text is no UTF-8 either.
        for (size_t k = 1; k <= follow; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        i += follow + 1;
    }
    return std::string::npos;
}

// Whether the document's declaration names UTF-8 or nothing (then it is
// UTF-8 by the rules of XML).
bool DeclaresUtf8(TiXmlDocument& document)
{
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        TiXmlDeclaration* declaration = node->ToDeclaration();
        if (!declaration)
            continue;
        std::string encoding = declaration->Encoding();
        for (char& c : encoding)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
    }
    return true;
}

// Why the parsed text cannot be used, in plain words; empty when it can.
std::wstring XmlTrouble(const std::string& text)
{
    TiXmlDocument document;
    ParsePaddedXml(document, text);
    if (!document.Error()) {
        if (!document.FirstChildElement())
            return L"it holds no XML element";
        // The parser takes any byte into a name or a text: bytes damaged
        // into what is no UTF-8 would otherwise pass unseen.
        const size_t bad = DeclaresUtf8(document) ? FirstNonUtf8(text) : std::string::npos;
        if (bad == std::string::npos)
            return std::wstring();
        const size_t lineStart = bad == 0 ? std::string::npos : text.rfind('\n', bad - 1);
        const size_t row = size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(bad), '\n')) + 1;
        const size_t column = lineStart == std::string::npos ? bad + 1 : bad - lineStart;
        return L"it is not well-formed XML: bytes that are no UTF-8 text (row " + std::to_wstring(row) +
               L", column " + std::to_wstring(column) + L")";
    }
    // The parser gives no place for an error it meets at the end of the
    // text (a file cut short, an element left open).
    std::wstring where;
    if (document.ErrorRow() > 0) {
        where = L"row " + std::to_wstring(document.ErrorRow()) + L", column " + std::to_wstring(document.ErrorCol());
    } else {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        where = L"at the end of the file, row " + std::to_wstring(lines) +
                L": it is cut short or an element is left open";
    }
    return L"it is not well-formed XML: " + ts::ToWide(document.ErrorDesc()) + L" (" + where + L")";
}

}  // namespace

bool ResourceManager::LoadDataXml(XmlData& xml, const std::wstring& address)
{
    const XmlAddress parts = XmlAddress::Split(address);
    ts::FileSystem* files = ts::ActiveFileSystem();
    if (!files)
        return xml.LoadPath(address);  // no files at all: nothing is read, nothing is told
    // Read as XmlData reads: the data (archive, then loose file), then the
    // user folder with its scrambled copy first.
    ts::ByteVector bytes;
    if (!files->ReadAll(bytes, parts.file)) {
        bytes.clear();
        if (!files->ReadUserFile(bytes, parts.file, true)) {
            NoteDamagedData(parts.file, L"it is missing or cannot be read");
            return false;
        }
    }
    if (bytes.empty()) {
        NoteDamagedData(parts.file, L"it is empty");
        return false;
    }
    // The text ends at the first zero byte or at the end of the file.
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    const void* zero = std::memchr(begin, 0, bytes.size());
    const size_t length = zero ? size_t(static_cast<const char*>(zero) - begin) : bytes.size();
    const std::string text(begin, length);
    const std::wstring trouble = XmlTrouble(text);
    if (!trouble.empty())
        NoteDamagedData(parts.file, trouble);
    return xml.Parse(text, parts.elementPath);
}

void ResourceManager::NoteDamagedData(const std::wstring& file, const std::wstring& trouble)
{
    {
        std::lock_guard<std::mutex> guard(damageLock_);
        if (!damagedFilesTold_.insert(FileKey(file)).second)
            return;
        if (!damagePending_ && endsOnDamage_) {
            damagePending_ = true;
            firstDamage_ = DataDamage{file, trouble};
        }
    }
    ts::WriteLog(L"The game's data file '" + file + L"' cannot be used: " + trouble + L".\n");
}

bool ResourceManager::TakeDamagedData(DataDamage& out)
{
    std::lock_guard<std::mutex> guard(damageLock_);
    if (!damagePending_)
        return false;
    damagePending_ = false;
    out = firstDamage_;
    return true;
}

void ResourceManager::SetEndsOnDamagedData(bool ends)
{
    std::lock_guard<std::mutex> guard(damageLock_);
    endsOnDamage_ = ends;
    if (!ends)
        damagePending_ = false;
}

void ResourceManager::NotePlaceholder(const std::wstring& id)
{
    std::lock_guard<std::mutex> guard(damageLock_);
    placeholderIds_.insert(id);
}

bool ResourceManager::ShowsPlaceholder(const ResAnim* anim)
{
    if (!anim)
        return false;
    std::lock_guard<std::mutex> guard(damageLock_);
    return placeholderIds_.count(anim->GetId()) != 0;
}
