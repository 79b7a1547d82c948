#include "resources/update/resource_entry.h"

#include <cstdint>
#include <filesystem>
#include <unordered_map>

#include "engine/base/error.h"
#include "engine/data/json.h"

namespace ormo::resources {
namespace {

// Reads a list as it parses, in one pass: a tree of the whole text would keep the members in order by
// searching them at each insertion, which costs the square of the list's length.
//
// Depth 1 is the list, depth 2 an entry; fields deeper down, and fields of other names, are passed over.
// A repeated member name keeps its first place and takes the later value, as a tree would.
class ListReader final : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::pair<std::string, JsonInfo>> entries;

  bool null() override {
    return Value(Kind::Null, [] {});
  }
  bool boolean(bool) override {
    return Value(Kind::Other, [] {});
  }
  bool number_integer(number_integer_t value) override {
    return Value(Kind::Integer, [&] { SetNumber(value); });
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Value(Kind::Integer, [&] {
      SetNumber(value > static_cast<number_unsigned_t>(INT64_MAX) ? INT64_MAX : std::int64_t(value));
    });
  }
  bool number_float(number_float_t, const string_t&) override {
    return Value(Kind::Other, [] {});
  }
  bool string(string_t& value) override {
    return Value(Kind::Text, [&] { *TextField() = std::move(value); });
  }
  bool binary(binary_t&) override {
    return Value(Kind::Other, [] {});
  }

  bool start_object(std::size_t) override {
    if (depth_ == 1) {
      current_ = JsonInfo{};
    } else if (depth_ == 2) {
      Compound();
    } else if (depth_ == 0) {
      list_seen_ = true;
    }
    ++depth_;
    return true;
  }
  bool end_object() override {
    if (--depth_ == 1) Finish();
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) throw Error("the resource list is not a JSON object");
    if (depth_ == 1) throw Error("the resource entry {} is not an object", key_);
    if (depth_ == 2) Compound();
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& name) override {
    if (depth_ == 1)
      key_ = std::move(name);
    else if (depth_ == 2)
      field_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    throw Error("the resource list does not parse: {}", error.what());
  }

  void Done() const {
    if (!list_seen_) throw Error("the resource list is not a JSON object");
  }

 private:
  enum class Kind { Null, Integer, Text, Other };

  std::string* TextField() {
    if (field_ == "path") return &current_.path;
    if (field_ == "md5") return &current_.md5;
    if (field_ == "hash") return &current_.hash;
    if (field_ == "mini") return &current_.mini;
    return nullptr;
  }
  std::int32_t* NumberField() {
    if (field_ == "size") return &current_.size;
    if (field_ == "sort") return &current_.sort;
    if (field_ == "level") return &current_.level;
    if (field_ == "pack") return &current_.pack;
    return nullptr;
  }

  // A value at the entry's level goes to its field, when it is one of the entry's and of the field's kind.
  template <class Store>
  bool Value(Kind kind, Store&& store) {
    if (depth_ == 0) throw Error("the resource list is not a JSON object");
    if (depth_ == 1) throw Error("the resource entry {} is not an object", key_);
    if (depth_ > 2 || kind == Kind::Null) return true;
    if (TextField()) {
      if (kind != Kind::Text) throw Error("the field {} of a resource entry is not text", field_);
      store();
    } else if (NumberField()) {
      if (kind != Kind::Integer)
        throw Error("the field {} of a resource entry is not a whole number", field_);
      store();
    }
    return true;
  }
  // An object or array as a field's value: wrong for the entry's own fields, passed over for others.
  void Compound() {
    if (TextField()) throw Error("the field {} of a resource entry is not text", field_);
    if (NumberField()) throw Error("the field {} of a resource entry is not a whole number", field_);
  }
  void SetNumber(std::int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX)
      throw Error("the field {} of a resource entry is out of range", field_);
    *NumberField() = static_cast<std::int32_t>(value);
  }
  void Finish() {
    const auto [at, added] = positions_.try_emplace(key_, entries.size());
    if (added)
      entries.emplace_back(key_, std::move(current_));
    else
      entries[at->second].second = std::move(current_);
  }

  int depth_ = 0;
  bool list_seen_ = false;
  std::string key_, field_;
  JsonInfo current_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace

std::vector<JsonInfo> ParseResourceList(std::string_view text) {
  std::vector<std::pair<std::string, JsonInfo>> keyed = ParseKeyedResourceList(text);
  std::vector<JsonInfo> entries;
  entries.reserve(keyed.size());
  for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
  return entries;
}

std::vector<std::pair<std::string, JsonInfo>> ParseKeyedResourceList(std::string_view text) {
  ListReader reader;
  Json::sax_parse(text.begin(), text.end(), &reader);
  reader.Done();
  return std::move(reader.entries);
}

bool IsContainedPath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos || path.front() == '/' ||
      path.front() == '\\') {
    return false;
  }
  const std::filesystem::path parsed{std::string(path)};
  for (const auto& part : parsed) {
    if (part == "..") return false;
  }
  // Backslashes separate folders on other systems; a "..\\" must not pass for a name.
  std::string_view rest = path;
  for (std::size_t at; (at = rest.find_first_of("/\\")) != std::string_view::npos;
       rest.remove_prefix(at + 1)) {
    if (rest.substr(0, at) == "..") return false;
  }
  return rest != "..";
}

}  // namespace ormo::resources
