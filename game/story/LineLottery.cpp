#include "game/story/LineLottery.h"

namespace game::LineLottery {

bool IsLottableMonth(int month, const engine::LocalTime& now) { return month == 0 || month == now.month; }

bool IsLottableDay(int day, const engine::LocalTime& now) { return day == 0 || day == now.day; }

bool IsLottableTime(int start_hour, int length_hours, const engine::LocalTime& now) {
  if (start_hour == 0 && length_hours == 0) return true;
  // In 64 bits, so that no designer value overflows the sum.
  const long long end = static_cast<long long>(start_hour) + length_hours;
  return start_hour <= now.hour && now.hour < end;
}

}  // namespace game::LineLottery
