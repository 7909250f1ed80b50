// The key of one field of a numbered record in a saved-data file,
// "<prefix><index>__<field>" ("_playerProfiles0__name"), and of one entry
// of a record's list, "<prefix><index>__<field><entry>"
// ("_levelItems2__foundItem5"), made in place: a save writes and reads
// hundreds of them.
#pragma once

#include <cstddef>
#include <string_view>

class SaveKeyName {
public:
    SaveKeyName(std::string_view prefix, int index, std::string_view field);
    SaveKeyName(std::string_view prefix, int index, std::string_view field, int entry);

    const char* c_str() const { return text_; }
    std::string_view view() const { return {text_, size_}; }

private:
    void Add(std::string_view part);
    void Add(int number);

    // Far beyond every key the files hold; a longer one is cut, never
    // written past its room.
    static constexpr size_t kRoom = 128;
    char text_[kRoom];
    size_t size_ = 0;
};
