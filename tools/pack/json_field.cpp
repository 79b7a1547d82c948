/*
 * Reads JSON through light views that carry a value pointer, the file's name and the path walked
 * so far, so that an error at any depth can name its field. Looking up a missing member gives an
 * absent view instead of an error; the error comes when a value is demanded from it without a
 * fallback. Type errors go through Wrong, which describes the value found, and end in Fail.
 */
#include "tools/pack/json_field.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "tools/pack/pack_error.h"

namespace ormo::pack {
namespace {

std::string Describe(const Json& value) {
  const std::string text = value.dump();
  // Longer text is cut to 37 characters plus "...", 40 in all, so a large object does not flood
  // the message.
  const std::string shown = text.size() > 40 ? text.substr(0, 37) + "..." : text;
  return fmt::format("{} is {}", shown,
                     value.is_string()    ? "a string"
                     : value.is_boolean() ? "a truth value"
                     : value.is_number()  ? "a number"
                     : value.is_array()   ? "a list"
                     : value.is_object()  ? "an object"
                                          : "null");
}

}  // namespace

Json ReadJsonFile(const std::filesystem::path& file, const std::string& display) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError(display, "", "cannot be read", "check that the file exists and may be read");
  std::stringstream text;
  // An empty file leaves `text` empty, which the parser rejects, so it is reported as invalid
  // JSON.
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    // The parser's text reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    std::string what = error.what();
    if (const size_t at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
    throw PackError(display, "", fmt::format("is not valid JSON ({})", what), "correct the JSON");
  }
}

JsonField JsonField::operator[](std::string_view key) const {
  std::string path = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  // Absence passes down the chain with the path still growing, so an optional setting inside a
  // missing object can reach its fallback.
  if (!present()) return {nullptr, file_, std::move(path)};
  if (!value_->is_object()) Wrong("an object", "write an object of named values");
  const auto found = value_->find(key);
  return {found == value_->end() ? nullptr : &*found, file_, std::move(path)};
}

JsonField JsonField::operator[](size_t index) const {
  std::string path = fmt::format("{}[{}]", path_, index);
  // Unlike the lookup by key, a value that is no list gives an absent field here and does not
  // throw.
  if (!present() || !value_->is_array() || index >= value_->size()) return {nullptr, file_, std::move(path)};
  return {&(*value_)[index], file_, std::move(path)};
}

const Json& JsonField::json() const {
  if (!present()) Fail("is missing", "add it");
  return *value_;
}

std::string JsonField::String() const {
  const Json& value = json();
  if (!value.is_string()) Wrong("a string", "write it in double quotes");
  return value.get<std::string>();
}

int JsonField::Int() const {
  const Json& value = json();
  if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
      value.get<int64_t>() <= std::numeric_limits<int>::max()) {
    return value.get<int>();
  }
  if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}) {
    return value.get<int>();
  }
  // Also reached by 3.0, which parses as a floating-point number. Wrong never returns, so no
  // return follows.
  Wrong("a whole number", "write a whole number between -2147483648 and 2147483647");
}

float JsonField::Float() const {
  const Json& value = json();
  // The range is checked as a double before narrowing: 1e39 is finite as a double but too large
  // for a float.
  if (!value.is_number() || !std::isfinite(value.get<double>()) ||
      std::abs(value.get<double>()) > std::numeric_limits<float>::max()) {
    Wrong("a number", "write a finite number");
  }
  return value.get<float>();
}

bool JsonField::Bool() const {
  const Json& value = json();
  if (!value.is_boolean()) Wrong("true or false", "write true or false");
  return value.get<bool>();
}

std::vector<std::string> JsonField::Keys() const {
  std::vector<std::string> keys;
  if (!present()) return keys;
  if (!value_->is_object()) Wrong("an object", "write an object of named values");
  for (const auto& [key, value] : value_->items()) keys.push_back(key);
  return keys;
}

size_t JsonField::size() const {
  if (!present()) return 0;
  if (!value_->is_array()) Wrong("a list", "write a list in square brackets");
  return value_->size();
}

std::vector<float> JsonField::Numbers(size_t count) const {
  // size() has already thrown for a present value that is no list, so what arrives here is a list
  // of another length or an absent field. With a count of 0 an absent field passes and gives an
  // empty list.
  if (size() != count) {
    Fail(present() ? fmt::format("has {} numbers", value_->size()) : "is missing",
         fmt::format("write a list of {} numbers", count));
  }
  std::vector<float> numbers;
  for (size_t i = 0; i < count; ++i) numbers.push_back((*this)[i].Float());
  return numbers;
}

void JsonField::Fail(const std::string& problem, const std::string& remedy) const {
  throw PackError(*file_, path_, problem, remedy);
}

// Reads the value for its message, so callers must first make sure that the field is present, as
// json() does.
void JsonField::Wrong(std::string_view wanted, const std::string& remedy) const {
  Fail(fmt::format("{}, not {}", Describe(*value_), wanted), remedy);
}

}  // namespace ormo::pack
