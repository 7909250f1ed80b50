// A file system held in memory, for the fuzz targets: the game's readers and
// stores see it through ts::FileSystem as they see the real one, but nothing
// touches the disk, so a target can put its input in place and read it back
// thousands of times a second.
//
// Paths compare without regard to ASCII case and with '\' and '/' alike, as
// the game's own file system finds them.  The data root is read-only to the
// game (writes go to the user root only); the fixture fills it with PutData.
// Scrambled copies are not kept: every file is plain.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "shell/FileSystem.h"

namespace kxtest {

class MemoryFileSystem : public ts::FileSystem {
public:
    using Files = std::map<std::wstring, ts::ByteVector>;

    // The file's key: '\' as '/', ASCII capitals small, no leading or
    // trailing '/'.
    static std::wstring Key(const std::wstring& path)
    {
        std::wstring key;
        key.reserve(path.size());
        for (wchar_t c : path) {
            if (c == L'\\')
                c = L'/';
            if (c >= L'A' && c <= L'Z')
                c = wchar_t(c - L'A' + L'a');
            if (c == L'/' && (key.empty() || key.back() == L'/'))
                continue;
            key += c;
        }
        while (!key.empty() && key.back() == L'/')
            key.pop_back();
        return key;
    }

    void PutData(const std::wstring& path, const std::uint8_t* bytes, std::size_t size)
    {
        data_[Key(path)].assign(bytes, bytes + size);
    }
    void PutUser(const std::wstring& path, const std::uint8_t* bytes, std::size_t size)
    {
        user_[Key(path)].assign(bytes, bytes + size);
        ++clock_;
    }
    // Empties the user root (its folders too); the data root stays.
    void ClearUser()
    {
        user_.clear();
        folders_.clear();
    }
    // The user root's files and folders, kept to be put back between inputs.
    struct UserState {
        Files files;
        std::set<std::wstring> folders;
    };
    UserState SaveUser() const { return {user_, folders_}; }
    // A file whose bytes are already the state's keeps them as they are:
    // a fuzz target puts the state back after every input, and most inputs
    // change few files.
    void RestoreUser(const UserState& state)
    {
        for (auto it = user_.begin(); it != user_.end();) {
            const auto kept = state.files.find(it->first);
            if (kept == state.files.end()) {
                it = user_.erase(it);
                continue;
            }
            if (it->second != kept->second)
                it->second = kept->second;
            ++it;
        }
        for (const auto& [key, bytes] : state.files)
            user_.try_emplace(key, bytes);
        if (folders_ != state.folders)
            folders_ = state.folders;
    }
    // The user file at path, read in place (null when there is none).
    const ts::ByteVector* UserFile(const std::wstring& path) const
    {
        const auto it = user_.find(Key(path));
        return it == user_.end() ? nullptr : &it->second;
    }

    bool CreateDir(const std::wstring& path, int flags) override
    {
        if (flags & ts::kDataRoot)
            return false;
        const std::wstring key = Key(path);
        return !key.empty() && !user_.count(key) && folders_.insert(key).second;
    }
    bool RemoveFile(const std::wstring& path) override { return user_.erase(Key(path)) != 0; }
    bool RemoveTree(const std::wstring& path) override
    {
        const std::wstring key = Key(path);
        if (key.empty())
            return true;
        EraseUnder(user_, key);
        EraseUnder(folders_, key);
        return true;
    }
    bool QuerySize(const std::wstring& path, std::uint32_t& size) override
    {
        size = 0;
        auto it = data_.find(Key(path));
        if (it == data_.end())
            return false;
        size = static_cast<std::uint32_t>(it->second.size());
        return true;
    }
    int GetDataRoot(wchar_t* buffer, std::size_t capacity) override
    {
        static const wchar_t kRoot[] = L"/nonexistent-memory-root/";
        if (!buffer || capacity < sizeof kRoot / sizeof kRoot[0])
            return 22; // EINVAL
        std::wmemcpy(buffer, kRoot, sizeof kRoot / sizeof kRoot[0]);
        return 0;
    }
    bool ReadAll(ts::ByteVector& out, const std::wstring& path) override { return Read(data_, out, path); }
    bool ReadUserFile(ts::ByteVector& out, const std::wstring& path, bool) override
    {
        return Read(user_, out, path);
    }
    bool OpenForWrite(::FileRef& file, const std::wstring& path, int flags, bool) override
    {
        file.Reset();
        const std::wstring key = Key(path);
        if ((flags & ts::kDataRoot) || key.empty() || folders_.count(key))
            return false;
        file.Hold(std::make_unique<Writer>(*this, key, (flags & ts::kKeepBackup) != 0));
        return true;
    }
    void SetScrambling(bool) override {}
    bool MoveUserFile(const std::wstring& from, const std::wstring& to) override
    {
        const std::wstring source = Key(from), target = Key(to);
        if (source.empty() || target.empty() || Exists(target) || !Exists(source))
            return false;
        if (auto it = user_.find(source); it != user_.end()) {
            user_[target] = std::move(it->second);
            user_.erase(it);
            return true;
        }
        MoveUnder(user_, source, target);
        MoveUnder(folders_, source, target);
        return true;
    }
    bool QueryLooseFile(const std::wstring& path, int flags, bool, std::uint64_t& size,
                        std::int64_t& time) override
    {
        size = 0;
        time = 0;
        const Files& files = (flags & ts::kDataRoot) ? data_ : user_;
        auto it = files.find(Key(path));
        if (it == files.end())
            return false;
        size = it->second.size();
        time = clock_;
        return true;
    }

