#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/resource/Template.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/PrefabName.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::BulletObject;
using game::CommonBullet;
using nlohmann::json;

namespace {

// Where a bullet's picture is drawn: the draw list's entry of its renderer.
const engine::DrawItem* ItemOf(engine::World& world, const engine::SpriteRenderer* renderer) {
  for (const engine::DrawItem& item : world.State<engine::Drawing>().DrawList())
    if (item.renderer == renderer) return &item;
  return nullptr;
}

struct NodeLayout {
  const char* name;
  const char* tree;
};

// One picture under the four nodes apart, on the root alone, and with the
// ground node apart from a body that carries height, scale and rotation
// (as a template with emitters on the ground does).
const NodeLayout kLayouts[] = {
    {"apart", R"({"name": "B", "components": [{"type": "CommonBullet", "global_position": "G",
       "higher_position": "G/H", "scale": "G/H/S", "rotate": "G/H/S/R", "first_speed": 2.0,
       "first_degree": 30.0}],
       "children": [{"name": "G", "children": [{"name": "H", "children": [{"name": "S", "children": [
         {"name": "R", "components": [{"type": "SpriteRenderer", "sprite": "bullet/x"}]}]}]}]}]})"},
    {"one node", R"({"name": "B", "components": [{"type": "CommonBullet", "global_position": ".",
       "higher_position": ".", "scale": ".", "rotate": ".", "first_speed": 2.0, "first_degree": 30.0},
       {"type": "SpriteRenderer", "sprite": "bullet/x"}]})"},
    {"ground and body", R"({"name": "B", "components": [{"type": "CommonBullet", "global_position": "G",
       "higher_position": "G/Body", "scale": "G/Body", "rotate": "G/Body", "first_speed": 2.0,
       "first_degree": 30.0}],
       "children": [{"name": "G", "children": [
         {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "bullet/x"}]},
         {"name": "Emitter", "transform": {"position": [5, 0, 0]}}]}]})"},
};

class BulletNodeLayoutTest : public ::testing::TestWithParam<NodeLayout> {};

// Whichever nodes a template folds, the picture is drawn where the bullet
// is, at its height, scale and rotation, step after step and in a second
// life of the same bullet.
TEST_P(BulletNodeLayoutTest, ThePictureFollowsTheBulletWhereverItsNodesAre) {
  BattleWorld w;
  w.SetTable("MstAttack", json::array({AttackRow(70, {{"residualFrame", 6}})}));
  w.AddBulletSystem({});
  auto tmpl = std::make_shared<engine::Template>();
  tmpl->path = "test/layout";
  tmpl->tree = json::parse(GetParam().tree);
  ASSERT_TRUE(w.factory->AddTemplate(70, tmpl));

  for (int life = 0; life < 2; ++life) {
    auto* b =
        static_cast<CommonBullet*>(w.factory->Create(70, 10.0f + life, -20.0f, 7.5f, nullptr, nullptr, 0));
    ASSERT_NE(b, nullptr);
    b->SetAddRotate(15);
    b->scaleX = 2;
    b->scaleY = 0.5f;
    std::vector<engine::SpriteRenderer*> pictures;
    b->object().GetComponentsInChildren(pictures);
    ASSERT_EQ(pictures.size(), 1u);
    w->RunFrames(1);  // the appearing step writes no node
    for (int step = 0; step < 3; ++step) {
      w->RunFrames(1);
      const engine::DrawItem* item = ItemOf(*w, pictures[0]);
      ASSERT_NE(item, nullptr) << "life " << life << " step " << step;
      EXPECT_FLOAT_EQ(item->position.x, b->x) << "life " << life << " step " << step;
      EXPECT_FLOAT_EQ(item->position.y, b->y + b->high) << "life " << life << " step " << step;
      EXPECT_EQ(item->scale, (engine::Vec3{2, 0.5f, 1})) << "life " << life << " step " << step;
      EXPECT_FLOAT_EQ(item->rotation, b->rot) << "life " << life << " step " << step;
      EXPECT_EQ(b->GetScale(), (engine::Vec3{2, 0.5f, 1}));
    }
    EXPECT_GT(b->x, 10.0f + life) << "it flew";
    EXPECT_FLOAT_EQ(b->rot, 45.0f) << "three turns of 15";
    b->Dispose();
    w->RunFrames(1);
    ASSERT_FALSE(b->IsInitialized()) << "returned to the factory";
  }
  EXPECT_EQ(w.w.log.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BulletNodeLayoutTest, ::testing::ValuesIn(kLayouts), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

// Whether a node of a template carries nothing a drawing needs: no
// components, no offset, scale or rotation of its own, and one child only
// (so the child could take its place).
int CountEmptyLinks(const json& node) {
  int n = 0;
  const bool bare = !node.contains("components") || node["components"].empty();
  const bool placed = node.contains("transform");
  const auto children = node.value("children", json::array());
  if (bare && !placed && children.size() == 1) ++n;
  for (const json& child : children) n += CountEmptyLinks(child);
  return n;
}

// Every shipped bullet template: its nodes are the fewest its pictures need,
// and once made its pictures stand where the bullet says it is.
TEST(BulletTemplatesContent, EveryShippedBulletKeepsOnlyTheNodesItsPicturesNeed) {
  BattleWorld w;
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstAttack.json");
  std::stringstream text;
  text << in.rdbuf();
  w.SetTable("MstAttack", json::parse(text.str()));
  auto* factory = w.Add<game::BulletFactory>("factory");
  factory->PoolBullet(false);
  ASSERT_TRUE(w->RunUntil([&] { return factory->IsPooled(); }, 10));

  std::vector<std::pair<int, BulletObject*>> made;
  for (const game::MstAttack& row : game::BattleMasterLookup::Attacks(*w)) {
    std::ifstream file(std::string(TEST_CONTENT_DIR) + "/Prefabs/Bullet/" +
                       game::PrefabName::Bullet(row.mst_id) + ".json");
    ASSERT_TRUE(file) << row.mst_id;
    std::stringstream tree_text;
    tree_text << file.rdbuf();
    EXPECT_EQ(CountEmptyLinks(json::parse(tree_text.str())), 0) << row.mst_id << ": a node that only links";
    BulletObject* b = factory->Create(row.mst_id, 40, -30, 12, nullptr, nullptr, 0);
    ASSERT_NE(b, nullptr) << row.mst_id;
    made.emplace_back(row.mst_id, b);
  }
  // Past the appearing step, in which no node is written.
  w->RunFrames(2);
  int checked = 0;
  for (const auto& [id, b] : made) {
    if (!b->IsInitialized() || b->state != BulletObject::BulletObjectState::CONTROLABLE) continue;
    const engine::SceneObject* turned = b->rotate.Get();
    ASSERT_NE(turned, nullptr) << id;
    EXPECT_EQ(turned->WorldPosition(), b->GetPosition()) << id;
    EXPECT_EQ(turned->WorldScale(), b->GetScale()) << id;
    EXPECT_EQ(turned->WorldRotation(), b->rot) << id;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
