#include "game/story/TalkCommandPlayer.h"

#include <algorithm>

#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/ResourcePath.h"
#include "engine/ui/Graphic.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {

constexpr const char* kCannotFindCharacter = "CommandSetPos Cannot find character";
constexpr const char* kSameIdRecorded = "CommandRecordChara Same ID Character has recorded";
constexpr double kFramesPerSecond = 60.0;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

void SetAlpha(engine::Image& image, float alpha) { image.color = engine::Color{1, 1, 1, alpha}; }

bool IsTimedCommand(EventTalkCommand c) {
  return c == EventTalkCommand::MovePos || c == EventTalkCommand::FadeAlpha || c == EventTalkCommand::Shake ||
         c == EventTalkCommand::Jump;
}

}  // namespace

TalkCurveClock::TalkCurveClock(const engine::WallClock& clock, int frames)
    : clock_(clock), seconds_(frames / kFramesPerSecond), start_(clock.NowMillis()) {
  end_ = start_ + static_cast<std::int64_t>(seconds_ * 1000);
}

bool TalkCurveClock::Running(float* t) const {
  const std::int64_t now = clock_.NowMillis();
  if (now >= end_) return false;
  *t = static_cast<float>(static_cast<double>(now - start_) / 1000.0 / seconds_);
  return true;
}

TalkMessage::TalkMessageCharaPossition TalkCommandPlayer::TalkPosition(const TalkRow&) const {
  return TalkMessage::TalkMessageCharaPossition::TopC;
}

TalkMessage::TalkMessageType TalkCommandPlayer::TalkType(const TalkRow&) const {
  return TalkMessage::TalkMessageType::Normal;
}

engine::Routine TalkCommandPlayer::UpdateCommand(TalkRow row) {
  const int value = static_cast<int>(row.command);
  if (value < 1 || value > 15) co_return;
  if (IsTimedCommand(row.command) && row.finishWait == 1) {
    StartRoutine(CommandFor(row));
    co_return;
  }
  co_await CommandFor(row);
}

engine::Routine TalkCommandPlayer::CommandFor(const TalkRow& row) {
  switch (row.command) {
    case EventTalkCommand::RecordChara:
      return CommandRecordChara(row);
    case EventTalkCommand::SetBG:
      return CommandSetBG(row);
    case EventTalkCommand::SetPos:
      return CommandSetPos(row);
    case EventTalkCommand::MovePos:
      return CommandMovePos(row);
    case EventTalkCommand::SetAlpha:
      return CommandSetAlpha(row);
    case EventTalkCommand::FadeAlpha:
      return CommandFadeAlpha(row);
    case EventTalkCommand::Shake:
      return CommandShake(row);
    case EventTalkCommand::Jump:
      return CommandJump(row);
    case EventTalkCommand::Talk:
      return CommandTalk(row);
    case EventTalkCommand::ShakeCamera:
      return CommandShakeCamera(row);
    case EventTalkCommand::DispPrefab:
      return CommandDispPrefab(row);
    case EventTalkCommand::FadeScreen:
      return CommandFadeScreen(row);
    case EventTalkCommand::Wait:
      return CommandWait(row);
    case EventTalkCommand::BGM:
      return CommandBGM(row);
    case EventTalkCommand::SE:
      return CommandSE(row);
    default:
      return engine::Routine();
  }
}

engine::Image* TalkCommandPlayer::CharaImage(int id) {
  const auto it = disp_charas_.find(id);
  if (it == disp_charas_.end()) {
    world().log().Error(kCannotFindCharacter);
    return nullptr;
  }
  return it->second.image.Get();
}

std::shared_ptr<TalkCommandPlayer::Arrival> TalkCommandPlayer::RequestTemplate(const std::string& command,
                                                                               const std::string& name,
                                                                               bool built_in) {
  if (!engine::IsSafeName(name)) {
    world().log().Error(command + ": refused the template name '" + name + "' of object '" + object().name() +
                        "'; the command is skipped");
    return nullptr;
  }
  auto arrival = std::make_shared<Arrival>();
  // The player's own end is the factory's to handle; a command that ended
  // first leaves what arrives unused.
  auto done = [arrival](TalkCommandPlayer&, engine::SceneObject* o) {
    if (arrival->abandoned) {
      if (o != nullptr) o->world().Destroy(o);
      return;
    }
    arrival->came = true;
    arrival->object.Reset(o);
  };
  const engine::RoutineId load =
      PrefabFactory::CreateFor(*this, name, TemplateKind(), done,
                               built_in ? PrefabFactory::Source::Resources : PrefabFactory::Source::Bundles);
  if (load == 0) return nullptr;  // no factory: logged by it
  return arrival;
}

