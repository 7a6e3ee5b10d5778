#pragma once
#include <cstdint>

namespace engine {

// A calendar reading: month 1..12, day 1..31, hour 0..23, minute and second
// 0..59, weekday 0 (Sunday) .. 6 (Saturday).
struct LocalTime {
  int year, month, day, hour, minute, second, weekday;
};

// Wall-clock time: milliseconds since 1970-01-01 00:00 UTC and the local calendar.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t NowMillis() const = 0;
  virtual LocalTime Local() const = 0;
};

// The machine's clock and time zone.
class SystemWallClock : public WallClock {
 public:
  std::int64_t NowMillis() const override;
  LocalTime Local() const override;
};

// A clock that moves only when told, for tests and reproducible runs. Starts at
// 2026-01-01 00:00 UTC with a UTC offset of 0.
class ManualWallClock : public WallClock {
 public:
  static constexpr std::int64_t kStartMillis = 1767225600000;  // 2026-01-01 00:00:00 UTC

  std::int64_t NowMillis() const override { return millis_; }
  LocalTime Local() const override;

  void Set(std::int64_t millis) { millis_ = millis; }
  void Advance(std::int64_t millis) { millis_ += millis; }
  // Local time = UTC + offset (minutes east of UTC, e.g. 540 for UTC+9).
  void SetUtcOffsetMinutes(int minutes) { utc_offset_minutes_ = minutes; }

 private:
  std::int64_t millis_ = kStartMillis;
  int utc_offset_minutes_ = 0;
};

}  // namespace engine
