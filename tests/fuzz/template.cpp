// fuzz_template: a template's JSON text instantiated into a World with every
// game type registered and the game's resource tree (engine/core/World.h,
// Instantiate(json, source)), run for a few frames, destroyed, run one frame
// more, then the World itself destroyed. Text that does not parse is refused
// by the outside-text reader, as the resource loader would. After the
// destroy's frame every object of the tree is gone. Nothing may crash,
// leak, or stop at a programming-error check.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kFramesAlive = 4;

void Collect(engine::SceneObject* o, std::vector<engine::Ref<engine::SceneObject>>& out) {
  out.emplace_back(o);
  for (engine::SceneObject* child : o->children()) Collect(child, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<nlohmann::json> tree =
      engine::ParseOutsideJson(fuzz_support::AsText(data, size), &error);
  if (!tree) return 0;

  auto world = fuzz_support::MakeWorld(fuzz_support::Dir().Fresh("world"));
  game::SetupGameWorld(*world, {});
  engine::SceneObject* root = world->Instantiate(*tree, "fuzz");
  if (root == nullptr) return 0;
  const engine::Ref<engine::SceneObject> root_ref(root);

  world->RunFrames(kFramesAlive);
  // The tree as it is now: its components may have moved objects in or out.
  std::vector<engine::Ref<engine::SceneObject>> tree_now;
  if (engine::SceneObject* still = root_ref.Get()) {
    Collect(still, tree_now);
    world->Destroy(still);
  }
  world->RunFrames(1);
  for (const auto& ref : tree_now) FUZZ_CHECK_MSG(!ref, "an object of a destroyed tree lives on");
  world.reset();
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