engine::SceneObject* TalkCommandPlayer::Arrived(const std::string& command, const std::string& name,
                                                const Arrival& a) {
  engine::SceneObject* o = a.object.Get();
  if (o == nullptr)
    world().log().Error(command + ": the template '" + name + "' did not arrive; the command is skipped");
  return o;
}

engine::Routine TalkCommandPlayer::CommandRecordChara(TalkRow row) {
  const int id = row.param1;
  if (disp_charas_.count(id) != 0) {
    world().log().Error(kSameIdRecorded);
    co_return;
  }
  const std::shared_ptr<Arrival> arrival = RequestTemplate("CommandRecordChara", row.text, row.param2 != 0);
  if (!arrival) co_return;
  Arrival* a = arrival.get();
  const ArrivalGuard guard{a};
  co_await engine::Until([a] { return a->came; });
  engine::SceneObject* o = Arrived("CommandRecordChara", row.text, *a);
  if (o == nullptr) co_return;  // nothing recorded: later commands of the id find no character
  if (disp_charas_.count(id) != 0) {
    world().log().Error(kSameIdRecorded);
    world().Destroy(o);
    co_return;
  }
  const int place = row.param3;
  if (engine::SceneObject* parent = CharaParent(place)) o->SetParent(parent);
  o->SetLocalPosition(GetCharaPos(place));
  engine::Image* image = o->GetComponent<engine::Image>();
  if (image != nullptr)
    SetAlpha(*image, 0);
  else
    world().log().Error("img == null");
  disp_charas_[id] = TalkChara{engine::Ref<engine::SceneObject>(o), engine::Ref<engine::Image>(image)};
  OnCharaPlace(id, place);
}

engine::Routine TalkCommandPlayer::CommandSetPos(TalkRow row) {
  engine::Image* image = CharaImage(row.param1);
  if (image == nullptr) co_return;
  OnCharaPlace(row.param1, row.param2);
  image->object().SetLocalPosition(GetCharaPos(row.param2));
}

engine::Routine TalkCommandPlayer::CommandMovePos(TalkRow row) {
  engine::Image* image = CharaImage(row.param1);
  if (image == nullptr) co_return;
  OnCharaPlace(row.param1, row.param2);
  const engine::Ref<engine::SceneObject> target(&image->object());
  const engine::Vec3 from = target->LocalPosition();
  const engine::Vec3 goal = GetCharaPos(row.param2);
  const TalkCurveClock timing(world().clock(), row.param3);
  float t = 0;
  while (timing.Running(&t)) {
    engine::SceneObject* o = target.Get();
    if (o == nullptr) co_return;
    const float c = chara_move_curve.Evaluate(t);
    o->SetLocalPosition({Lerp(from.x, goal.x, c), Lerp(from.y, goal.y, c), 0});
    co_await engine::NextFrame();
  }
  if (engine::SceneObject* o = target.Get()) o->SetLocalPosition(goal);
}

engine::Routine TalkCommandPlayer::CommandSetAlpha(TalkRow row) {
  if (engine::Image* image = CharaImage(row.param1)) SetAlpha(*image, row.param2 / 255.0f);
  co_return;
}

engine::Routine TalkCommandPlayer::CommandFadeAlpha(TalkRow row) {
  engine::Image* image = CharaImage(row.param1);
  if (image == nullptr) co_return;
  const engine::Ref<engine::Image> target(image);
  const float from = row.param2 / 255.0f;
  const float to = row.param3 / 255.0f;
  SetAlpha(*image, from);
  const TalkCurveClock timing(world().clock(), row.param4);
  float t = 0;
  while (timing.Running(&t)) {
    engine::Image* img = target.Get();
    if (img == nullptr) co_return;
    SetAlpha(*img, Lerp(from, to, chara_alpha_curve.Evaluate(t)));
    co_await engine::NextFrame();
  }
  if (engine::Image* img = target.Get()) SetAlpha(*img, to);
}

