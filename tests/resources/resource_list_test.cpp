// Reading resource lists: entries in the order written, every field optional, other fields passed over
// whatever they hold, and a clear error for what no list may hold.
#include <gmock/gmock.h>

#include "engine/base/error.h"
#include "resources/update/resource_entry.h"

namespace ormo::resources {
namespace {

// The names come as z, a, m, so a list that passed through a sorted map would already fail on
// entries[0]. The second entry puts an object, a fraction and a flag under names no field has, and
// the third has no fields.
TEST(ResourceList, EntriesKeepTheirOrderAndTheirFieldsWithDefaultsForTheRest) {
  const auto entries = ParseKeyedResourceList(R"({
    "z": {"path": "z_1.ab", "md5": "aa", "hash": "h", "size": 10, "sort": -2, "level": 3, "pack": 4, "mini": "7"},
    "a": {"path": "a_2.ab", "md5": null, "extra": {"deep": [1, {"size": "no"}]}, "note": 1.5, "flag": true},
    "m": {}
  })");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, "z");
  const JsonInfo& z = entries[0].second;
  EXPECT_EQ(z.path, "z_1.ab");
  EXPECT_EQ(z.md5, "aa");
  EXPECT_EQ(z.hash, "h");
  EXPECT_EQ(z.size, 10);
  EXPECT_EQ(z.sort, -2);
  EXPECT_EQ(z.level, 3);
  EXPECT_EQ(z.pack, 4);
  EXPECT_EQ(z.mini, "7");
  EXPECT_EQ(entries[1].first, "a");
  EXPECT_EQ(entries[1].second.path, "a_2.ab");
  // A null counts as a field left out, so md5 keeps its empty default; a number in a text field is
  // an error instead.
  EXPECT_EQ(entries[1].second.md5, "");
  EXPECT_EQ(entries[1].second.size, 0) << "a field of that name deeper down is not the entry's";
  EXPECT_EQ(entries[2].first, "m");
  EXPECT_EQ(entries[2].second.path, "");
  EXPECT_TRUE(ParseKeyedResourceList("{}").empty());
}

// The later entry replaces the earlier one whole and is not merged into it: path "1" falls back to
// empty while size becomes 5. The place stays that of the first mention, so b remains at index 1.
TEST(ResourceList, ARepeatedNameKeepsItsFirstPlaceAndTakesTheLaterEntry) {
  const auto entries = ParseResourceList(R"({"a": {"path": "1"}, "b": {"path": "2"}, "a": {"size": 5}})");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "");
  EXPECT_EQ(entries[0].size, 5);
  EXPECT_EQ(entries[1].path, "2");
}

TEST(ResourceList, WhatNoListMayHoldIsAnErrorThatSaysWhat) {
  // The rows go from the whole text to an entry and then to a single field. 2147483648 and
  // -2147483649 lie one step outside a signed 32-bit number, and 18446744073709551615 is also too
  // large for a signed 64-bit one, so the range has to be checked before the value is narrowed.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "does not parse"},
      {R"({"a": {"path": "x"})", "does not parse"},
      {R"({"a": {}} trailing)", "does not parse"},
      {"[]", "is not a JSON object"},
      {"7", "is not a JSON object"},
      {R"({"a": 1})", "the resource entry a is not an object"},
      {R"({"a": null})", "the resource entry a is not an object"},
      {R"({"a": [{}]})", "the resource entry a is not an object"},
      {R"({"a": {"path": 3}})", "the field path of a resource entry is not text"},
      {R"({"a": {"md5": ["x"]}})", "the field md5 of a resource entry is not text"},
      {R"({"a": {"size": "3"}})", "the field size of a resource entry is not a whole number"},
      {R"({"a": {"sort": 1.5}})", "the field sort of a resource entry is not a whole number"},
      {R"({"a": {"pack": {}}})", "the field pack of a resource entry is not a whole number"},
      {R"({"a": {"level": 2147483648}})", "the field level of a resource entry is out of range"},
      {R"({"a": {"size": -2147483649}})", "the field size of a resource entry is out of range"},
      {R"({"a": {"size": 18446744073709551615}})", "the field size of a resource entry is out of range"},
  };
  for (const auto& c : cases) {
    try {
      ParseKeyedResourceList(c.text);
      // This marks the test as failed without leaving it, so the remaining rows still run.
      ADD_FAILURE() << c.text << " was read";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.error)) << c.text;
    }
  }
}

}  // namespace
}  // namespace ormo::resources
