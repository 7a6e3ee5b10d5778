#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class ItemIcon;
class TypeIcon;
struct MstTsukaimaMagic;

// A familiar magic: its item's icon, name and effect text, the elements of
// its attacks (one badge each, in attack order, repeats shown once) and the
// sums of its attacks' physical and magic power times their hit counts.
// Every widget is optional; a magic without a master row leaves the panel as
// it was.
class TsukaimaMagicParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaMagicParamView>& t);

  engine::Ref<engine::Text> magic_name;
  engine::Ref<engine::Text> magic_description;
  engine::Ref<ItemIcon> tsukaima_magic_icon;
  engine::Ref<engine::Text> ph_atk;
  engine::Ref<engine::Text> mg_atk;
  // Badges in order; empty slots are skipped.
  std::vector<engine::Ref<TypeIcon>> type_icons;

  void SetTsukaimaMagic(int mst_id);

  // Σ attack_num × phatk and Σ attack_num × mgatk over the magic's four
  // attacks; an id of 0 or without a row counts 0.
  struct Power {
    int physical = 0;
    int magic = 0;
  };
  static Power SumPower(engine::World& world, const MstTsukaimaMagic& magic);
};

}  // namespace game
