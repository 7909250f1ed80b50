/*
 * Checks how a save key is put together from prefix, index, two underscores, field and, for a list
 * entry, the entry's number, and that a key too long for its room is cut to 127 characters. The
 * key is read both as ended text and as a view, which must stop at the same place.
 */
#include "adventure/SaveKeyName.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(SaveKeyName, RecordFieldsAndListEntriesAsTheFilesNameThem) {
    struct Case {
        const char* prefix;
        int index;
        const char* field;
        // False picks the constructor without an entry, so the 0 in entry is not printed; with
        // true even a 0 is, as in "_k2147483647__0".
        bool listEntry;
        int entry;
        const char* expected;
    } cases[] = {
        {"_playerProfiles", 0, "name", false, 0, "_playerProfiles0__name"},
        {"_playerProfiles", 12, "optionsEnvironmentVolume", false, 0, "_playerProfiles12__optionsEnvironmentVolume"},
        {"highScore", 9, "score", false, 0, "highScore9__score"},
        {"_levelItems", 2, "foundItem", true, 5, "_levelItems2__foundItem5"},
        {"_levelItems", 18, "notFoundItem", true, 130, "_levelItems18__notFoundItem130"},
        {"_k", -7, "f", true, INT_MIN, "_k-7__f-2147483648"},
        {"_k", INT_MAX, "", true, 0, "_k2147483647__0"},
    };
    for (const Case& c : cases) {
        const SaveKeyName key = c.listEntry ? SaveKeyName(c.prefix, c.index, c.field, c.entry)
                                           : SaveKeyName(c.prefix, c.index, c.field);
        EXPECT_STREQ(key.c_str(), c.expected);
        EXPECT_EQ(key.view(), c.expected);
    }
}

// A key longer than its room is cut where the room ends, whole parts
// before it kept and the text still ended.
TEST(SaveKeyName, AKeyPastItsRoomIsCutNotWrittenPast) {
    const std::string prefix(120, 'p');
    const std::string field(40, 'f');
    const SaveKeyName key(prefix, 1234, field, 56);
    // 120 + 4 + 2 characters leave room for one "f", so the entry 56 is lost entirely.
    const std::string expected = (prefix + "1234__" + field).substr(0, 127);
    EXPECT_EQ(key.view(), expected);
    EXPECT_STREQ(key.c_str(), expected.c_str());
    const SaveKeyName longPrefix(std::string(300, 'q'), 1, "x");
    EXPECT_EQ(longPrefix.view(), std::string(127, 'q'));
}

}  // namespace
