// Dates on the wire. A date is a point on the UTC time line, kept to the microsecond; the wire carries it
// in units of 1000 seconds from 1970-01-01.
#pragma once

#include <chrono>
#include <cstdint>

namespace ormo::net {

using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

class CDataTimeFun {
 public:
  // Whole seconds from 1970-01-01 to the date, rounded to the nearest, ties to even.
  static int64_t DateTimeToUnixTimestamp(DateTime date);
  static DateTime UnixTimestampToDateTime(int64_t seconds);
};

}  // namespace ormo::net
