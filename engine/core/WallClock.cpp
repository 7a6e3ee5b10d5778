#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// Floor division, so times before 1970 fall on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Proleptic Gregorian date of a count of days since 1970-01-01.
LocalTime CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365], from March 1
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11], March = 0
  LocalTime t{};
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  return t;
}

}  // namespace

std::int64_t SystemWallClock::NowMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalTime SystemWallClock::Local() const {
  const std::time_t now = static_cast<std::time_t>(FloorDiv(NowMillis(), 1000));
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

LocalTime ManualWallClock::Local() const {
  constexpr std::int64_t kDayMillis = 86400000;
  const std::int64_t local = millis_ + static_cast<std::int64_t>(utc_offset_minutes_) * 60000;
  const std::int64_t days = FloorDiv(local, kDayMillis);
  const std::int64_t of_day = (local - days * kDayMillis) / 1000;  // seconds into the day
  LocalTime t = CivilFromDays(days);
  t.hour = static_cast<int>(of_day / 3600);
  t.minute = static_cast<int>(of_day / 60 % 60);
  t.second = static_cast<int>(of_day % 60);
  t.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday (4)
  return t;
}

}  // namespace engine
