#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "game/battle/familiar/BattleTsukaimaUnique.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "tests/battle/skills/SkillBattleFixture.h"

namespace skills_test {
namespace {

using RunnerState = game::BattleTsukaimaUnique::State;
using AnimeType = game::TsukaimaAnimator::TsukaimaAnimeType;

// Records the fixed step of every request of one sound id.
struct StepSpy : engine::Component {
  int id = 0;
  std::vector<std::int64_t> steps;
  void FixedUpdate() override {
    if (const auto* se = game::MainGameSE::Instance(world()))
      for (int s : se->SEQueue())
        if (s == id) steps.push_back(world().time().fixed_step_count);
  }
};

class SkillRunner : public SkillBattle {
 public:
  // A timing row keyed by the skill id and one bullet row of its group.
  void AddSkill(int id, int move, int before, int attack, int after, int cycles, int bullet_frame = 10,
                int bullet_amount = 3) {
    AddRows("MstTsukaimaSkillParam", nlohmann::json::array({{{"id", id},
                                                             {"mst_id", id},
                                                             {"move_frame", move},
                                                             {"wait_before_attack", before},
                                                             {"attack_frame", attack},
                                                             {"wait_after_attack", after},
                                                             {"attack_num1", cycles}}}));
    AddRows("MstTsukaimaSkillBullet", nlohmann::json::array({{{"id", id},
                                                              {"mst_id", id * 10},
                                                              {"group_id", id},
                                                              {"bullet_mst_id", 24101},
                                                              {"bullet_frame", bullet_frame},
                                                              {"bullet_amount", bullet_amount},
                                                              {"sound_id", 1143}}}));
  }
  game::BattleTsukaimaUnique* runner() { return familiar()->unique.Get(); }
  void Start(int id) {
    finished = 0;
    familiar()->StartSkill(id, [this] { ++finished; });
  }
  // A tap at battle (x, y): down for two frames, so one fixed step sees it pushed.
  void Tap(float x, float y) {
    engine::Input& in = engine::Input::Of(*world);
    in.Press(0, {x + 360, y + 640});
    world->RunFrames(2);
    in.Release(0);
    world->RunFrames(1);
  }
  void SetUp() override {
    SkillBattle::SetUp();
    engine::Input::Of(*world).SetScreenSize(720, 1280);
  }
  int finished = 0;
};

// Timing 10, 20, 30, 40 and 2 cycles: the panel counts 200 steps; the skill
// ends 37 steps later (6 hand-overs and the 31 steps of the glide back),
// calling its finish once.
TEST_F(SkillRunner, PhasesCountThePanelAndTheGlideBackEndsTheSkill) {
  AddSkill(9991, 10, 20, 30, 40, 2);
  StartBattle();
  ASSERT_NE(runner(), nullptr) << "the familiar's template carries its skill runner";
  Start(9991);
  EXPECT_EQ(familiar()->State(), FamiliarState::SKILL);
  EXPECT_EQ(scene()->TsukaimaSkillDuration(), 200);
  EXPECT_TRUE(scene()->SkillInfoObject()->activeSelf());
  world->RunFrames(236);
  EXPECT_EQ(scene()->TsukaimaSkillCnt(), 200);
  EXPECT_EQ(familiar()->State(), FamiliarState::SKILL);
  EXPECT_EQ(runner()->state(), RunnerState::BackToBasePosition);
  EXPECT_EQ(finished, 0);
  world->RunFrames(1);
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(scene()->SkillInfoObject()->activeSelf());
  EXPECT_EQ(world.log.Errors(), 0);
}

// A row of bullet_frame 10 and 3 bullets fires on attack steps 9 and 19 of a
// 25-step attack, on 9, 19 and 29 of a 40-step one; a row below one step
// never fires.
TEST_F(SkillRunner, BulletRowsFireOnTheirAttackSteps) {
  AddSkill(9981, 1, 0, 25, 0, 1);
  AddSkill(9982, 1, 0, 40, 0, 1);
  AddSkill(9983, 1, 0, 40, 0, 1, 0, 3);
  StartBattle();
  struct Case {
    int id;
    std::vector<std::int64_t> attack_steps;
  };
  for (const Case& c : {Case{9981, {9, 19}}, Case{9982, {9, 19, 29}}, Case{9983, {}}}) {
    auto* spy = world->CreateObject("StepSpy")->AddComponent<StepSpy>();
    spy->id = 1143;
    world->RunFrames(20);  // the throttle lets the sound play again
    Start(c.id);
    // Step 1 moves, step 2 hands over to the attack, attack step k is step 3 + k.
    const std::int64_t first = world->time().fixed_step_count + 3;
    ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::CONTROLABLE; }, 200));
    std::vector<std::int64_t> got;
    for (std::int64_t s : spy->steps) got.push_back(s - first);
    EXPECT_EQ(got, c.attack_steps) << c.id;
    world->Destroy(&spy->object());
  }
}

