/*
 * Keeps the familiar's HP and SP display current by comparing the panel's own copies with the
 * familiar's numbers in Update. A difference first redraws the number and gauge, which moves the
 * old copy into prevHP or prevSP, and then starts the ghost bar from that saved value. Swapping
 * the two steps would start the ghost from an older value. Each gauge has one routine that holds
 * its ghost bar, fades it and clears its id at the end.
 */
#include "game/battle/familiar/BattleTsukaimaView.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/frame/icons/TsukaimaBannerIcon.h"

namespace game {

namespace {
// A gauge's fill: value over maximum as reals, 0 for a maximum of 0 or less.
float Ratio(int value, int max) {
  // The casts come before the division: 45 of 60 gives 0.75, where integer division would give 0.
  // A value above the maximum is not capped here.
  return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

// Only the value is coloured: in pinch, 20 of 100 shows an orange 20, while the slash and the
// maximum keep the text's own colour.
std::string GaugeText(int value, bool pinch, int max) {
  std::string v = std::to_string(value);
  if (pinch) v = "<color=orange>" + v + "</color>";
  return v + "/" + std::to_string(max);
}
}  // namespace

BattleTsukaimaObject* BattleTsukaimaView::Tsukaima() const { return tsukaima_.Get(); }

void BattleTsukaimaView::SetText(engine::Text* text, std::string_view value) {
  if (text != nullptr) text->text = std::string(value);
}

void BattleTsukaimaView::SetData(BattleTsukaimaObject* tsukaima) {
  // A null familiar unbinds the panel: texts and gauges keep what they last showed, and Update
  // does nothing until the next SetData.
  tsukaima_.Reset(tsukaima);
  if (tsukaima == nullptr) return;
  if (TsukaimaBannerIcon* b = banner.Get()) {
    const int id = tsukaima->GetMstId();
    if (MenuGameData::Instance(world()).IsTutorial)
      b->SetIconFromResource(id);
    else
      b->SetIcon(id);
  }
  if (const MstTsukaima* row = tsukaima->MstTsukaimaRow()) SetText(name.Get(), row->name);
  prevHP = tsukaima->HP;
  prevSP = tsukaima->SP;
  SetText(lv.Get(), "Lv." + std::to_string(tsukaima->level_total));
  // These calls also bring hp and sp level with the familiar, so the next Update finds no
  // difference and starts no ghost for the binding itself.
  updateHP();
  updateSP();
}

void BattleTsukaimaView::updateHP() {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  if (t == nullptr) return;
  prevHP = hp;
  hp = t->HP;
  const int max = t->GetHPMax();
  SetText(hp_text.Get(), GaugeText(t->HP, t->isHPpinch, max));
  if (engine::Image* g = hp_gauge.Get()) g->SetFillAmount(Ratio(t->HP, max));
}

void BattleTsukaimaView::updateSP() {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  if (t == nullptr) return;
  prevSP = sp;
  sp = t->SP;
  const int max = t->GetSPMax();
  SetText(sp_text.Get(), GaugeText(t->SP, t->isSPpinch, max));
  if (engine::Image* g = sp_gauge.Get()) g->SetFillAmount(Ratio(t->SP, max));
}

void BattleTsukaimaView::Damage() {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  engine::Image* ghost = hp_gauge_damaged.Get();
  if (t == nullptr || ghost == nullptr) return;
  ghost->SetFillAmount(Ratio(prevHP, t->GetHPMax()));
  ghost->color = kGhostGrey;
  // A fade still running from an earlier change would act on the bar in the middle of the new
  // hold, so it is stopped first.
  if (sequence_hp_ != 0) StopRoutine(sequence_hp_);
  sequence_hp_ = 0;
  sequence_hp_ = StartRoutine(DamageGaugeAnimeHP(hp_gauge_damaged));
}

void BattleTsukaimaView::DamageShield() {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  engine::Image* ghost = sp_gauge_damaged.Get();
  if (t == nullptr || ghost == nullptr) return;
  ghost->SetFillAmount(Ratio(prevSP, t->GetSPMax()));
  ghost->color = kGhostGrey;
  if (sequence_sp_ != 0) StopRoutine(sequence_sp_);
  sequence_sp_ = 0;
  sequence_sp_ = StartRoutine(DamageGaugeAnimeSP(sp_gauge_damaged));
}

engine::Routine BattleTsukaimaView::DamageGaugeAnimeHP(engine::Ref<engine::Image> image) {
  co_await engine::Seconds(kGhostHoldSeconds);
  // The fade runs to its end inside one frame: the bar turns white at the
  // last alpha above 0, so the fade is not seen.
  float alpha = 1.0f;
  float shown = alpha;
  while (alpha > 0.0f) {
    // Keeps the alpha from before the subtraction; the last one kept is at most one step, 0.002.
    shown = alpha;
    alpha -= kGhostFadeStepHP;
  }
  if (engine::Image* bar = image.Get()) bar->color = engine::Color{1, 1, 1, shown};
  sequence_hp_ = 0;
}

engine::Routine BattleTsukaimaView::DamageGaugeAnimeSP(engine::Ref<engine::Image> image) {
  float alpha = 1.0f;
  if (engine::Image* bar = image.Get()) bar->color.a = alpha;
  co_await engine::Seconds(kGhostHoldSeconds);
  while (alpha > 0.0f) {
    // Clamping at 0 ends the loop on a fully transparent bar, after about 25 frames at 0.04 each.
    // The image is fetched again each time because it may have gone between frames.
    alpha = std::max(0.0f, alpha - kGhostFadeStep);
    if (engine::Image* bar = image.Get()) bar->color.a = alpha;
    if (alpha > 0.0f) co_await engine::NextFrame();
  }
  sequence_sp_ = 0;
}

void BattleTsukaimaView::Update() {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  if (t == nullptr) return;
  // Any difference counts, a recovery as well as a hit, and several changes between two frames
  // merge into one ghost.
  if (hp != t->HP) {
    updateHP();
    Damage();
  }
  if (sp != t->SP) {
    updateSP();
    DamageShield();
  }
}

void BattleTsukaimaView::Describe(engine::TypeBuilder<BattleTsukaimaView>& t) {
  using T = BattleTsukaimaView;
  t.Field("name", &T::name)
      .Field("lv", &T::lv)
      .Field("banner", &T::banner)
      .Field("hp_text", &T::hp_text)
      .Field("sp_text", &T::sp_text)
      .Field("hp_gauge", &T::hp_gauge)
      .Field("sp_gauge", &T::sp_gauge)
      .Field("hp_gauge_damaged", &T::hp_gauge_damaged)
      .Field("sp_gauge_damaged", &T::sp_gauge_damaged)
      .Field("damage_time", &T::damage_time);
}

}  // namespace game
