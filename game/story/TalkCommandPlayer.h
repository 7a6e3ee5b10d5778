#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"
#include "game/frame/PrefabFactory.h"
#include "game/story/TalkMessage.h"

namespace engine {
class Image;
class WallClock;
}  // namespace engine

namespace game {

// One command row of a talk script: a story row (MstEventTalk) or a battle
// row (MstBattleTalk), which carry the same fields.
struct TalkRow {
  int group_id = 0;
  EventTalkCommand command = EventTalkCommand::None;
  int param1 = 0, param2 = 0, param3 = 0, param4 = 0;
  std::string text;    // the spoken text, or a template name
  int finishWait = 0;  // 1: a timed command runs beside the next rows

  template <class R>
  static TalkRow Of(const R& r) {
    return TalkRow{r.group_id, r.command, r.param1, r.param2, r.param3, r.param4, r.text, r.finishWait};
  }
};

// The timing of one wall-clock curve animation: frames / 60 seconds from its
// start, measured in whole milliseconds of the World's wall clock (so it does
// not follow the time scale). The first step is taken at once; while the
// clock is before the end, Running gives the curve's argument.
class TalkCurveClock {
 public:
  TalkCurveClock(const engine::WallClock& clock, int frames);
  // True while the animation runs, with *t the elapsed share of its length.
  bool Running(float* t) const;

 private:
  const engine::WallClock& clock_;
  double seconds_;
  std::int64_t start_;
  std::int64_t end_;
};

// The command engine shared by story talk and battle talk: the fifteen
// EventTalkCommand routines over the characters it shows (by character id),
// the pop-up pictures and the speech balloon, and the row dispatcher with its
// rule that MovePos, FadeAlpha, Shake and Jump rows with finishWait 1 are not
// waited for. The two talk players differ only through the hooks below
// (standing places, parents, template kind, background and screen fade,
// balloon placement, music loop).
class TalkCommandPlayer : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TalkCommandPlayer>& t);

  engine::Ref<engine::SceneObject> prefab_root;  // parent of the pop-up pictures
  engine::Ref<engine::SceneObject> baloon_root;  // parent of the speech balloons
  engine::Curve chara_move_curve;
  engine::Curve chara_jump_curve;
  engine::Curve chara_alpha_curve;
  engine::Curve chara_shake_curve;
  engine::Curve prefab_curve;

  // The local position of a standing place; the zero vector for an unknown one.
  virtual engine::Vec3 GetCharaPos(int pos) const = 0;

  // Runs one row: values outside 1..15 end at once with no effect.
  engine::Routine UpdateCommand(TalkRow row);

  // A shown character: its object, and its image when it has one.
  struct TalkChara {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Image> image;
  };
  const std::unordered_map<int, TalkChara>& DispCharas() const { return disp_charas_; }

 protected:
  // The kind the command templates are made as.
  virtual PrefabFactory::PrefabType TemplateKind() const = 0;
  // The parent of a character recorded at a standing place.
  virtual engine::SceneObject* CharaParent(int place) const = 0;
  // A character's standing place was set (recorded, SetPos, MovePos).
  virtual void OnCharaPlace(int id, int place) {}
  // Where a Talk row's balloon points and which style it takes.
  virtual TalkMessage::TalkMessageCharaPossition TalkPosition(const TalkRow& row) const;
  virtual TalkMessage::TalkMessageType TalkType(const TalkRow& row) const;
  virtual bool BgmLoops() const = 0;
  virtual engine::Routine CommandSetBG(TalkRow row) = 0;
  virtual engine::Routine CommandFadeScreen(TalkRow row) = 0;

  // Forgets the characters (those shown stay on screen).
  void ResetCharas() { disp_charas_.clear(); }
  std::unordered_map<int, TalkChara>& Charas() { return disp_charas_; }

  // A template requested for a command. `came` turns true when the factory
  // has called back, with the object or none; an object that arrives after
  // its command has gone is destroyed.
  struct Arrival {
    bool came = false;
    bool abandoned = false;
    engine::Ref<engine::SceneObject> object;
  };
  // Marks its arrival abandoned when the command's routine ends or is stopped.
  struct ArrivalGuard {
    Arrival* arrival;
    ~ArrivalGuard() { arrival->abandoned = true; }
  };
  // Requests the row's template (built_in: from the resources, else through
  // the bundles); null (logged) for a name that fails the safe-name rule or
  // when no factory exists.
  std::shared_ptr<Arrival> RequestTemplate(const std::string& command, const std::string& name,
                                           bool built_in);
  // The awaited arrival's object, or null with the command's failure logged.
  engine::SceneObject* Arrived(const std::string& command, const std::string& name, const Arrival& a);

  engine::Routine CommandRecordChara(TalkRow row);
  engine::Routine CommandSetPos(TalkRow row);
  engine::Routine CommandMovePos(TalkRow row);
  engine::Routine CommandSetAlpha(TalkRow row);
  engine::Routine CommandFadeAlpha(TalkRow row);
  engine::Routine CommandShake(TalkRow row);
  engine::Routine CommandJump(TalkRow row);
  engine::Routine CommandTalk(TalkRow row);
  engine::Routine CommandShakeCamera(TalkRow row);
  engine::Routine CommandDispPrefab(TalkRow row);
  engine::Routine CommandWait(TalkRow row);
  engine::Routine CommandBGM(TalkRow row);
  engine::Routine CommandSE(TalkRow row);

 private:
  engine::Routine CommandFor(const TalkRow& row);
  // The image of a character, or null: a missing id is logged, a character
  // without an image (or whose object went) ends its command quietly.
  engine::Image* CharaImage(int id);

  std::unordered_map<int, TalkChara> disp_charas_;
};

}  // namespace game
