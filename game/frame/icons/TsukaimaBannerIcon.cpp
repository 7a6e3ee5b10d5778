#include "game/frame/icons/TsukaimaBannerIcon.h"

#include "game/frame/PrefabName.h"

namespace game {

void TsukaimaBannerIcon::SetIcon(int id) {
  mst_id_ = id;
  LoadIcon(PrefabName::TsukaimaBannerIcon(id), PrefabFactory::PrefabType::TsukaimaBanner, nullptr);
}

void TsukaimaBannerIcon::SetIconFromResource(int id) {
  mst_id_ = id;
  LoadIconResource(PrefabName::TsukaimaBannerIcon(id), PrefabFactory::PrefabType::TsukaimaBanner, nullptr);
}

}  // namespace game
