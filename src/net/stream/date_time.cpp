#include "net/stream/date_time.h"

namespace ormo::net {

int64_t CDataTimeFun::DateTimeToUnixTimestamp(DateTime date) {
  constexpr int64_t kPerSecond = 1'000'000;
  const int64_t micros = date.time_since_epoch().count();
  int64_t seconds = micros / kPerSecond;
  int64_t rest = micros % kPerSecond;
  if (rest < 0) {  // floor, so that the rest counts forward from the second below
    rest += kPerSecond;
    --seconds;
  }
  if (rest > kPerSecond / 2 || (rest == kPerSecond / 2 && seconds % 2 != 0)) ++seconds;
  return seconds;
}

DateTime CDataTimeFun::UnixTimestampToDateTime(int64_t seconds) {
  return DateTime(std::chrono::seconds(seconds));
}

}  // namespace ormo::net