engine::Routine TalkCommandPlayer::CommandShake(TalkRow row) {
  engine::Image* image = CharaImage(row.param1);
  if (image == nullptr) co_return;
  const engine::Ref<engine::SceneObject> target(&image->object());
  const engine::Vec3 from = target->LocalPosition();
  const TalkCurveClock timing(world().clock(), row.param4);
  float t = 0;
  while (timing.Running(&t)) {
    engine::SceneObject* o = target.Get();
    if (o == nullptr) co_return;
    const float c = chara_shake_curve.Evaluate(t);
    o->SetLocalPosition({from.x + c * row.param2, from.y + c * row.param3, from.z});
    co_await engine::NextFrame();
  }
  if (engine::SceneObject* o = target.Get()) o->SetLocalPosition(from);
}

engine::Routine TalkCommandPlayer::CommandJump(TalkRow row) {
  engine::Image* image = CharaImage(row.param1);
  if (image == nullptr) co_return;
  const engine::Ref<engine::SceneObject> target(&image->object());
  const engine::Vec3 from = target->LocalPosition();
  const TalkCurveClock timing(world().clock(), row.param3);
  float t = 0;
  while (timing.Running(&t)) {
    engine::SceneObject* o = target.Get();
    if (o == nullptr) co_return;
    o->SetLocalPosition({from.x, from.y + chara_jump_curve.Evaluate(t) * row.param2, from.z});
    co_await engine::NextFrame();
  }
  if (engine::SceneObject* o = target.Get()) o->SetLocalPosition(from);
}

// Waits for the balloon to report a page below 0: the player tapped past the
// text (or the balloon could not be shown).
engine::Routine TalkCommandPlayer::CommandTalk(TalkRow row) {
  auto ended = std::make_shared<bool>(false);
  TalkMessage::CreateTalkMessage(world(), baloon_root.Get(), TalkPosition(row), TalkType(row),
                                 std::vector<std::string>{row.text}, [ended](int page) {
                                   if (page < 0) *ended = true;
                                 });
  const bool* done = ended.get();
  co_await engine::Until([done] { return *done; });
}

engine::Routine TalkCommandPlayer::CommandShakeCamera(TalkRow) { co_await engine::NextFrame(); }

engine::Routine TalkCommandPlayer::CommandDispPrefab(TalkRow row) {
  const std::shared_ptr<Arrival> arrival = RequestTemplate("CommandDispPrefab", row.text, row.param2 != 0);
  if (!arrival) co_return;
  Arrival* a = arrival.get();
  const ArrivalGuard guard{a};
  co_await engine::Until([a] { return a->came; });
  engine::SceneObject* o = Arrived("CommandDispPrefab", row.text, *a);
  if (o == nullptr) co_return;
  if (engine::SceneObject* parent = prefab_root.Get()) o->SetParent(parent);
  engine::Image* image = o->GetComponent<engine::Image>();
  if (image == nullptr) co_return;
  const engine::Ref<engine::Image> target(image);
  o->SetLocalScale({0, 0, 0});
  SetAlpha(*image, 0);
  const TalkCurveClock timing(world().clock(), row.param1);
  float t = 0;
  while (timing.Running(&t)) {
    engine::Image* img = target.Get();
    if (img == nullptr) co_return;
    const float c = prefab_curve.Evaluate(t);
    img->object().SetLocalScale({c, c, c});
    SetAlpha(*img, c);
    co_await engine::NextFrame();
  }
  if (engine::Image* img = target.Get()) {
    img->object().SetLocalScale({0, 0, 0});
    SetAlpha(*img, 0);
  }
}

engine::Routine TalkCommandPlayer::CommandWait(TalkRow row) {
  co_await engine::Seconds(row.param1 / kFramesPerSecond);
}

engine::Routine TalkCommandPlayer::CommandBGM(TalkRow row) {
  Snd::Play(world(), row.param1, Snd::CH::BGM, BgmLoops());
  co_await engine::NextFrame();
}

engine::Routine TalkCommandPlayer::CommandSE(TalkRow row) {
  Snd::Play(world(), row.param1, Snd::CH::SE_ONESHOT);
  co_await engine::NextFrame();
}

void TalkCommandPlayer::Describe(engine::TypeBuilder<TalkCommandPlayer>& t) {
  t.Field("prefab_root", &TalkCommandPlayer::prefab_root)
      .Field("baloon_root", &TalkCommandPlayer::baloon_root)
      .Field("chara_move_curve", &TalkCommandPlayer::chara_move_curve)
      .Field("chara_jump_curve", &TalkCommandPlayer::chara_jump_curve)
      .Field("chara_alpha_curve", &TalkCommandPlayer::chara_alpha_curve)
      .Field("chara_shake_curve", &TalkCommandPlayer::chara_shake_curve)
      .Field("prefab_curve", &TalkCommandPlayer::prefab_curve);
}

}  // namespace game
