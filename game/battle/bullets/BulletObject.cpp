#include "game/battle/bullets/BulletObject.h"

#include <algorithm>
#include <bit>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/data/MstBattleRecords.h"

namespace game {

namespace {
// The same bits: a value written once is not written again, and -0 or a
// NaN the node already holds counts as written.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

engine::Vec3 BulletObject::GetPosition() const { return {x, y + high, 0}; }

engine::Vec3 BulletObject::GetScale() const {
  if (const auto* s = scale.Get()) return s->LocalScale();
  return {scaleX, scaleY, 1};
}

engine::Vec3 BulletObject::GetGlobalPosition() const { return {x, y, 0}; }
engine::Vec3 BulletObject::GetHighPosition() const { return {0, high, 0}; }
engine::Vec3 BulletObject::GetShadowPosition() const { return {x, y, 0}; }

BattleCharObject* BulletObject::Author() const { return battle_char_.Get(); }

void BulletObject::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                        BattleObject* follow, std::int64_t forced_id) {
  uniqueID = forced_id != 0 ? forced_id : GetUniqueID(world());
  x = px;
  y = py;
  high = phigh;
  scaleX = 1;
  scaleY = 1;
  rot = 0;
  written_.valid = false;  // a new life: its nodes are set whole
  WriteNodes();
  parent.Reset(follow);
  damage_ratio = 1;
  pierceCount = 0;
  mst_bullet_ = BattleMasterLookup::Attack(world(), attack_id);
  if (mst_bullet_ == nullptr)
    world().log().Error("BulletObject: no MstAttack row " + std::to_string(attack_id) + " for '" +
                        object().name() + "'; the bullet cannot hit");
  if (BattleShadowFactory* shadows = BattleShadowFactory::Instance(world()))
    shadows->CreateBulletShadow(*this);
  initialized_ = true;
  state = BulletObjectState::APPEAR;
  battle_char_.Reset(author);
  if (BulletManager* manager = BulletManager::Instance(world())) manager->AddBullet(this);
  frame_cnt_ = 0;
}

void BulletObject::update() {}

BulletHitShape BulletObject::HitShape() const { return {}; }

void BulletObject::Dispose() { state = BulletObjectState::END; }

void BulletObject::Pierce() {
  ++pierceCount;
  const float decay = mst_bullet_ != nullptr ? mst_bullet_->decayPerHit : 0.0f;
  damage_ratio = std::max(0.0f, damage_ratio - decay);
}

void BulletObject::Dead() {
  // The jewels worth the row's destructJewel drop at (x, y) through the
  // battle's jewel factory (its drop sound plays even for 0); without a row
  // or a factory nothing drops. The bullet ends either way.
  if (mst_bullet_ != nullptr)
    if (BattleJewelFactory* jewels = BattleJewelFactory::Instance(world()))
      jewels->Create({x, y, 0}, mst_bullet_->destructJewel);
  state = BulletObjectState::END;
}

bool BulletObject::IsActiveFrame() const {
  return mst_bullet_ != nullptr && frame_cnt_ <= mst_bullet_->activeFrame;
}

// The ground and height nodes may be one node (then it stands at the height
// above the ground point), and the scale and rotation may sit on it too:
// scale and rotation reach only what hangs below their node, and a
// template keeps no node that carries only an offset. What the nodes were
// last given is kept here, so a step writes only what changed since: a
// flying bullet touches its position alone.
void BulletObject::WriteNodes() {
  const bool all = !written_.valid;
  engine::SceneObject* g = global_position.Get();
  engine::SceneObject* h = higher_position.Get();
  if (all || !SameBits(x, written_.x) || !SameBits(y, written_.y) || !SameBits(high, written_.high)) {
    if (g != nullptr && g == h) {
      g->SetLocalPosition({x, y + high, 0});
    } else {
      if (g != nullptr) g->SetLocalPosition({x, y, 0});
      if (h != nullptr) h->SetLocalPosition({0, high, 0});
    }
  }
  if (all || !SameBits(scaleX, written_.scale_x) || !SameBits(scaleY, written_.scale_y))
    if (auto* s = scale.Get()) s->SetLocalScale({scaleX, scaleY, 1});
  if (all || !SameBits(rot, written_.rot))
    if (auto* r = rotate.Get()) r->SetLocalRotation(rot);
  written_ = {x, y, high, scaleX, scaleY, rot, true};
}

void BulletObject::FixedUpdate() {
  if (!initialized_ || !IsBattleControlable(world())) return;
  switch (state) {
    case BulletObjectState::END:
      Recycle();
      return;
    case BulletObjectState::APPEAR:
      update();
      return;
    case BulletObjectState::CONTROLABLE:
      break;
    default:
      return;
  }
  update();
  if (const BattleObject* p = parent.Get()) {
    const engine::Vec3 pos = p->GetPosition() + p->GetHighPosition();
    x = pos.x;
    y = pos.y;
  }
  WriteNodes();
  ++frame_cnt_;
  // A bullet that leaves jewels behind lives only as long as its author fights.
  if (mst_bullet_ == nullptr || mst_bullet_->destructJewel <= 0) return;
  const BattleCharObject* author = battle_char_.Get();
  if (author == nullptr) return;
  if (author->IsDeadState() || author->IsStunState())
    Dead();
  else if (!author->IsActiveState() && !author->IsAppearState())
    Dispose();
}

void BulletObject::Recycle() {
  state = BulletObjectState::NONE;
  initialized_ = false;
  if (BulletManager* manager = BulletManager::Instance(world())) manager->RemoveBullet(this);
  if (BulletFactory* factory = BulletFactory::Instance(world())) factory->Recycle(this);
  if (BattleShadowFactory* shadows = BattleShadowFactory::Instance(world())) shadows->EndBulletShadow(*this);
  object().SetActive(false);
}

void BulletObject::Describe(engine::TypeBuilder<BulletObject>& t) {
  t.Base<BattleObject>()
      .Field("mst_id", &BulletObject::mst_id)
      .Field("global_position", &BulletObject::global_position)
      .Field("higher_position", &BulletObject::higher_position)
      .Field("scale", &BulletObject::scale)
      .Field("rotate", &BulletObject::rotate);
}

}  // namespace game
