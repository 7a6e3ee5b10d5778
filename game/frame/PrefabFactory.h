#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/resource/Resources.h"
#include "game/frame/OwnerBound.h"

namespace game {

// Creates every display object of the game from its template: a caller names
// a kind (which selects a directory) and a name, and receives the new object,
// or null when the template is found nowhere, through a callback on a later
// frame; from then on the caller owns it. Loads run as routines on the
// persistent factory, so they outlive the scene that asked; a load can be
// stopped through its handle and then delivers nothing. The World's service
// while it lives.
class PrefabFactory : public engine::WorldService<PrefabFactory> {
 public:
  enum class PrefabType : int {
    Dialog = 0,
    QuestSelect = 1,
    AreaIcon = 2,
    Equipment = 3,
    BattleMap = 4,
    TsukaimaBattleChara = 5,
    TsukaimaChara = 6,
    Talk = 7,
    BattleEnemy = 8,
    BattleShadow = 9,
    Bullet = 10,
    BattleParticle = 11,
    SkillTimeline = 12,
    SkillBG = 13,
    SkillCutin = 14,
    BattleCard = 15,
    ItemIcon = 16,
    TsukaimaBattleThumbnail = 17,
    TsukaimaIcon = 18,
    Result = 19,
    TsukaimaBanner = 20,
    WorldBG = 21,
    EventTalk = 22,
    QuestBanner = 23,
    WorldBanner = 24,
    BattleTalk = 25,
    MonsterIcon = 26
  };
  static constexpr int kTypeCount = 27;
  // The directory of each kind, by the kind's value: its name and "/", except
  // Dialog's "Dialogs/".
  static constexpr std::array<std::string_view, kTypeCount> DirectoryPath = {
      "Dialogs/",       "QuestSelect/", "AreaIcon/",
      "Equipment/",     "BattleMap/",   "TsukaimaBattleChara/",
      "TsukaimaChara/", "Talk/",        "BattleEnemy/",
      "BattleShadow/",  "Bullet/",      "BattleParticle/",
      "SkillTimeline/", "SkillBG/",     "SkillCutin/",
      "BattleCard/",    "ItemIcon/",    "TsukaimaBattleThumbnail/",
      "TsukaimaIcon/",  "Result/",      "TsukaimaBanner/",
      "WorldBG/",       "EventTalk/",   "QuestBanner/",
      "WorldBanner/",   "BattleTalk/",  "MonsterIcon/"};

  // Receives the created object, or null when its template was found nowhere.
  using LoadFinishEvent = std::function<void(engine::SceneObject*)>;

  // Where CreateFor looks: as CreateFromResource or as CreateFromAssetBundle.
  enum class Source : int { Resources = 0, Bundles = 1 };

  // The kind's directory; "" for a value outside the 27 kinds.
  static std::string_view Directory(PrefabType type);

  // Loads the built-in template "Prefabs/" + directory + name, instantiates it
  // at the scene's root and calls finish with it. A missing template logs
  // "<color=red>アセット読み込み失敗</color>:" + name and calls finish with null.
  // Returns the load's handle (0 when no factory exists: logged, no callback).
  static engine::RoutineId CreateFromResource(engine::World& world, std::string_view name, PrefabType type,
                                              LoadFinishEvent finish);
  // Looks first among the built-in "AssetBundleResources/Prefabs/" +
  // directory + name (the offline copy), then in the bundle the
  // AssetBundleLoader opens for ("Prefabs/" + directory, name), for the
  // template named name. Never in the plain "Prefabs/" tree. A template
  // found nowhere logs one warning and calls finish with null.
  static engine::RoutineId CreateFromAssetBundle(engine::World& world, std::string_view name, PrefabType type,
                                                 LoadFinishEvent finish);
  // Creates name of kind for owner (a component): done(owner, object) runs on
  // a later frame, with null when the template is found nowhere. When the
  // owner has died, or is being destroyed, before the object arrives, the
  // object is destroyed and done does not run. Returns the load's handle (0:
  // no load, no callback).
  template <class Owner, class Done>
  static engine::RoutineId CreateFor(Owner& owner, std::string_view name, PrefabType kind, Done done,
                                     Source from = Source::Resources) {
    LoadFinishEvent arrived = [self = engine::Ref<Owner>(&owner),
                               done = std::move(done)](engine::SceneObject* created) mutable {
      if (!OwnerLives(self)) return Discard(created);
      done(*self.Get(), created);
    };
    engine::World& world = owner.world();
    return from == Source::Resources ? CreateFromResource(world, name, kind, std::move(arrived))
                                     : CreateFromAssetBundle(world, name, kind, std::move(arrived));
  }
  // Stops a load; it delivers nothing.
  static void StopLoad(engine::World& world, engine::RoutineId handle);
  // The template alone, for factories that clone it themselves, from the
  // places CreateFromResource (built_in) or CreateFromAssetBundle look in:
  // the built-in "Prefabs/" + directory + name; otherwise the offline copy,
  // then the bundle. done is called on a later frame, with null when the
  // template is missing (logged once).
  static void LoadTemplate(engine::World& world, const std::string& name, PrefabType type, bool built_in,
                           std::function<void(engine::TemplateRef)> done);

  void Awake() override;

 private:
  // Destroys an object whose owner is gone (at the end of the frame); null is ignored.
  static void Discard(engine::SceneObject* created);
  struct Arrival;
  engine::Routine LoadFromResource(std::string path, std::string name, bool report_error,
                                   LoadFinishEvent finish);
  engine::Routine LoadWithBundles(std::string name, PrefabType type, LoadFinishEvent finish);
  engine::Routine AwaitTemplate(std::string path, std::shared_ptr<Arrival> arrival);
  // The offline copy, else the bundle's template, to done (null when found
  // nowhere: logged once).
  static engine::Routine FindTemplate(engine::World& world, std::string dir, std::string name,
                                      std::function<void(engine::TemplateRef)> done);
};

}  // namespace game
