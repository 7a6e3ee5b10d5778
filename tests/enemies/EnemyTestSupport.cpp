/*
 * Sets up the smallest world in which enemies can be spawned: an empty area table, the factory and
 * manager components, and one enemy made from a shipped template.
 */
#include "tests/enemies/EnemyTestSupport.h"

#include "engine/core/Json.h"
#include "engine/resource/Template.h"

namespace enemy_test {

EnemyWorld::EnemyWorld() {
  SetTable("MstArea", nlohmann::json::array());
  engine::SceneObject* managers = (*this)->CreateObject("Managers");
  factory = managers->AddComponent<game::EnemyFactory>();
  registry = managers->AddComponent<game::BattleEnemyManager>();
  managers->AddComponent<game::BattleCharBuffDebuffFactory>();
  engine::TemplateRef tmpl = (*this)->resources().LoadTemplate("Prefabs/BattleEnemy/BattleEnemy001010");
  EXPECT_NE(tmpl, nullptr);
  // EXPECT_NE does not stop the constructor, so it leaves here before using a null template.
  if (tmpl == nullptr) return;
  source_object = (*this)->InstantiateTemplate(tmpl);
  source = source_object->GetComponent<game::EnemyObject>();
  // Kept inactive so that it takes no part in the battle itself.
  source_object->SetActive(false);
}

}  // namespace enemy_test
