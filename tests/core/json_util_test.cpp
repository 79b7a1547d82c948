#include "core/text/json_util.h"

#include <gmock/gmock.h>

namespace ormo::core {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

struct Entry {
  std::string path;
  int size = 0;
  bool operator==(const Entry&) const = default;
};
void to_json(Json& json, const Entry& entry) { json = Json{{"path", entry.path}, {"size", entry.size}}; }
void from_json(const Json& json, Entry& entry) {
  entry.path = json.value("path", "");
  entry.size = json.value("size", 0);
}

TEST(JsonUtilTest, ListsTravelInTheTargetWrapper) {
  EXPECT_EQ(JsonUtil::List2Json(std::vector<int>{}), R"({"target":[]})");
  EXPECT_THAT(JsonUtil::Json2List<int>(R"({"target":[]})"), ElementsAre());

  const std::vector<Entry> entries{{"a.ab", 3}, {"b.ab", 4}};
  const std::string json = JsonUtil::Object2Json(entries);
  EXPECT_EQ(json, R"({"target":[{"path":"a.ab","size":3},{"path":"b.ab","size":4}]})");
  EXPECT_EQ(JsonUtil::Json2List<Entry>(json), entries);
  EXPECT_EQ(JsonUtil::Json2Object<Entry>(R"({"size":9})"), (Entry{"", 9}));
}

TEST(JsonUtilTest, DictionariesKeepTheirOrder) {
  nlohmann::ordered_map<std::string, std::string> dict;
  dict["z"] = "1";
  dict["a"] = "2";
  EXPECT_EQ(JsonUtil::Object2Json(dict), R"({"z":"1","a":"2"})");
  const auto back =
      JsonUtil::Json2Dictionary<nlohmann::ordered_map<std::string, std::string>>(R"({"z":"1","a":"2"})");
  EXPECT_THAT(back, ElementsAre(Pair("z", "1"), Pair("a", "2")));
}

TEST(JsonUtilTest, BadInputRaisesAClearError) {
  EXPECT_THAT([] { JsonUtil::Json2List<int>("{\"target\": [1,"); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("not valid JSON")));
  EXPECT_THAT([] { JsonUtil::Json2List<int>(R"({"target": ["x"]})"); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("not a list")));
  EXPECT_THROW((JsonUtil::Json2Dictionary<std::map<std::string, int>>("[1]")), Error);
}

TEST(JsonUtilTest, WrappersStoreDictionariesAndBits) {
  Serialization<std::string, int> map({{"a", 1}, {"b", 2}});
  const Json json = map;
  EXPECT_EQ(json.dump(), R"({"keys":["a","b"],"values":[1,2]})");

  // Surplus keys are ignored; a repeated key fails.
  auto rebuilt =
      JsonUtil::Json2Object<Serialization<std::string, int>>(R"({"keys":["a","b","c"],"values":[1,2]})");
  EXPECT_THAT(rebuilt.ToDictionary(), ElementsAre(Pair("a", 1), Pair("b", 2)));
  EXPECT_THROW(
      (JsonUtil::Json2Object<Serialization<std::string, int>>(R"({"keys":["a","a"],"values":[1,2]})")),
      Error);

  const SerializationBitArray bits({true, false, false});
  EXPECT_EQ(Json(bits).dump(), R"({"flags":"001"})");
  EXPECT_THAT(JsonUtil::Json2Object<SerializationBitArray>(R"({"flags":"001"})").ToBitArray(),
              ElementsAre(true, false, false));
  EXPECT_THAT(JsonUtil::Json2Object<SerializationBitArray>(R"({"flags":"1x"})").ToBitArray(),
              ElementsAre(false, true));
}

TEST(JsonUtilTest, ScriptableDictionaryPairsByIndex) {
  ScriptableDictionary<std::string, int> table;
  table.Add("hp", 10);
  table.Add("mp", 5);
  EXPECT_THAT(table.ToDictionary(), ElementsAre(Pair("hp", 10), Pair("mp", 5)));
  EXPECT_EQ(Json(table).dump(), R"({"Keys":["hp","mp"],"Values":[10,5]})");

  table.Keys.push_back("sp");
  EXPECT_THROW(table.ToDictionary(), Error) << "a key without a value";
  table.Values.push_back(1);
  table.Add("hp", 2);
  EXPECT_THROW(table.ToDictionary(), Error) << "a repeated key";

  table.FromDictionary({{"x", 1}});
  EXPECT_THAT(table.Keys, ElementsAre("x"));
  EXPECT_THAT(table.Values, ElementsAre(1));
}

}  // namespace
}  // namespace ormo::core
