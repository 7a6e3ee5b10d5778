#include "game/menus/areamap/MissionClearEffect.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/icons/MonsterIcon.h"

namespace game {

void MissionClearEffect::Start() {
  engine::World& w = world();
  const auto& defeated = w.State<GlobalData>().ClearSpEnemyData;
  if (!defeated) return;
  const MstEnemy* enemy = w.State<MasterTables>().Get<MstEnemy>(defeated->enemyID);
  if (enemy == nullptr) {
    w.log().Warning("MissionClearEffect: enemy " + std::to_string(defeated->enemyID) +
                    " has no MstEnemy row");
    return;
  }
  if (engine::Text* t = message.Get())
    t->text = CommonMessage::Get(w, kMessageId, {{"[[name]]", enemy->name}});
  if (MonsterIcon* icon = enemy_icon.Get()) icon->SetIcon(enemy->mst_id);
}

void MissionClearEffect::Describe(engine::TypeBuilder<MissionClearEffect>& t) {
  t.Field("message", &MissionClearEffect::message).Field("enemy_icon", &MissionClearEffect::enemy_icon);
}

}  // namespace game