// Two taps 10 steps and 5 units apart glide the familiar to their midpoint
// in 30 steps; 20 steps or 9 units apart they do not.
TEST_F(SkillRunner, DoubleTapGlidesToTheMidpoint) {
  AddSkill(9971, 200, 0, 10, 0, 1);
  StartBattle();
  struct Case {
    int gap_steps;
    float dx;
    bool glides;
  };
  for (const Case c : {Case{10, 5, true}, Case{20, 5, false}, Case{10, 9, false}}) {
    SCOPED_TRACE(std::to_string(c.gap_steps) + " steps, " + std::to_string(c.dx) + " units");
    Start(9971);
    world->RunFrames(5);
    Tap(40, 100);
    world->RunFrames(c.gap_steps - 3);
    Tap(40 + c.dx, 100);
    EXPECT_EQ(runner()->isMove(), c.glides);
    if (c.glides) {
      const engine::Vec3 ground = familiar()->GetGlobalPosition();
      world->RunFrames(30);
      EXPECT_FLOAT_EQ(familiar()->skillX, 40 + c.dx / 2 - ground.x);
      EXPECT_FLOAT_EQ(familiar()->skillY, 100 - ground.y);
      EXPECT_FALSE(runner()->isMove());
    } else {
      EXPECT_EQ(familiar()->skillX, 0);
    }
    ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::CONTROLABLE; }, 400));
    EXPECT_EQ(familiar()->skillX, 0);
  }
}

// Taps are stamped by a count running for the whole skill: two taps 60 steps
// apart in different cycles are no double tap even where the cycle's own
// counts would match.
TEST_F(SkillRunner, TapsOfDifferentCyclesDoNotPair) {
  AddSkill(9961, 30, 10, 10, 7, 2);  // 60 steps a cycle
  StartBattle();
  Start(9961);
  world->RunFrames(48);
  Tap(40, 100);
  world->RunFrames(57);
  Tap(40, 100);
  EXPECT_FALSE(runner()->isMove());
}

// The id's last digit picks the motions: 1 the A skill, 2 the B skill, else Idle.
TEST_F(SkillRunner, TheIdsLastDigitPicksTheMotions) {
  AddSkill(9951, 1, 0, 5, 0, 1);
  AddSkill(9952, 1, 0, 5, 0, 1);
  AddSkill(9953, 1, 0, 5, 0, 1);
  StartBattle();
  struct Case {
    int id;
    AnimeType attack;
  };
  for (const Case c :
       {Case{9951, AnimeType::Skill_A}, Case{9952, AnimeType::Skill_B}, Case{9953, AnimeType::Idle}}) {
    familiar()->anime()->PlayAnimation(AnimeType::PinchIdle);
    Start(c.id);
    world->RunFrames(2);
    EXPECT_EQ(familiar()->anime()->NowType, c.attack) << c.id;
    ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::CONTROLABLE; }, 100));
  }
}

// Missing rows are logged and end the skill at once through its finish; a
// second skill while one runs is refused with its own finish, and the first
// keeps its finish.
TEST_F(SkillRunner, MissingRowsAndASecondSkillEndAtOnce) {
  AddRows("MstTsukaimaSkillParam",
          nlohmann::json::array({{{"id", 9941}, {"mst_id", 9941}, {"attack_num1", 1}}}));
  AddSkill(9931, 10, 10, 10, 10, 1);
  StartBattle();
  Start(8888);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Skill Param Not Found!"));
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  Start(9941);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Skill Bullets Not Found!"));

  Start(9931);
  int second = 0;
  familiar()->StartSkill(9931, [&] { ++second; });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(familiar()->State(), FamiliarState::SKILL);
  ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::CONTROLABLE; }, 200));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace skills_test