    bool UserPathExists(const std::wstring& path, bool) override { return Exists(Key(path)); }
    bool ListUserFolder(const std::wstring& folder, std::vector<std::wstring>& names) override
    {
        names.clear();
        const std::wstring key = Key(folder);
        for (const auto& [name, bytes] : user_) {
            const bool inside = key.empty() ? true : Under(name, key);
            const std::wstring rest = key.empty() ? name : name.substr(std::min(name.size(), key.size() + 1));
            if (inside && !rest.empty() && rest.find(L'/') == std::wstring::npos)
                names.push_back(rest);
        }
        return true;
    }

private:
    // Bytes go to the file when it is closed, as with the real writer.
    class Writer : public ts::FileImpl {
    public:
        Writer(MemoryFileSystem& fs, std::wstring key, bool backup) : fs_(fs), key_(std::move(key)), backup_(backup) {}
        ~Writer() override
        {
            if (!failed_ && !closed_)
                Close();
        }
        bool Write(const void* bytes, std::size_t count) override
        {
            if (count == 0 || !bytes || closed_)
                return false;
            const auto* b = static_cast<const std::uint8_t*>(bytes);
            bytes_.insert(bytes_.end(), b, b + count);
            return true;
        }
        bool Close() override
        {
            if (closed_)
                return false;
            closed_ = true;
            if (backup_) {
                auto old = fs_.user_.find(key_);
                if (old != fs_.user_.end())
                    fs_.user_[key_ + Key(ts::kBackupSuffix)] = std::move(old->second);
            }
            fs_.user_[key_] = std::move(bytes_);
            ++fs_.clock_;
            return true;
        }

    private:
        MemoryFileSystem& fs_;
        std::wstring key_;
        ts::ByteVector bytes_;
        bool backup_;
        bool closed_ = false;
        bool failed_ = false;
    };

    static bool Read(const Files& files, ts::ByteVector& out, const std::wstring& path)
    {
        auto it = files.find(Key(path));
        if (it == files.end()) {
            out.clear();
            return false;
        }
        out = it->second;
        return true;
    }
    static bool Under(const std::wstring& key, const std::wstring& folder)
    {
        return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == L'/';
    }
    template <class C> static void EraseUnder(C& c, const std::wstring& folder)
    {
        for (auto it = c.begin(); it != c.end();) {
            const std::wstring& k = KeyOf(*it);
            it = (k == folder || Under(k, folder)) ? c.erase(it) : std::next(it);
        }
    }
    template <class C> static void MoveUnder(C& c, const std::wstring& from, const std::wstring& to)
    {
        C moved;
        for (auto it = c.begin(); it != c.end();) {
            const std::wstring& k = KeyOf(*it);
            if (k == from || Under(k, from)) {
                Insert(moved, to + k.substr(from.size()), std::move(*it));
                it = c.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& e : moved) Insert(c, KeyOf(e), std::move(e));
    }
    static const std::wstring& KeyOf(const std::wstring& k) { return k; }
    static const std::wstring& KeyOf(const Files::value_type& e) { return e.first; }
    static void Insert(std::set<std::wstring>& c, const std::wstring& k, const std::wstring&) { c.insert(k); }
    static void Insert(Files& c, const std::wstring& k, Files::value_type&& e) { c[k] = std::move(e.second); }
    static void Insert(Files& c, const std::wstring& k, Files::value_type& e) { c[k] = std::move(e.second); }
    bool Exists(const std::wstring& key) const
    {
        if (user_.count(key) || folders_.count(key))
            return true;
        auto it = user_.lower_bound(key + L"/");
        return it != user_.end() && Under(it->first, key);
    }

    Files data_;
    Files user_;
    std::set<std::wstring> folders_;
    std::int64_t clock_ = 1;
};

} // namespace kxtest
