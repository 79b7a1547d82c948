// The wall clock as the player's device reads it, for the names and lines that people read: log files and
// their records, asset usage logs, upload archives and diagnostic dumps. Patterns spell the fields as the
// file names are written down: "yyyy-MM-dd-HH-mm-ss".
//
// Stateless; any thread.
#pragma once

#include <fmt/format.h>

#include <ctime>
#include <string>
#include <string_view>

namespace ormo::core {

class LocalTime {
 public:
  // The local date and time now.
  static std::tm Now();
  // Appends `time` laid out by `pattern`: "yyyy" the year, "MM" the month, "dd" the day, "HH" the hour on
  // the 24-hour clock, "hh" on the 12-hour clock (12 for noon and midnight), "mm" the minutes, "ss" the
  // seconds, each with leading zeros; every other character stands as it is.
  static void AppendTo(fmt::memory_buffer& out, const std::tm& time, std::string_view pattern);
  static std::string Format(const std::tm& time, std::string_view pattern);
  // The local time now, laid out by `pattern`.
  static std::string Format(std::string_view pattern) { return Format(Now(), pattern); }
  // Whole seconds from 1970-01-01 00:00:00 to the local date and time now: UTC moved by the zone's offset.
  static long EpochSeconds();
};

}  // namespace ormo::core
