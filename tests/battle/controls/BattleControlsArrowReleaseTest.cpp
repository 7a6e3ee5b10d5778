#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Template.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "tests/battle/controls/BattleControlsTestSupport.h"

namespace {

using namespace battle_controls_test;

// ---- Arrows --------------------------------------------------------------------

// An arrow bullet that keeps what the arrow control told it.
class RecordingArrow : public game::BulletObject, public game::ArrowBulletControl {
 public:
  static void Describe(engine::TypeBuilder<RecordingArrow>& t) { t.Base<game::BulletObject>(); }
  void Set(float ax, float ay, float rot, int stop, int wait) override {
    aim_x = ax;
    aim_y = ay;
    rotation = rot;
    extra_stop = stop;
    start_wait = wait;
    ++sets;
  }
  float aim_x = 0, aim_y = 0, rotation = 0;
  int extra_stop = -1, start_wait = -1, sets = 0;
};

TEST_F(BattleControlsTest, ArrowReleaseShootsOrCancelsAtTheCancelLine) {
  // The arrows shoot an attack of their own (a copy of the short bow's) whose
  // bullet is a recording stand-in for the arrow bullet kind.
  PatchMaster("MstBasicMagic", 2001, {{"charge_max", 10}, {"attack_id", 2999}});
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstAttack.json");
  nlohmann::json rows = nlohmann::json::parse(in);
  for (nlohmann::json row : rows)
    if (row["mst_id"] == 2000) {
      row["id"] = 2999;
      row["mst_id"] = 2999;
      rows.push_back(row);
      break;
    }
  ASSERT_TRUE(world->State<game::MasterTables>().SetMaster("MstAttack", rows.dump()));
  StartBattle();
  world->types().Add<RecordingArrow>("RecordingArrow");
  auto tmpl = std::make_shared<engine::Template>();
  tmpl->path = "test/RecordingArrow";
  tmpl->tree = {{"name", "Arrow"}, {"components", {{{"type", "RecordingArrow"}}}}};
  ASSERT_TRUE(game::BulletFactory::Instance(*world)->AddTemplate(2999, tmpl));
  struct Case {
    float release_y;
    bool shoots;
  };
  for (const Case c : {Case{-360.0f, false}, Case{-359.9f, true}}) {
    arrows()->ChargeAttack(999999);
    Press(0, 0);
    ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120)) << c.release_y;
    Move(50, c.release_y);
    world->RunFrames(2);
    EXPECT_EQ(arrows()->Pos().y, -320.0f);  // the marker stays inside the field
    input().Release(0);
    world->RunFrames(3);
    EXPECT_FALSE(arrows()->IsActive());
    const auto made = Bullets(2999);
    EXPECT_EQ(arrows()->ArrowLv(), c.shoots ? 1 : 4) << c.release_y;
    ASSERT_EQ(made.size(), c.shoots ? 4u : 0u) << c.release_y;
    for (std::size_t i = 0; i < made.size(); ++i) {
      auto* arrow = dynamic_cast<RecordingArrow*>(made[i]);
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->start_wait, static_cast<int>(i) * 8);
      EXPECT_EQ(arrow->extra_stop, 32 - static_cast<int>(i) * 8);
      EXPECT_FLOAT_EQ(arrow->aim_y, -320.0f);
      EXPECT_NEAR(engine::Vec2(arrow->x, arrow->y).Length(), 700.0f, 1e-2);
    }
    world->RunFrames(200);  // the arrows end
  }
  // Angles missing for the last two arrows read 0, each logged.
  arrows()->shoot_angles = {0, 180};
  arrows()->ChargeAttack(999999);
  Press(0, 0);
  ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120));
  Move(50, 0);
  world->RunFrames(2);
  input().Release(0);
  world->RunFrames(3);
  const auto all = Bullets(2999);
  ASSERT_GE(all.size(), 4u);
  const std::vector<game::BulletObject*> made(all.end() - 4, all.end());  // this shot's, oldest first
  const float base = dynamic_cast<RecordingArrow*>(made[0])->rotation;
  EXPECT_NE(dynamic_cast<RecordingArrow*>(made[1])->rotation, base);
  for (std::size_t i : {2u, 3u}) EXPECT_FLOAT_EQ(dynamic_cast<RecordingArrow*>(made[i])->rotation, base) << i;
  int missing = 0;
  for (const auto& e : world.log.Entries())
    if (e.line.find("ShootAngles has no entry") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 2);
}

}  // namespace
