// Fourteen numbered options kept in the section "main" of a ".cfg" file.
// There are no defaults: a missing option reads as an empty text.
#pragma once

#include <memory>
#include <string>

#include "shell/ConfigSection.h"

namespace ts {

enum OptionId {
    kMusicVolume = 0,
    kSoundsVolume,
    kVoiceVolume,
    kFullScreen,
    kHighDetail,
    kScretchScreen,
    kProfanityFilter,
    kAppHeight,
    kAppWidth,
    kDistributorName,
    kProductName,
    kProductShortName,
    kProductVersion,
    kWideScreenSupport,
    kOptionCount
};

class OptionList {
public:
    OptionList();
    virtual ~OptionList();
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;

    virtual std::wstring GetPath() const { return path_; }
    virtual void SetPath(const std::wstring& path) { path_ = path; }
    // Loads the section "main"; true when it holds at least one key/value.
    virtual bool Load();
    // False when nothing has been loaded or the file could not be written.
    virtual bool Save();
    virtual std::wstring GetValue(const std::wstring& key) const;
    virtual std::wstring Get(const OptionId& id) const;
    // Ignored when nothing has been loaded.
    virtual void SetValue(const std::wstring& key, const std::wstring& value);
    virtual void Set(const OptionId& id, const std::wstring& value);

    static const wchar_t* KeyOf(OptionId id);

private:
    std::wstring path_;
    std::wstring keys_[kOptionCount];
    std::unique_ptr<ConfigSection> section_;
};

} // namespace ts
