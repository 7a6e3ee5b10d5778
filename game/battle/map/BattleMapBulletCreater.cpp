#include "game/battle/map/BattleMapBulletCreater.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

int BattleMapBulletCreater::StepOf(float seconds) {
  return engine::TruncToInt(seconds * static_cast<float>(kStepsPerSecond));
}

void BattleMapBulletCreater::Awake() { Prepare(); }

void BattleMapBulletCreater::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const std::size_t count = std::min({bullet_seconds.size(), bullet_ids.size(), bullet_pos.size()});
  if (bullet_seconds.size() != count || bullet_ids.size() != count || bullet_pos.size() != count)
    world().log().Error(
        "BattleMapBulletCreater on '" + object().Path() + "': " + std::to_string(bullet_seconds.size()) +
        " times, " + std::to_string(bullet_ids.size()) + " bullet ids and " +
        std::to_string(bullet_pos.size()) + " positions; the first " + std::to_string(count) + " play");
  entries_.clear();
  entries_.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    entries_.push_back({StepOf(bullet_seconds[i]), static_cast<int>(i)});
  // The entries due on one step keep their list order, so the queue gets them in it.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.step < b.step; });
  next_ = 0;
  // An entry before step 0 never comes.
  while (next_ < entries_.size() && entries_[next_].step < 0) ++next_;
}

void BattleMapBulletCreater::FixedUpdate() {
  if (!BattleObject::IsBattleControlable(world())) return;
  Prepare();
  if (next_ < entries_.size() && entries_[next_].step == cnt_) {
    if (BulletManager* manager = BulletManager::Instance(world())) {
      for (; next_ < entries_.size() && entries_[next_].step == cnt_; ++next_) {
        const auto i = static_cast<std::size_t>(entries_[next_].index);
        manager->CreateForBullet(bullet_ids[i], bullet_pos[i].x, bullet_pos[i].y, 0, nullptr, nullptr, 0);
      }
    } else {
      while (next_ < entries_.size() && entries_[next_].step == cnt_) ++next_;
    }
  }
  ++cnt_;
}

void BattleMapBulletCreater::Describe(engine::TypeBuilder<BattleMapBulletCreater>& t) {
  t.Field("bullet_seconds", &BattleMapBulletCreater::bullet_seconds)
      .Field("bullet_ids", &BattleMapBulletCreater::bullet_ids)
      .Field("bullet_pos", &BattleMapBulletCreater::bullet_pos);
}

}  // namespace game
