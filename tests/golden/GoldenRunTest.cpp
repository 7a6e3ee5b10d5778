#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "tests/golden/GoldenFixture.h"
#include "tests/golden/StateRecord.h"
#include "tests/support/TestWorld.h"

using golden::GoldenFixture;
using golden::StateRecord;
using State = game::Scene_Battle::STATE;

namespace {

// The run: the battle start's frame, then frames of 1/60 s as the executable
// runs them, 50 s in all. The battle takes input from about frame 270; the
// script pauses it twice and resumes it; the fixture area's 30 s limit runs
// out, the battle is lost, its result shown, and the area map follows at
// about frame 2910.
constexpr std::int64_t kFrames = 3000;
// Every this many frames the state's digest (with the save) is kept, so that a
// difference is reported with the first frame it shows at.
constexpr std::int64_t kCheckpointEvery = 300;
// Where the battle scene hangs the map it loaded.
constexpr const char* kFixtureMapPath = "Battle/Field/Map/BattleMap00009001";

struct Checkpoint {
  std::int64_t frame = 0;
  std::string digest;
  bool operator==(const Checkpoint&) const = default;
};

struct Digests {
  std::vector<Checkpoint> checkpoints;
  std::string run;  // the chain of every frame's record
  bool operator==(const Digests&) const = default;
};

// What the run went through, besides its digests: so that a fixture that
// stopped working is told apart from a changed run.
struct Trace {
  std::set<State> states;
  bool fixture_map_seen = false;
  std::vector<std::string> errors;
};

Digests RunFixtureBattle(Trace& trace) {
  Digests out;
  testing_support::TempDir tree;
  const std::string problem = GoldenFixture::Build(TEST_RESOURCE_DIR, tree.path() / "res");
  EXPECT_EQ(problem, "");
  if (!problem.empty()) return out;
  testing_support::GameWorld world(tree.path() / "res", GoldenFixture::kSeed);

  std::string error;
  auto script = engine::InputScript::Load(GoldenFixture::InputScript(), error);
  EXPECT_TRUE(script) << error;
  if (!script) return out;
  script->ApplyScreen(engine::Input::Of(*world));

  app::FrameRunner runner(*world, &*script);
  EXPECT_TRUE(game::Scene_BattleDirectStart::Begin(*world, GoldenFixture::kAreaId));
  golden::RecordChain chain;
  auto record = [&] {
    const std::int64_t frame = world->time().frame_count;
    const bool checkpoint = frame % kCheckpointEvery == 0 || frame == kFrames;
    const std::string bytes =
        StateRecord::Of(*world, checkpoint ? StateRecord::Save::With : StateRecord::Save::Without);
    chain.Add(bytes);
    if (checkpoint) out.checkpoints.push_back({frame, golden::Sha256Hex(bytes)});
    if (const game::Scene_Battle* scene = game::Scene_Battle::Instance(*world))
      trace.states.insert(scene->State());
    if (!trace.fixture_map_seen) trace.fixture_map_seen = world->Find(kFixtureMapPath) != nullptr;
  };
  record();  // the battle start's frame
  while (world->time().frame_count < kFrames) {
    runner.Frame();
    record();
  }
  out.run = chain.Hex();
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) trace.errors.push_back(e.line);
  return out;
}

// The committed file: "frame N DIGEST" lines, then "run DIGEST"; "#" starts a comment.
Digests ReadExpected(std::string& error) {
  Digests d;
  std::ifstream in(GoldenFixture::ExpectedFile());
  if (!in) {
    error = "cannot read " + GoldenFixture::ExpectedFile().string();
    return d;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "frame") {
      Checkpoint c;
      words >> c.frame >> c.digest;
      d.checkpoints.push_back(c);
    } else if (kind == "run") {
      words >> d.run;
    } else {
      error = "unknown line in " + GoldenFixture::ExpectedFile().string() + ": " + line;
    }
  }
  return d;
}

std::string Write(const Digests& d) {
  std::ostringstream out;
  out << "# The golden run of the fixture battle (tests/golden/GoldenRunTest.cpp): the SHA-256\n"
         "# digest of the state record at every checkpoint frame, then of the whole run.\n"
         "# Written by scripts/golden-update; a change meant to alter the run rewrites it there.\n";
  for (const Checkpoint& c : d.checkpoints) out << "frame " << c.frame << " " << c.digest << "\n";
  out << "run " << d.run << "\n";
  return out.str();
}

// A seeded run of the fixture battle with its input script gives the
// committed digests, in every build type.
TEST(GoldenRun, FixtureBattleGivesTheCommittedDigests) {
  Trace trace;
  const Digests actual = RunFixtureBattle(trace);
  for (const std::string& e : trace.errors) ADD_FAILURE() << "error logged in the fixture battle: " << e;
  EXPECT_TRUE(trace.fixture_map_seen) << "the fixture's map never appeared";
  EXPECT_TRUE(trace.states.count(State::CONTROLABLE)) << "the fixture battle never took input";
  EXPECT_TRUE(trace.states.count(State::PAUSE)) << "the script's taps never paused the battle";
  EXPECT_TRUE(trace.states.count(State::TIMEUP)) << "the fixture battle's time never ran out";
  EXPECT_TRUE(trace.states.count(State::RESULT)) << "the fixture battle never showed its result";
  ASSERT_FALSE(actual.run.empty());

  if (const char* update = std::getenv("GOLDEN_UPDATE"); update != nullptr && *update != '\0') {
    std::ofstream(GoldenFixture::ExpectedFile(), std::ios::trunc) << Write(actual);
    std::cout << "golden digests written to " << GoldenFixture::ExpectedFile().string() << ": run "
              << actual.run << "\n";
    return;
  }
  std::string error;
  const Digests expected = ReadExpected(error);
  ASSERT_EQ(error, "") << "; run scripts/golden-update to write the file";
  if (expected == actual) return;
  std::string first = "the end of the run";
  for (std::size_t i = 0; i < actual.checkpoints.size(); ++i)
    if (i >= expected.checkpoints.size() || !(actual.checkpoints[i] == expected.checkpoints[i])) {
      first = "frame " + std::to_string(actual.checkpoints[i].frame);
      break;
    }
  ADD_FAILURE()
      << "The fixture battle's run differs from " << GoldenFixture::ExpectedFile().string()
      << " (first at the checkpoint of " << first << ").\n"
      << "If the change is meant to alter the run, run scripts/golden-update and commit the file it "
         "rewrites; otherwise the run lost its determinism or the change altered the game.\n"
      << "expected run " << expected.run << "\n  actual run " << actual.run;
}

// A second run in the same process, on a heap laid out differently by the
// first, gives the same digests: the state record reads no addresses.
TEST(GoldenRun, TwoRunsInOneProcessAgree) {
  Trace first_trace, second_trace;
  const Digests first = RunFixtureBattle(first_trace);
  std::vector<std::string> ballast(1000, std::string(64, 'x'));
  const Digests second = RunFixtureBattle(second_trace);
  ASSERT_FALSE(first.run.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
