/*
 * Animates the gains into the totals. CoUpdateJewelAndExp first writes the starting numbers, then
 * awaits one CoCountUp for the jewels and, after it has ended, another for the experience. A count
 * moves its number from the gain text to the total text frame by frame and turns the amount added
 * into tick sounds.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
void SetNumber(const engine::Ref<engine::Text>& text, std::int64_t v) {
  if (engine::Text* t = text.Get()) t->text = std::to_string(v);
}
}  // namespace

engine::Routine BattleResultWindow2::CoUpdateJewelAndExp() {
  SetNumber(text_jewel_get, get_jewel_);
  SetNumber(text_jewel_total, jewel_total_);
  SetNumber(text_exp_get, get_exp_);
  SetNumber(text_exp_total, exp_total_);
  // The start values stay readable for two seconds. The counts are awaited, not started side by
  // side, so their ticks do not overlap.
  co_await engine::Seconds(2);
  co_await CoCountUp(false);
  co_await engine::Seconds(0.5);
  co_await CoCountUp(true);
}

// Each frame adds the whole wall-clock time since the count began times the
// speed, so the count accelerates. The add is held to the gain, so a clock
// that jumps by days cannot overflow it.
engine::Routine BattleResultWindow2::CoCountUp(bool exp) {
  const int gain = exp ? get_exp_ : get_jewel_;
  // Held in 64 bits so that total + count cannot overflow near the top of the int range.
  const std::int64_t total = exp ? exp_total_ : jewel_total_;
  const float move = static_cast<float>(exp ? exp_move : jewel_move);
  const int snd_cnt = exp ? exp_snd_cnt : jewel_snd_cnt;
  const engine::Ref<engine::Text>& text_get = exp ? text_exp_get : text_jewel_get;
  const engine::Ref<engine::Text>& text_total = exp ? text_exp_total : text_jewel_total;
  if (snd_cnt <= 0 && gain > 0)
    world().log().Warning("BattleResultWindow2 on '" + object().Path() +
                          "': " + (exp ? "exp_snd_cnt " : "jewel_snd_cnt ") + std::to_string(snd_cnt) +
                          " is not above 0; the count-up plays no tick");
  int count = 0;
  std::int64_t tick = 0;
  // Taken anew for each count, so the experience count starts slowly again instead of inheriting
  // the jewels' elapsed time.
  const std::int64_t start = world().clock().NowMillis();
  co_await engine::NextFrame();
  while (count < gain) {
    // A wall clock set back would give a negative time; it is held to 0, and the count waits.
    const float elapsed =
        static_cast<float>(std::max<std::int64_t>(0, world().clock().NowMillis() - start)) / 1000.0f;
    const float add_real = elapsed * move;
    const int add = add_real >= static_cast<float>(gain) ? gain : std::max(0, engine::TruncToInt(add_real));
    count = static_cast<int>(std::min<std::int64_t>(std::int64_t{count} + add, gain));
    if (snd_cnt > 0) {
      tick += add;
      // With speed 6660 and 777 per tick, frames at 0.1 and 0.2 seconds add 666 and 1332: no tick
      // at first, then two, with 444 carried over.
      while (tick >= snd_cnt) {
        tick -= snd_cnt;
        Snd::Play(world(), exp ? kSoundExp : kSoundJewel, exp ? Snd::CH::EXP : Snd::CH::JEWEL);
        ++(exp ? exp_ticks_ : jewel_ticks_);
      }
    }
    SetNumber(text_get, gain - count);
    SetNumber(text_total, total + count);
    co_await engine::NextFrame();
  }
}

}  // namespace game
