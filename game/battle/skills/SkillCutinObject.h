#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The full-screen cut-in that announces a magic with the familiar's picture
// and the magic's name. Its own animation reports when it has played.
class SkillCutinObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillCutinObject>& t);
  int mst_id = 0;  // the familiar whose cut-in this is

  void Init(const std::string& magic_name);
  // The cut-in's animation has played to its end.
  bool IsFinished() const { return is_finished_; }
  void Finish() { is_finished_ = true; }
  const std::string& MagicName() const { return magic_name_; }

 private:
  std::string magic_name_;
  bool is_finished_ = false;
};

// The backdrop shown behind the field while a cut-in magic runs.
class SkillBGObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillBGObject>& t);
  int mst_id = 0;  // the magic whose backdrop this is
  // The magic ended: the backdrop hides and waits in its factory's recycle list.
  void Finish();
};

}  // namespace game
