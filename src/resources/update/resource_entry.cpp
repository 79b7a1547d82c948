#include "resources/update/resource_entry.h"

#include <filesystem>

#include "engine/base/error.h"
#include "engine/data/json.h"

namespace ormo::resources {
namespace {

std::string Text(const Json& entry, const char* field) {
  const auto found = entry.find(field);
  if (found == entry.end() || found->is_null()) return {};
  if (!found->is_string()) throw Error("the field {} of a resource entry is not text", field);
  return found->get<std::string>();
}

std::int32_t Number(const Json& entry, const char* field) {
  const auto found = entry.find(field);
  if (found == entry.end() || found->is_null()) return 0;
  if (!found->is_number_integer())
    throw Error("the field {} of a resource entry is not a whole number", field);
  const auto value = found->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX)
    throw Error("the field {} of a resource entry is out of range", field);
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::vector<JsonInfo> ParseResourceList(std::string_view text) {
  std::vector<std::pair<std::string, JsonInfo>> keyed = ParseKeyedResourceList(text);
  std::vector<JsonInfo> entries;
  entries.reserve(keyed.size());
  for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
  return entries;
}

std::vector<std::pair<std::string, JsonInfo>> ParseKeyedResourceList(std::string_view text) {
  Json list;
  try {
    list = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    throw Error("the resource list does not parse: {}", error.what());
  }
  if (!list.is_object()) throw Error("the resource list is not a JSON object");
  std::vector<std::pair<std::string, JsonInfo>> entries;
  entries.reserve(list.size());
  for (const auto& [key, entry] : list.items()) {
    if (!entry.is_object()) throw Error("the resource entry {} is not an object", key);
    entries.emplace_back(key, JsonInfo{Text(entry, "path"), Text(entry, "md5"), Text(entry, "hash"),
                                       Number(entry, "size"), Number(entry, "sort"), Number(entry, "level"),
                                       Number(entry, "pack"), Text(entry, "mini")});
  }
  return entries;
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
