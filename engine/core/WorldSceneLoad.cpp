// A requested scene file replacing the present scene: its objects are built
// by the tree building of WorldBuild.cpp.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"

namespace engine {

// A scene that cannot be had (a refused name, no file, a directory, text
// ParseOutsideJson refuses, a top level that is not an object) is logged and
// leaves the present scene as it is.
void World::CompleteSceneLoad() {
  if (pending_scene_.empty()) return;
  const std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  auto done = std::move(pending_scene_done_);
  pending_scene_done_ = nullptr;
  auto refuse = [&](const std::string& line) {
    if (!line.empty()) log_.Error(line);
    if (done) done(false);
  };
  if (!IsSafeName(name)) return refuse("scene '" + name + "': refused: not a safe scene name");
  const std::string file = "scenes/" + name + ".json";
  const std::string where = "scene '" + name + "' (" + file + ")";
  std::string reason;
  const std::optional<std::string> text = resources_->LoadText(file, &reason);
  if (!text) return refuse(where + ": " + reason);
  std::optional<nlohmann::json> parsed = ParseOutsideJson(*text, where, log_);
  if (!parsed) return refuse({});
  if (!parsed->is_object()) return refuse(where + ": not a scene file (the top level is not an object)");
  // The scene's text stays with the objects built from it, so that any of
  // them can be cloned from its designer values (World::Clone).
  const auto scene = std::make_shared<const Template>(Template{file, std::move(*parsed)});
  for (SceneObject* root : std::vector<SceneObject*>(roots_))
    if (!root->destroyed_ && !root->keep_across_scenes_) DestroyTree(root);
  current_scene_ = name;
  const std::string source = "scene " + name;
  if (const auto* objects = FindJson(scene->tree, "objects", JsonKind::List, log_, source)) {
    for (std::size_t i = 0; i < objects->size(); ++i) {
      const nlohmann::json& node = (*objects)[i];
      if (CheckJsonKind(node, JsonKind::Object, log_, source, "objects[" + std::to_string(i) + "]"))
        InstantiateNode(node, source, nullptr, scene);
    }
  }
  log_.Info("scene " + name + " loaded");
  if (done) done(true);
}

}  // namespace engine
