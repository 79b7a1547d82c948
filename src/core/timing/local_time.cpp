/*
 * Reads the device's local clock and lays out its fields by a letter pattern. AppendTo consumes
 * the pattern from the left, asking FieldAt at each position for a field and copying one character
 * where there is none.
 */
#include "core/timing/local_time.h"

#include <iterator>

namespace ormo::core {
namespace {

// Hours 0 and 12 both leave remainder 0 and are shown as 12; hour 13 is shown as 1.
constexpr int kHalfDay = 12;

struct Field {
  std::string_view letters;
  int digits;
  int (*value)(const std::tm&);
};

// Matching is case-sensitive, which keeps month "MM" apart from minute "mm". std::tm counts years
// from 1900 and months from 0, hence the additions.
constexpr Field kFields[] = {
    {"yyyy", 4, [](const std::tm& t) { return t.tm_year + 1900; }},
    {"MM", 2, [](const std::tm& t) { return t.tm_mon + 1; }},
    {"dd", 2, [](const std::tm& t) { return t.tm_mday; }},
    {"HH", 2, [](const std::tm& t) { return t.tm_hour; }},
    {"hh", 2, [](const std::tm& t) { return t.tm_hour % kHalfDay == 0 ? kHalfDay : t.tm_hour % kHalfDay; }},
    {"mm", 2, [](const std::tm& t) { return t.tm_min; }},
    {"ss", 2, [](const std::tm& t) { return t.tm_sec; }},
};

const Field* FieldAt(std::string_view rest) {
  for (const Field& field : kFields)
    if (rest.starts_with(field.letters)) return &field;
  return nullptr;
}

}  // namespace

std::tm LocalTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void LocalTime::AppendTo(fmt::memory_buffer& out, const std::tm& time, std::string_view pattern) {
  while (!pattern.empty()) {
    if (const Field* field = FieldAt(pattern)) {
      // The digits are a minimum width: month 3 gives "03", while a longer value is written in
      // full.
      fmt::format_to(std::back_inserter(out), "{:0{}}", field->value(time), field->digits);
      pattern.remove_prefix(field->letters.size());
    } else {
      out.push_back(pattern.front());
      pattern.remove_prefix(1);
    }
  }
}

std::string LocalTime::Format(const std::tm& time, std::string_view pattern) {
  fmt::memory_buffer out;
  AppendTo(out, time, pattern);
  return fmt::to_string(out);
}

long LocalTime::EpochSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<long>(now + local.tm_gmtoff);
}

}  // namespace ormo::core
