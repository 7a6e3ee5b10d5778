#include "game/battle/result/BattleResultWindow2.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/result/BattleResultDropItem.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
void SetNumber(const engine::Ref<engine::Text>& text, std::int64_t v) {
  if (engine::Text* t = text.Get()) t->text = std::to_string(v);
}
}  // namespace

// The first frame the window is shown, once its whole tree is awake.
void BattleResultWindow2::Start() { StartSequence(); }

bool BattleResultWindow2::ItemOpened(int index) const {
  return index >= 0 && index < static_cast<int>(item_opened_list_.size()) &&
         item_opened_list_[static_cast<std::size_t>(index)];
}

void BattleResultWindow2::SetItemOpened(int index) {
  if (index >= 0 && index < static_cast<int>(item_opened_list_.size()))
    item_opened_list_[static_cast<std::size_t>(index)] = true;
}

void BattleResultWindow2::StartSequence() {
  engine::World& w = world();
  drop_items_.clear();
  item_opened_list_.clear();
  const Scene_Battle* scene = Scene_Battle::Instance(w);
  const BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  if (player != nullptr) {
    const MasterTables& tables = w.State<MasterTables>();
    int i = 0;
    for (int id : player->DropItemIds()) {
      const MstItem* row = tables.Get<MstItem>(id);
      drop_items_.push_back(row ? std::optional<MstItem>(*row) : std::nullopt);
      item_opened_list_.push_back(i >= opend_item_index);
      ++i;
    }
  }
  drop_item_ptrs_.clear();
  for (const auto& item : drop_items_) drop_item_ptrs_.push_back(item ? &*item : nullptr);

  const int per_row = std::max(1, list_horizontal_amount);
  const int n = static_cast<int>(drop_items_.size());
  list_item_count_ = (n + per_row - 1) / per_row;
  if (engine::RecyclingList* list = list_view.Get()) {
    const engine::Ref<BattleResultWindow2> self(this);
    list->SetBinder([self](engine::SceneObject& row, int r) {
      if (BattleResultWindow2* window = self.Get()) window->OnUpdate(row, r);
    });
    list->SetItemCount(list_item_count_);
  }
  if (engine::SceneObject* none = no_drop_item_text.Get()) none->SetActive(list_item_count_ == 0);
  StartRoutine(CoUpdateJewelAndExp());
}

void BattleResultWindow2::OnUpdate(engine::SceneObject& row, int r) {
  if (r < 0 || r >= list_item_count_) return;
  BattleResultDropItem* drop = row.GetComponent<BattleResultDropItem>();
  if (drop == nullptr) {
    world().log().Error("BattleResultWindow2: the list row '" + row.Path() + "' has no BattleResultDropItem");
    return;
  }
  const int per_row = std::max(1, list_horizontal_amount);
  const int n = static_cast<int>(drop_item_ptrs_.size());
  const int first = r * per_row;
  const int end = std::min(first + per_row, n);
  drop->SetDatas(*this, std::span<const MstItem* const>(drop_item_ptrs_).subspan(first, end - first), first);
}

engine::Routine BattleResultWindow2::CoUpdateJewelAndExp() {
  SetNumber(text_jewel_get, get_jewel_);
  SetNumber(text_jewel_total, jewel_total_);
  SetNumber(text_exp_get, get_exp_);
  SetNumber(text_exp_total, exp_total_);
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
  const std::int64_t start = world().clock().NowMillis();
  co_await engine::NextFrame();
  while (count < gain) {
    const float elapsed =
        static_cast<float>(std::max<std::int64_t>(0, world().clock().NowMillis() - start)) / 1000.0f;
    const float add_real = elapsed * move;
    const int add = add_real >= static_cast<float>(gain) ? gain : std::max(0, engine::TruncToInt(add_real));
    count = static_cast<int>(std::min<std::int64_t>(std::int64_t{count} + add, gain));
    if (snd_cnt > 0) {
      tick += add;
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

void BattleResultWindow2::Close() {
  BattleResultController* result = BattleResultController::Instance(world());
  if (result == nullptr || result->state() != BattleResultController::State::Result2) return;
  result->CloseResult2();
  if (engine::TweenAnimation* anime = close_animation.Get())
    anime->Play();
  else
    result->FinishResult2();
}

void BattleResultWindow2::Describe(engine::TypeBuilder<BattleResultWindow2>& t) {
  using W = BattleResultWindow2;
  t.Field("list_view", &W::list_view)
      .Field("list_horizontal_amount", &W::list_horizontal_amount)
      .Field("opend_item_index", &W::opend_item_index)
      .Field("no_drop_item_text", &W::no_drop_item_text)
      .Field("text_jewel_get", &W::text_jewel_get)
      .Field("text_jewel_total", &W::text_jewel_total)
      .Field("text_exp_get", &W::text_exp_get)
      .Field("text_exp_total", &W::text_exp_total)
      .Field("close_animation", &W::close_animation)
      .Field("jewel_move", &W::jewel_move)
      .Field("exp_move", &W::exp_move)
      .Field("jewel_snd_cnt", &W::jewel_snd_cnt)
      .Field("exp_snd_cnt", &W::exp_snd_cnt)
      .Action("Close", &W::Close);
}

}  // namespace game
