// The option list over one ".cfg" section.
#include "shell/OptionList.h"

namespace ts {

namespace {

// Indexed by OptionId, so the order must match the enum. The texts are the keys looked up in the
// file: changing a spelling, scretchScreen included, would lose the values stored under it.
const wchar_t* const kOptionKeys[kOptionCount] = {
    L"musicVolume",     L"soundsVolume",  L"voiceVolume",      L"fullScreen",
    L"highDetail",      L"scretchScreen", L"profanityFilter",  L"appHeight",
    L"appWidth",        L"distributorName", L"productName",    L"productShortName",
    L"productVersion",  L"wideScreenSupport",
};

} // namespace

const wchar_t* OptionList::KeyOf(OptionId id)
{
    return (id >= 0 && id < kOptionCount) ? kOptionKeys[id] : L"";
}

OptionList::OptionList()
{
    for (int i = 0; i < kOptionCount; ++i)
        keys_[i] = kOptionKeys[i];
}

OptionList::~OptionList() = default;

bool OptionList::Load()
{
    if (path_.empty())
        return false;
    // A new section replaces the one held, so values set but not saved are dropped. It stays in
    // place even when it holds no values and Load returns false, so Set and Save still have a
    // section to work on.
    section_ = std::make_unique<ConfigSection>(path_);
    section_->Load(L"main");
    return section_->CountValues() > 0;
}

bool OptionList::Save()
{
    return section_ && section_->Save();
}

std::wstring OptionList::GetValue(const std::wstring& key) const
{
    return section_ ? section_->GetString(key, std::wstring()) : std::wstring();
}

std::wstring OptionList::Get(const OptionId& id) const
{
    if (id < 0 || id >= kOptionCount)
        return std::wstring();
    return GetValue(keys_[id]);
}

void OptionList::SetValue(const std::wstring& key, const std::wstring& value)
{
    if (section_)
        section_->SetString(key, value);
}

void OptionList::Set(const OptionId& id, const std::wstring& value)
{
    if (id >= 0 && id < kOptionCount)
        SetValue(keys_[id], value);
}

} // namespace ts
