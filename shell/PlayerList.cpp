// The player list and its XML file (TinyXML).
#include "shell/PlayerList.h"

#include "shell/FileSystem.h"
#include "shell/Random.h"
#include "shell/TextUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace ts {

std::uint32_t PlayerList::AddPlayer(const std::wstring& name)
{
    names_.push_back(name);
    // The map holds one record per name. Adding a name that already has one keeps its attributes
    // and replaces its id.
    PlayerData& data = players_[name];
    data.uniqueId = Random32();
    return data.uniqueId;
}

bool PlayerList::HasPlayer(const std::wstring& name) const
{
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void PlayerList::RemovePlayer(const std::wstring& name)
{
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end())
        names_.erase(it);
    players_.erase(name);
}

std::uint32_t PlayerList::GetCurrentPlayerId() const
{
    const auto it = players_.find(current_);
    return it == players_.end() ? 0 : it->second.uniqueId;
}

const std::vector<std::wstring>& PlayerList::GetSortedNames()
{
    // Sorts the stored list itself, so GetNames shows the new order afterwards too. The comparison
    // goes by character code, which puts "Zoe" before "adam".
    std::sort(names_.begin(), names_.end());
    return names_;
}

PlayerData* PlayerList::FindPlayer(const std::wstring& name)
{
    const auto it = players_.find(name);
    // The pointer leads into the map and stays valid while other players are added or removed,
    // until this player's own record is erased.
    return it == players_.end() ? nullptr : &it->second;
}

void PlayerList::SetAttributeInt(const std::wstring& name, const std::wstring& key, int value)
{
    if (PlayerData* p = FindPlayer(name))
        p->attributes[key] = IntToString(value);
}

void PlayerList::SetAttribute(const std::wstring& name, const std::wstring& key,
                              const std::wstring& value)
{
    if (PlayerData* p = FindPlayer(name))
        p->attributes[key] = value;
}

std::wstring PlayerList::GetAttribute(const std::wstring& name, const std::wstring& key) const
{
    const auto it = players_.find(name);
    if (it == players_.end())
        return std::wstring();
    const auto at = it->second.attributes.find(key);
    return at == it->second.attributes.end() ? std::wstring() : at->second;
}

int PlayerList::GetAttributeInt(const std::wstring& name, const std::wstring& key) const
{
    const std::wstring value = GetAttribute(name, key);
    if (value.empty())
        return 0;
    // Like _wtoi: leading blanks, a sign and digits; out-of-range clamps.
    const long long v = std::wcstoll(value.c_str(), nullptr, 10);
    // The text "3000000000" gives 2147483647, and "12abc" gives 12 because parsing stops at the
    // first non-digit.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

bool PlayerList::Load()
{
    FileSystem* fs = ActiveFileSystem();
    ByteVector bytes;
    // The user root is tried when the first read fails, so a file found by ReadAll hides a user
    // file of the same path.
    if (!fs || !(fs->ReadAll(bytes, path_) || fs->ReadUserFile(bytes, path_, true)))
        return false;
    names_.clear();
    // Zero bytes after the end: TinyXML steps over a whole UTF-8 sequence by
    // its lead byte, also when the text ends inside it.
    std::string text(bytes.begin(), bytes.end());
    text.append(4, '\0');
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    if (doc.Error() || !doc.FirstChild())
        return false;
    // The root must be the document's first node, as Print writes it; its name is not checked.
    for (TiXmlElement* p = doc.FirstChild()->FirstChildElement("Player"); p;
         p = p->NextSiblingElement("Player")) {
        const char* rawName = p->Attribute("name");
        if (!rawName || !*rawName)
            continue;
        const std::wstring name = ToWide(rawName);
        names_.push_back(name);
        // The presence of the attribute counts, not its value. With several marked players the
        // last one wins; with none, the current player stays as it was.
        if (p->Attribute("current"))
            current_ = name;
        PlayerData& data = players_[name];
        const char* id = p->Attribute("uniqueID");
        if (id && *id) {
            unsigned int v = 0;
            // Ids are hexadecimal, matching Print: "1f" reads as 31. Unreadable text gives 0,
            // while a missing or empty attribute leaves the id the record already has.
            data.uniqueId = std::sscanf(id, "%x", &v) == 1 ? v : 0;
        }
        for (TiXmlElement* a = p->FirstChildElement(); a; a = a->NextSiblingElement()) {
            // The tag is the key and the text is the value. An element without text is skipped,
            // which GetAttribute reports as an empty string unless the record already held a value
            // for that key.
            if (const char* value = a->GetText())
                data.attributes[ToWide(a->Value())] = ToWide(value);
        }
    }
    return true;
}

std::string PlayerList::Print() const
{
    TiXmlDocument doc;
    // Nodes made with new pass to their parent through LinkEndChild, and the document deletes the
    // whole tree when it goes out of scope.
    TiXmlElement* root = new TiXmlElement("root");
    doc.LinkEndChild(root);
    // Walks the map, not names_, so a name added twice is written once and players come out in
    // name order.
    for (const auto& [name, data] : players_) {
        TiXmlElement* p = new TiXmlElement("Player");
        p->SetAttribute("name", ToNarrow(name).c_str());
        char id[16];
        // A 32-bit id takes at most 8 hex digits, so 16 bytes leave room for the terminator.
        std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(data.uniqueId));
        p->SetAttribute("uniqueID", id);
        if (name == current_)
            p->SetAttribute("current", 1);
        for (const auto& [key, value] : data.attributes) {
            // The key becomes a tag name, so it must be a valid XML name to be read back by Load;
            // a key with a space would not be.
            TiXmlElement* a = new TiXmlElement(ToNarrow(key).c_str());
            a->LinkEndChild(new TiXmlText(ToNarrow(value).c_str()));
            p->LinkEndChild(a);
        }
        root->LinkEndChild(p);
    }
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    doc.Accept(&printer);
    return printer.CStr();
}

bool PlayerList::Save()
{
    FileSystem* fs = ActiveFileSystem();
    FileRef file;
    if (!fs || !fs->OpenForWrite(file, path_, 0, true))
        return false;
    const std::string text = Print();
    if (!text.empty() && !file.Write(text.data(), text.size())) {
        file.Reset();
        return false;
    }
    // The result of Close decides the answer, so a file that was written but failed to close
    // counts as not saved.
    return file.Close();
}

} // namespace ts
