#pragma once
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

namespace game {

// The draw shared by the shopkeeper's and the home familiar's ambient lines:
// calendar filters on the device's local date and time, then only the
// candidates of the highest priority (counted upwards from 0) take part and
// one of them is drawn with equal chance.
namespace LineLottery {

// month 0 or the current month.
bool IsLottableMonth(int month, const engine::LocalTime& now);
// day 0 or the current day of the month.
bool IsLottableDay(int day, const engine::LocalTime& now);
// Both 0: any hour; otherwise start <= hour < start + length (no wrap past midnight).
bool IsLottableTime(int start_hour, int length_hours, const engine::LocalTime& now);

template <class Row>
bool IsLottableCalendar(const Row& row, const engine::LocalTime& now) {
  return IsLottableMonth(row.month, now) && IsLottableDay(row.day, now) &&
         IsLottableTime(row.time_start, row.time_end, now);
}

// The highest priority of the candidates, starting from 0 (so negative
// priorities never win), then one of the candidates of that priority drawn
// uniformly through random; null when none has a priority of at least 0.
template <class Row>
const Row* Draw(const std::vector<const Row*>& candidates, engine::Random& random) {
  int highest = 0;
  for (const Row* r : candidates)
    if (r->priority > highest) highest = r->priority;
  int count = 0;
  for (const Row* r : candidates)
    if (r->priority == highest) ++count;
  if (count == 0) return nullptr;
  int pick = random.Range(0, count);
  for (const Row* r : candidates)
    if (r->priority == highest && pick-- == 0) return r;
  return nullptr;
}

}  // namespace LineLottery

}  // namespace game
