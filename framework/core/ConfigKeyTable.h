// ConfigKeyTable: a settings file's entries by "section/key".  The entries
// lie in one array in key order (files are written in it and a section is
// read as a run of keys), and a hash index of their places answers a
// look-up of one key with one hash: readers ask for many keys that are not
// there, and a file read costs two strings a line and nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ConfigKeyTable {
 public:
  using Entry = std::pair<std::wstring, std::wstring>;
  using const_iterator = std::vector<Entry>::const_iterator;

  bool empty() const { return _entries.empty(); }
  size_t size() const { return _entries.size(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }
  // The first entry not before key, for runs of keys that share a start.
  const_iterator lower_bound(std::wstring_view key) const;
  const_iterator find(std::wstring_view key) const;
  size_t count(std::wstring_view key) const { return find(key) == end() ? 0 : 1; }

  // The value of key, made empty when it was not there.
  std::wstring& operator[](std::wstring_view key);
  // Removes key; the number of entries removed.
  size_t erase(std::wstring_view key);
  // Removes every key that starts with prefix; how many went.
  size_t ErasePrefix(std::wstring_view prefix);
  void clear();
  void swap(ConfigKeyTable& other) noexcept;

  // Reading a file: each line's entry in turn, a key given again replacing
  // its value, in any order; Seal puts them in key order once the last
  // line is in.  Look-ups see appended entries at once; the ordered reads
  // (begin, lower_bound) only after Seal.
  void Append(std::wstring_view key, std::wstring_view value);
  void Seal();
  // Room for that many entries, so that a file of that many lines is read
  // without the index growing.
  void Reserve(size_t entries);

 private:
  static constexpr uint32_t kEmpty = 0;  // a slot holds an entry's place + 1

  size_t SlotOf(std::wstring_view key) const;  // where key is or would go
  void Place(size_t entry);                    // indexes one entry
  void Reindex(size_t entries);                // a new index with room for that many

  std::vector<Entry> _entries;
  std::vector<uint32_t> _slots;  // open addressing, a power of two long
  bool _sorted = true;
};

inline void swap(ConfigKeyTable& a, ConfigKeyTable& b) noexcept { a.swap(b); }
