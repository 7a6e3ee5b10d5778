#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/resource/Resources.h"
#include "game/GameSetup.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/BattleState.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/frame/SpriteAtlasLoader.h"
#include "tests/support/TestWorld.h"

namespace enemy_anime_test {

// A walking enemy's sprite track as a template places it: a body renderer
// and four direction animations of three sprites each (10 steps apiece),
// plus one extra, non-looping animation.
inline nlohmann::json WalkingRig() {
  auto anim = [](const std::string& name, const std::string& dir, bool loop = true) {
    return nlohmann::json{{"name", name},
                          {"components",
                           {{{"type", "EnemyAnimator"},
                             {"anime_sprite_names", {dir + "_01.png", dir + "_02.png", dir + "_03.png"}},
                             {"anime_frames", {10, 10, 10}},
                             {"loop_flag", loop}}}}};
  };
  return nlohmann::json{
      {"name", "Enemy"},
      {"children",
       {{{"name", "Body"}, {"components", {{{"type", "SpriteRenderer"}, {"sorting_layer", 2}}}}},
        {{"name", "Anime"},
         {"children",
          {anim("Front", "front"), anim("Back", "back"), anim("Left", "left"), anim("Right", "right"),
           anim("Attack", "attack", false)}}}}},
      {"components",
       {{{"type", "EnemyAnimeController"},
         {"sprite", "Body"},
         {"anime_front", "Anime/Front"},
         {"anime_back", "Anime/Back"},
         {"anime_left", "Anime/Left"},
         {"anime_right", "Anime/Right"},
         {"anime_other", {"Anime/Attack"}},
         {"atlas_name", "enemy_test"}}}}};
}

// A World with the game's types, a scene SpriteAtlasLoader and the atlas
// "enemy_test" (the rig's sprites; `missing` images left out), and a battle
// scene (its loader never starts) whose state the test sets; or, with
// `in_battle` false, no battle at all. With `preload` the atlas is loaded
// before the test begins, as a battle's loading leaves it, so sprites are
// shown in the frame that asks for them.
class AnimeWorld : public testing_support::TestWorld {
 public:
  explicit AnimeWorld(bool in_battle = true, const std::vector<std::string>& missing = {},
                      bool preload = true) {
    game::RegisterGameTypes((*this)->types());
    WriteAtlas(missing);
    loader = (*this)->CreateObject("Atlases")->AddComponent<game::SpriteAtlasLoader>();
    if (preload) {
      loader->CreateSprite("enemy_test", "front_01", {});
      (*this)->RunFrames(1);
      EXPECT_TRUE(loader->IsLoaded("enemy_test"));
    }
    if (!in_battle) return;
    engine::SceneObject* scene = (*this)->CreateObject("Scene_Battle");
    battle = scene->AddComponent<game::Scene_Battle>();
    battle->SetEnabled(false);  // a service from its Awake on, with no battle run
    SetState(game::BattleState::STATE::CONTROLABLE);
  }
  void SetState(game::BattleState::STATE s) { (*this)->State<game::BattleState>().state = s; }

  // The rig, started (one frame has run), nothing playing yet.
  game::EnemyAnimeController* MakeRig(const nlohmann::json& tree = WalkingRig()) {
    engine::SceneObject* o = (*this)->Instantiate(tree, "test");
    (*this)->RunFrames(1);
    return o ? o->GetComponent<game::EnemyAnimeController>() : nullptr;
  }
  static const std::string& Shown(const game::EnemyAnimeController* c) { return c->sprite->sprite; }

  game::SpriteAtlasLoader* loader = nullptr;
  game::Scene_Battle* battle = nullptr;

 private:
  void WriteAtlas(const std::vector<std::string>& missing) {
    nlohmann::json sprites = nlohmann::json::array();
    for (const char* dir : {"front", "back", "left", "right", "attack"})
      for (int i = 1; i <= 3; ++i) {
        const std::string image = std::string(dir) + "_0" + std::to_string(i);
        if (std::find(missing.begin(), missing.end(), image) == missing.end())
          sprites.push_back({{"name", image}, {"size", {64, 64}}, {"pivot", {0.5, 0.25}}});
      }
    const std::filesystem::path dir = (*this)->resources().Root() / "SpriteAtlas";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "enemy_test.json") << nlohmann::json{{"sprites", sprites}}.dump();
  }
};

}  // namespace enemy_anime_test
