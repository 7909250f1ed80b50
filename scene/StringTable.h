// The resource manager's table of texts by id: the "string" entries of
// resource lists, the Define command and the game's script variables
// (_TOTAL_SCORE_ and the like).  Ids are compared exactly.
//
// Loading threads add entries while the main thread reads and sets them, so
// every access takes the table's own lock (a leaf lock: nothing else is
// locked while it is held).
#pragma once

#include <map>
#include <mutex>
#include <string>

class StringTable {
public:
    // Creates or replaces the entry.
    void Set(const std::wstring& id, const std::wstring& text);
    // The entry's text (possibly empty); false when the table has no entry.
    bool Get(const std::wstring& id, std::wstring& out) const;
    bool Has(const std::wstring& id) const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::map<std::wstring, std::wstring> entries_;
};
