#include "framework/core/ConfigKeyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Model = std::map<std::wstring, std::wstring>;

// The table holds exactly the model's entries, in the model's order, and
// finds each of them and none of the absent ones asked for.
void ExpectSame(const ConfigKeyTable& table, const Model& model, const std::vector<std::wstring>& absent = {}) {
  ASSERT_EQ(table.size(), model.size());
  auto it = table.begin();
  for (const auto& [key, value] : model) {
    EXPECT_EQ(it->first, key);
    EXPECT_EQ(it->second, value);
    ++it;
    const auto found = table.find(key);
    ASSERT_NE(found, table.end()) << "key " << std::string(key.begin(), key.end()) << " not found";
    EXPECT_EQ(found->second, value);
  }
  for (const std::wstring& key : absent) {
    if (!model.count(key)) {
      EXPECT_EQ(table.count(key), 0u);
    }
  }
}

TEST(ConfigKeyTableTest, AFileReadInAnyOrderIsSortedOnceSealedAndALaterLineWins) {
  ConfigKeyTable table;
  EXPECT_EQ(table.count(L"anything"), 0u);  // nothing indexed yet
  table.Append(L"level2/img", L"b.png");
  table.Append(L"game/numlevels", L"2");
  table.Append(L"level10/img", L"c.png");
  table.Append(L"level2/img", L"again.png");
  table.Append(L"game/finallevel", L"");
  // Look-ups see the lines before the file is sealed.
  ASSERT_NE(table.find(L"level2/img"), table.end());
  EXPECT_EQ(table.find(L"level2/img")->second, L"again.png");
  table.Seal();
  ExpectSame(table, {{L"game/finallevel", L""},
                     {L"game/numlevels", L"2"},
                     {L"level10/img", L"c.png"},
                     {L"level2/img", L"again.png"}},
             {L"level1/img", L"game/", L"level2/im", L""});
  EXPECT_EQ(table.lower_bound(L"level1")->first, L"level10/img");
}

TEST(ConfigKeyTableTest, ChangesKeepOrderAndIndexAgreeingWithAnOrderedMap) {
  // Random writes, removals, section removals and appended reads over a few
  // hundred keys, so that the index grows, entries move in the middle and
  // removals re-index; each step is checked against an ordered map.
  std::mt19937 random(7);
  auto someKey = [&]() {
    return L"s" + std::to_wstring(random() % 12) + L"/k" + std::to_wstring(random() % 60);
  };
  ConfigKeyTable table;
  Model model;
  std::vector<std::wstring> asked;
  for (int step = 0; step < 3000; ++step) {
    const std::wstring key = someKey();
    asked.push_back(key);
    const std::wstring value = std::to_wstring(step);
    switch (random() % 10) {
      case 0:
        EXPECT_EQ(table.erase(key), model.erase(key));
        break;
      case 1: {
        const std::wstring prefix = key.substr(0, key.find(L'/') + 1);
        size_t removed = 0;
        for (auto it = model.lower_bound(prefix); it != model.end() && it->first.starts_with(prefix);) {
          it = model.erase(it);
          ++removed;
        }
        EXPECT_EQ(table.ErasePrefix(prefix), removed);
        break;
      }
      case 2: {
        // A short file read over what is there.
        for (int line = 0; line < 5; ++line) {
          const std::wstring readKey = someKey();
          table.Append(readKey, value);
          model[readKey] = value;
        }
        table.Seal();
        break;
      }
      default:
        table[key] = value;
        model[key] = value;
    }
    if (step % 50 == 0) ExpectSame(table, model, asked);
  }
  ExpectSame(table, model, asked);
}

TEST(ConfigKeyTableTest, AFileReadIntoRoomMadeBeforeFindsEveryLineOnceSealed) {
  // A file of a few hundred lines out of key order, some keys given twice,
  // read after room was made for fewer, as many and more entries than it
  // holds, over a table that is empty or already holds a sealed file.
  struct Case {
    size_t room;
    bool heldBefore;
  };
  for (const Case c : {Case{0, false}, Case{10, false}, Case{300, false}, Case{5000, false}, Case{10, true},
                       Case{300, true}}) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << (c.heldBefore ? ", over a file" : ""));
    ConfigKeyTable table;
    Model model;
    std::vector<std::wstring> asked;
    if (c.heldBefore) {
      for (int i = 0; i < 40; ++i) {
        const std::wstring key = L"before/" + std::to_wstring(i * 7 % 40);
        table.Append(key, L"old");
        model[key] = L"old";
      }
      table.Seal();
    }
    table.Reserve(c.room);
    ExpectSame(table, model);
    std::mt19937 random(11);
    for (int line = 0; line < 300; ++line) {
      const std::wstring key = (line % 9 == 0 ? L"before/" : L"level" + std::to_wstring(random() % 12) + L"/r") +
                               std::to_wstring(random() % 40);
      const std::wstring value = std::to_wstring(line);
      table.Append(key, value);
      model[key] = value;
      asked.push_back(key + L"x");
      // Look-ups see each line before the file is sealed.
      ASSERT_NE(table.find(key), table.end());
      ASSERT_EQ(table.find(key)->second, value);
    }
    table.Seal();
    ExpectSame(table, model, asked);
  }
}

TEST(ConfigKeyTableTest, ARemovedSectionTakesOnlyItsOwnKeys) {
  ConfigKeyTable table;
  for (const wchar_t* key : {L"a/x", L"a/y", L"ab/x", L"b/a/x", L"a"}) table[key] = L"1";
  EXPECT_EQ(table.ErasePrefix(L"a/"), 2u);
  ExpectSame(table, {{L"a", L"1"}, {L"ab/x", L"1"}, {L"b/a/x", L"1"}}, {L"a/x", L"a/y"});
  EXPECT_EQ(table.ErasePrefix(L"zz/"), 0u);
}

TEST(ConfigKeyTableTest, SwappedAndCopiedTablesFindTheirOwnEntries) {
  ConfigKeyTable a;
  ConfigKeyTable b;
  for (int i = 0; i < 40; ++i) a[L"a/" + std::to_wstring(i)] = L"a";
  b.Append(L"b/2", L"b");
  b.Append(L"b/1", L"b");
  b.Seal();
  a.swap(b);
  ExpectSame(b, [] {
    Model m;
    for (int i = 0; i < 40; ++i) m[L"a/" + std::to_wstring(i)] = L"a";
    return m;
  }(), {L"b/1"});
  ExpectSame(a, {{L"b/1", L"b"}, {L"b/2", L"b"}}, {L"a/1"});
  const ConfigKeyTable copy = a;
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.count(L"b/1"), 0u);
  ExpectSame(copy, {{L"b/1", L"b"}, {L"b/2", L"b"}});
}

}  // namespace
