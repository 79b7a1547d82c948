// Reading a source's JSON with errors that name the file and the field: a wrong or missing value becomes a
// PackError such as `assets/UI/a.mat: field "floats._Cutoff": "half" is a string; write a number`.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"

namespace ormo::pack {

// Parses a file of the sources; `display` is its name relative to the source folder.
Json ReadJsonFile(const std::filesystem::path& file, const std::string& display);

class JsonField {
 public:
  // The whole of a file's JSON. Both must outlive the field and the fields taken from it.
  JsonField(const Json& root, const std::string& file) : value_(&root), file_(&file) {}

  // Absent members and null read as not present.
  bool present() const { return value_ && !value_->is_null(); }
  JsonField operator[](std::string_view key) const;
  JsonField operator[](size_t index) const;

  const Json& json() const;
  const std::string& path() const { return path_; }
  const std::string& file() const { return *file_; }

  std::string String() const;
  std::string String(std::string fallback) const { return present() ? String() : fallback; }
  int Int() const;
  int Int(int fallback) const { return present() ? Int() : fallback; }
  float Float() const;
  float Float(float fallback) const { return present() ? Float() : fallback; }
  bool Bool() const;
  bool Bool(bool fallback) const { return present() ? Bool() : fallback; }

  // Throw unless the value is of that type; absent values count as empty.
  std::vector<std::string> Keys() const;
  size_t size() const;
  // Reads [x, y, ...] of exactly `count` numbers.
  std::vector<float> Numbers(size_t count) const;

  [[noreturn]] void Fail(const std::string& problem, const std::string& remedy) const;

 private:
  JsonField(const Json* value, const std::string* file, std::string path)
      : value_(value), file_(file), path_(std::move(path)) {}

  [[noreturn]] void Wrong(std::string_view wanted, const std::string& remedy) const;

  const Json* value_;
  const std::string* file_;
  std::string path_;
};

// Fails the first member of `field` whose name is not among `known`, naming those that are.
template <size_t N>
void CheckKeys(const JsonField& field, const std::array<std::string_view, N>& known) {
  for (const std::string& key : field.Keys()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string names;
    for (const std::string_view name : known) names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    field[key].Fail("is no setting here", fmt::format("use {}", names));
  }
}

}  // namespace ormo::pack
