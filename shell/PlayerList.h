// The shell's player list: player names with their attributes and unique ids,
// kept in an XML file (root "root", one "Player" element per player).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One player's record.
struct PlayerData {
    std::map<std::wstring, std::wstring> attributes;
    std::uint32_t uniqueId = 0;
};

namespace ts {

class PlayerList {
public:
    PlayerList() = default;
    virtual ~PlayerList() = default;

    // Appends the name (even when present) and gives its record a new unique
    // id, which is returned.
    virtual std::uint32_t AddPlayer(const std::wstring& name);
    virtual bool HasPlayer(const std::wstring& name) const;
    virtual void RemovePlayer(const std::wstring& name);
    // Reads the file (archive and data root, then the user root); false when
    // it cannot be read or does not parse.  Players merge into those held.
    virtual bool Load();
    // Writes the file into the user root; true only when it was written whole.
    virtual bool Save();
    virtual std::wstring GetCurrentPlayer() const { return current_; }
    // 0 when the current player has no record.
    virtual std::uint32_t GetCurrentPlayerId() const;
    virtual void SetCurrentPlayer(const std::wstring& name) { current_ = name; }
    virtual std::wstring GetPath() const { return path_; }
    virtual void SetPath(const std::wstring& path) { path_ = path; }
    virtual const std::vector<std::wstring>& GetSortedNames();
    virtual const std::vector<std::wstring>& GetNames() const { return names_; }
    virtual PlayerData* FindPlayer(const std::wstring& name);
    virtual void SetAttributeInt(const std::wstring& name, const std::wstring& key, int value);
    virtual void SetAttribute(const std::wstring& name, const std::wstring& key,
                              const std::wstring& value);
    virtual std::wstring GetAttribute(const std::wstring& name, const std::wstring& key) const;
    virtual int GetAttributeInt(const std::wstring& name, const std::wstring& key) const;

    // The document Save writes, as text.
    std::string Print() const;

private:
    std::wstring path_;
    std::vector<std::wstring> names_;
    std::map<std::wstring, PlayerData> players_;
    std::wstring current_;
};

} // namespace ts
